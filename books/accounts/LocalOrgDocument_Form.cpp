#include "books/accounts/LocalOrgDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/TaxCode.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/product/RegisterStores.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace accounts {

namespace {

// A picker's attribute: empty text is no key; other text must be an
// identifier, refused with its name and text.
std::optional<std::int64_t> PickerKey(const xml::Element& Element, const char* Name)
{
    const std::string text = Element.getAttribute(Name);
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    if (!nucpack::nd::ParseInt64(text, value))
        throw rtl::Exception(rtl::Format(SBadLocalOrgAttribute, {Name, text}));
    return value;
}

void SetPickerKey(deskpack::TReferenceEdit* Edit, const std::optional<std::int64_t>& Key)
{
    if (Key)
        Edit->SetKeyValue(rtl::Variant(static_cast<long long>(*Key)));
    else
        Edit->Clear();
}

std::string KeyText(const deskpack::TReferenceEdit* Edit)
{
    return Edit->IsEmpty() ? std::string() : rtl::VarToStr(Edit->KeyValue());
}

std::string DateText(const nucpack::TNDateEdit* Edit)
{
    return Edit->IsEmpty() ? std::string() : nucpack::DateTimeToNString(Edit->Date());
}

bool Ask(const std::string& Text, unsigned Flags, int GoOn)
{
    return nucpack::ShowMessage(Text, Flags) == GoOn;
}

} // namespace

TLocalOrgForm::TLocalOrgForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("LocalOrgForm");
    SetCaption(SEditLocalOrg);

    // ---- the accounts store and its view
    LocalAccountStore = new nucpack::TNDataStore(this);
    LocalAccountStore->SetName("LocalAccountStore");
    LocalAccountStore->SetPacketSize(100);
    LocalAccountStore->AddField("ID", nucpack::ftLargeint);
    LocalAccountStore->AddField("ACCOUNT_NUMBER", nucpack::ftString, 20);
    LocalAccountStore->AddField("BANK_ID", nucpack::ftLargeint);
    LocalAccountStore->AddField("FILIAL_ID", nucpack::ftLargeint);
    LocalAccountStore->AddField("OPEN_DATE", nucpack::ftDate);
    LocalAccountStore->AddField("CLOSE_DATE", nucpack::ftDate);
    LocalAccountStore->AddField("VERSION", nucpack::ftLargeint);
    LocalAccountStore->AddField("NAME", nucpack::ftString, 100);
    cds = new nucpack::TNDataSet(this);
    cds->SetName("cds");
    cds->SetDataStore(LocalAccountStore);
    cds->SetIndexFields("ACCOUNT_NUMBER;ID");

    // ---- pages
    pgcTab = new vcl::TPageControl(this);
    pgcTab->SetName("pgcTab");
    pgcTab->SetParent(this);
    pgcTab->SetAlign(vcl::TAlign::alClient);
    const auto sheet = [this](const char* Name, const char* Caption) {
        auto* s = new vcl::TTabSheet(this);
        s->SetName(Name);
        s->SetPageControl(pgcTab);
        s->SetCaption(Caption);
        return s;
    };
    tsInfo = sheet("tsInfo", "Общие данные");
    ts2 = sheet("ts2", "Счета");
    tsAdress = sheet("tsAdress", "Местонахождение организации");

    // ---- "Общие данные"
    deskpack::TFormBuilder ui(*this, tsInfo);
    edtTaxcode = ui.Edit("edtTaxcode", "ИНН:", 12);
    edtKPP = ui.Edit("edtKPP", "КПП:", 9);
    edtCaption = ui.Edit("edtCaption", "Краткое название:", 255);
    edtDescription = ui.Edit("edtDescription", "Официальное название:", 2000);
    cmbPersonage = ui.Combo("cmbPersonage", "Признак:", {"", "Юр.лицо", "Физ.лицо", "Нерезидент"});
    cmbPersonage->SetItemIndex(0);
    edtLawAddress = ui.Edit("edtLawAddress", "Юридический адрес:", 300);
    edtPostAddress = ui.Edit("edtPostAddress", "Почтовый адрес:", 300);
    edtPhone = ui.Edit("edtPhone", "Телефон/факс:", 100);
    edtWebSite = ui.Edit("edtWebSite", "Сайт учреждения:", 2000);
    edtEmail = ui.Edit("edtEmail", "Адрес электронной почты:", 2000);
    edtPropFormEdit = ui.Edit("edtPropFormEdit", "Форма собственности:", 10);
    edtOkpoEdit = ui.Edit("edtOkpoEdit", "ОКПО:", 20);
    edtOkonhEdit = ui.Edit("edtOkonhEdit", "ОКВЭД:", 20);
    edtOkopf = ui.Edit("edtOkopf", "ОКОПФ:", 20);
    edtTerritoryEdit =
        ui.RefEdit("edtTerritoryEdit",
                   "Принадлежность к территории:", {"TERRITORY", "ID", "CAPTION", "", &product::TerritoryStore()});
    edtOrgStatusEdit = ui.RefEdit(
        "edtOrgStatusEdit", "Статус организации:", {"ORGSTATUS", "ID", "CAPTION", "", &product::OrgStatusStore()});
    edtCountry =
        ui.RefEdit("edtCountry", "Страна организации:", {"COUNTRY", "ID", "CAPTION", "", &product::CountryStore()});
    edtCloseEdit = ui.Add<nucpack::TNDateEdit>("edtCloseEdit", "Закрыта:");
    edtOpenEdit = ui.Add<nucpack::TNDateEdit>("edtOpenEdit", "Открыта:");

    // ---- "Местонахождение организации"
    ui.On(tsAdress);
    edtSubject = ui.Edit("edtSubject", "Субъект РФ:", 255);
    edtSubKladr = ui.Edit("edtSubKladr", "Код по КЛАДР:", 13);
    edtRegion = ui.Edit("edtRegion", "Район:", 255);
    edtRegKladr = ui.Edit("edtRegKladr", "Код по КЛАДР:", 13);
    edtCity = ui.Edit("edtCity", "Город:", 255);
    edtCityKladr = ui.Edit("edtCityKladr", "Код по КЛАДР:", 13);
    edtPlace = ui.Edit("edtPlace", "Населенный пункт:", 255);
    edtPlacekladr = ui.Edit("edtPlacekladr", "Код по КЛАДР:", 13);
    edtStreet = ui.Edit("edtStreet", "Улица:", 255);
    edtStreetKladr = ui.Edit("edtStreetKladr", "Код по КЛАДР:", 17);
    edtNumHouse = ui.Edit("edtNumHouse", "Номер дома:", 50);
    edtOffice = ui.Edit("edtOffice", "Номер офиса(квартиры): ", 50);
    edtPostIndex = ui.Edit("edtPostIndex", "Почтовый индекс:", 6);

    // ---- "Счета"
    grdGrid = new nucpack::TNDBGrid(this);
    grdGrid->SetName("grdGrid");
    grdGrid->SetParent(ts2);
    grdGrid->SetAlign(vcl::TAlign::alClient);
    grdGrid->SetDataSet(cds);
    nucpack::TNField *fID, *fNumber, *fName, *fBic, *fCorr, *fBank, *fFilial, *fOpen, *fClose;
    deskpack::TStdDM& dm = deskpack::StdDM();
    deskpack::AddFields(
        *cds, grdGrid,
        {
            deskpack::Field(fID, "ID", "Номер").Hidden(),
            deskpack::Field(fNumber, "ACCOUNT_NUMBER", "Номер счета"),
            deskpack::Field(fName, "NAME", "Название"),
            deskpack::Lookup(fBic, "BANK_BIC", "БИК", "BANK_ID", &dm.cds_Bank_(), "BIC").Size(9),
            deskpack::Lookup(fCorr, "BANK_CORR", "Коррсчет", "BANK_ID", &dm.cds_Bank_(), "CORACCOUNT").Size(20),
            deskpack::Lookup(fBank, "BANK_CAPTION", "Кредитная организация", "BANK_ID", &dm.cds_Bank_(), "DESCRIPTION")
                .Size(255),
            deskpack::Lookup(fFilial, "FILIAL_CAPTION", "Дополнительный офис банка", "FILIAL_ID", &dm.cds_Filial_(),
                             "NAME")
                .Size(255),
            deskpack::Field(fOpen, "OPEN_DATE", "Открыт"),
            deskpack::Field(fClose, "CLOSE_DATE", "Заблокирован/Закрыт"),
        });

    actlstAccActions = new vcl::TActionList(this);
    actlstAccActions->SetName("actlstAccActions");
    actRefreshAction = actlstAccActions->AddAction("actRefreshAction", "Обновить список", "F5");
    actRefreshAction->SetHint("Обновить список");
    actEditAction = actlstAccActions->AddAction("actEditAction", "Редактировать", "F4");
    actEditAction->SetHint("Редактировать");
    actNewAction = actlstAccActions->AddAction("actNewAction", "Создать", "F9");
    actNewAction->SetHint("Новый");
    actDeleteAction = actlstAccActions->AddAction("actDeleteAction", "Удалить", "F8");
    actDeleteAction->SetHint("Удалить");
    actSetupAction = actlstAccActions->AddAction("actSetupAction", "Настроить список ");

    // The tool bar: edit, delete, new, refresh, set-up.
    auto* tbAccounts = new vcl::TToolBar(this);
    tbAccounts->SetName("tbAccounts");
    tbAccounts->SetParent(ts2);
    tbAccounts->SetAlign(vcl::TAlign::alTop);
    for (vcl::TAction* action : {actEditAction, actDeleteAction, actNewAction, actRefreshAction, actSetupAction}) {
        auto* button = new vcl::TToolButton(this);
        button->SetName("tb" + action->Name().substr(3));
        button->SetParent(tbAccounts);
        button->SetAction(action);
    }

    // Nothing refreshes the accounts: they are the record's.
    actRefreshAction->SetEnabled(false);
    actRefreshAction->OnUpdate = [this](vcl::TObject*) { actRefreshAction->SetEnabled(false); };
    actEditAction->OnUpdate = deskpack::Bind(this, &TLocalOrgForm::actEditActionUpdate);
    actDeleteAction->OnUpdate = deskpack::Bind(this, &TLocalOrgForm::actEditActionUpdate);
    actNewAction->OnUpdate = deskpack::Bind(this, &TLocalOrgForm::actNewActionUpdate);
    actEditAction->OnExecute = deskpack::BindShowingErrors(this, &TLocalOrgForm::btnEditButtonClick);
    actNewAction->OnExecute = deskpack::BindShowingErrors(this, &TLocalOrgForm::btnNewButtonClick);
    actDeleteAction->OnExecute = deskpack::BindShowingErrors(this, &TLocalOrgForm::btnDeleteButtonClick);
    actSetupAction->OnExecute = deskpack::ShowingErrors([this] { grdGrid->SetupColumns(); });

    grdGrid->SetPopupMenu(
        deskpack::TFormBuilder(*this, ts2)
            .PopupMenu("pmAccounts",
                       {{"miEdit", "Редактировать", [this](vcl::TObject*) { actEditAction->Execute(); }},
                        {"miDelete", "Удалить", [this](vcl::TObject*) { actDeleteAction->Execute(); }},
                        {"miSep1", "-", {}},
                        {"miNew", "Создать", [this](vcl::TObject*) { actNewAction->Execute(); }},
                        {"miRefresh", "Обновить список", [this](vcl::TObject*) { actRefreshAction->Execute(); }},
                        {"miSep2", "-", {}},
                        {"miSetup", "Настроить список ", [this](vcl::TObject*) { actSetupAction->Execute(); }}},
                       grdGrid));
    grdGrid->OnDblClick = [this](vcl::TObject*) {
        if (cds->Active() && !cds->IsEmpty())
            actEditAction->Execute();
    };
    grdGrid->OnKeyDown = [this](vcl::TObject*, std::uint16_t& Key, vcl::TShiftState) {
        if (Key == vcl::VK_RETURN && cds->Active() && !cds->IsEmpty()) {
            actEditAction->Execute();
            Key = 0;
        }
    };

    edtTaxcode->OnKeyPress = deskpack::Bind(this, &TLocalOrgForm::edtTaxcodeKeyPress);
    pgcTab->SetActivePage(tsInfo);
    cds->Open();
}

TLocalOrgForm::~TLocalOrgForm() = default;

void TLocalOrgForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    for (deskpack::TReferenceEdit* e : {edtTerritoryEdit, edtOrgStatusEdit, edtCountry}) {
        e->SetClientObject(Obj);
        // The pickers show the captions of their keys from their stores.
        if (e->LookupStore() && !e->LookupStore()->Active())
            e->LookupStore()->Open();
    }
    FAccountReported = false;
}

void TLocalOrgForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetCaption(GetIsNew() ? SNewLocalOrg : SEditLocalOrg);
    if (!GetIsNew() && edtTaxcode->CanFocus())
        edtTaxcode->SetFocus();
    if (!cds->Active())
        cds->Open();
}

// ---- the record

void TLocalOrgForm::XMLToForm(xml::Element& Element)
{
    // Every value that may refuse the record is read before a control changes.
    const std::optional<std::int64_t> territory = PickerKey(Element, "TERRITORY_ID");
    const std::optional<std::int64_t> status = PickerKey(Element, "ORGSTATUS_ID");
    const std::optional<std::int64_t> country = PickerKey(Element, "COUNTRY_ID");
    const rtl::TDateTime open = nucpack::NStringToDateTime(Element.getAttribute("OPEN_DATE"));
    const rtl::TDateTime close = nucpack::NStringToDateTime(Element.getAttribute("CLOSE_DATE"));
    TStdDocumentForm::XMLToForm(Element);

    deskpack::ReadTextAttrs(
        Element, {{"TAXCODE", edtTaxcode}, {"KPP", edtKPP}, {"CAPTION", edtCaption}, {"DESCRIPTION", edtDescription}});
    edtOpenEdit->SetDate(open);
    edtCloseEdit->SetDate(close);
    std::int64_t personage = 0;
    if (!nucpack::nd::ParseInt64(Element.getAttribute("PERSONAGE"), personage))
        personage = 0;
    cmbPersonage->SetItemIndex(personage >= 0 && personage <= 3 ? static_cast<int>(personage) : -1);
    deskpack::ReadTextAttrs(Element, AddressAttrs());
    SetPickerKey(edtTerritoryEdit, territory);
    SetPickerKey(edtOrgStatusEdit, status);
    SetPickerKey(edtCountry, country);

    xml::Element accounts;
    for (const xml::Element& child : Element.childNodes())
        if (child.nodeName() == "ACCOUNTS")
            accounts = child;
    if (accounts)
        LocalAccountStore->PutXMLData(accounts);
    else
        LocalAccountStore->Clear();
}

std::vector<deskpack::TTextAttr> TLocalOrgForm::AddressAttrs() const
{
    return {{"LAW_ADDRESS", edtLawAddress},
            {"POSTAL_ADDRESS", edtPostAddress},
            {"PHONE", edtPhone},
            {"WEBSITE", edtWebSite},
            {"EMAIL", edtEmail},
            {"PROP_FORM", edtPropFormEdit},
            {"OKPO", edtOkpoEdit},
            {"OKONH", edtOkonhEdit},
            {"OKOPF", edtOkopf},
            {"LOCATION_SUBJECT", edtSubject},
            {"LOCATION_SUBJECT_KLADR", edtSubKladr},
            {"LOCATION_REGION", edtRegion},
            {"LOCATION_REGION_KLADR", edtRegKladr},
            {"LOCATION_CITY", edtCity},
            {"LOCATION_CITY_KLADR", edtCityKladr},
            {"LOCATION_PLACE", edtPlace},
            {"LOCATION_PLACE_KLADR", edtPlacekladr},
            {"LOCATION_STREET", edtStreet},
            {"LOCATION_STREET_KLADR", edtStreetKladr},
            {"NUMBER_HOUSE", edtNumHouse},
            {"NUMBER_OFFICE", edtOffice},
            {"POST_INDEX", edtPostIndex}};
}

void TLocalOrgForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("TAXCODE", rtl::Trim(edtTaxcode->Text()));
    Element.setAttribute("KPP", rtl::Trim(edtKPP->Text()));
    deskpack::WriteTextAttrs(Element, {{"CAPTION", edtCaption}, {"DESCRIPTION", edtDescription}});
    Element.setAttribute("PERSONAGE", std::to_string(std::max(0, cmbPersonage->ItemIndex())));
    deskpack::WriteTextAttrs(Element, AddressAttrs());
    const std::string territory = KeyText(edtTerritoryEdit);
    Element.setAttribute("TERRITORY_ID", territory.empty() ? std::string("0") : territory);
    Element.setAttribute("ORGSTATUS_ID", KeyText(edtOrgStatusEdit));
    Element.setAttribute("COUNTRY_ID", KeyText(edtCountry));
    Element.setAttribute("CLOSE_DATE", DateText(edtCloseEdit));
    Element.setAttribute("OPEN_DATE", DateText(edtOpenEdit));

    // The record carries one accounts container: the store's rows.
    for (xml::Element old : Element.childNodes())
        if (old.nodeName() == "ACCOUNTS")
            Element.removeChild(old);
    xml::Document doc;
    xml::Element accounts = Element.appendChild(doc.createElement("ACCOUNTS"));
    LocalAccountStore->GetXMLData(accounts, "ACCOUNT");
}

// ---- the checks

void TLocalOrgForm::ShowInfoAndFocus(vcl::TWinControl* Control)
{
    pgcTab->SetActivePage(tsInfo);
    if (Control && Control->CanFocus())
        Control->SetFocus();
    SetActiveControl(Control);
}

void TLocalOrgForm::InputError(vcl::TWinControl* Control, const std::string& Text)
{
    ShowInfoAndFocus(Control);
    throw nucpack::ENError(Text, nucpack::NERR_INPUT);
}

void TLocalOrgForm::StopAt(vcl::TWinControl* Control)
{
    ShowInfoAndFocus(Control);
    rtl::Abort();
}

void TLocalOrgForm::Validate()
{
    TStdDocumentForm::Validate();
    deskpack::TSysDM& sys = deskpack::SysDM();
    const int personage = cmbPersonage->ItemIndex();
    const std::string inn = rtl::Trim(edtTaxcode->Text());
    const std::size_t length = rtl::UTF8Length(inn);

    // 1, 2: plain errors.
    if (edtCaption->Text().empty()) {
        ShowInfoAndFocus(edtCaption);
        throw rtl::Exception(SLocalOrgNoCaption);
    }
    if (edtDescription->Text().empty()) {
        ShowInfoAndFocus(edtDescription);
        throw rtl::Exception(SLocalOrgNoDescription);
    }
    // 3.
    if (inn.empty() && !(personage == 2 && sys.GetSysParamValue("org.require_taxcode", false, "1") != "1"))
        InputError(edtTaxcode, SLocalOrgNoTaxCode);
    // 4.
    if (!(length == 0 || length == 5 || length == 10 || length == 12 || inn == "0"))
        InputError(edtTaxcode, SLocalOrgBadTaxCodeLength);
    // 5.
    if (personage >= 1 && personage <= 3 && !inn.empty()) {
        const bool fits = (personage == 1 && length == 10) || (personage == 2 && (length == 12 || inn == "0")) ||
                          (personage == 3 && (length == 5 || length == 10));
        if (!fits) {
            ShowInfoAndFocus(edtTaxcode);
            const std::string control = sys.GetSysParamValue("org.control_taxcode_length", true, "1");
            if (control == "2")
                throw nucpack::ENError(SLocalOrgPersonageTaxCode, nucpack::NERR_INPUT);
            if (control == "1" && !Ask(SLocalOrgPersonageTaxCode, 0x31, nucpack::NID_OK))
                StopAt(edtTaxcode);
        }
    }
    // 6, 7: an individual's KPP is never tested.
    if (personage != 2) {
        const std::string kpp = edtKPP->Text();
        if (sys.GetSysParamValue("org.require_kpp", false, "1") == "1" && kpp.empty())
            InputError(edtKPP, SLocalOrgNoKpp);
        if (rtl::UTF8Length(kpp) != 9 && kpp != "0") {
            std::int64_t control = 1;
            if (!nucpack::nd::ParseInt64(sys.GetSysParamValue("org.control_KPP_length", false, ""), control))
                control = 1;
            if (control == 2 || (control == 1 && !Ask(SLocalOrgBadKppGoOn, 0x44, nucpack::NID_YES)))
                throw rtl::Exception(SLocalOrgBadKpp);
        }
    }
    // 8.
    if (!edtCloseEdit->IsEmpty() && !edtOpenEdit->IsEmpty() && edtOpenEdit->Date() > edtCloseEdit->Date())
        InputError(edtCloseEdit, SLocalOrgCloseBeforeOpen);
    // 9.
    if (personage >= 0 && personage <= 2 && !frame::IsValidTaxCode(edtTaxcode->Text()) &&
        !Ask(SLocalOrgBadTaxCodeDigits, 0x31, nucpack::NID_OK))
        StopAt(edtTaxcode);
    // 10.
    CheckUniqOrg();
}

void TLocalOrgForm::CheckUniqOrg()
{
    xml::Element request = nucpack::NewRequest(RefName(), "check_uniq_org");
    request.setAttribute("id", std::to_string(ID()));
    request.setAttribute("taxcode", rtl::Trim(edtTaxcode->Text()));
    request.setAttribute("kpp", rtl::Trim(edtKPP->Text()));
    request.setAttribute("name", rtl::Trim(edtDescription->Text()));
    request.setAttribute("close_date", nucpack::DateTimeToNString(edtCloseEdit->IsEmpty() ? 0 : edtCloseEdit->Date()));
    // The server refuses a duplicate with an error; the reply says nothing more.
    nucpack::ExecXML(deskpack::WindowKernel(*this), request);
}

// ---- saving

void TLocalOrgForm::Save()
{
    cds->DisableControls();
    try {
        TStdDocumentForm::Save();
    } catch (...) {
        cds->EnableControls();
        throw;
    }
    cds->EnableControls();
    // The server gave new accounts their IDs and every saved account a new
    // VERSION: the tab shows the accounts as stored, so that the next save
    // neither repeats the new ones nor is refused as stale.
    if (SaveToServer())
        deskpack::RunShowingErrors([this] { ReloadAccounts(); });
    if (FAccountReported) {
        nucpack::TNDataStore& shared = product::QEL2StdDM().LocalOrgAccount();
        if (shared.Active())
            shared.Refresh();
    }
}

void TLocalOrgForm::ReloadAccounts()
{
    xml::Element request = nucpack::NewRequest("REFERENCE", "get");
    request.setAttribute("ref_name", RefName());
    request.setAttribute("ID", std::to_string(ID()));
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
    xml::Element accounts;
    for (const xml::Element& child : reply.documentElement().childNodes())
        if (child.nodeName() == "ACCOUNTS")
            accounts = child;
    if (accounts)
        LocalAccountStore->PutXMLData(accounts);
}

// ---- the accounts tab

void TLocalOrgForm::edtTaxcodeKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    if (Key < U'0' || Key > U'9')
        Key = 0;
}

void TLocalOrgForm::actEditActionUpdate(vcl::TObject* Sender)
{
    auto* action = dynamic_cast<vcl::TAction*>(Sender);
    if (action)
        action->SetEnabled(cds->Active() && !cds->IsEmpty() && CurMode() != deskpack::cmView);
}

void TLocalOrgForm::actNewActionUpdate(vcl::TObject*)
{
    actNewAction->SetEnabled(!GetIsNew() && CurMode() != deskpack::cmView);
}

std::string TLocalOrgForm::RowChildName() const
{
    return std::string(AccountChildName) + "_" + std::to_string(cds->GetRowID());
}

void TLocalOrgForm::btnNewButtonClick(vcl::TObject*)
{
    const std::string text = "<LOCALORGACCOUNT DocAction=\"Insert\" Org_Name=\"" +
                             nucpack::XMLEncode(edtDescription->Text()) + "\" LOCALORG_ID=\"" +
                             nucpack::XMLEncode(std::to_string(ID())) + "\" ID=\"" + std::to_string(nucpack::Gen_ID()) +
                             "\" />";
    const xml::Document doc = xml::LoadXMLDocument(text);
    OpenChildDocument(LocalOrgAccountRefName, AccountChildName, doc.documentElement());
}

void TLocalOrgForm::btnEditButtonClick(vcl::TObject*)
{
    if (!cds->Active() || cds->IsEmpty())
        return;
    const std::string name = RowChildName();
    if (com::ComPtr<host::IClientObject> open = FindChild(name)) {
        open->Show();
        return;
    }
    int index = -1;
    if (!LocalAccountStore->GetByRowID(cds->GetRowID(), index))
        return;
    xml::Document doc;
    xml::Element row = doc.appendChild(doc.createElement("ACCOUNT"));
    LocalAccountStore->GetXMLRow(index, row);
    row.setAttribute("Org_Name", edtDescription->Text());
    row.setAttribute("LOCALORG_ID", std::to_string(ID()));
    OpenChildDocument(LocalOrgAccountRefName, name, row);
}

void TLocalOrgForm::btnDeleteButtonClick(vcl::TObject*)
{
    if (!cds->Active() || cds->IsEmpty())
        return;
    const std::string name = RowChildName();
    com::ComPtr<host::IClientObject> open = FindChild(name);
    if (open) {
        host::WordBool canClose = host::WordTrue;
        if (com::FAILED(open->CloseQuery(&canClose)) || !canClose)
            return;
    }
    if (nucpack::ShowMessage(SDeleteAccountQuery, 0x31) != nucpack::NID_OK)
        return;
    const std::int64_t rowId = cds->GetRowID();
    std::string number;
    try {
        int index = -1;
        if (!LocalAccountStore->GetByRowID(rowId, index))
            throw rtl::Exception(SAccountRowNotFound);
        number = LocalAccountStore->GetAsString(index, "ACCOUNT_NUMBER");
        LocalAccountStore->DeleteRow(index);
    } catch (const std::exception& e) {
        nucpack::ShowMessage(std::string(SCannotDeleteAccount) + " \"" + number + "\"\r\n" + e.what(), 0x10);
        return;
    }
    if (open) {
        host::WordBool visible = host::WordFalse;
        if (com::SUCCEEDED(open->Get_Visible(&visible)) && visible)
            open->Close();
    }
    SetIsModified(true);
}

void TLocalOrgForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                bool& Handled)
{
    TStdDocumentForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event != host::EVENT_SAVED || !Sender)
        return;
    com::ComPtr<host::IDocument> doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
    if (!doc)
        return;
    const std::string name = deskpack::ObjectName(Sender);
    if (name.find(AccountChildName) == std::string::npos)
        return;
    xml::Element row = deskpack::ChildRecord(doc.Get());
    FAccountReported = true;
    if (name == AccountChildName) {
        rtl::Currency id;
        com::OleCheck(doc->Get_ID(&id));
        row.setAttribute("ID", std::to_string(id.Trunc()));
        LocalAccountStore->AddXMLRow(row);
    } else {
        std::int64_t rowId = -1;
        if (name.size() <= 8 || !nucpack::nd::ParseInt64(name.substr(8, 10), rowId))
            rowId = -1;
        int index = -1;
        if (!LocalAccountStore->GetByRowID(rowId, index))
            throw nucpack::ENError(SAccountRowNotFound, nucpack::NERR_INPUT);
        LocalAccountStore->UpdateXMLRow(index, row);
    }
    Handled = true;
    SetIsModified(true);
}

KADREF_REGISTER_OBJECT_CLASS(TLocalOrgDocument);

} // namespace accounts
