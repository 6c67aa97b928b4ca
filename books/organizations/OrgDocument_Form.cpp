#include "books/organizations/OrgDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/TaxCode.h"
#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/controls/Qzutils.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <map>
#include <optional>
#include <set>

namespace organizations {

using nucpack::TNDataSet;
using nucpack::TNDataStore;
using nucpack::TNField;
namespace codes = product::Budgetcodeutils;

namespace {

// ---- the detail stores ----------------------------------------------------------

struct TFieldSpec {
    const char* Name;
    nucpack::TNFieldType Type;
    int Size;
};

constexpr nucpack::TNFieldType Id = nucpack::ftLargeint;
constexpr nucpack::TNFieldType Str = nucpack::ftString;
constexpr nucpack::TNFieldType Day = nucpack::ftDate;

void AddFields(TNDataStore& Store, std::initializer_list<TFieldSpec> Fields)
{
    for (const TFieldSpec& f : Fields)
        Store.AddField(f.Name, f.Type, f.Size);
}

// A unique index whose repeated row is refused with the list's own message.
void AddRefusingIndex(TNDataStore& Store, const std::string& Name, const std::string& Fields, const char* Message)
{
    Store.AddIndex(Name, Fields, nucpack::ixUnique);
    Store.OnIndexViolation = [Name, Message](TNDataStore&, const nucpack::TNIndex& Index, const nucpack::TNRow&,
                                             std::string& Text, bool&) {
        if (Index.Name() == Name)
            throw nucpack::ENError(Message, nucpack::NERR_INPUT);
        (void)Text;
    };
}

using TStoreDefiner = void (*)(TNDataStore&);

void DefineAccountStore(TNDataStore& s)
{
    AddFields(s, {{"ID", Id, 0},
                  {"BUDGET_FLAG", Id, 0},
                  {"BANK_ID", Id, 0},
                  {"KEEPER_ID", Id, 0},
                  {"ASSETKIND_ID", Id, 0},
                  {"CURRENCY_NAME", Str, 50},
                  {"ACCOUNT_NUMBER", Str, 35},
                  {"OPEN_DATE", Day, 0},
                  {"CLOSE_DATE", Day, 0},
                  {"DESCRIPTION", Str, 255},
                  {"ACCOUNT_ID", Id, 0},
                  {"ORGACCTYPE_ID", Id, 0},
                  {"DISTRIBUTIVE_FLAG", Id, 0},
                  {"PRIMARY_ID", Id, 0},
                  {"EXECUTER_ID", Id, 0},
                  {"EXECUTERACC_ID", Id, 0},
                  {"FILIAL_ID", Id, 0},
                  {"KEEPERACC_ID", Id, 0},
                  {"CASH_FLAG", Id, 0},
                  {"OTHER_RECEIVER_FLAG", Id, 0},
                  {"SPECIALFUNDSACC_ID", Id, 0},
                  {"INCOMEACC_ID", Id, 0},
                  {"CREDENTIALS_FLAG", Id, 0},
                  {"CREDENTIALS_ID", Id, 0},
                  {"RESTRUCT_DATE", Day, 0},
                  {"REMOTE", Id, 0},
                  {"DEBCARDSACC_ID", Id, 0},
                  {"CREDENTIALS_CODE", Str, 50}});
    s.AddIndex("ORDER", "ACCOUNT_NUMBER;ID");
}

void DefineBudgAccountStore(TNDataStore& s)
{
    AddFields(s, {{"ID", Id, 0}, {"ORGACCOUNT_ID", Id, 0}, {"ACCOUNT_ID", Id, 0}});
    s.AddIndex("BINDING", "ORGACCOUNT_ID;ACCOUNT_ID", nucpack::ixUnique);
}

void DefineLicStore(TNDataStore& s)
{
    AddFields(s, {{"LICTYPE_ID", Id, 0},
                  {"ISSUER_NAME", Str, 2000},
                  {"ISSUE_DATE", Day, 0},
                  {"EXPIRE_DATE", Day, 0},
                  {"LICENCE_NUMBER", Str, 30}});
    s.AddIndex("LICENCE", "LICTYPE_ID;LICENCE_NUMBER", nucpack::ixUnique);
}

void DefineRespperson(TNDataStore& s)
{
    AddFields(s, {{"ID", Id, 0},
                  {"VERSION", Id, 0},
                  {"ORG_ID", Id, 0},
                  {"APPOINTMENT_ID", Id, 0},
                  {"FIO", Str, 255},
                  {"PHONE", Str, 255},
                  {"ACTUAL_FLAG", Id, 0},
                  {"FIRST_NAME", Str, 255},
                  {"FAMILY_NAME", Str, 255},
                  {"PATRONYMIC", Str, 255},
                  {"APPOINTMENT_NAME", Str, 255},
                  {"EMAIL", Str, 255}});
    s.SetKeyFields("ID");
}

void DefineRespPersonDocs(TNDataStore& s)
{
    AddFields(s, {{"ID", Id, 0},
                  {"RESPPERSON_ID", Id, 0},
                  {"VERSION", Id, 0},
                  {"NAME", Str, 50},
                  {"SERIAL", Str, 10},
                  {"DOCNUMBER", Str, 10},
                  {"GIVEN_ORG", Str, 255},
                  {"GIVEN_DATE", Day, 0}});
    s.SetKeyFields("ID");
}

void DefineBudgetDetStore(TNDataStore& s)
{
    AddFields(s, {{"BUDGET_ID", Id, 0},
                  {"CODE_FK", Str, 50},
                  {"CODE_FO", Str, 50},
                  {"KADM_CODE", Str, 15},
                  {"MANAGER_ID", Id, 0},
                  {"ID", Id, 0},
                  {"VERSION", Id, 0}});
    s.AddIndex("BUDGETDET", "BUDGET_ID;CODE_FK", nucpack::ixUnique);
}

void DefineKppStore(TNDataStore& s)
{
    AddFields(s, {{"ID", Id, 0},
                  {"VERSION", Id, 0},
                  {"ORG_ID", Id, 0},
                  {"KPP", Str, 20},
                  {"CODE", Str, 8},
                  {"CAPTION", Str, 2000},
                  {"OKOPF", Str, 5},
                  {"SOMEINDEX", Str, 6},
                  {"EXCLUDE_DATE", Day, 0}});
    s.AddIndex("ORGKPP", "ORG_ID;KPP", nucpack::ixUnique);
}

void DefineLawAct(TNDataStore& s)
{
    AddFields(s, {{"ID", Id, 0},
                  {"VERSION", Id, 0},
                  {"LAWACTTYPE", Str, 100},
                  {"ACT_DATE", Day, 0},
                  {"ACT_NUMBER", Str, 20},
                  {"CAPTION", Str, 4000},
                  {"LAWWRITER", Str, 100},
                  {"URL_DOWNLOAD_DOC", Str, 4000},
                  {"TYPE_DOC", Id, 0},
                  {"REORGTYPE", Id, 0}});
    s.SetKeyFields("ID");
    AddRefusingIndex(s, "LAWACT", "CAPTION;ACT_NUMBER;ACT_DATE", SDupLawAct);
}

void DefineOrgSister(TNDataStore& s)
{
    AddFields(s, {{"ORG_ID", Id, 0}, {"SISTER_ID", Id, 0}, {"TYPE_SISTER", Id, 0}});
    AddRefusingIndex(s, "SISTER", "SISTER_ID", SDupSister);
}

void DefineOrgOkved(TNDataStore& s)
{
    AddFields(s, {{"CODE", Str, 15}});
    s.AddIndex("CODE", "CODE", nucpack::ixUnique);
}

void DefineRolesGisGmp(TNDataStore& s)
{
    AddFields(
        s,
        {{"ORG_ID", Id, 0}, {"ROLEGISGMP_ID", Id, 0}, {"ROLEGISGMP_CODE", Str, 6}, {"ID", Id, 0}, {"VERSION", Id, 0}});
    AddRefusingIndex(s, "ROLE", "ROLEGISGMP_ID", SDupRoleGisGmp);
}

void DefineCredentials(TNDataStore& s)
{
    AddFields(s, {{"ID", Id, 0},
                  {"VERSION", Id, 0},
                  {"ACCEPTED", Id, 0},
                  {"CREDENTIALS_ID", Id, 0},
                  {"CREDENTIALS_ORG_ID", Id, 0},
                  {"BEGIN_DATE", Day, 0},
                  {"END_DATE", Day, 0}});
    s.SetKeyFields("ID");
    AddRefusingIndex(s, "CREDENTIAL", "CREDENTIALS_ID;CREDENTIALS_ORG_ID", SDupCredential);
}

void DefineOrgPrimary(TNDataStore& s)
{
    AddFields(s, {{"ORG_ID", Id, 0}, {"PRIMARY_ID", Id, 0}});
    AddRefusingIndex(s, "PRIMARY", "PRIMARY_ID", SDupPrimary);
}

// ---- reading values ----------------------------------------------------------------

[[noreturn]] void BadAttribute(std::string_view Name, std::string_view Text)
{
    throw rtl::EConvertError(rtl::Format(SBadOrgAttribute, std::string(Name), std::string(Text)));
}

// A key read as key: empty or absent is no key; other text must be a number.
std::optional<std::int64_t> ReadKey(const xml::Element& Element, std::string_view Name)
{
    const std::string text = Element.getAttribute(Name);
    const std::string trimmed = rtl::Trim(text);
    if (trimmed.empty())
        return std::nullopt;
    std::int64_t value = 0;
    if (!rtl::TryStrToInt64(trimmed, value))
        BadAttribute(Name, text);
    return value;
}

// An integer whose absence or garbage gives the default.
std::int64_t ReadIntDef(const xml::Element& Element, std::string_view Name, std::int64_t Default)
{
    std::int64_t value = 0;
    return rtl::TryStrToInt64(rtl::Trim(Element.getAttribute(Name)), value) ? value : Default;
}

// A reference to a stored record: absent, garbage, 0 or below is no key.
std::optional<std::int64_t> ReadStoredRef(const xml::Element& Element, std::string_view Name)
{
    const std::int64_t value = ReadIntDef(Element, Name, 0);
    if (value <= 0)
        return std::nullopt;
    return value;
}

rtl::TDateTime ReadDate(const xml::Element& Element, std::string_view Name)
{
    const std::string text = Element.getAttribute(Name);
    rtl::TDateTime value{};
    if (!nucpack::TryNStringToDateTime(text, value))
        BadAttribute(Name, text);
    return value;
}

// The text-to-Boolean rule of CAPTION_EMPTY: "True", or a non-zero number.
bool ReadTextBool(const xml::Element& Element, std::string_view Name)
{
    const std::string text = rtl::Trim(Element.getAttribute(Name));
    if (rtl::SameText(text, "True"))
        return true;
    std::int64_t value = 0;
    if (rtl::TryStrToInt64(text, value))
        return value != 0;
    double number = 0;
    return rtl::TryStrToFloat(text, number) && number != 0;
}

rtl::Variant KeyVariant(const std::optional<std::int64_t>& Key)
{
    return Key ? rtl::Variant(static_cast<long long>(*Key)) : rtl::Variant::Null();
}

// The key of a reference edit as decimal text ("" for none).
std::string KeyText(const deskpack::TReferenceEdit* Edit)
{
    return Edit->IsEmpty() ? std::string() : rtl::VarToStr(Edit->KeyValue());
}

// The last direct child of that name, or null.
xml::Element LastChild(const xml::Element& Element, std::string_view Name)
{
    xml::Element found;
    for (const xml::Element& child : Element.children())
        if (child.nameView() == Name)
            found = child;
    return found;
}

// The first element of that name anywhere below, or null.
xml::Element FirstBelow(const xml::Element& Element, std::string_view Name)
{
    const std::vector<xml::Element> all = Element.getElementsByTagName(Name);
    return all.empty() ? xml::Element() : all.front();
}

xml::Element AppendContainer(xml::Element& Element, const std::string& Name)
{
    xml::Document doc;
    return Element.appendChild(doc.createElement(Name));
}

// The rows a container would load, checked on a store of the same shape.
void CheckRows(TStoreDefiner Define, const xml::Element& Container)
{
    if (!Container)
        return;
    TNDataStore scratch;
    Define(scratch);
    scratch.PutXMLData(Container);
}

const char* const RisouDocTypes[] = {
    "(00) Не указан",
    "(01) Паспорт гражданина Российской Федерации",
    "(02) Свидетельство органов ЗАГС, органа исполнительной власти  или органа местного самоуправления о рождении "
    "гражданина",
    "(03) Паспорт моряка (удостоверение личности моряка)",
    "(04) Удостоверение личности военнослужащего",
    "(05) Военный билет военнослужащего",
    "(06) Временное удостоверение личности гражданина Российской Федерации",
    "(07) Справка об освобождении из мест лишения свободы",
    "(08) Паспорт иностранного гражданина либо иной документ, установленный федеральным законом или признаваемый в "
    "соответствии с международным договором Российской Федерации в качестве документа, удостоверяющего личность "
    "иностранного гражданина",
    "(09) Вид на жительство",
    "(10) Разрешение на временное проживание (для лиц без гражданства)",
    "(11) Удостоверение беженца",
    "(12) Миграционная карта",
    "(13) Паспорт гражданина СССР",
    "(14) CНИЛС",
    "(15) Удостоверение личности гражданина Российской Федерации",
    "(21) ИНН",
    "(22) Водительское удостоверение",
    "(24) Свидетельство о регистрации транспортного средства в органах Министерства внутренних дел Российской "
    "Федерации",
    "(25) Охотничий билет",
    "(26) Разрешение на хранение и ношение охотничьего оружия",
};

bool HasCurrentBudget()
{
    return deskpack::SysDM().CurrentBudgetID() > 0;
}

} // namespace

void RaiseKppLengthError()
{
    throw rtl::Exception(SBadKppLength);
}

bool IsLocalRoleMask(std::uint64_t JustTicked)
{
    return JustTicked == 1u || JustTicked == 8u || JustTicked == 262144u || JustTicked == 524288u;
}

// ---- the values of a record, converted before any control changes -----------------

struct TOrgDocumentForm::TRecordValues {
    int Nubp = 0;
    int Personage = 0;
    bool CaptionEmpty = false;
    std::optional<std::int64_t> Domen, Ppo, Territory, OrgStatus, Country, Manager, ParentOrg, OrgType, CashOper, Cert,
        RisouCountry, MainAdmin, MainAdminRequests, MainAdminPayments, Aggregator;
    bool KeepDomen = false, KeepPpo = false;
    std::int64_t RoleMask = 0;
    rtl::TDateTime CloseDate{}, OpenDate{};
    bool IsLocal = false, IsContractor = false, AubuKvrExpFlag = false;
    std::int64_t InspectorId = -1;
    int RisouDocType = -1;
    xml::Element Accounts, Licences, Persons, BudgetDets, Kpps;
    xml::Element LawAct, Sister, Okved, Credentials, Primary, RolesGis;
};

class TOrgDocumentForm::TRoleStoreLink : public nucpack::INDataSetLink {
public:
    explicit TRoleStoreLink(TOrgDocumentForm& Form) : FForm(Form) {}
    void DataEvent(TNDataSet&, nucpack::TDataEvent Event, TNField*) override
    {
        if (Event == nucpack::TDataEvent::deDataSetChange && !FForm.FFillingRoles)
            FForm.FillRoleBox();
    }
    void DataSetDestroying(TNDataSet&) override {}

private:
    TOrgDocumentForm& FForm;
};

// A change of the rows of accounts, licences, per-budget details, additional
// KPP or persons (but for their reload) enables Apply.
class TOrgDocumentForm::TChangeLink : public nucpack::INDataSetLink {
public:
    explicit TChangeLink(TOrgDocumentForm& Form) : FForm(Form) {}
    void DataEvent(TNDataSet& DataSet, nucpack::TDataEvent Event, TNField*) override
    {
        if (Event != nucpack::TDataEvent::deDataSetChange && Event != nucpack::TDataEvent::deRecordChange)
            return;
        if (&DataSet == FForm.cdsRespperson && FForm.FReloadingPersons)
            return;
        if (&DataSet == FForm.cds)
            FForm.cdsDataStoreChange();
        else
            FForm.cdsLic_DataStoreChange();
    }
    void DataSetDestroying(TNDataSet&) override {}

private:
    TOrgDocumentForm& FForm;
};

// ---- creation -------------------------------------------------------------------------

TOrgDocumentForm::TOrgDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgDocumentForm");
    SetCaption(SOrgCardCaption);
    CreateStores();
    CreateControls();
    CreateTabActions();
    CreateTabGrids();
    CatSheet->SetTabVisible(false);
    OnCreate = [this](vcl::TObject*) {
        // The card's items go before the window's first own command.
        InsertSystemMenuItem(SC_CARD_FIRST, SC_SETUP_ACCOUNTS, SSetupAccounts);
        InsertSystemMenuItem(SC_SETUP_ACCOUNTS, SC_SETUP_LICENCES, SSetupLicences);
        WebSheet->SetTabVisible(false);
    };
}

TOrgDocumentForm::~TOrgDocumentForm()
{
    if (FRoleLink)
        OrgRoleDs->RemoveLink(FRoleLink.get());
    if (FChangeLink)
        for (TNDataSet* ds : {cds, cdsLic, cdsBudgetDet, cdsKpp, cdsRespperson})
            ds->RemoveLink(FChangeLink.get());
}

void TOrgDocumentForm::CreateStores()
{
    const auto store = [this](const char* Name, TStoreDefiner Define) {
        auto* s = new TNDataStore(this);
        s->SetName(Name);
        Define(*s);
        return s;
    };
    AccountStore = store("AccountStore", DefineAccountStore);
    BudgAccountStore = store("BudgAccountStore", DefineBudgAccountStore);
    LicStore = store("LicStore", DefineLicStore);
    Respperson = store("Respperson", DefineRespperson);
    RespPersonDocsStore = store("RespPersonDocsStore", DefineRespPersonDocs);
    BudgetDetStore = store("BudgetDetStore", DefineBudgetDetStore);
    KppStore = store("KppStore", DefineKppStore);
    ndsLawAct = store("ndsLawAct", DefineLawAct);
    ndsOrgSister = store("ndsOrgSister", DefineOrgSister);
    ndsOrgOkved = store("ndsOrgOkved", DefineOrgOkved);
    ndsRolesGisGmp = store("ndsRolesGisGmp", DefineRolesGisGmp);
    ndsCredentials = store("ndsCredentials", DefineCredentials);
    ndsOrgPrimary = store("ndsOrgPrimary", DefineOrgPrimary);

    const auto dataSet = [this](const char* Name, TNDataStore* Store) {
        auto* ds = new TNDataSet(this);
        ds->SetName(Name);
        if (Store)
            ds->SetDataStore(Store);
        return ds;
    };
    cds = dataSet("cds", AccountStore);
    cds->SetIndexName("ORDER");
    cds_TempOrgAccount = dataSet("cds_TempOrgAccount", AccountStore);
    cdsLic = dataSet("cdsLic", LicStore);
    cdsRespperson = dataSet("cdsRespperson", Respperson);
    cdsBudgetDet = dataSet("cdsBudgetDet", BudgetDetStore);
    cdsKpp = dataSet("cdsKpp", KppStore);
    cdsCat = dataSet("cdsCat", nullptr);
    OrgRoleDs = dataSet("OrgRoleDs", &product::OrgRoleStore());
    OrgRoleDs->SetIndexFields("ID");
    AssetKindDs = dataSet("AssetKindDs", &deskpack::StdDM().AssetKind());
    OrgDs = dataSet("OrgDs", &deskpack::StdDM().Org());
    BankDs = dataSet("BankDs", &deskpack::StdDM().Bank());

    cds->FieldByName("ACCOUNT_ID").OnGetText = [this](TNField* f, std::string& t, bool d) {
        cdsACCOUNT_IDGetText(f, t, d);
    };
    cds_TempOrgAccount->FieldByName("EXECUTER_ID").OnGetText = [this](TNField* f, std::string& t, bool d) {
        cds_TempOrgAccountEXECUTER_IDGetText(f, t, d);
    };
    cds_TempOrgAccount->FieldByName("EXECUTERACC_ID").OnGetText = [this](TNField* f, std::string& t, bool d) {
        cds_TempOrgAccountEXECUTERACC_IDGetText(f, t, d);
    };
    for (TNDataSet* ds : {cds, cds_TempOrgAccount, cdsLic, cdsRespperson, cdsBudgetDet, cdsKpp})
        ds->Open();
}

void TOrgDocumentForm::CreateControls()
{
    using deskpack::Bind;
    using deskpack::BindShowingErrors;
    const auto group = [this](vcl::TWinControl* Parent, const char* Name, const char* Caption) {
        auto* g = new vcl::TGroupBox(this);
        g->SetName(Name);
        g->SetParent(Parent);
        g->SetCaption(Caption);
        return g;
    };
    const auto grid = [this](vcl::TComponent* Owner, vcl::TWinControl* Parent, const char* Name, TNDataSet* DataSet) {
        auto* g = new nucpack::TNDBGrid(Owner);
        g->SetName(Name);
        g->SetParent(Parent);
        g->SetAlign(vcl::TAlign::alClient);
        g->SetDataSet(DataSet);
        return g;
    };
    const auto frame = [this](vcl::TWinControl* Parent, const char* Name, TNDataStore* Store) {
        auto* f = new deskpack::Tfr_List(this);
        f->SetName(Name);
        f->SetParent(Parent);
        f->SetAlign(vcl::TAlign::alClient);
        f->cds->SetDataStore(Store);
        f->cds->Open();
        return f;
    };
    const auto sheet = [this](const char* Name, const char* Caption) {
        auto* s = new vcl::TTabSheet(this);
        s->SetName(Name);
        s->SetPageControl(PageControl);
        s->SetCaption(Caption);
        return s;
    };
    const std::string onlyOwn = "ONLYOWN=1";
    TNDataStore& orgs = product::OrgStore();

    // ---- pages, in order
    PageControl = new vcl::TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetAlign(vcl::TAlign::alClient);
    InfoSheet = sheet("InfoSheet", "Общая информация");
    AccSheet = sheet("AccSheet", "Счета");
    LicenceSheet = sheet("LicenceSheet", "Лицензии");
    BookSheet = sheet("BookSheet", "Бухгалтерия");
    CatSheet = sheet("CatSheet", "Характеристики");
    WebSheet = sheet("WebSheet", "WEB");
    TabSheet1 = sheet("TabSheet1", "Ответственные лица");
    CodeSheet = sheet("CodeSheet", "Дополнительно");
    KppSheet = sheet("KppSheet", "Дополнительные КПП");
    tsLawact = sheet("tsLawact", "НПА");
    tsSisters = sheet("tsSisters", "Филиалы и представительства");
    tsOrgOkved = sheet("tsOrgOkved", "Иные ОКВЭД");
    tsLocation = sheet("tsLocation", "Местонахождение организации");
    tsRisou = sheet("tsRisou", "Потребитель услуг");
    tsGisgmp = sheet("tsGisgmp", "Реквизиты ГИС ГМП");
    tsCredentials = sheet("tsCredentials", "Полномочия");
    PageControl->SetActivePage(InfoSheet);

    // ---- "Общая информация"
    deskpack::TFormBuilder ui(*this, InfoSheet);
    cmbNUBP = ui.Combo("cmbNUBP", "Признак НУБП:",
                       {"", "субъект естественных монополий", "государственное имущество субъекта Российской Федерации",
                        "муниципальное имущество"});
    cmpPersonage = ui.Combo("cmpPersonage", "Признак:", {"", "Юр.лицо", "Физ.лицо", "Нерезидент"});
    CaptionEdit = ui.Edit("CaptionEdit", "Краткое наименование:", 255);
    cbShortNameEmpty = ui.CheckBox("cbShortNameEmpty", "Краткое наименование по Уставу отсутствует");
    gbRequisites = group(InfoSheet, "gbRequisites", "Реквизиты");
    ui.On(gbRequisites);
    DescriptionEdit = ui.Edit("DescriptionEdit", "Полное наименование:", 2000);
    TaxCodeEdit = ui.Edit("TaxCodeEdit", "ИНН:", 12);
    KppEdit = ui.Edit("KppEdit", "КПП:", 9);
    OkpoEdit = ui.Edit("OkpoEdit", "ОКПО:", 20);
    OkonhEdit = ui.Edit("OkonhEdit", "ОКВЭД:", 20);
    OkopfEdit = ui.Edit("OkopfEdit", "ОКОПФ:", 20);
    OkatoEdit = ui.Edit("OkatoEdit", "ОКТMО:", 11);
    PHoneEdit = ui.Edit("PHoneEdit", "Телефон/факс:", 100);
    edtDomen = ui.RefEdit("edtDomen", "Домен:", {"DOMEN", "ID", "CAPTION", onlyOwn, &product::DomenStore()});
    edtPpo = ui.RefEdit("edtPpo",
                        "Публично - правовое образование:", {"PPO", "ID", "CAPTION", onlyOwn, &product::PpoStore()});
    TerritoryEdit =
        ui.RefEdit("TerritoryEdit",
                   "Принадлежность к территории:", {"TERRITORY", "ID", "CAPTION", "", &product::TerritoryStore()});
    OrgStatusEdit = ui.RefEdit("OrgStatusEdit",
                               "Статус организации:", {"ORGSTATUS", "ID", "CAPTION", "", &product::OrgStatusStore()});
    CountryEdit = ui.RefEdit(
        "CountryEdit", "Страна организации:", {"COUNTRY", "ID", "CAPTION", "", &product::ClientDM().Store("COUNTRY")});
    LawAddressEdit = ui.Edit("LawAddressEdit", "Юридический адрес:", 300);
    PostalAddressEdit = ui.Edit("PostalAddressEdit", "Почтовый адрес:", 300);
    CodeEdit = ui.Edit("CodeEdit", "Код организации:", 50);
    PropFormEdit = ui.Edit("PropFormEdit", "Форма собственности:", 200);
    edtOKTMO = ui.Edit("edtOKTMO", "ОКATО:", 11);
    edtOGRN = ui.Edit("edtOGRN", "ОГРН:", 13);
    edtOKFS = ui.Edit("edtOKFS", "ОКФС:", 2);
    edtOKOGU = ui.Edit("edtOKOGU", "ОКОГУ:", 7);
    edtOGS = ui.Edit("edtOGS", "Код ОГС:", 13);

    gbStatus = group(InfoSheet, "gbStatus", "Статус");
    ui.On(gbStatus);
    RoleBox = ui.Add<vcl::TCheckListBox>("RoleBox", "Роли:");
    CloseDateEdit = ui.Add<nucpack::TNDateEdit>("CloseDateEdit", "Закрыта:");
    OpenDateEdit = ui.Add<nucpack::TNDateEdit>("OpenDateEdit", "Открыта:");
    cbContractor = ui.CheckBox("cbContractor", "Актуальная");

    gbPrimary = group(InfoSheet, "gbPrimary", "Объединение организаций");
    ui.On(gbPrimary);
    cbPrimaryOrg = ui.CheckBox("cbPrimaryOrg", "Первичная организация");
    OrgEdit = ui.RefEdit("OrgEdit", "Первичные организации:", {"ORG", "ID", "CAPTION", "MULTISELECT=1", &orgs});
    OrgEdit->SetReadOnly(true);

    gbReplication = group(InfoSheet, "gbReplication", "Репликация на АРМ ПБС");
    cbLocalOrg = ui.On(gbReplication).CheckBox("cbLocalOrg", "Передавать информацию из КЕЛ");

    ui.On(InfoSheet);
    cbGZExchange = ui.CheckBox("cbGZExchange", "Двусторонний обмен с Вирсала");
    cbGZExchange->SetEnabled(false);
    cbAubuKvrExpFlag = ui.CheckBox("cbAubuKvrExpFlag", "Аналитический учет расходов по КВР");
    edtPin = ui.Add<controls::TQzNumEdit>("edtPin", "ПИН-код:");
    edtPin->SetKind(controls::TQzNumKind::nkInteger);
    edtPin->SetDecimals(0);
    edtPin->SetShowZero(true);
    edtPin->SetMaxLength(15);
    edtPin->SetAsString("0");
    edtEmail = ui.Edit("edtEmail", "Адрес электронной почты:", 2000);
    edtWebSite = ui.Edit("edtWebSite", "Сайт учреждения:", 2000);
    edtShortName = ui.Edit("edtShortName", "Сокращенное наименование:", 2000);
    edtBrandName = ui.Edit("edtBrandName", "Фирменное наименование:", 1000);
    edtUQRegistryNumber = ui.Edit("edtUQRegistryNumber", "Уникальный номер реестровой записи:", 20);
    edtOrgType = ui.RefEdit("edtOrgType",
                            "Тип организации:", {"ORGTYPE", "ID", "CODE", "", &product::QEL2StdDM().Store("ORGTYPE")});
    edtOrgType->SetMaxLength(2);
    KADMEdit = ui.RefEdit("KADMEdit", "Код адм. подчиненности:", {"KADM", "CODE", "CODE", "", nullptr});
    KADMSimpleEdit = ui.Add<vcl::TMaskEdit>("KADMSimpleEdit");
    KADMSimpleEdit->SetVisible(false);
    ManagerEdit =
        ui.RefEdit("ManagerEdit", "Код вышестоящего ГРБС (РБС):", {"ORG", "ID", "NAME", "ROLEMASK=32770", &orgs});
    edtCert = ui.RefEdit(
        "edtCert", "Сертификат ОВ:", {"USERCERT", "ID", "SUBJECT", "SUBJECT_STATUS=1", &product::UserCertStore()});

    // ---- "Счета", "Лицензии", "Бухгалтерия", "Характеристики"
    Grid = grid(this, AccSheet, "Grid", cds);
    LicGrid = grid(this, LicenceSheet, "LicGrid", cdsLic);
    CatGrid = grid(this, CatSheet, "CatGrid", cdsCat);
    auto* gbBook = group(BookSheet, "gbBook", "Бухгалтерский учет");
    CashOperIncAccEdit = ui.On(gbBook).RefEdit(
        "CashOperIncAccEdit",
        "Результат по кассовым операциям - Поступления (Д):", {"ACCOUNT", "ID", "ACCOUNT_NUMBER", "", nullptr});

    // ---- "WEB": two password edits that nothing stores
    ui.On(WebSheet);
    PswdEdit = ui.Edit("PswdEdit", "Пароль:", 30);
    PswdEdit->SetPasswordChar(U'*');
    Pswd2Edit = ui.Edit("Pswd2Edit", "Пароль (повтор) :", 30);
    Pswd2Edit->SetPasswordChar(U'*');

    // ---- persons, per-budget details, additional KPP; the KPP grid is
    // owned by its page, so that the card's layouts leave it alone
    ResppersonGrid = grid(this, TabSheet1, "ResppersonGrid", cdsRespperson);
    BudgetDetGrid = grid(this, CodeSheet, "BudgetDetGrid", cdsBudgetDet);
    KppGrid = grid(KppSheet, KppSheet, "KppGrid", cdsKpp);

    // ---- list frames
    fr_LawAct = frame(tsLawact, "fr_LawAct", ndsLawAct);
    edtParentOrg = ui.On(tsSisters).RefEdit(
        "edtParentOrg",
        "Учреждение, создавшее обособленное структурное подразделение :", {"ORG", "ID", "CAPTION", "", &orgs});
    fr_OrgSisters = frame(tsSisters, "fr_OrgSisters", ndsOrgSister);
    fr_OrgOKVED = frame(tsOrgOkved, "fr_OrgOKVED", ndsOrgOkved);
    fr_Credentials = frame(tsCredentials, "fr_Credentials", ndsCredentials);

    // ---- "Местонахождение организации"
    ui.On(group(tsLocation, "gbSubject", "Субъект РФ"));
    edtLOCATION_SUBJECT = ui.Edit("edtLOCATION_SUBJECT", "Субъект РФ:", 255);
    edtLOCATION_SUBJECT_KLADR = ui.Edit("edtLOCATION_SUBJECT_KLADR", "Код КЛАДР:", 13);
    ui.On(group(tsLocation, "gbRegion", "Район"));
    edtLOCATION_REGION = ui.Edit("edtLOCATION_REGION", "Район:", 255);
    edtLOCATION_REGION_KLADR = ui.Edit("edtLOCATION_REGION_KLADR", "Код КЛАДР:", 13);
    ui.On(group(tsLocation, "gbCity", "Город"));
    edtLOCATION_CITY = ui.Edit("edtLOCATION_CITY", "Город:", 255);
    edtLOCATION_CITY_KLADR = ui.Edit("edtLOCATION_CITY_KLADR", "Код КЛАДР:", 13);
    ui.On(group(tsLocation, "gbPlace", "Населенный пункт"));
    edtLOCATION_PLACE = ui.Edit("edtLOCATION_PLACE", "Населенный пункт:", 255);
    edtLOCATION_PLACE_KLADR = ui.Edit("edtLOCATION_PLACE_KLADR", "Код КЛАДР:", 13);
    ui.On(group(tsLocation, "gbStreet", "Улица"));
    edtLOCATION_STREET = ui.Edit("edtLOCATION_STREET", "Улица:", 255);
    edtLOCATION_STREET_KLADR = ui.Edit("edtLOCATION_STREET_KLADR", "Код КЛАДР:", 17);
    ui.On(tsLocation);
    edtNUMBER_HOUSE = ui.Edit("edtNUMBER_HOUSE", "Номер дома:", 50);
    edtNUMBER_OFFICE = ui.Edit("edtNUMBER_OFFICE", "Номер офиса (квартиры):", 50);
    edtPOST_INDEX = ui.Edit("edtPOST_INDEX", "Почтовый индекс:", 6);

    // ---- "Потребитель услуг"
    ui.On(tsRisou);
    edtRISOU_SNILS = ui.Add<vcl::TMaskEdit>("edtRISOU_SNILS", "СНИЛС:");
    edtRISOU_SNILS->SetEditMask("999\\-999\\-999\\-99;0;_");
    edtRISOU_SURNAME = ui.Edit("edtRISOU_SURNAME", "Фамилия:", 255);
    edtRISOU_NAME = ui.Edit("edtRISOU_NAME", "Имя:", 255);
    edtRISOU_PATRONYMIC = ui.Edit("edtRISOU_PATRONYMIC", "Отчество:", 255);
    cmbRISOU_DOC_TYPE = ui.Combo("cmbRISOU_DOC_TYPE", "Тип документа:", {});
    for (const char* item : RisouDocTypes)
        cmbRISOU_DOC_TYPE->Items().Add(item);
    edtRISOU_DOC_NUMBER = ui.Edit("edtRISOU_DOC_NUMBER", "Номер документа:", 20);
    edtRISOU_COUNTRY_ID = ui.RefEdit(
        "edtRISOU_COUNTRY_ID", "Гражданство:", {"COUNTRY", "ID", "ID", "", &product::ClientDM().Store("COUNTRY")});
    edtRISOU_COUNTRY_ID->SetMaxLength(3);

    // ---- "Реквизиты ГИС ГМП"
    ui.On(tsGisgmp);
    edtGISGMP_ADB_IDENT = ui.Edit("edtGISGMP_ADB_IDENT", "Идентификатор системы участника ГИС ГМП в СМЭВ:", 9);
    edtGISGMP_ADB_DESCRIPTION =
        ui.Edit("edtGISGMP_ADB_DESCRIPTION", "Наименование системы участника ГИС ГМП в СМЭВ:", 255);
    edtGISGMP_IDENT = ui.Edit("edtGISGMP_IDENT", "Идентификатор системы ГИС ГМП:", 9);
    edtGISGMP_IDENT->SetText("RKZN35001");
    edtGISGMP_DESCRIPTION = ui.Edit("edtGISGMP_DESCRIPTION", "Наименование системы ГИС ГМП:", 255);
    edtGISGMP_DESCRIPTION->SetText("Казначейство России");
    fr_RolesGisGmp = frame(tsGisgmp, "fr_RolesGisGmp", ndsRolesGisGmp);
    edtMainAdmin = ui.RefEdit("edtMainAdmin", "Главный администратор начислений:", {"ORG", "ID", "CAPTION", "", &orgs});
    edtMainAdminRequests =
        ui.RefEdit("edtMainAdminRequests", "Главный администратор запросов:", {"ORG", "ID", "CAPTION", "", &orgs});
    edtMainAdminPayments =
        ui.RefEdit("edtMainAdminPayments", "Главный администратор платежей:", {"ORG", "ID", "CAPTION", "", &orgs});
    edtAggregator = ui.RefEdit("edtAggregator", "Агрегатор:", {"ORG", "ID", "CAPTION", "", &orgs});

    // ---- actions of the tabs and the card's buttons
    CardActions = new vcl::TActionList(this);
    CardActions->SetName("CardActions");
    NewAction = CardActions->AddAction("NewAction", "Добавить счет");
    NewLicAction = CardActions->AddAction("NewLicAction", "Добавить лицензию");
    SetupAction = CardActions->AddAction("SetupAction", "Настроить список счетов...");
    SetupLicAction = CardActions->AddAction("SetupLicAction", "Настроить список лицензий...");
    SetupCatAction = CardActions->AddAction("SetupCatAction", "Настроить список характеристик...");
    ApplyAction = actApply;
    NewAction->OnUpdate = Bind(this, &TOrgDocumentForm::NewActionUpdate);
    NewLicAction->OnUpdate = Bind(this, &TOrgDocumentForm::NewLicActionUpdate);
    SetupAction->OnExecute = deskpack::ShowingErrors([this] { Grid->SetupColumns(); });
    SetupLicAction->OnExecute = deskpack::ShowingErrors([this] { LicGrid->SetupColumns(); });
    SetupCatAction->OnExecute = deskpack::ShowingErrors([this] { CatGrid->SetupColumns(); });
    actOK->OnExecute = Bind(this, &TOrgDocumentForm::OkActionExecute);
    actApply->OnExecute = Bind(this, &TOrgDocumentForm::ApplyActionExecute);

    // ---- handlers
    RoleBox->OnClickCheck = Bind(this, &TOrgDocumentForm::RoleBoxClickCheck);
    TerritoryEdit->OnCloseOK = BindShowingErrors(this, &TOrgDocumentForm::TerritoryEditClick);
    cbPrimaryOrg->OnClick = Bind(this, &TOrgDocumentForm::cbPrimaryOrgClick);
    OrgEdit->OnCloseOK = BindShowingErrors(this, &TOrgDocumentForm::OrgEditClick);
    cmpPersonage->OnChange = Bind(this, &TOrgDocumentForm::cmpPersonageChange);
    cmbNUBP->OnChange = Bind(this, &TOrgDocumentForm::cmpPersonageChange);
    TaxCodeEdit->OnKeyPress = Bind(this, &TOrgDocumentForm::TaxCodeEditKeyPress);
    for (vcl::TEdit* e : {CaptionEdit, edtShortName, edtBrandName})
        e->OnExit = Bind(this, &TOrgDocumentForm::CaptionEditExit);
    DescriptionEdit->OnExit = Bind(this, &TOrgDocumentForm::DescriptionEditExit);
    KADMEdit->OnCloseOK = BindShowingErrors(this, &TOrgDocumentForm::KADMEditRefToEdit);
    edtPpo->OnCloseOK = BindShowingErrors(this, &TOrgDocumentForm::edtPpoClick);

    FRoleLink = std::make_unique<TRoleStoreLink>(*this);
    OrgRoleDs->AddLink(FRoleLink.get());
    FChangeLink = std::make_unique<TChangeLink>(*this);
    for (TNDataSet* ds : {cds, cdsLic, cdsBudgetDet, cdsKpp, cdsRespperson})
        ds->AddLink(FChangeLink.get());
}

// ---- set-up -------------------------------------------------------------------------

void TOrgDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params)
{
    std::int64_t changeRequest = 0;
    FChangeRequest = rtl::TryStrToInt64(rtl::Trim(rtl::TCallParams(Params).Value("CHANGE_REQUEST")), changeRequest) &&
                     changeRequest == 1;
    FInitParams = Params;
    Init(RefName, Obj);
}

void TOrgDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    for (TNDataSet* ds : {AssetKindDs, OrgDs, BankDs})
        ds->Open();
    // The card base keeps the call parameters the card was created with.
    TStdDocumentForm::Init(RefName, Obj, FInitParams);
    OrgRoleDs->Open();
    FillRoleBox();

    const bool budget = HasCurrentBudget();
    for (deskpack::TReferenceEdit* e : {TerritoryEdit, OrgStatusEdit, OrgEdit, ManagerEdit})
        e->SetClientObject(Obj);
    if (budget)
        CashOperIncAccEdit->SetClientObject(Obj);
    AccountsChanged = false;
    ResppersonsChanged = false;

    FKadmRefName = KADMEdit->RefName();
    FKadmEditMask = codes::MakeCodeEditMask(codes::GetCodeMask(FKadmRefName), 'c', '_', false);
    KADMSimpleEdit->SetEditMask(FKadmEditMask);
    if (!budget) {
        KADMEdit->SetVisible(false);
        KADMEdit->SetRefName("");
        KADMSimpleEdit->SetVisible(true);
    }

    // The reference edits show the chosen rows' texts from the shared lists.
    for (deskpack::TReferenceEdit* e :
         {edtDomen, edtPpo, TerritoryEdit, OrgStatusEdit, CountryEdit, edtOrgType, edtCert, OrgEdit, ManagerEdit,
          edtParentOrg, edtMainAdmin, edtMainAdminRequests, edtMainAdminPayments, edtAggregator, edtRISOU_COUNTRY_ID})
        if (TNDataStore* store = e->LookupStore(); store && !store->Active())
            store->Open();
    if (budget) {
        CashOperIncAccEdit->SetLookupStore(&product::ClientDM().Store("ACCOUNT"));
        if (!CashOperIncAccEdit->LookupStore()->Active())
            CashOperIncAccEdit->LookupStore()->Open();
    }

    const std::int64_t domen = product::Qel2SysDM().GetUserDomen(deskpack::SysDM().CurrentUserID());
    edtDomen->SetKeyValue(domen > 0 ? rtl::Variant(static_cast<long long>(domen)) : rtl::Variant::Null());
    if (budget) {
        const std::int64_t ppo = rtl::VarToInt64Def(
            product::ExpenseDM().LookupValue("BUDGET", deskpack::SysDM().CurrentBudgetID(), "PPO_ID"), 0);
        edtPpo->SetKeyValue(ppo > 0 ? rtl::Variant(static_cast<long long>(ppo)) : rtl::Variant::Null());
    }

    fr_LawAct->Init("ORG_LAWACT", Obj, "ID", "VERSION");
    fr_OrgSisters->Init("ORG_SISTER", Obj, "ID", "VERSION");
    fr_RolesGisGmp->Init("ORGROLESGIS", Obj, "ID", "VERSION");
    fr_OrgOKVED->Init("ORG_OKVED", Obj, "ID", "VERSION");
    fr_Credentials->Init("ORG_CREDENTIALS", Obj, "ID", "VERSION");
}

// ---- layouts ----------------------------------------------------------------------------

// The card's own grids are the five it owns, in the order they were made:
// accounts, licences, characteristics, persons, per-budget details.
void TOrgDocumentForm::SaveParams()
{
    TStdDocumentForm::SaveParams();
}

void TOrgDocumentForm::LoadParams()
{
    TStdDocumentForm::LoadParams();
}

void TOrgDocumentForm::RestoreParams()
{
    TStdDocumentForm::RestoreParams();
}

// ---- writing the record ---------------------------------------------------------------------

std::string TOrgDocumentForm::KadmCodeToWrite() const
{
    if (KADMEdit->Visible() && !KADMEdit->IsEmpty())
        return rtl::VarToStr(KADMEdit->KeyValue());
    const std::string text = codes::RemoveDots(KADMEdit->Visible() ? KADMEdit->Text() : KADMSimpleEdit->Text());
    return text == "0" ? std::string() : text;
}

void TOrgDocumentForm::RebuildPrimaryStore()
{
    ndsOrgPrimary->Clear();
    if (OrgEdit->IsEmpty())
        return;
    const int primary = ndsOrgPrimary->FieldIndexByName("PRIMARY_ID");
    for (const std::string& id : rtl::SplitList(rtl::VarToStr(OrgEdit->KeyValue()), ',')) {
        nucpack::TNRow row(static_cast<std::size_t>(ndsOrgPrimary->FieldCount()), rtl::Variant::Null());
        row[static_cast<std::size_t>(primary)] = rtl::Variant(id);
        ndsOrgPrimary->AddRow(row);
    }
}

void TOrgDocumentForm::WriteAccounts(xml::Element& Accounts) const
{
    AccountStore->GetXMLData(Accounts, "ACCOUNT");
    const int orgAccount = BudgAccountStore->FieldIndexByName("ORGACCOUNT_ID");
    for (xml::Element account : Accounts.childNodes()) {
        xml::Element bindings = AppendContainer(account, "BUDGACCOUNTS");
        const std::string accountId = account.getAttribute("ID");
        for (int i = 0; i < BudgAccountStore->GetRecordCount(); ++i) {
            if (BudgAccountStore->IsNull(i, orgAccount) || BudgAccountStore->GetAsString(i, orgAccount) != accountId)
                continue;
            xml::Element binding = AppendContainer(bindings, "BUDGACCOUNTS");
            binding.setAttribute("ACCOUNT_ID", BudgAccountStore->GetAsString(i, "ACCOUNT_ID"));
            binding.setAttribute("ID", BudgAccountStore->GetAsString(i, "ID"));
        }
    }
}

void TOrgDocumentForm::WritePersons(xml::Element& Persons) const
{
    Respperson->GetXMLData(Persons, "RESPPERSON");
    const int person = RespPersonDocsStore->FieldIndexByName("RESPPERSON_ID");
    for (xml::Element row : Persons.childNodes()) {
        xml::Element docs = AppendContainer(row, "RESPPERSONDOCS");
        const std::string personId = row.getAttribute("ID");
        for (int i = 0; i < RespPersonDocsStore->GetRecordCount(); ++i) {
            if (RespPersonDocsStore->IsNull(i, person) || RespPersonDocsStore->GetAsString(i, person) != personId)
                continue;
            xml::Element doc = AppendContainer(docs, "RESPPERSONDOCS");
            RespPersonDocsStore->GetXMLRow(i, doc);
        }
    }
}

void TOrgDocumentForm::FormToXML(xml::Element& Element)
{
    // The card writes the whole record afresh: what it held before (other
    // attributes, old containers) does not travel again.
    std::vector<std::string> names;
    for (const xml::Attribute& a : Element.attributes())
        if (!rtl::SameText(a.nameView(), "DocAction") && !rtl::SameText(a.nameView(), "IsCopy"))
            names.emplace_back(a.nameView());
    for (const std::string& name : names)
        Element.removeAttribute(name);
    for (const xml::Element& child : Element.childNodes())
        Element.removeChild(child);

    TStdDocumentForm::FormToXML(Element);
    xml::Element& e = Element;
    const auto text = [&](const char* Name, const vcl::TCustomEdit* Edit) { e.setAttribute(Name, Edit->Text()); };
    const auto trimmed = [&](const char* Name, const vcl::TCustomEdit* Edit) {
        e.setAttribute(Name, rtl::Trim(Edit->Text()));
    };
    const auto key = [&](const char* Name, const deskpack::TReferenceEdit* Edit) {
        e.setAttribute(Name, KeyText(Edit));
    };
    const auto flag = [&](const char* Name, const vcl::TCheckBox* Box) {
        e.setAttribute(Name, nucpack::BoolTo01Str(Box->Checked()));
    };
    const auto date = [&](const char* Name, const nucpack::TNDateEdit* Edit) {
        e.setAttribute(Name, nucpack::DateTimeToNString(Edit->Date()));
    };

    // Attributes 1 to 38.
    if (cmbNUBP->ItemIndex() >= 0)
        e.setAttribute("NUBP", cmbNUBP->ItemIndex());
    e.setAttribute("PERSONAGE", cmpPersonage->ItemIndex() >= 0 ? cmpPersonage->ItemIndex() : -1);
    trimmed("CAPTION", CaptionEdit);
    flag("CAPTION_EMPTY", cbShortNameEmpty);
    trimmed("DESCRIPTION", DescriptionEdit);
    trimmed("TAXCODE", TaxCodeEdit);
    text("KPP", KppEdit);
    text("OKPO", OkpoEdit);
    text("OKONH", OkonhEdit);
    text("OKOPF", OkopfEdit);
    text("OKATO", OkatoEdit);
    text("PHONE", PHoneEdit);
    key("DOMEN_ID", edtDomen);
    key("PPO_ID", edtPpo);
    e.setAttribute("TERRITORY_ID", TerritoryEdit->IsEmpty() ? std::string("0") : KeyText(TerritoryEdit));
    key("ORGSTATUS_ID", OrgStatusEdit);
    key("COUNTRY_ID", CountryEdit);
    text("LAW_ADDRESS", LawAddressEdit);
    text("POSTAL_ADDRESS", PostalAddressEdit);
    text("NAME", CodeEdit);
    text("PROP_FORM", PropFormEdit);
    e.setAttribute("ROLEMASK", GetRoleMask());
    date("CLOSE_DATE", CloseDateEdit);
    date("OPEN_DATE", OpenDateEdit);
    e.setAttribute("IS_LOCAL", cbLocalOrg->Checked() ? "0" : "1");
    flag("ISCONTRACTOR", cbGZExchange);
    flag("AUBU_KVR_EXP_FLAG", cbAubuKvrExpFlag);
    e.setAttribute("PIN", edtPin->GetAsString());
    text("EMAIL", edtEmail);
    text("WEBSITE", edtWebSite);
    trimmed("SHORT_NAME", edtShortName);
    trimmed("BRAND_NAME", edtBrandName);
    trimmed("UQ_REGISTRY_NUMBER", edtUQRegistryNumber);
    key("ORGTYPE_ID", edtOrgType);
    if (const std::string kadm = KadmCodeToWrite(); !kadm.empty())
        e.setAttribute("KADM_CODE", kadm);
    key("MANAGER_ID", ManagerEdit);
    key("PARENT_ORG_ID", edtParentOrg);
    if (HasCurrentBudget())
        key("CASHOPER_INC_ACCOUNT", CashOperIncAccEdit);

    // The first five containers, still empty.
    xml::Element accounts = AppendContainer(e, "ACCOUNTS");
    xml::Element licences = AppendContainer(e, "LICENCES");
    xml::Element persons = AppendContainer(e, "RESPPERSONS");
    xml::Element kpps = AppendContainer(e, "ORGKPPS");
    xml::Element budgetDets = AppendContainer(e, "ORGBUDGETDETS");

    // Attribute 39.
    e.setAttribute("INSPECTOR_ID", cbContractor->Checked() ? (FInspectorId > 0 ? FInspectorId : 0) : -1);

    WriteAccounts(accounts);
    LicStore->GetXMLData(licences, "ORGLICENCE");
    KppStore->GetXMLData(kpps, "ORGKPP");
    WritePersons(persons);
    BudgetDetStore->GetXMLData(budgetDets, "ORGBUDGETDET");

    for (const auto& [name, store] :
         {std::pair{"ORG_LAWACT", ndsLawAct}, std::pair{"ORG_SISTER", ndsOrgSister},
          std::pair{"ORG_OKVED", ndsOrgOkved}, std::pair{"ORG_CREDENTIALS", ndsCredentials}}) {
        xml::Element container = AppendContainer(e, name);
        store->GetXMLData(container, name);
    }
    RebuildPrimaryStore();
    {
        xml::Element container = AppendContainer(e, "ORG_PRIMARY");
        ndsOrgPrimary->GetXMLData(container, "ORG_PRIMARY");
    }

    // Attributes 40 to 72.
    text("OKTMO", edtOKTMO);
    text("OGRN", edtOGRN);
    text("OKFS", edtOKFS);
    text("LOCATION_SUBJECT", edtLOCATION_SUBJECT);
    text("LOCATION_SUBJECT_KLADR", edtLOCATION_SUBJECT_KLADR);
    text("LOCATION_REGION", edtLOCATION_REGION);
    text("LOCATION_REGION_KLADR", edtLOCATION_REGION_KLADR);
    text("LOCATION_CITY", edtLOCATION_CITY);
    text("LOCATION_CITY_KLADR", edtLOCATION_CITY_KLADR);
    text("LOCATION_PLACE", edtLOCATION_PLACE);
    text("LOCATION_PLACE_KLADR", edtLOCATION_PLACE_KLADR);
    text("LOCATION_STREET", edtLOCATION_STREET);
    text("LOCATION_STREET_KLADR", edtLOCATION_STREET_KLADR);
    text("NUMBER_HOUSE", edtNUMBER_HOUSE);
    text("NUMBER_OFFICE", edtNUMBER_OFFICE);
    text("POST_INDEX", edtPOST_INDEX);
    text("OKOGU", edtOKOGU);
    text("OGS", edtOGS);
    key("CERT_ID", edtCert);
    trimmed("RISOU_SNILS", edtRISOU_SNILS);
    text("RISOU_SURNAME", edtRISOU_SURNAME);
    text("RISOU_NAME", edtRISOU_NAME);
    text("RISOU_PATRONYMIC", edtRISOU_PATRONYMIC);
    e.setAttribute("RISOU_DOC_TYPE", GetRisouDocTypeCode(cmbRISOU_DOC_TYPE->ItemIndex()));
    text("RISOU_DOC_NUMBER", edtRISOU_DOC_NUMBER);
    key("RISOU_COUNTRY_ID", edtRISOU_COUNTRY_ID);
    text("GISGMP_ADB_IDENT", edtGISGMP_ADB_IDENT);
    text("GISGMP_ADB_DESCRIPTION", edtGISGMP_ADB_DESCRIPTION);
    text("GISGMP_IDENT", edtGISGMP_IDENT);
    text("GISGMP_DESCRIPTION", edtGISGMP_DESCRIPTION);
    key("MAIN_ADMIN_ID", edtMainAdmin);
    key("MAIN_ADMIN_REQUESTS_ID", edtMainAdminRequests);
    key("MAIN_ADMIN_PAYMENTS_ID", edtMainAdminPayments);
    {
        xml::Element container = AppendContainer(e, "ORGROLESGIS");
        ndsRolesGisGmp->GetXMLData(container, "ORGROLESGIS");
    }
    key("AGGREGATOR_ID", edtAggregator);
}

// ---- reading the record ---------------------------------------------------------------------

void TOrgDocumentForm::ReadValues(const xml::Element& Element, TRecordValues& V) const
{
    V.CaptionEmpty = ReadTextBool(Element, "CAPTION_EMPTY");
    V.Personage = static_cast<int>(ReadIntDef(Element, "PERSONAGE", 0));
    V.Nubp = static_cast<int>(ReadIntDef(Element, "NUBP", 0));
    // Domain and PPO refer to stored records; a new card keeps its presets
    // when the record has none.
    V.KeepDomen = GetIsNew() && !Element.hasAttribute("DOMEN_ID");
    V.KeepPpo = GetIsNew() && !Element.hasAttribute("PPO_ID");
    V.Domen = ReadStoredRef(Element, "DOMEN_ID");
    V.Ppo = ReadStoredRef(Element, "PPO_ID");
    V.Territory = ReadKey(Element, "TERRITORY_ID");
    V.OrgStatus = ReadKey(Element, "ORGSTATUS_ID");
    V.Country = ReadKey(Element, "COUNTRY_ID");
    V.Manager = ReadKey(Element, "MANAGER_ID");
    V.ParentOrg = ReadKey(Element, "PARENT_ORG_ID");
    V.OrgType = ReadKey(Element, "ORGTYPE_ID");
    const std::string pin = rtl::Trim(Element.getAttribute("PIN"));
    std::int64_t pinValue = 0;
    if (!pin.empty() && !rtl::TryStrToInt64(pin, pinValue))
        BadAttribute("PIN", Element.getAttribute("PIN"));
    V.RoleMask = ReadIntDef(Element, "ROLEMASK", 0);
    V.CloseDate = ReadDate(Element, "CLOSE_DATE");
    V.OpenDate = ReadDate(Element, "OPEN_DATE");
    V.IsLocal = nucpack::GetBoolAttr(Element, "IS_LOCAL", false);
    V.IsContractor = nucpack::GetBoolAttr(Element, "ISCONTRACTOR", false);
    V.AubuKvrExpFlag = nucpack::GetBoolAttr(Element, "AUBU_KVR_EXP_FLAG", false);
    V.InspectorId = ReadIntDef(Element, "INSPECTOR_ID", -1);
    if (HasCurrentBudget())
        V.CashOper = ReadStoredRef(Element, "CASHOPER_INC_ACCOUNT");

    V.Accounts = LastChild(Element, "ACCOUNTS");
    V.Licences = LastChild(Element, "LICENCES");
    V.Persons = LastChild(Element, "RESPPERSONS");
    V.BudgetDets = LastChild(Element, "ORGBUDGETDETS");
    V.Kpps = LastChild(Element, "ORGKPPS");
    // A pasted organization starts without accounts.
    if (GetIsNew() && IsPasting())
        V.Accounts = xml::Element();
    V.LawAct = FirstBelow(Element, "ORG_LAWACT");
    V.Sister = FirstBelow(Element, "ORG_SISTER");
    V.Okved = FirstBelow(Element, "ORG_OKVED");
    V.Credentials = FirstBelow(Element, "ORG_CREDENTIALS");
    V.Primary = FirstBelow(Element, "ORG_PRIMARY");
    V.RolesGis = FirstBelow(Element, "ORGROLESGIS");

    if (Element.getAttribute("CERT_ID").empty())
        V.Cert = std::nullopt;
    else
        V.Cert = ReadIntDef(Element, "CERT_ID", -1);
    V.RisouDocType = SelectRisouDocType(Element.getAttribute("RISOU_DOC_TYPE"));
    V.RisouCountry = ReadKey(Element, "RISOU_COUNTRY_ID");
    V.MainAdmin = ReadKey(Element, "MAIN_ADMIN_ID");
    V.MainAdminRequests = ReadKey(Element, "MAIN_ADMIN_REQUESTS_ID");
    V.MainAdminPayments = ReadKey(Element, "MAIN_ADMIN_PAYMENTS_ID");
    V.Aggregator = ReadKey(Element, "AGGREGATOR_ID");

    // Every row must load before any list changes.
    CheckRows(DefineAccountStore, V.Accounts);
    CheckRows(DefineLicStore, V.Licences);
    CheckRows(DefineRespperson, V.Persons);
    CheckRows(DefineBudgetDetStore, V.BudgetDets);
    CheckRows(DefineKppStore, V.Kpps);
    CheckRows(DefineLawAct, V.LawAct);
    CheckRows(DefineOrgSister, V.Sister);
    CheckRows(DefineOrgOkved, V.Okved);
    CheckRows(DefineCredentials, V.Credentials);
    CheckRows(DefineOrgPrimary, V.Primary);
    CheckRows(DefineRolesGisGmp, V.RolesGis);
}

void TOrgDocumentForm::ReadBindings(const xml::Element& Accounts, TNDataStore& Store)
{
    Store.Clear();
    if (!Accounts)
        return;
    for (const xml::Element& account : Accounts.children()) {
        const xml::Element container = FirstBelow(account, "BUDGACCOUNTS");
        if (!container)
            continue;
        for (const xml::Element& binding : container.children()) {
            xml::Document doc;
            xml::Element row = doc.appendChild(doc.createElement("BUDGACCOUNTS"));
            row.setAttribute("ID", binding.getAttribute("ID"));
            row.setAttribute("ORGACCOUNT_ID", account.getAttribute("ID"));
            row.setAttribute("ACCOUNT_ID", binding.getAttribute("ACCOUNT_ID"));
            Store.AddXMLRow(row);
        }
    }
}

void TOrgDocumentForm::ReadPersonDocs(const xml::Element& Persons, TNDataStore& Store)
{
    Store.Clear();
    if (!Persons)
        return;
    for (const xml::Element& person : Persons.children()) {
        const xml::Element container = FirstBelow(person, "RESPPERSONDOCS");
        if (!container)
            continue;
        for (const xml::Element& docRow : container.children()) {
            xml::Document doc;
            xml::Element row = doc.appendChild(docRow.cloneNode(false));
            row.setAttribute("RESPPERSON_ID", person.getAttribute("ID"));
            Store.AddXMLRow(row);
        }
    }
}

void TOrgDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    TRecordValues v;
    ReadValues(Element, v);

    // Bindings and documents are checked on stores of their own before the
    // card changes.
    {
        TNDataStore bindings, docs;
        DefineBudgAccountStore(bindings);
        DefineRespPersonDocs(docs);
        ReadBindings(v.Accounts, bindings);
        ReadPersonDocs(v.Persons, docs);
    }
    ApplyValues(Element, v);
}

void TOrgDocumentForm::ApplyValues(const xml::Element& Element, const TRecordValues& V)
{
    ApplyOrgAccessMode();
    FillRoleBox();

    const auto text = [&](vcl::TCustomEdit* Edit, const char* Name) { Edit->SetText(Element.getAttribute(Name)); };
    const auto key = [](deskpack::TReferenceEdit* Edit, const std::optional<std::int64_t>& Key) {
        Edit->SetKeyValue(KeyVariant(Key));
    };
    text(CaptionEdit, "CAPTION");
    cbShortNameEmpty->SetChecked(V.CaptionEmpty);
    text(DescriptionEdit, "DESCRIPTION");
    text(TaxCodeEdit, "TAXCODE");
    cmpPersonage->SetItemIndex(V.Personage >= 0 && V.Personage <= 3 ? V.Personage : -1);
    cmbNUBP->SetItemIndex(V.Nubp >= 0 && V.Nubp <= 3 ? V.Nubp : -1);
    text(KppEdit, "KPP");
    text(OkpoEdit, "OKPO");
    text(PHoneEdit, "PHONE");
    text(OkonhEdit, "OKONH");
    text(OkopfEdit, "OKOPF");
    text(OkatoEdit, "OKATO");
    text(edtEmail, "EMAIL");
    text(edtWebSite, "WEBSITE");
    text(edtShortName, "SHORT_NAME");
    text(edtBrandName, "BRAND_NAME");
    text(edtUQRegistryNumber, "UQ_REGISTRY_NUMBER");
    if (!V.KeepDomen)
        key(edtDomen, V.Domen);
    if (!V.KeepPpo)
        key(edtPpo, V.Ppo);
    key(TerritoryEdit, V.Territory);
    key(OrgStatusEdit, V.OrgStatus);
    key(CountryEdit, V.Country);
    key(ManagerEdit, V.Manager);
    key(edtParentOrg, V.ParentOrg);
    key(edtOrgType, V.OrgType);
    text(LawAddressEdit, "LAW_ADDRESS");
    const std::string kadm = Element.getAttribute("KADM_CODE");
    const std::string kadmMask = codes::GetCodeMask(FKadmRefName);
    // A record without a code clears the one read before.
    KADMEdit->SetValue(rtl::Variant::Null(), kadm.empty() ? std::string() : codes::FormatCode(kadm, kadmMask, '0'));
    // No code stays no code: laid out by the mask it would come back as zeros.
    KADMSimpleEdit->SetText(kadm.empty() ? std::string() : codes::FormatCode(kadm, kadmMask, '0'));
    text(PostalAddressEdit, "POSTAL_ADDRESS");
    text(CodeEdit, "NAME");
    text(PropFormEdit, "PROP_FORM");
    edtPin->SetAsString(rtl::Trim(Element.getAttribute("PIN")));
    SetRoleMask(V.RoleMask);
    CloseDateEdit->SetDate(V.CloseDate);
    OpenDateEdit->SetDate(V.OpenDate);
    cbLocalOrg->SetChecked(!V.IsLocal);
    cbGZExchange->SetChecked(V.IsContractor);
    cbAubuKvrExpFlag->SetChecked(V.AubuKvrExpFlag);
    FInspectorId = V.InspectorId;
    cbContractor->SetChecked(V.InspectorId != -1);
    if (HasCurrentBudget())
        key(CashOperIncAccEdit, V.CashOper);

    // The five lists of the record itself.
    if (V.Accounts)
        AccountStore->PutXMLData(V.Accounts);
    else
        AccountStore->Clear();
    ReadBindings(V.Accounts, *BudgAccountStore);
    const auto load = [](TNDataStore* Store, const xml::Element& Container) {
        if (Container)
            Store->PutXMLData(Container);
        else
            Store->Clear();
    };
    load(LicStore, V.Licences);
    load(Respperson, V.Persons);
    load(BudgetDetStore, V.BudgetDets);
    load(KppStore, V.Kpps);
    ReadPersonDocs(V.Persons, *RespPersonDocsStore);

    SetCaption(GetFormCaption());
    CashOperIncAccEdit->SetReadOnly(CurMode() == deskpack::cmView);

    // The lists edited by their own cards keep their rows when the record
    // has none of them, but only for the same organization.
    const bool sameRecord = FReadID && *FReadID == ID();
    const auto loadBelow = [sameRecord](TNDataStore* Store, const xml::Element& Container) {
        if (Container)
            Store->PutXMLData(Container);
        else if (!sameRecord)
            Store->Clear();
    };
    loadBelow(ndsLawAct, V.LawAct);
    loadBelow(ndsOrgSister, V.Sister);
    loadBelow(ndsOrgOkved, V.Okved);
    loadBelow(ndsCredentials, V.Credentials);
    loadBelow(ndsOrgPrimary, V.Primary);

    if (ndsOrgPrimary->GetRecordCount() == 0) {
        OrgEdit->Clear();
        cbPrimaryOrg->SetChecked(false);
    } else {
        cbPrimaryOrg->SetChecked(true);
        std::string ids;
        for (int i = 0; i < ndsOrgPrimary->GetRecordCount(); ++i) {
            if (!ids.empty())
                ids += ',';
            ids += ndsOrgPrimary->GetAsString(i, "PRIMARY_ID");
        }
        OrgEdit->SetKeyValue(rtl::Variant(ids));
    }

    text(edtOKTMO, "OKTMO");
    text(edtOGRN, "OGRN");
    text(edtOKFS, "OKFS");
    text(edtLOCATION_SUBJECT, "LOCATION_SUBJECT");
    text(edtLOCATION_SUBJECT_KLADR, "LOCATION_SUBJECT_KLADR");
    text(edtLOCATION_REGION, "LOCATION_REGION");
    text(edtLOCATION_REGION_KLADR, "LOCATION_REGION_KLADR");
    text(edtLOCATION_CITY, "LOCATION_CITY");
    text(edtLOCATION_CITY_KLADR, "LOCATION_CITY_KLADR");
    text(edtLOCATION_PLACE, "LOCATION_PLACE");
    text(edtLOCATION_PLACE_KLADR, "LOCATION_PLACE_KLADR");
    text(edtLOCATION_STREET, "LOCATION_STREET");
    text(edtLOCATION_STREET_KLADR, "LOCATION_STREET_KLADR");
    text(edtNUMBER_HOUSE, "NUMBER_HOUSE");
    text(edtNUMBER_OFFICE, "NUMBER_OFFICE");
    text(edtPOST_INDEX, "POST_INDEX");
    text(edtOKOGU, "OKOGU");
    text(edtOGS, "OGS");
    key(edtCert, V.Cert);
    text(edtRISOU_SNILS, "RISOU_SNILS");
    text(edtRISOU_SURNAME, "RISOU_SURNAME");
    text(edtRISOU_NAME, "RISOU_NAME");
    text(edtRISOU_PATRONYMIC, "RISOU_PATRONYMIC");
    cmbRISOU_DOC_TYPE->SetItemIndex(V.RisouDocType);
    text(edtRISOU_DOC_NUMBER, "RISOU_DOC_NUMBER");
    key(edtRISOU_COUNTRY_ID, V.RisouCountry);
    text(edtGISGMP_ADB_IDENT, "GISGMP_ADB_IDENT");
    text(edtGISGMP_ADB_DESCRIPTION, "GISGMP_ADB_DESCRIPTION");
    text(edtGISGMP_IDENT, "GISGMP_IDENT");
    text(edtGISGMP_DESCRIPTION, "GISGMP_DESCRIPTION");
    key(edtMainAdmin, V.MainAdmin);
    key(edtMainAdminRequests, V.MainAdminRequests);
    key(edtMainAdminPayments, V.MainAdminPayments);
    loadBelow(ndsRolesGisGmp, V.RolesGis);
    key(edtAggregator, V.Aggregator);

    if (IsPasting())
        TakeOverPastedRows();
    FReadID = ID();
    UpdateMainAdminEdits();
}

void TOrgDocumentForm::TakeOverPastedRows()
{
    const rtl::Variant org(static_cast<long long>(ID()));
    const auto renew = [&org](TNDataStore* Store, bool OrgField, std::map<std::string, std::int64_t>* NewIds) {
        const int idField = Store->GetFieldIndex("ID");
        const int versionField = Store->GetFieldIndex("VERSION");
        const int orgField = OrgField ? Store->GetFieldIndex("ORG_ID") : -1;
        for (int i = 0; i < Store->GetRecordCount(); ++i) {
            nucpack::TNRow row = Store->GetSafeRow(i);
            if (idField >= 0) {
                const std::int64_t fresh = nucpack::Gen_ID64();
                if (NewIds)
                    (*NewIds)[Store->GetAsString(i, idField)] = fresh;
                row[static_cast<std::size_t>(idField)] = rtl::Variant(static_cast<long long>(fresh));
            }
            if (versionField >= 0)
                row[static_cast<std::size_t>(versionField)] = rtl::Variant::Null();
            if (orgField >= 0)
                row[static_cast<std::size_t>(orgField)] = org;
            Store->SetRow(i, row);
        }
    };
    // Nested rows follow their owner's new ID.
    const auto relink = [](TNDataStore* Store, const char* Field, const std::map<std::string, std::int64_t>& NewIds) {
        const int owner = Store->FieldIndexByName(Field);
        for (int i = 0; i < Store->GetRecordCount(); ++i) {
            const auto it = NewIds.find(Store->GetAsString(i, owner));
            if (it != NewIds.end())
                Store->SetValue(i, owner, rtl::Variant(static_cast<long long>(it->second)));
        }
    };
    std::map<std::string, std::int64_t> accountIds, personIds;
    renew(AccountStore, false, &accountIds);
    renew(BudgAccountStore, false, nullptr);
    relink(BudgAccountStore, "ORGACCOUNT_ID", accountIds);
    renew(Respperson, true, &personIds);
    renew(RespPersonDocsStore, false, nullptr);
    relink(RespPersonDocsStore, "RESPPERSON_ID", personIds);
    renew(LicStore, false, nullptr);
    renew(BudgetDetStore, false, nullptr);
    renew(KppStore, true, nullptr);
    renew(ndsLawAct, false, nullptr);
    renew(ndsOrgSister, true, nullptr);
    renew(ndsOrgOkved, false, nullptr);
    renew(ndsCredentials, false, nullptr);
    renew(ndsRolesGisGmp, true, nullptr);
}

std::string TOrgDocumentForm::GetFormCaption()
{
    return GetIsNew() ? std::string(SNewOrg) : std::string(SEditOrg) + " \"" + CaptionEdit->Text() + "\"";
}

// ---- the role box -------------------------------------------------------------------------

void TOrgDocumentForm::FillRoleBox()
{
    const std::int64_t kept = GetRoleMask();
    FFillingRoles = true;
    RoleBox->Items().BeginUpdate();
    RoleBox->Items().Clear();
    std::vector<std::pair<std::int64_t, bool>> enabled;
    if (OrgRoleDs->Active() && OrgRoleDs->DataStore()) {
        TNDataStore& store = *OrgRoleDs->DataStore();
        const int idField = store.FieldIndexByName("ID");
        const int captionField = store.FieldIndexByName("CAPTION");
        const int accessField = store.GetFieldIndex("ACCESS_MODE");
        std::vector<std::tuple<std::int64_t, std::string, bool>> roles;
        for (int i = 0; i < OrgRoleDs->RecordCount(); ++i) {
            const nucpack::TNRowHandle h = OrgRoleDs->HandleAt(i);
            const std::int64_t id = rtl::VarToInt64Def(store.HandleValue(h, idField), -1);
            const std::int64_t access = accessField >= 0 ? rtl::VarToInt64Def(store.HandleValue(h, accessField), 0) : 0;
            roles.emplace_back(id, store.HandleAsString(h, captionField), access > 0);
        }
        std::stable_sort(roles.begin(), roles.end(),
                         [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
        for (const auto& [id, caption, on] : roles) {
            RoleBox->Items().AddTagged(caption, id);
            enabled.emplace_back(id, on);
        }
    }
    RoleBox->Items().EndUpdate();
    for (std::size_t i = 0; i < enabled.size(); ++i)
        RoleBox->SetItemEnabled(static_cast<int>(i), enabled[i].second);
    FFillingRoles = false;
    SetRoleMask(kept);
}

std::int64_t TOrgDocumentForm::GetRoleMask() const
{
    std::uint64_t mask = 0;
    for (int i = 0; i < RoleBox->Items().Count(); ++i) {
        const std::int64_t id = RoleBox->Items().Tags(i);
        if (RoleBox->Checked(i) && id >= 0 && id < 64)
            mask |= std::uint64_t{1} << id;
    }
    return static_cast<std::int64_t>(mask);
}

void TOrgDocumentForm::SetRoleMask(std::int64_t Mask)
{
    FLastRoleMask = Mask;
    const auto bits = static_cast<std::uint64_t>(Mask);
    for (int i = 0; i < RoleBox->Items().Count(); ++i) {
        const std::int64_t id = RoleBox->Items().Tags(i);
        RoleBox->SetChecked(i, id >= 0 && id < 64 && ((bits >> id) & 1u) != 0);
    }
}

void TOrgDocumentForm::RoleBoxClickCheck(vcl::TObject*)
{
    const std::int64_t mask = GetRoleMask();
    const std::uint64_t justTicked = static_cast<std::uint64_t>(mask) & ~static_cast<std::uint64_t>(FLastRoleMask);
    FLastRoleMask = mask;
    if (IsLocalRoleMask(justTicked))
        cbLocalOrg->SetChecked(true);
}

// ---- the main tab ---------------------------------------------------------------------------

void TOrgDocumentForm::SetTerritory(std::int64_t TerritoryID)
{
    TerritoryEdit->SetKeyValue(rtl::Variant(static_cast<long long>(TerritoryID)));
    TerritoryEditClick(TerritoryEdit);
}

void TOrgDocumentForm::TerritoryEditClick(vcl::TObject*)
{
    if (TerritoryEdit->IsEmpty())
        return;
    const std::int64_t id = rtl::VarToInt64Def(TerritoryEdit->KeyValue(), 0);
    OkatoEdit->SetText(product::ClientDM().LookupText("TERRITORY", id, "OKATO"));
    edtOKTMO->SetText(product::ClientDM().LookupText("TERRITORY", id, "OKTMO"));
}

void TOrgDocumentForm::cbPrimaryOrgClick(vcl::TObject*)
{
    // A view-only card keeps the list locked while a record is read.
    OrgEdit->SetReadOnly(!cbPrimaryOrg->Checked() || InputDisabled());
    if (!cbPrimaryOrg->Checked())
        OrgEdit->Clear();
}

void TOrgDocumentForm::OrgEditClick(vcl::TObject*)
{
    if (OrgEdit->IsEmpty())
        return;
    const std::string self = std::to_string(ID());
    for (const std::string& item : rtl::SplitList(rtl::VarToStr(OrgEdit->KeyValue()), ',')) {
        if (item == self) {
            nucpack::ShowMessage(SOrgIsOwnPrimary, 0x10);
            OrgEdit->Clear();
            return;
        }
    }
}

void TOrgDocumentForm::cmpPersonageChange(vcl::TObject*)
{
    switch (cmpPersonage->ItemIndex()) {
    case 0:
    case 2: TaxCodeEdit->SetMaxLength(12); break;
    case 1: TaxCodeEdit->SetMaxLength(10); break;
    default: break;
    }
}

void TOrgDocumentForm::TaxCodeEditKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    if (Key < U'0' || Key > U'9')
        Key = 0;
}

void TOrgDocumentForm::CaptionEditExit(vcl::TObject*)
{
    CaptionEdit->SetText(rtl::Trim(CaptionEdit->Text()));
}

void TOrgDocumentForm::DescriptionEditExit(vcl::TObject*)
{
    DescriptionEdit->SetText(rtl::Trim(DescriptionEdit->Text()));
}

void TOrgDocumentForm::KADMEditRefToEdit(vcl::TObject*)
{
    if (KADMEdit->IsEmpty())
        return;
    KADMEdit->SetText(
        codes::FormatCodeNoDots(rtl::VarToStr(KADMEdit->KeyValue()), codes::GetCodeMask(FKadmRefName), '0'));
}

std::string TOrgDocumentForm::GetRisouDocTypeCode(int Index) const
{
    if (Index < 0 || Index >= cmbRISOU_DOC_TYPE->Items().Count())
        return {};
    const std::string item = cmbRISOU_DOC_TYPE->Items().Strings(Index);
    return item.size() >= 3 ? item.substr(1, 2) : std::string();
}

int TOrgDocumentForm::SelectRisouDocType(const std::string& Code) const
{
    if (rtl::Trim(Code).empty())
        return -1;
    std::int64_t wanted = 0;
    if (!rtl::TryStrToInt64(rtl::Trim(Code), wanted))
        return -1;
    for (int i = 0; i < cmbRISOU_DOC_TYPE->Items().Count(); ++i) {
        std::int64_t code = 0;
        if (rtl::TryStrToInt64(GetRisouDocTypeCode(i), code) && code == wanted)
            return i;
    }
    return -1;
}

// ---- displays and switches --------------------------------------------------------------------

void TOrgDocumentForm::cdsACCOUNT_IDGetText(TNField* Sender, std::string& Text, bool)
{
    if (Sender->IsNull()) {
        Text.clear();
        return;
    }
    const std::int64_t account = Sender->AsLargeInt();
    Text = product::ClientDM().LookupText("ACCOUNT", account, "ACCOUNT_NUMBER");
    if (Text.empty())
        return;
    const std::int64_t book = rtl::VarToInt64Def(product::ClientDM().LookupValue("ACCOUNT", account, "ACCBOOK_ID"), 0);
    const std::string mask = product::ClientDM().LookupText("ACCBOOK", book, "ACCOUNT_EDITMASK");
    if (!mask.empty())
        Text = vcl::FormatMaskText(mask, Text);
}

void TOrgDocumentForm::cds_TempOrgAccountEXECUTER_IDGetText(TNField* Sender, std::string& Text, bool DisplayText)
{
    Text =
        Sender->IsNull() || !DisplayText ? Sender->AsString() : deskpack::StdDM().GetOrgCaption(Sender->AsLargeInt());
}

void TOrgDocumentForm::cds_TempOrgAccountEXECUTERACC_IDGetText(TNField* Sender, std::string& Text, bool DisplayText)
{
    Text = Sender->IsNull() || !DisplayText ? Sender->AsString()
                                            : deskpack::StdDM().GetOrgAccountCaption(Sender->AsLargeInt());
}

void TOrgDocumentForm::NewActionUpdate(vcl::TObject*)
{
    NewAction->SetEnabled(OrgEdit->IsEmpty() && !GetIsNew() && CurMode() == deskpack::cmEdit);
}

void TOrgDocumentForm::NewLicActionUpdate(vcl::TObject*)
{
    NewLicAction->SetEnabled(!GetIsNew() && CurMode() == deskpack::cmEdit);
}

// A view-only card keeps Apply off whatever its lists do.
void TOrgDocumentForm::cdsDataStoreChange()
{
    ApplyAction->SetEnabled(CurMode() == deskpack::cmEdit);
}

void TOrgDocumentForm::cdsLic_DataStoreChange()
{
    ApplyAction->SetEnabled(CurMode() == deskpack::cmEdit);
}

// ---- load, save, OK, Apply --------------------------------------------------------------------

void TOrgDocumentForm::RunWithAccountsDisabled(const std::function<void()>& Step)
{
    cds->DisableControls();
    try {
        Step();
    } catch (...) {
        cds->EnableControls();
        throw;
    }
    cds->EnableControls();
}

void TOrgDocumentForm::Load(std::int64_t ID)
{
    RunWithAccountsDisabled([&] { TStdDocumentForm::Load(ID); });
}

void TOrgDocumentForm::Insert(xml::Element& Element)
{
    FWasNewAtInsert = GetIsNew();
    TStdDocumentForm::Insert(Element);
}

void TOrgDocumentForm::ApplyOrgAccessMode()
{
    if (GetIsNew() || FWasNewAtInsert)
        return;
    const int access = product::QEL2StdDM().GetOrgAccessToOrg(ID());
    // Level 0 is no access at all: the organization is not shown.
    if (access <= 0)
        throw nucpack::ENError(SNoOrgAccess, nucpack::NERR_INPUT);
    if (CurMode() == deskpack::cmEdit && access < 2)
        SetCurMode(deskpack::cmView);
}

void TOrgDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    PageControl->SetActivePage(InfoSheet);
    const bool budget = HasCurrentBudget();
    if (GetIsNew() && budget && !FChangeRequest)
        cbContractor->SetChecked(true);
    if (!budget && !FChangeRequest)
        cbContractor->SetEnabled(false);
    controls::Qzutils::SetFocusAlways(TaxCodeEdit, false);
    FillRoleBox();
    for (TNDataSet* ds : {cds, cdsLic, cdsRespperson, cdsBudgetDet, cdsKpp})
        if (!ds->Active())
            ds->Open();
    // The picker of primary organizations leaves this organization out.
    std::string params = "MULTISELECT=1";
    rtl::AddCallParam(params, "SEC_ORG_ID", std::to_string(ID()));
    OrgEdit->SetRefParams(params);
    if (FChangeRequest) {
        SetCurMode(deskpack::cmEdit);
        RoleBox->SetEnabled(true);
        for (int i = 0; i < RoleBox->Items().Count(); ++i)
            RoleBox->SetItemEnabled(i, true);
    }
}

void TOrgDocumentForm::edtPpoClick(vcl::TObject*)
{
    std::int64_t territory = 0;
    if (!edtPpo->IsEmpty())
        territory = rtl::VarToInt64Def(
            product::ClientDM().LookupValue("PPO", rtl::VarToInt64Def(edtPpo->KeyValue(), 0), "TERRITORY_ID"), 0);
    const std::int64_t current = TerritoryEdit->IsEmpty() ? 0 : rtl::VarToInt64Def(TerritoryEdit->KeyValue(), 0);
    if (current == 0 || current == territory || nucpack::ShowMessage(SChangeTerritory, 0x34) == nucpack::NID_YES)
        SetTerritory(territory);
}

// ---- the checks before saving ------------------------------------------------------------------

namespace {

std::string Param(const char* Name, bool Flag, const char* Default)
{
    return deskpack::SysDM().GetSysParamValue(Name, Flag, Default);
}

int ParamInt(const char* Name, bool Flag, int Default)
{
    std::int64_t value = 0;
    return rtl::TryStrToInt64(rtl::Trim(Param(Name, Flag, "")), value) ? static_cast<int>(value) : Default;
}

bool HasRole(std::int64_t Mask, int Role)
{
    return ((static_cast<std::uint64_t>(Mask) >> Role) & 1u) != 0;
}

bool IsOK(unsigned Flags, int Answer)
{
    return Flags == 0x31 ? Answer == nucpack::NID_OK : Answer == nucpack::NID_YES;
}

bool Ask(const std::string& Text, unsigned Flags)
{
    return IsOK(Flags, nucpack::ShowMessage(Text, Flags));
}

} // namespace

void TOrgDocumentForm::ShowTabAndFocus(vcl::TTabSheet* Tab, vcl::TWinControl* Control)
{
    if (Tab)
        PageControl->SetActivePage(Tab);
    if (Control)
        controls::Qzutils::SetFocusAlways(Control, false);
}

void TOrgDocumentForm::InputError(vcl::TTabSheet* Tab, vcl::TWinControl* Control, const std::string& Text)
{
    ShowTabAndFocus(Tab, Control);
    throw nucpack::ENError(Text, nucpack::NERR_INPUT);
}

void TOrgDocumentForm::StopAt(vcl::TTabSheet* Tab, vcl::TWinControl* Control)
{
    ShowTabAndFocus(Tab, Control);
    rtl::Abort();
}

void TOrgDocumentForm::Validate()
{
    // These checks are the whole of the card's validation.
    const int personage = cmpPersonage->ItemIndex();
    const std::string inn = rtl::Trim(TaxCodeEdit->Text());
    const int L = rtl::Length(inn);

    // 1-3: the location codes.
    const std::string oktmo = OkatoEdit->Text();
    if (!oktmo.empty()) {
        std::int64_t value = 0;
        if (!rtl::TryStrToInt64(oktmo, value) || value == -1)
            InputError(InfoSheet, OkatoEdit, SBadOktmoFormat);
        const int length = rtl::Length(rtl::Trim(oktmo));
        if (length != 11 && length != 8)
            InputError(InfoSheet, OkatoEdit, SBadOktmoLength);
    }
    if (!edtOKTMO->Text().empty() && rtl::Length(rtl::Trim(edtOKTMO->Text())) != 11)
        InputError(InfoSheet, edtOKTMO, SBadOkatoLength);
    // 4-7: names, domain, roles.
    if (CaptionEdit->Text().empty())
        InputError(InfoSheet, CaptionEdit, SNoCaption);
    if (DescriptionEdit->Text().empty())
        InputError(InfoSheet, DescriptionEdit, SNoDescription);
    if (edtDomen->IsEmpty() || rtl::VarToStr(edtDomen->KeyValue()).empty())
        InputError(InfoSheet, edtDomen, SNoDomen);
    const std::int64_t roles = GetRoleMask();
    if (roles == 0 && ID() != 0)
        InputError(InfoSheet, RoleBox, SNoRoles);
    // 8-11: the INN.
    if (inn.empty() && (personage != 2 || Param("org.require_taxcode", false, "1") == "1"))
        InputError(InfoSheet, TaxCodeEdit, SNoTaxCode);
    if (L != 0 && L != 5 && L != 10 && L != 12 && inn != "0")
        InputError(InfoSheet, TaxCodeEdit, SBadTaxCodeLength);
    if (personage >= 0 && personage <= 2 && !frame::IsValidTaxCode(TaxCodeEdit->Text()) &&
        !Ask(SBadTaxCodeDigits, 0x31))
        StopAt(InfoSheet, TaxCodeEdit);
    if (personage >= 1 && personage <= 3) {
        const bool mismatch = (personage != 3 && L == 5) || (personage == 1 && L != 10) ||
                              (personage == 2 && L != 12 && inn != "0") || (personage == 3 && L != 5 && L != 10);
        if (mismatch) {
            ShowTabAndFocus(InfoSheet, TaxCodeEdit);
            const std::string control = Param("org.control_taxcode_length", true, "1");
            if (control == "2")
                InputError(InfoSheet, TaxCodeEdit, SPersonageTaxCodeLength);
            if (control == "1" && !Ask(std::string(SPersonageTaxCodeLength) + SIgnoreSuffix, 0x31))
                StopAt(InfoSheet, TaxCodeEdit);
        }
    }
    // 12-16: the code by the roles, the superior spending unit.
    const std::string code = rtl::Trim(CodeEdit->Text());
    if ((HasRole(roles, 0) || HasRole(roles, 1) || HasRole(roles, 3) || HasRole(roles, 4)) &&
        Param("org.require_code", false, "") == "1") {
        const int wanted = ParamInt("org.specified_code_length", false, 0);
        if (wanted > 0 && rtl::Length(code) != wanted)
            InputError(InfoSheet, CodeEdit, rtl::Format(SBadCodeLength, rtl::Length(code), wanted));
        if (code.empty())
            InputError(InfoSheet, CodeEdit, SNoCode);
    }
    const int typedCodeLength = rtl::Length(CodeEdit->Text());
    if (HasRole(roles, 5)) {
        if (typedCodeLength != 4 && !Ask(SCodeOfFk, 0x31))
            StopAt(InfoSheet, CodeEdit);
    } else if ((static_cast<std::uint64_t>(roles) & 0xDFE13u) != 0 && typedCodeLength != 5 && !Ask(SCodeOfFive, 0x31)) {
        StopAt(InfoSheet, CodeEdit);
    }
    if (HasRole(roles, 18) && HasRole(roles, 19) && !Ask(SBuAndAu, 0x31))
        StopAt(InfoSheet, nullptr);
    if ((HasRole(roles, 18) || HasRole(roles, 19)) && ManagerEdit->IsEmpty())
        InputError(InfoSheet, ManagerEdit, SNoManager);
    // 17: uniqueness, asked of the server.
    CheckUniqOrg();
    // 18-20: dates and KPP.
    const rtl::TDateTime opened = OpenDateEdit->Date(), closed = CloseDateEdit->Date();
    if (opened != 0 && closed != 0 && closed < opened) {
        controls::Qzutils::SetFocusAlways(OpenDateEdit, false);
        throw rtl::Exception(SCloseBeforeOpen);
    }
    if (personage != 2) {
        const std::string kpp = KppEdit->Text();
        if (Param("org.require_kpp", true, "1") == "1" && kpp.empty())
            InputError(InfoSheet, KppEdit, SNoKpp);
        if (rtl::Length(kpp) != 9 && kpp != "0") {
            const int control = ParamInt("org.control_KPP_length", false, 1);
            if (control == 1 && nucpack::ShowMessage(SBadKppLengthGoOn, 0x44) == nucpack::NID_NO)
                RaiseKppLengthError();
            if (control == 2)
                RaiseKppLengthError();
        }
    }
    // 21-22: the domain within the user's, the public-law entity.
    if (!product::Qel2SysDM().IsLowerDomen(rtl::VarToInt64Def(edtDomen->KeyValue(), 0))) {
        if (nucpack::ShowMessage(SForeignDomen, 0x24) == nucpack::NID_NO)
            StopAt(InfoSheet, edtDomen);
        const std::int64_t own = product::Qel2SysDM().GetUserDomen(deskpack::SysDM().CurrentUserID());
        edtDomen->SetKeyValue(own > 0 ? rtl::Variant(static_cast<long long>(own)) : rtl::Variant::Null());
    }
    if (edtPpo->IsEmpty())
        InputError(InfoSheet, edtPpo, SNoPpo);
    // 23-24: the INN in other entities and the branch links, asked of the server.
    CheckTaxCodePpo();
    CheckOrgSisterLink();
    // 25: the administrative subordination code in its book.
    CheckKadmCode();
    // 26: the service consumer.
    if (tsRisou->TabVisible()) {
        const std::string snils = edtRISOU_SNILS->Text();
        if (rtl::Trim(snils).empty()) {
            if (personage == 2 && !Ask(SNoSnils, 0x34))
                StopAt(tsRisou, edtRISOU_SNILS);
        } else {
            if (rtl::Length(rtl::Trim(snils)) != 11)
                InputError(tsRisou, edtRISOU_SNILS, SBadSnilsLength);
            if (snils.find(' ') != std::string::npos)
                InputError(tsRisou, edtRISOU_SNILS, SSnilsWithGaps);
        }
        if (cmbRISOU_DOC_TYPE->ItemIndex() > 0) {
            if (rtl::Trim(edtRISOU_DOC_NUMBER->Text()).empty())
                InputError(tsRisou, edtRISOU_DOC_NUMBER, SNoRisouDocNumber);
            if (edtRISOU_COUNTRY_ID->IsEmpty())
                InputError(tsRisou, edtRISOU_COUNTRY_ID, SNoCitizenship);
            std::int64_t docCode = 0;
            rtl::TryStrToInt64(GetRisouDocTypeCode(cmbRISOU_DOC_TYPE->ItemIndex()), docCode);
            if (docCode >= 21 && rtl::VarToStr(edtRISOU_COUNTRY_ID->KeyValue()) != "643")
                InputError(tsRisou, edtRISOU_COUNTRY_ID, SCitizenship643);
        }
    }
    // 27: GIS GMP.
    if (tsGisgmp->TabVisible()) {
        if (!rtl::Trim(edtGISGMP_ADB_IDENT->Text()).empty() && rtl::Trim(edtGISGMP_ADB_DESCRIPTION->Text()).empty())
            InputError(tsGisgmp, edtGISGMP_ADB_DESCRIPTION, SNoGisGmpAdbDescription);
        if (!rtl::Trim(edtGISGMP_IDENT->Text()).empty() && rtl::Trim(edtGISGMP_DESCRIPTION->Text()).empty())
            InputError(tsGisgmp, edtGISGMP_DESCRIPTION, SNoGisGmpDescription);
    }
}

void TOrgDocumentForm::CheckKadmCode()
{
    const std::string text = KADMEdit->Text();
    if (rtl::Trim(text).empty() || edtPpo->IsEmpty())
        return;
    const std::int64_t budgetPpo = product::QEL2StdDM().GetBudgetPPOId(deskpack::SysDM().CurrentBudgetID());
    if (budgetPpo <= 0 || rtl::VarToInt64Def(edtPpo->KeyValue(), 0) != budgetPpo)
        return;
    // The book behind the edit: the edit's own reference object, or one
    // made for it without showing it.
    host::IClientObject* owner = KADMEdit->ClientObject();
    com::ComPtr<host::IReference> ref(KADMEdit->RefObject());
    if (!ref && owner) {
        if (com::ComPtr<host::IClientObject> child = deskpack::FindChildObject(owner, KADMEdit->ChildName()))
            ref = child.As<host::IReference>();
        if (!ref)
            com::OleCheck(deskpack::ObjectKernel(owner)->CreateReference(KADMEdit->RefName(), owner,
                                                                         KADMEdit->ChildName(), "", &ref));
    }
    if (!ref)
        throw rtl::EInvalidOperation(rtl::Format("Не создан справочник \"%s\"", KADMEdit->RefName()));
    host::WordBool found = host::WordFalse;
    com::OleCheck(ref->Select("CODE", rtl::Variant(text), &found));
    if (!found)
        throw nucpack::ENError(SKadmNotFound, nucpack::NERR_INPUT);
}

xml::Document TOrgDocumentForm::AskServer(const xml::Element& Request) const
{
    return nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), Request));
}

void TOrgDocumentForm::CheckUniqOrg()
{
    xml::Element request = nucpack::NewRequest(RefName().empty() ? OrgRefName : RefName(), "check_uniq_org");
    request.setAttribute("id", ID());
    request.setAttribute("taxcode", rtl::Trim(TaxCodeEdit->Text()));
    request.setAttribute("kpp", rtl::Trim(KppEdit->Text()));
    request.setAttribute("name", rtl::Trim(DescriptionEdit->Text()));
    request.setAttribute("close_date", nucpack::DateTimeToNString(CloseDateEdit->Date()));
    // A duplicate comes back as the server's error; the reply says nothing more.
    nucpack::ExecXML(deskpack::WindowKernel(*this), request);
}

void TOrgDocumentForm::CheckTaxCodePpo()
{
    xml::Element request = nucpack::NewRequest("REFERENCE");
    request.removeAttribute("action");
    FormToXML(request);
    request.setAttribute("ref_name", OrgRefName);
    request.setAttribute("action", "check_taxcode_ppo");
    const xml::Document reply = AskServer(request);
    const xml::Element result = reply.documentElement();
    std::int64_t count = 0;
    if (!rtl::TryStrToInt64(rtl::Trim(result.getAttribute("COUNT")), count) || count <= 0)
        return;
    const std::string ppo = std::to_string(product::ExpenseDM().GetBudgetPpo(deskpack::SysDM().CurrentBudgetID()));
    std::int64_t here = 0;
    std::vector<xml::Element> elsewhere;
    for (const xml::Element& row : result.children()) {
        if (!row.hasAttribute("PPO_ID"))
            continue;
        if (row.getAttribute("PPO_ID") == ppo)
            ++here;
        else
            elsewhere.push_back(row);
    }
    std::string text;
    if (count == here) {
        text = STaxCodeInCurrentPpo;
    } else {
        text = count == static_cast<std::int64_t>(elsewhere.size()) ? STaxCodeInOtherPpos : STaxCodeInBothPpos;
        std::string list;
        for (const xml::Element& row : elsewhere) {
            const std::string id = row.getAttribute("PPO_ID");
            if (id.empty())
                continue;
            std::int64_t ppoId = -1;
            if (!rtl::TryStrToInt64(rtl::Trim(id), ppoId))
                ppoId = -1;
            list += product::ClientDM().GetPpoCaption(ppoId) + ", ";
        }
        if (list.size() >= 2)
            list.erase(list.size() - 2);
        text += list + ".";
    }
    if (!Ask(text + SSaveSuffix, 0x31))
        rtl::Abort();
}

std::string TOrgDocumentForm::GetOrgCaption(const std::string& OrgID) const
{
    std::int64_t id = 0;
    if (!rtl::TryStrToInt64(rtl::Trim(OrgID), id))
        return SNoAccessToOrg;
    const std::string caption = product::QEL2StdDM().LookupText("ORG", id, "CAPTION");
    return caption.empty() ? std::string(SNoAccessToOrg) : caption;
}

void TOrgDocumentForm::CheckOrgSisterLink()
{
    if (GetIsNew())
        return;
    std::string sisters;
    const int sisterField = ndsOrgSister->FieldIndexByName("SISTER_ID");
    for (int i = 0; i < ndsOrgSister->GetRecordCount(); ++i) {
        if (i > 0)
            sisters += ',';
        sisters += ndsOrgSister->GetAsString(i, sisterField);
    }
    xml::Element request = nucpack::NewRequest(OrgRefName, "get_org_sister_link");
    request.setAttribute("ID", ID());
    request.setAttribute("SISTER_ID_LIST", sisters);
    const xml::Document reply = AskServer(request);
    const xml::Element result = reply.documentElement();

    // Every identifier of the reply is read before anything is asked.
    const auto ids = [&](const char* Name) {
        std::vector<std::string> list = rtl::SplitList(result.getAttribute(Name), ',');
        for (const std::string& id : list) {
            std::int64_t value = 0;
            if (!rtl::TryStrToInt64(id, value))
                throw nucpack::ENError(rtl::Format(SBadServerReply, "get_org_sister_link", result.xml()));
        }
        return list;
    };
    const std::string parent = rtl::Trim(result.getAttribute("PARENT_ORG_ID"));
    if (!parent.empty())
        ids("PARENT_ORG_ID");
    const std::vector<std::string> wrong = ids("ERROR_PARENT_ORG_ID_LIST");
    const std::vector<std::string> add = ids("ADD_ORG_SISTER_ID_LIST");

    const std::string q = "\"";
    const std::string crlf = "\r\n";
    const std::string creator = q + "Учреждением, создавшим обособленное структурное подразделение" + q + ".";
    if (!parent.empty()) {
        const std::string caption = q + GetOrgCaption(parent) + q;
        if (edtParentOrg->IsEmpty()) {
            const std::string text =
                "В организации " + caption +
                " указано, что данная организация является ее филиалом/представительством." +
                " Установить значаение поля \"Учреждение, создавшее обособленное структурное подразделение\" ?";
            if (nucpack::ShowMessage(text, 0x24) == nucpack::NID_YES)
                edtParentOrg->SetKeyValue(rtl::Variant(static_cast<long long>(rtl::StrToInt64(parent))));
        } else if (rtl::VarToStr(edtParentOrg->KeyValue()) != parent) {
            const std::string text =
                "В организации " + caption +
                " указано, что данная организация является ее филиалом/представительством, " +
                " в поле \"Учреждение, создавшее обособленное структурное подразделение\" указана другая организация. "
                "Продолжить?";
            if (!Ask(text, 0x34))
                rtl::Abort();
        }
    }
    if (!wrong.empty()) {
        std::string text = "В организациях :" + crlf;
        for (const std::string& id : wrong)
            text += GetOrgCaption(id) + crlf;
        text += crlf + "указано, что данная организация не является ее " + creator + crlf + " Продолжить?";
        if (!Ask(text, 0x34))
            rtl::Abort();
    }
    if (!add.empty()) {
        rtl::TStringList captions;
        for (const std::string& id : add)
            captions.Add(GetOrgCaption(id));
        const std::string text = "Для организаций " + captions.CommaText() +
                                 "указано, что данная организация является их " + creator + crlf +
                                 " Добавить организации в список филиалов/представительств?";
        if (nucpack::ShowMessage(text, 0x24) == nucpack::NID_YES) {
            std::set<std::string> listed;
            for (int i = 0; i < ndsOrgSister->GetRecordCount(); ++i)
                listed.insert(ndsOrgSister->GetAsString(i, sisterField));
            const int typeField = ndsOrgSister->FieldIndexByName("TYPE_SISTER");
            for (const std::string& id : add) {
                if (!listed.insert(id).second)
                    continue;
                nucpack::TNRow row(static_cast<std::size_t>(ndsOrgSister->FieldCount()), rtl::Variant::Null());
                row[static_cast<std::size_t>(sisterField)] = rtl::Variant(static_cast<long long>(rtl::StrToInt64(id)));
                row[static_cast<std::size_t>(typeField)] = rtl::Variant(0LL);
                ndsOrgSister->AddRow(row);
            }
        }
    }
}

void TOrgDocumentForm::Save()
{
    if (FChangeRequest) {
        // A change request carries the record in a document of its own.
        xml::Document doc;
        xml::Element request = doc.appendChild(doc.createElement("DOCUMENT"));
        FormToXML(request);
        SetSaveToServer(false);
    }
    RunWithAccountsDisabled([this] { TStdDocumentForm::Save(); });
    if (AccountsChanged)
        deskpack::StdDM().RefreshStore("ORGACCOUNT");
    if (ResppersonsChanged) {
        if (TNDataStore* persons = deskpack::TDataModuleStores::Instance().FindStore("QEL2StdDM", "RESPPERSON");
            persons && persons->Active())
            persons->Refresh();
    }
}

bool TOrgDocumentForm::SaveAndRefresh(bool Close)
{
    const bool saved = Close ? OKClick() : ApplyClick();
    if (saved) {
        if (TNDataStore* orgs = deskpack::TDataModuleStores::Instance().FindStore("QEL2StdDM", "ORG");
            orgs && orgs->Active())
            orgs->Refresh();
    }
    return saved;
}

void TOrgDocumentForm::OkActionExecute(vcl::TObject*)
{
    SaveAndRefresh(true);
}

void TOrgDocumentForm::ApplyActionExecute(vcl::TObject*)
{
    SaveAndRefresh(false);
}

// ---- the system menu ----------------------------------------------------------------------------

void TOrgDocumentForm::WMSysCommand(vcl::TMessage& Message)
{
    switch (static_cast<unsigned>(Message.WParam)) {
    case SC_SETUP_ACCOUNTS: SetupAction->Execute(); break;
    case SC_SETUP_LICENCES: SetupLicAction->Execute(); break;
    case SC_SETUP_CATEGORIES: SetupCatAction->Execute(); break;
    default: break;
    }
}

void TOrgDocumentForm::Dispatch(vcl::TMessage& Message)
{
    if (Message.Msg == vcl::WM_SYSCOMMAND)
        WMSysCommand(Message);
    if (Message.Msg == WM_CARD_CHANGED)
        SetIsModified(true);
    TStdDocumentForm::Dispatch(Message);
}

// ---- the list tabs ------------------------------------------------------------------------------

namespace {

// The number in a child's name from the 1-based position on (at most Count
// characters, 0 for the rest); -1, which no row has, when it is none.
std::int64_t RowIdInName(const std::string& Name, std::size_t From, std::size_t Count)
{
    if (Name.size() < From)
        return -1;
    const std::string tail = Name.substr(From - 1, Count == 0 ? std::string::npos : Count);
    std::int64_t value = -1;
    return rtl::TryStrToInt64(tail, value) ? value : -1;
}

std::string Encoded(const std::string& Text)
{
    return nucpack::XMLEncode(Text);
}

int RowIndexOrRaise(TNDataStore& Store, std::int64_t RowID, const char* Message)
{
    int index = -1;
    if (!Store.GetByRowID(RowID, index))
        throw nucpack::ENError(Message, nucpack::NERR_INPUT);
    return index;
}

// A new row the store refuses (a repeated key or a value it cannot take)
// is refused with the list's own message.
void AddRefusing(TNDataStore& Store, const xml::Element& Row, const char* Message)
{
    try {
        if (Store.AddXMLRow(Row) < 0)
            throw nucpack::ENError(Message, nucpack::NERR_INPUT);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception&) {
        throw nucpack::ENError(Message, nucpack::NERR_INPUT);
    }
}

// What a merge changed, given back in reverse order when a later step of the
// same row is refused: a refused row leaves the lists as they were.
class TMergeUndo {
public:
    ~TMergeUndo()
    {
        if (!FDone)
            for (auto it = FSteps.rbegin(); it != FSteps.rend(); ++it)
                (*it)();
    }
    // The row just added at that index goes again.
    void Added(TNDataStore& Store, int Index)
    {
        const std::int64_t rowId = Store.GetRowID(Index);
        FSteps.emplace_back([&Store, rowId] {
            int index = -1;
            if (Store.GetByRowID(rowId, index))
                Store.DeleteRow(index);
        });
    }
    // The row at that index gets its values back.
    void Changing(TNDataStore& Store, int Index)
    {
        const std::int64_t rowId = Store.GetRowID(Index);
        FSteps.emplace_back([&Store, rowId, row = Store.GetSafeRow(Index)] {
            int index = -1;
            if (Store.GetByRowID(rowId, index))
                Store.SetRow(index, row);
        });
    }
    // Deleted rows come back (with new row IDs: no card names them).
    void Deleting(TNDataStore& Store, const std::vector<nucpack::TNRow>& Rows)
    {
        FSteps.emplace_back([&Store, Rows] {
            for (const nucpack::TNRow& row : Rows)
                Store.AddRow(row);
        });
    }
    void Done() { FDone = true; }

private:
    std::vector<std::function<void()>> FSteps;
    bool FDone = false;
};

// Deletes the rows whose field has the owner's value, telling the undo.
void DeleteRowsOf(TNDataStore& Store, const char* Field, const std::string& Owner, TMergeUndo& Undo)
{
    const int field = Store.FieldIndexByName(Field);
    std::vector<nucpack::TNRow> gone;
    for (int i = Store.GetRecordCount() - 1; i >= 0; --i) {
        if (!Store.IsNull(i, field) && Store.GetAsString(i, field) == Owner) {
            gone.push_back(Store.GetSafeRow(i));
            Store.DeleteRow(i);
        }
    }
    Undo.Deleting(Store, gone);
}

int AddRow(TNDataStore& Store, const xml::Element& Row, TMergeUndo& Undo)
{
    const int index = Store.AddXMLRow(Row);
    if (index >= 0)
        Undo.Added(Store, index);
    return index;
}

void UpdateRow(TNDataStore& Store, int Index, const xml::Element& Row, TMergeUndo& Undo)
{
    Undo.Changing(Store, Index);
    Store.UpdateXMLRow(Index, Row);
}

bool IsVisible(host::IClientObject* Child)
{
    host::WordBool visible = host::WordFalse;
    return com::SUCCEEDED(Child->Get_Visible(&visible)) && visible;
}

} // namespace

void TOrgDocumentForm::CreateTabActions()
{
    using deskpack::Bind;
    using deskpack::BindShowingErrors;
    const auto add = [this](const char* Name, const char* Caption, const char* Hint, const char* Key) {
        vcl::TAction* a = CardActions->AddAction(Name, Caption, Key ? Key : "");
        a->SetHint(Hint ? Hint : Caption);
        return a;
    };
    const auto editable = [this] { return CurMode() == deskpack::cmEdit; };

    // Accounts.
    NewAction->SetCaption("Создать");
    NewAction->SetHint("Новый");
    NewAction->SetShortCut("F9");
    NewAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::NewActionExecute);
    RefreshAction = add("RefreshAction", "Обновить список", nullptr, "F5");
    RefreshAction->OnUpdate = [this](vcl::TObject*) { RefreshAction->SetEnabled(false); };
    EditAction = add("EditAction", "Редактировать", nullptr, "F4");
    EditAction->OnUpdate = Bind(this, &TOrgDocumentForm::EditActionUpdate);
    EditAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::EditActionExecute);
    DeleteAction = add("DeleteAction", "Удалить", nullptr, "F8");
    DeleteAction->OnUpdate = Bind(this, &TOrgDocumentForm::EditActionUpdate);
    DeleteAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::DeleteActionExecute);

    for (vcl::TAction* a : {SetupAction, SetupLicAction, SetupCatAction})
        a->SetCaption("Настроить список...");

    // Licences.
    NewLicAction->SetCaption("Создать");
    NewLicAction->SetShortCut("F9");
    NewLicAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::NewLicActionExecute);
    EditLicAction = add("EditLicAction", "Редактировать", nullptr, "F4");
    DeleteLicAction = add("DeleteLicAction", "Удалить", nullptr, "F8");
    for (vcl::TAction* a : {EditLicAction, DeleteLicAction})
        a->OnUpdate = [this, a, editable](vcl::TObject*) { a->SetEnabled(ListHasRows(cdsLic) && editable()); };
    EditLicAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::EditLicActionExecute);
    DeleteLicAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::DeleteLicActionExecute);

    // Persons.
    ResppersonRefreshAction = add("ResppersonRefreshAction", "Обновить список", nullptr, nullptr);
    ResppersonRefreshAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::ResppersonRefreshActionExecute);
    ResppersonEditAction = add("ResppersonEditAction", "Редактировать", nullptr, "F4");
    ResppersonDeleteAction = add("ResppersonDeleteAction", "Удалить", nullptr, "F8");
    for (vcl::TAction* a : {ResppersonEditAction, ResppersonDeleteAction})
        a->OnUpdate = [this, a, editable](vcl::TObject*) {
            const bool person = cdsRespperson->Active() && !cdsRespperson->IsEmpty() &&
                                cdsRespperson->FieldByName("ID").AsLargeInt() != 0;
            a->SetEnabled(person && editable());
        };
    ResppersonEditAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::ResppersonEditButtonClick);
    ResppersonDeleteAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::ResppersonDeleteActionExecute);
    RespperrsonNewAction = add("RespperrsonNewAction", "Создать", "Новая", "F9");
    RespperrsonNewAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::ResppersonAddButtonClick);
    ResppersonSetupAction = add("ResppersonSetupAction", "Настроить список...", nullptr, nullptr);
    ResppersonSetupAction->OnExecute = deskpack::ShowingErrors([this] { ResppersonGrid->SetupColumns(); });

    // Per-budget details.
    BudgetDetEditAction = add("BudgetDetEditAction", "Редактировать", nullptr, "F4");
    BudgetDetDeleteAction = add("BudgetDetDeleteAction", "Удалить", nullptr, "F8");
    for (vcl::TAction* a : {BudgetDetEditAction, BudgetDetDeleteAction})
        a->OnUpdate = [this, a, editable](vcl::TObject*) { a->SetEnabled(ListHasRows(cdsBudgetDet) && editable()); };
    BudgetDetEditAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::BudgetDetEditActionExecute);
    BudgetDetDeleteAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::BudgetDetDeleteActionExecute);
    BudgetDetNewAction = add("BudgetDetNewAction", "Создать", nullptr, "F9");
    BudgetDetNewAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::BudgetDetNewActionExecute);
    BudgetDetSetupAction = add("BudgetDetSetupAction", "Настроить список...", nullptr, nullptr);
    BudgetDetSetupAction->OnExecute = deskpack::ShowingErrors([this] { BudgetDetGrid->SetupColumns(); });

    // Additional KPP: the card of a row opens in any mode.
    KppEditAction = add("KppEditAction", "Редактировать", nullptr, "F4");
    KppEditAction->OnUpdate = [this](vcl::TObject*) { KppEditAction->SetEnabled(ListHasRows(cdsKpp)); };
    KppEditAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::KppEditActionExecute);
    KppDeleteAction = add("KppDeleteAction", "Удалить", nullptr, "F8");
    KppDeleteAction->OnUpdate = [this, editable](vcl::TObject*) {
        KppDeleteAction->SetEnabled(ListHasRows(cdsKpp) && editable());
    };
    KppDeleteAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::KppDeleteActionExecute);
    KppNewAction = add("KppNewAction", "Создать", nullptr, "F9");
    KppNewAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::KppNewActionExecute);
    KppSetupAction = add("KppSetupAction", "Настроить список...", nullptr, nullptr);
    KppSetupAction->OnExecute = deskpack::ShowingErrors([this] { KppGrid->SetupColumns(); });

    // Characteristics: the tab is hidden and its list never opened, so only
    // a new row's card can open.
    NewCatAction = add("NewCatAction", "Создать", nullptr, "F9");
    NewCatAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::NewCatActionExecute);
    EditCatAction = add("EditCatAction", "Редактировать", nullptr, "F4");
    DeleteCatAction = add("DeleteCatAction", "Удалить", nullptr, "F8");
    for (vcl::TAction* a : {EditCatAction, DeleteCatAction})
        a->OnUpdate = [this, a, editable](vcl::TObject*) { a->SetEnabled(ListHasRows(cdsCat) && editable()); };
    EditCatAction->OnExecute = deskpack::ShowingErrors([this] {
        if (cdsCat->DataStore())
            EditTabRow(cdsCat, cdsCat->DataStore(), "M_ORGCATEGORY", "Category", "M_ORGCATEGORY",
                       [this](xml::Element& Row) { Row.setAttribute("Org_Name", CaptionEdit->Text()); });
    });
    DeleteCatAction->OnExecute =
        deskpack::ShowingErrors([this] { DeleteTabRow(cdsCat, "Category", SDeleteRecordQuery); });

    // The grids' menus: edit (the default), delete, new, refresh, set-up.
    const auto menu = [this](vcl::TControl* Grid, const char* Name, vcl::TAction* Edit, vcl::TAction* Delete,
                             vcl::TAction* New, vcl::TAction* Refresh, vcl::TAction* Setup) {
        auto* popup = new vcl::TPopupMenu(this);
        popup->SetName(Name);
        for (vcl::TAction* a : {Edit, Delete, static_cast<vcl::TAction*>(nullptr), New, Refresh,
                                static_cast<vcl::TAction*>(nullptr), Setup}) {
            vcl::TMenuItem* item = popup->Items().AddItem(a ? a->Caption() : "-");
            if (a)
                item->SetAction(a);
        }
        popup->Items().Items(0)->SetDefault(true);
        Grid->SetPopupMenu(popup);
    };
    menu(Grid, "AccPopupMenu", EditAction, DeleteAction, NewAction, RefreshAction, SetupAction);
    menu(LicGrid, "LicPopupMenu", EditLicAction, DeleteLicAction, NewLicAction, RefreshAction, SetupLicAction);
    menu(ResppersonGrid, "ReppersonPopupMenu", ResppersonEditAction, ResppersonDeleteAction, RespperrsonNewAction,
         ResppersonRefreshAction, ResppersonSetupAction);
    menu(BudgetDetGrid, "BudgetDetPopupMenu", BudgetDetEditAction, BudgetDetDeleteAction, BudgetDetNewAction,
         RefreshAction, BudgetDetSetupAction);
    menu(KppGrid, "KppPopupMenu", KppEditAction, KppDeleteAction, KppNewAction, RefreshAction, KppSetupAction);

    // Opening a row by mouse or keyboard runs the tab's edit action.
    const auto opening = [this](nucpack::TNDBGrid* Grid, TNDataSet* List, vcl::TAction* Edit) {
        Grid->OnDblClick = [this, List, Edit](vcl::TObject*) {
            if (ListHasRows(List))
                Edit->Execute();
        };
        Grid->OnKeyDown = [this, List, Edit](vcl::TObject*, std::uint16_t& Key, vcl::TShiftState) {
            if (Key == vcl::VK_RETURN && ListHasRows(List))
                Edit->Execute();
        };
    };
    opening(Grid, cds, EditAction);
    opening(LicGrid, cdsLic, EditLicAction);
    opening(ResppersonGrid, cdsRespperson, ResppersonEditAction);
    opening(BudgetDetGrid, cdsBudgetDet, BudgetDetEditAction);
    opening(KppGrid, cdsKpp, KppEditAction);
    opening(CatGrid, cdsCat, EditCatAction);

    // OKVED: a new code only; credentials: new and edit of the card's own.
    fr_OrgOKVED->NewAction->SetCaption("Создать основной вид деятельности");
    fr_OrgOKVED->NewAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::fr_OrgOKVEDNewActionExecute);
    for (vcl::TAction* a : {fr_OrgOKVED->EditAction, fr_OrgOKVED->NewCopyAction}) {
        a->SetVisible(false);
        a->SetEnabled(false);
        a->OnUpdate = [a](vcl::TObject*) { a->SetEnabled(false); };
        a->OnExecute = nullptr;
    }
    fr_OrgOKVED->Grid->OnDblClick = nullptr;
    fr_Credentials->NewAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::fr_CredentialsNewActionExecute);
    fr_Credentials->EditAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::fr_CredentialsEditActionExecute);
    fr_Credentials->Grid->OnDblClick = [this](vcl::TObject*) {
        if (ListHasRows(fr_Credentials->cds))
            fr_Credentials->EditAction->Execute();
    };
    fr_Credentials->OnCopyRecord = [this](xml::Element& Element) { Element.setAttribute("ORG_ID", ID()); };

    // Participant roles and the chief administrators.
    fr_RolesGisGmp->OnBeforeMerge = [this](xml::Element& Row) { RolesGisGmpChanged(Row); };
    fr_RolesGisGmp->OnRowMerged = [this](deskpack::Tfr_List*, int) { UpdateMainAdminEdits(); };
    fr_RolesGisGmp->OnRowsDeleted = [this](deskpack::Tfr_List*) { UpdateMainAdminEdits(); };

    // Branches: the organization's caption, the type's text.
    fr_OrgSisters->cds->AddField("SISTER_CAPTION", nucpack::fkCalculated, nucpack::ftString);
    fr_OrgSisters->cds->OnCalcFields = [](TNDataSet* DataSet) {
        TNField& sister = DataSet->FieldByName("SISTER_ID");
        DataSet->FieldByName("SISTER_CAPTION")
            .SetAsString(sister.IsNull() ? std::string()
                                         : product::QEL2StdDM().LookupText("ORG", sister.AsLargeInt(), "CAPTION"));
    };
    fr_OrgSisters->cds->FieldByName("TYPE_SISTER").OnGetText = [](TNField* Sender, std::string& Text, bool Display) {
        Text = Display ? SisterTypeText(Sender->AsString()) : Sender->AsString();
    };

    // The service consumer.
    cmbRISOU_DOC_TYPE->OnChange = Bind(this, &TOrgDocumentForm::cmbRISOU_DOC_TYPEChange);
    edtRISOU_SNILS->OnKeyPress = Bind(this, &TOrgDocumentForm::edtRISOU_SNILSKeyPress);
    edtRISOU_DOC_NUMBER->OnKeyPress = Bind(this, &TOrgDocumentForm::edtRISOU_DOC_NUMBERKeyPress);
    edtRISOU_COUNTRY_ID->OnRefToEdit = [this](deskpack::TReferenceEdit* Sender, host::IReference* Reference,
                                              bool& Handled) {
        edtRISOU_COUNTRY_IDRefToEdit(Sender, Reference, Handled);
    };

    // Accounts shown by type; the bookkeeping edit in its book's mask.
    cds->FieldByName("ACCOUNT_NUMBER").OnGetText = [this](TNField* Sender, std::string& Text, bool Display) {
        Text = Sender->AsString();
        if (Display && !Sender->IsNull())
            Text = AccountNumberText(cds->FieldByName("ORGACCTYPE_ID").AsLargeInt(), Text);
    };
    CashOperIncAccEdit->OnClick = Bind(this, &TOrgDocumentForm::AccountEditClick);

    // A change request is saved with OK only.
    ApplyAction->OnUpdate = [this](vcl::TObject*) {
        if (FChangeRequest)
            ApplyAction->SetEnabled(false);
    };

    // Pages.
    PrevAction = add("PrevAction", "Предыдущая страница", nullptr, "Ctrl+PgUp");
    PrevAction->OnExecute = Bind(this, &TOrgDocumentForm::PrevActionExecute);
    NextAction = add("NextAction", "Следующая страница", nullptr, "Ctrl+PgDn");
    NextAction->OnExecute = Bind(this, &TOrgDocumentForm::NextActionExecute);

    // Actuality for all financial organs, from the box's menu.
    SetActualAllAction = add("SetActualAllAction", "Сделать организацию актуальной для всех ФО", nullptr, nullptr);
    DisableActualAllAction =
        add("DisableActualAllAction", "Сделать организацию неактуальной для всех ФО", nullptr, nullptr);
    for (vcl::TAction* a : {SetActualAllAction, DisableActualAllAction})
        a->OnUpdate = [this, a](vcl::TObject*) { a->SetEnabled(!GetIsNew()); };
    SetActualAllAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::SetActualAllActionExecute);
    DisableActualAllAction->OnExecute = BindShowingErrors(this, &TOrgDocumentForm::DisableActualAllActionExecute);
    cbContractor->SetHint("По правой кнопке мышки доступны дополнительные действия");
    deskpack::TFormBuilder ui(*this, InfoSheet);
    ChangeActualMenu = ui.PopupMenu(
        "ChangeActualMenu",
        {{"miSetActualAll", SetActualAllAction->Caption(), [this](vcl::TObject*) { SetActualAllAction->Execute(); }},
         {"miDisableActualAll", DisableActualAllAction->Caption(),
          [this](vcl::TObject*) { DisableActualAllAction->Execute(); }}},
        cbContractor);
}

// ---- the tabs' grids ----------------------------------------------------------------------------

namespace {

struct TColumnSpec {
    const char* Field;
    const char* Caption;
    bool Shown = true;
    int Width = grid::TGridColumn::DefaultWidth;
};

void SetColumns(nucpack::TNDBGrid* Grid, std::initializer_list<TColumnSpec> Columns)
{
    Grid->Columns().Clear();
    for (const TColumnSpec& c : Columns)
        Grid->Columns().Add(c.Field, c.Caption, c.Width).SetVisible(c.Shown);
}

void AddCalculated(TNDataSet* DataSet, std::initializer_list<const char*> Names)
{
    for (const char* name : Names)
        DataSet->AddField(name, nucpack::fkCalculated, nucpack::ftString);
}

std::string StdText(TNDataStore& Store, TNField& Key, const char* Field)
{
    return Key.IsNull() ? std::string() : deskpack::StdDM().LookupText(Store, Key.AsLargeInt(), Field);
}

// "Да" for a value that is not 0 (or only 1), "Нет" otherwise.
void YesNoText(TNField* Sender, std::string& Text, bool Display, bool OnlyOne)
{
    Text = Sender->AsString();
    if (!Display)
        return;
    const std::int64_t value = Sender->IsNull() ? 0 : Sender->AsLargeInt();
    const bool yes = OnlyOne ? value == 1 : !Sender->IsNull() && value != 0;
    Text = yes ? "Да" : "Нет";
}

} // namespace

void TOrgDocumentForm::CreateTabGrids()
{
    // Accounts.
    AddCalculated(cds, {"Kind", "AssetKind_Name", "Budget", "Bank_BIC", "Keeper_Name", "FILIAL_CAPTION",
                        "EXECUTER_Name", "EXECUTERACC_Name", "AccBook_Name"});
    cds->OnCalcFields = [](TNDataSet* ds) {
        deskpack::TStdDM& dm = deskpack::StdDM();
        TNField& type = ds->FieldByName("ORGACCTYPE_ID");
        TNField& bank = ds->FieldByName("BANK_ID");
        ds->FieldByName("Kind").SetAsString(StdText(dm.OrgAccType(), type, "CAPTION"));
        ds->FieldByName("AssetKind_Name")
            .SetAsString(StdText(dm.AssetKind(), ds->FieldByName("ASSETKIND_ID"), "CAPTION"));
        TNField& budget = ds->FieldByName("BUDGET_FLAG");
        ds->FieldByName("Budget").SetAsString(!budget.IsNull() && budget.AsLargeInt() != 0 ? "Да" : "Нет");
        ds->FieldByName("Bank_BIC").SetAsString(StdText(dm.Bank(), bank, "BIC"));
        const std::int64_t accType = type.IsNull() ? 0 : type.AsLargeInt();
        TNField& keeper = ds->FieldByName("KEEPER_ID");
        ds->FieldByName("Keeper_Name")
            .SetAsString(accType == 2 || accType == 4 ? StdText(dm.Bank(), bank, "DESCRIPTION")
                         : keeper.IsNull()            ? std::string()
                                                      : dm.GetOrgCaption(keeper.AsLargeInt()));
        ds->FieldByName("FILIAL_CAPTION").SetAsString(StdText(dm.Filial(), ds->FieldByName("FILIAL_ID"), "NAME"));
        TNField& executer = ds->FieldByName("EXECUTER_ID");
        ds->FieldByName("EXECUTER_Name")
            .SetAsString(executer.IsNull() ? std::string() : dm.GetOrgCaption(executer.AsLargeInt()));
        TNField& executerAcc = ds->FieldByName("EXECUTERACC_ID");
        ds->FieldByName("EXECUTERACC_Name")
            .SetAsString(executerAcc.IsNull() ? std::string() : dm.GetOrgAccountCaption(executerAcc.AsLargeInt()));
        TNField& account = ds->FieldByName("ACCOUNT_ID");
        std::string book;
        if (!account.IsNull()) {
            product::TClientDM& client = product::ClientDM();
            const std::int64_t bookId =
                rtl::VarToInt64Def(client.LookupValue("ACCOUNT", account.AsLargeInt(), "ACCBOOK_ID"), -1);
            book = bookId < 0 ? std::string() : client.LookupText("ACCBOOK", bookId, "CAPTION");
        }
        ds->FieldByName("AccBook_Name").SetAsString(book);
    };
    cds->FieldByName("DISTRIBUTIVE_FLAG").OnGetText = [](TNField* f, std::string& t, bool d) {
        YesNoText(f, t, d, false);
    };
    SetColumns(Grid, {{"ID", "Номер", false},
                      {"Kind", "Тип"},
                      {"ACCOUNT_NUMBER", "Счет"},
                      {"DESCRIPTION", "Название"},
                      {"AssetKind_Name", "Тип актива"},
                      {"Budget", "Бюджетный"},
                      {"Bank_BIC", "БИК"},
                      {"Keeper_Name", "Кредитная организация"},
                      {"FILIAL_CAPTION", "Доп. офис"},
                      {"EXECUTER_Name", "УФК", false},
                      {"EXECUTERACC_Name", "Счет УФК", false},
                      {"OPEN_DATE", "Дата открытия"},
                      {"RESTRUCT_DATE", "Дата переоформления"},
                      {"CLOSE_DATE", "Дата закрытия/ блокировки"},
                      {"CURRENCY_NAME", "Валюта"},
                      {"AccBook_Name", "Книга", false},
                      {"ACCOUNT_ID", "Бух. счет", false},
                      {"DISTRIBUTIVE_FLAG", "Распорядительный"}});

    // Licences, by type and number.
    cdsLic->SetIndexName("LICENCE");
    AddCalculated(cdsLic, {"Type_Name"});
    cdsLic->OnCalcFields = [](TNDataSet* ds) {
        deskpack::TStdDM& dm = deskpack::StdDM();
        ds->FieldByName("Type_Name").SetAsString(StdText(dm.LicType(), ds->FieldByName("LICTYPE_ID"), "CAPTION"));
    };
    SetColumns(LicGrid, {{"LICTYPE_ID", "Код", false},
                         {"Type_Name", "Тип лицензии"},
                         {"LICENCE_NUMBER", "Номер"},
                         {"ISSUE_DATE", "Дата выдачи"},
                         {"EXPIRE_DATE", "Срок действия"},
                         {"ISSUER_NAME", "Выдавшая организация"}});

    // Persons, by ID.
    cdsRespperson->SetIndexFields("ID");
    AddCalculated(cdsRespperson, {"APPOINTMENT_CAPTION"});
    cdsRespperson->OnCalcFields = [](TNDataSet* ds) {
        deskpack::TStdDM& dm = deskpack::StdDM();
        ds->FieldByName("APPOINTMENT_CAPTION")
            .SetAsString(StdText(dm.Appointment(), ds->FieldByName("APPOINTMENT_ID"), "CAPTION"));
    };
    cdsRespperson->FieldByName("ACTUAL_FLAG").OnGetText = [](TNField* f, std::string& t, bool d) {
        YesNoText(f, t, d, true);
    };
    SetColumns(ResppersonGrid, {{"APPOINTMENT_CAPTION", "Должность"},
                                {"FIO", "ФИО"},
                                {"PHONE", "Телефон"},
                                {"ACTUAL_FLAG", "Актуальное"},
                                {"FAMILY_NAME", "Фамилия"},
                                {"FIRST_NAME", "Имя"},
                                {"PATRONYMIC", "Отчество"},
                                {"EMAIL", "Электронный адрес"}});

    // Per-budget details and additional KPP.
    cdsBudgetDet->SetIndexName("BUDGETDET");
    AddCalculated(cdsBudgetDet, {"BudgetName"});
    cdsBudgetDet->OnCalcFields = [](TNDataSet* ds) {
        deskpack::TStdDM& dm = deskpack::StdDM();
        ds->FieldByName("BudgetName").SetAsString(StdText(dm.Budget(), ds->FieldByName("BUDGET_ID"), "CAPTION"));
    };
    SetColumns(BudgetDetGrid, {{"BudgetName", "Бюджет"},
                               {"CODE_FK", "Код ФК"},
                               {"CODE_FO", "Код ФО"},
                               {"KADM_CODE", "Код адм. подчиненности", false},
                               {"MANAGER_ID", "Код вышестоящего ГРБС (РБС)", false}});
    cdsKpp->SetIndexName("ORGKPP");
    SetColumns(KppGrid, {{"KPP", "КПП"},
                         {"CODE", "Код"},
                         {"CAPTION", "Наименование"},
                         {"OKOPF", "ОКОПФ"},
                         {"SOMEINDEX", "Индекс"},
                         {"EXCLUDE_DATE", "Дата исключения"}});

    // The frames: OKVED codes, credentials, branches, participant roles.
    fr_OrgOKVED->cds->SetIndexFields("CODE");
    SetColumns(fr_OrgOKVED->Grid, {{"CODE", "Код ОКВЭД"}});
    AddCalculated(fr_Credentials->cds, {"credentialsCode", "credentialsCaption", "orgCaption"});
    fr_Credentials->cds->OnCalcFields = [](TNDataSet* ds) {
        product::TProductDM& dm = product::QEL2StdDM();
        TNField& credential = ds->FieldByName("CREDENTIALS_ID");
        TNField& org = ds->FieldByName("CREDENTIALS_ORG_ID");
        const std::int64_t id = credential.IsNull() ? -1 : credential.AsLargeInt();
        ds->FieldByName("credentialsCode")
            .SetAsString(id < 0 ? std::string() : dm.LookupText("CREDENTIALS", id, "CODE"));
        ds->FieldByName("credentialsCaption")
            .SetAsString(id < 0 ? std::string() : dm.LookupText("CREDENTIALS", id, "CAPTION"));
        ds->FieldByName("orgCaption")
            .SetAsString(org.IsNull() ? std::string() : dm.LookupText("ORG", org.AsLargeInt(), "CAPTION"));
    };
    SetColumns(fr_Credentials->Grid, {{"ACCEPTED", "Переданные"},
                                      {"credentialsCode", "Код"},
                                      {"credentialsCaption", "Наименование полномочия"},
                                      {"orgCaption", "Организация"},
                                      {"BEGIN_DATE", "Дата начала"},
                                      {"END_DATE", "Дата окончания"}});
    grid::TGridColumn& accepted = fr_Credentials->Grid->Columns().ColumnByName("ACCEPTED");
    accepted.SetCheckboxes(true);
    accepted.SetCheckValues("1", "0");
    accepted.SetReadOnly(true);
    SetColumns(fr_OrgSisters->Grid, {{"TYPE_SISTER", "Тип", true, 181}, {"SISTER_CAPTION", "Наименование", true, 539}});
    AddCalculated(fr_RolesGisGmp->cds, {"ROLES_NAME"});
    fr_RolesGisGmp->cds->OnCalcFields = [](TNDataSet* ds) {
        TNField& role = ds->FieldByName("ROLEGISGMP_ID");
        ds->FieldByName("ROLES_NAME")
            .SetAsString(role.IsNull() ? std::string()
                                       : product::ClientDM().LookupText("ROLEGISGMP", role.AsLargeInt(), "NAME"));
    };
    SetColumns(fr_RolesGisGmp->Grid, {{"ROLES_NAME", "Роль участника", true, 350},
                                      {"ROLEGISGMP_CODE", "Регистрационный код ГИС ГМП", true, 220}});
}

bool TOrgDocumentForm::ListHasRows(TNDataSet* List) const
{
    return List && List->Active() && !List->IsEmpty();
}

com::ComPtr<host::IClientObject> TOrgDocumentForm::TabChild(const std::string& Name) const
{
    return GetObj() ? deskpack::FindChildObject(GetObj(), Name) : nullptr;
}

void TOrgDocumentForm::OpenTabChild(const std::string& Book, const std::string& Name, const std::string& Text)
{
    deskpack::OpenChildDocumentText(GetObj(), Book, Name, Text);
}

void TOrgDocumentForm::EditTabRow(TNDataSet* List, TNDataStore* Store, const std::string& Book,
                                  const std::string& Prefix, const std::string& RowName,
                                  const std::function<void(xml::Element&)>& Extras)
{
    if (!ListHasRows(List))
        return;
    const std::int64_t rowId = List->GetRowID();
    const std::string name = Prefix + "_" + std::to_string(rowId);
    if (com::ComPtr<host::IClientObject> child = TabChild(name)) {
        com::OleCheck(child->Show());
        return;
    }
    int index = -1;
    if (!Store->GetByRowID(rowId, index))
        return;
    xml::Document doc;
    xml::Element row = doc.appendChild(doc.createElement(RowName));
    Store->GetXMLRow(index, row);
    if (Extras)
        Extras(row);
    OpenTabChild(Book, name, row.xml());
}

bool TOrgDocumentForm::DeleteTabRow(TNDataSet* List, const std::string& Prefix, const char* Query)
{
    if (!ListHasRows(List))
        return false;
    const std::int64_t rowId = List->GetRowID();
    com::ComPtr<host::IClientObject> child = TabChild(Prefix + "_" + std::to_string(rowId));
    if (child) {
        host::WordBool canClose = host::WordTrue;
        if (com::FAILED(child->CloseQuery(&canClose)) || !canClose)
            return false;
    }
    if (nucpack::ShowMessage(Query, 0x31) != nucpack::NID_OK)
        return false;
    int index = -1;
    if (List->DataStore()->GetByRowID(rowId, index))
        List->DataStore()->DeleteRow(index);
    if (child && IsVisible(child.Get()))
        child->Close();
    return true;
}

// ---- Insert texts ----

std::string TOrgDocumentForm::AccountInsertText() const
{
    // The role at position 3 of the list makes the account a non-budget one.
    const bool role3 = RoleBox->Items().Count() > 3 && RoleBox->Checked(3);
    return "<ORGACCOUNT DocAction=\"Insert\" Org_Name=\"" + Encoded(CaptionEdit->Text()) + "\" ORG_ID=\"" +
           Encoded(std::to_string(ID())) + "\" BUDGET_FLAG=\"" + (role3 ? "0" : "1") + "\" ID=\"" +
           std::to_string(nucpack::Gen_ID()) + "\" />";
}

std::string TOrgDocumentForm::CategoryInsertText() const
{
    return "<M_ORGCATEGORY DocAction=\"Insert\" Org_Name=\"" + Encoded(CaptionEdit->Text()) + "\" />";
}

void TOrgDocumentForm::NewCatActionExecute(vcl::TObject*)
{
    OpenTabChild("M_ORGCATEGORY", "Category", CategoryInsertText());
}

std::string TOrgDocumentForm::LicenceInsertText() const
{
    return "<ORGLICENCE DocAction=\"Insert\" Org_Name=\"" + Encoded(CaptionEdit->Text()) + "\" Org_ID=\"" +
           Encoded(std::to_string(ID())) + "\"/>";
}

std::string TOrgDocumentForm::ResppersonInsertText() const
{
    return "<RESPPERSON DocAction=\"Insert\" ReadOnly=\"False\"  FROM_ORG=\"True\" ORG_ID=\"" +
           Encoded(std::to_string(ID())) + "\"/>";
}

std::string TOrgDocumentForm::BudgetDetInsertText() const
{
    return "<ORGBUDGETDET DocAction=\"Insert\" ReadOnly=\"False\"  FROM_ORG=\"True\" ORG_ID=\"" +
           Encoded(std::to_string(ID())) + "\"/>";
}

std::string TOrgDocumentForm::KppInsertText() const
{
    const int personage = cmpPersonage->ItemIndex();
    return "<ORGKPP DocAction=\"Insert\" ReadOnly=\"False\" PERSONAGE=\"" +
           std::to_string(personage < 0 ? -1 : personage) + "\" FROM_ORG=\"True\" ORG_ID=\"" +
           Encoded(std::to_string(ID())) + "\"/>";
}

std::string TOrgDocumentForm::OkvedInsertText() const
{
    return "<ORGOKVED DocAction=\"Insert\" ReadOnly=\"False\"  FROM_ORG=\"True\" ORG_ID=\"" +
           Encoded(std::to_string(ID())) + "\"/>";
}

std::string TOrgDocumentForm::CredentialsInsertText() const
{
    return "<ORG_CREDENTIALS LineRowId=\"0\" DocAction=\"Insert\" ORG_ID=\"" + Encoded(std::to_string(ID())) + "\"/>";
}

// ---- accounts ----

void TOrgDocumentForm::EditActionUpdate(vcl::TObject* Sender)
{
    auto* action = dynamic_cast<vcl::TAction*>(Sender);
    if (action)
        action->SetEnabled(ListHasRows(cds) && OrgEdit->IsEmpty() && CurMode() == deskpack::cmEdit);
}

void TOrgDocumentForm::NewActionExecute(vcl::TObject*)
{
    OpenTabChild("ORGACCOUNT", "Account", AccountInsertText());
}

void TOrgDocumentForm::EditActionExecute(vcl::TObject*)
{
    EditTabRow(cds, AccountStore, "ORGACCOUNT", "Account", "ACCOUNT", [this](xml::Element& Row) {
        Row.setAttribute("Org_Name", CaptionEdit->Text());
        Row.setAttribute("ORG_ID", ID());
        xml::Element bindings = AppendContainer(Row, "BUDGACCOUNTS");
        const std::string account = Row.getAttribute("ID");
        const int owner = BudgAccountStore->FieldIndexByName("ORGACCOUNT_ID");
        for (int i = 0; i < BudgAccountStore->GetRecordCount(); ++i) {
            if (BudgAccountStore->IsNull(i, owner) || BudgAccountStore->GetAsString(i, owner) != account)
                continue;
            xml::Element binding = AppendContainer(bindings, "BUDGACCOUNTS");
            binding.setAttribute("ACCOUNT_ID", BudgAccountStore->GetAsString(i, "ACCOUNT_ID"));
            binding.setAttribute("ID", BudgAccountStore->GetAsString(i, "ID"));
        }
    });
}

bool TOrgDocumentForm::CheckDeleteAccount(const std::string& AccountID)
{
    xml::Document doc;
    xml::Element request = doc.appendChild(doc.createElement("REFERENCE"));
    request.setAttribute("ref_name", RefName().empty() ? std::string(OrgRefName) : RefName());
    request.setAttribute("action", "check_delete_account");
    request.setAttribute("check_delete_account", "1");
    request.setAttribute("ID", AccountID);
    const xml::Document reply = AskServer(request);
    return reply.documentElement().getAttribute("no_delete_account") != "1";
}

void TOrgDocumentForm::DeleteActionExecute(vcl::TObject*)
{
    if (!ListHasRows(cds))
        return;
    const std::int64_t rowId = cds->GetRowID();
    com::ComPtr<host::IClientObject> child = TabChild("Account_" + std::to_string(rowId));
    if (child) {
        host::WordBool canClose = host::WordTrue;
        if (com::FAILED(child->CloseQuery(&canClose)) || !canClose)
            return;
    }
    if (nucpack::ShowMessage(SDeleteRecordQuery, 0x31) != nucpack::NID_OK)
        return;
    int index = -1;
    if (!AccountStore->GetByRowID(rowId, index))
        return;
    const std::string number = AccountStore->GetAsString(index, "ACCOUNT_NUMBER");
    // A check that fails says nothing about the account: it stays.
    bool allowed = false;
    try {
        allowed = CheckDeleteAccount(AccountStore->GetAsString(index, "ID"));
    } catch (const std::exception& e) {
        deskpack::ShowException(e);
        return;
    }
    if (!allowed) {
        controls::Qzutils::MsgBox(SAccountUsedInDocs, Caption(), 0x2010);
        return;
    }
    try {
        AccountStore->DeleteRow(index);
        if (child && IsVisible(child.Get()))
            child->Close();
        vcl::TMessage changed;
        changed.Msg = WM_CARD_CHANGED;
        changed.LParam = reinterpret_cast<std::intptr_t>(this);
        Dispatch(changed);
    } catch (const std::exception& e) {
        nucpack::ShowMessage(std::string(SCannotDeleteAccount) + " \"" + number + "\"\r\n" + e.what(), 0x10);
    }
}

std::string TOrgDocumentForm::AccountNumberText(std::int64_t AccType, const std::string& Number)
{
    if (Number.empty())
        return Number;
    if (AccType == 2 || AccType == 4)
        return vcl::FormatMaskText(SBankAccountMask, Number);
    if (AccType == 3 || AccType == 5)
        return vcl::FormatMaskText(STreasuryAccountMask, Number);
    return Number;
}

void TOrgDocumentForm::AccountEditClick(vcl::TObject*)
{
    FCashOperIncAccMask.clear();
    if (CashOperIncAccEdit->IsEmpty())
        return;
    const std::int64_t account = rtl::VarToInt64Def(CashOperIncAccEdit->KeyValue(), -1);
    product::TClientDM& client = product::ClientDM();
    const std::int64_t book = rtl::VarToInt64Def(client.LookupValue("ACCOUNT", account, "ACCBOOK_ID"), -1);
    FCashOperIncAccMask = client.GetBookAccountMask(book);
    const std::string number = client.LookupText("ACCOUNT", account, "ACCOUNT_NUMBER");
    if (!FCashOperIncAccMask.empty() && !number.empty())
        CashOperIncAccEdit->SetValue(CashOperIncAccEdit->KeyValue(), vcl::FormatMaskText(FCashOperIncAccMask, number));
}

void TOrgDocumentForm::PrevActionExecute(vcl::TObject*)
{
    const int page = PageControl->ActivePageIndex();
    if (page > 0)
        PageControl->SetActivePageIndex(page - 1);
}

void TOrgDocumentForm::NextActionExecute(vcl::TObject*)
{
    const int page = PageControl->ActivePageIndex();
    if (page < PageControl->PageCount() - 1)
        PageControl->SetActivePageIndex(page + 1);
}

// ---- licences ----

void TOrgDocumentForm::NewLicActionExecute(vcl::TObject*)
{
    OpenTabChild("ORGLICENCE", "Licence", LicenceInsertText());
}

void TOrgDocumentForm::EditLicActionExecute(vcl::TObject*)
{
    EditTabRow(cdsLic, LicStore, "ORGLICENCE", "Licence", "ORGLICENCE",
               [this](xml::Element& Row) { Row.setAttribute("Org_Name", CaptionEdit->Text()); });
}

void TOrgDocumentForm::DeleteLicActionExecute(vcl::TObject*)
{
    DeleteTabRow(cdsLic, "Licence", SDeleteRecordQuery);
}

// ---- persons ----

void TOrgDocumentForm::ResppersonAddButtonClick(vcl::TObject*)
{
    OpenTabChild("RESPPERSON", "Respperson", ResppersonInsertText());
}

void TOrgDocumentForm::ResppersonEditButtonClick(vcl::TObject*)
{
    EditTabRow(cdsRespperson, Respperson, "RESPPERSON", "Respperson", "RESPPERSON", [this](xml::Element& Row) {
        Row.setAttribute("ORG_ID", ID());
        Row.setAttribute("FROM_ORG", "True");
        Row.setAttribute("ReadOnly", "False");
        xml::Element docs = AppendContainer(Row, "RESPPERSONDOCS");
        const std::string person = Row.getAttribute("ID");
        const int owner = RespPersonDocsStore->FieldIndexByName("RESPPERSON_ID");
        for (int i = 0; i < RespPersonDocsStore->GetRecordCount(); ++i) {
            if (RespPersonDocsStore->IsNull(i, owner) || RespPersonDocsStore->GetAsString(i, owner) != person)
                continue;
            xml::Element doc = AppendContainer(docs, "RESPPERSONDOCS");
            RespPersonDocsStore->GetXMLRow(i, doc);
        }
    });
}

void TOrgDocumentForm::ResppersonDeleteActionExecute(vcl::TObject*)
{
    if (DeleteTabRow(cdsRespperson, "Respperson", SDeleteRecordQuery))
        ResppersonsChanged = true;
}

void TOrgDocumentForm::ResppersonRefreshActionExecute(vcl::TObject*)
{
    if (ResppersonsChanged && nucpack::ShowMessage(SReloadPersonsQuery, 0x34) != nucpack::NID_YES)
        return;
    // The persons are read whole into a store of their own first: a failed
    // load leaves the list and the flag as they were.
    TNDataStore fresh;
    DefineRespperson(fresh);
    if (ID() > 0) {
        fresh.SetProviderName("RESPPERSON");
        fresh.SetPacketSize(-1);
        fresh.GetParam("ORG_ID").SetValue(rtl::Variant(static_cast<long long>(ID())));
        fresh.Open();
        fresh.FetchAll();
    }
    xml::Document doc;
    xml::Element rows = doc.appendChild(doc.createElement("RESPPERSON"));
    fresh.GetXMLData(rows, "DATA");
    FReloadingPersons = true;
    try {
        Respperson->PutXMLData(rows);
    } catch (...) {
        FReloadingPersons = false;
        throw;
    }
    FReloadingPersons = false;
    ResppersonsChanged = false;
}

// ---- per-budget details, additional KPP ----

void TOrgDocumentForm::BudgetDetNewActionExecute(vcl::TObject*)
{
    OpenTabChild("ORGBUDGETDET", "ORGBUDGETDET", BudgetDetInsertText());
}

void TOrgDocumentForm::BudgetDetEditActionExecute(vcl::TObject*)
{
    EditTabRow(cdsBudgetDet, BudgetDetStore, "ORGBUDGETDET", "ORGBUDGETDET", "ORGBUDGETDET", [this](xml::Element& Row) {
        Row.setAttribute("ORG_ID", ID());
        Row.setAttribute("FROM_ORG", "True");
        Row.setAttribute("ReadOnly", "False");
    });
}

void TOrgDocumentForm::BudgetDetDeleteActionExecute(vcl::TObject*)
{
    DeleteTabRow(cdsBudgetDet, "ORGBUDGETDET", SDeleteRecordQuery);
}

void TOrgDocumentForm::KppNewActionExecute(vcl::TObject*)
{
    OpenTabChild("ORGKPP", "ORGKPP", KppInsertText());
}

void TOrgDocumentForm::KppEditActionExecute(vcl::TObject*)
{
    EditTabRow(cdsKpp, KppStore, "ORGKPP", "ORGKPP", "ORGKPP", [this](xml::Element& Row) {
        Row.setAttribute("ORG_ID", ID());
        Row.setAttribute("FROM_ORG", "True");
        Row.setAttribute("ReadOnly", "False");
    });
}

void TOrgDocumentForm::KppDeleteActionExecute(vcl::TObject*)
{
    DeleteTabRow(cdsKpp, "ORGKPP", SDeleteKppQuery);
}

// ---- OKVED, credentials ----

void TOrgDocumentForm::fr_OrgOKVEDNewActionExecute(vcl::TObject*)
{
    OpenTabChild("ORGOKVED", "ORGOKVED", OkvedInsertText());
}

void TOrgDocumentForm::fr_CredentialsNewActionExecute(vcl::TObject*)
{
    OpenTabChild("ORG_CREDENTIALS", "ORG_CREDENTIALS", CredentialsInsertText());
}

void TOrgDocumentForm::fr_CredentialsEditActionExecute(vcl::TObject*)
{
    TNDataSet* list = fr_Credentials->cds;
    if (!ListHasRows(list))
        return;
    const std::int64_t rowId = list->GetRowID();
    int index = -1;
    if (!ndsCredentials->GetByRowID(rowId, index))
        return;
    xml::Document doc;
    xml::Element row = doc.appendChild(doc.createElement("ORG_CREDENTIALS"));
    ndsCredentials->GetXMLRow(index, row);
    row.setAttribute("DocAction", "Edit");
    row.setAttribute("ORG_ID", ID());
    row.setAttribute("LineRowId", rowId);
    OpenTabChild("ORG_CREDENTIALS", "ORG_CREDENTIALS", row.xml());
}

// ---- the rows the children hand back ----

void TOrgDocumentForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                   bool& Handled)
{
    TStdDocumentForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Handled || Event != host::EVENT_SAVED || !Sender)
        return;
    com::ComPtr<host::IDocument> doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
    if (!doc)
        return;
    const std::string name = deskpack::ObjectName(Sender);
    bool ours = false;
    for (const char* key : {"Account", "Licence", "Respperson", "BUDGETDET", "KPP", "OKVED", "CREDENTIALS"})
        ours = ours || name.find(key) != std::string::npos;
    if (!ours)
        return;
    Handled = true;
    xml::Element row = deskpack::ChildRecord(doc.Get());
    rtl::Currency id{};
    com::OleCheck(doc->Get_ID(&id));
    MergeChildRow(name, row, id.Trunc());
}

void TOrgDocumentForm::MergeChildRow(const std::string& Name, xml::Element& R, std::int64_t ChildID)
{
    const auto has = [&Name](const char* Key) { return Name.find(Key) != std::string::npos; };

    if (has("Account")) {
        AccountsChanged = true;
        TMergeUndo undo;
        if (Name == "Account") {
            R.setAttribute("ID", ChildID);
            AddRow(*AccountStore, R, undo);
        } else {
            UpdateRow(*AccountStore, RowIndexOrRaise(*AccountStore, RowIdInName(Name, 9, 10), SAccountRowNotFound), R,
                      undo);
        }
        // The bindings come with the account when its card sends any: a
        // card without a budget sends none and the account keeps its own.
        if (const xml::Element bindings = FirstBelow(R, "BUDGACCOUNTS")) {
            const std::string owner = std::to_string(ChildID);
            DeleteRowsOf(*BudgAccountStore, "ORGACCOUNT_ID", owner, undo);
            for (const xml::Element& binding : bindings.children()) {
                xml::Document doc;
                xml::Element row = doc.appendChild(doc.createElement("BUDGACCOUNTS"));
                row.setAttribute("ORGACCOUNT_ID", owner);
                row.setAttribute("ACCOUNT_ID", binding.getAttribute("ACCOUNT_ID"));
                row.setAttribute("ID", binding.getAttribute("ID"));
                AddRow(*BudgAccountStore, row, undo);
            }
        }
        undo.Done();
        SetIsModified(true);
    }

    if (has("Licence")) {
        if (Name == "Licence")
            AddRefusing(*LicStore, R, SDupLicence);
        else
            LicStore->UpdateXMLRow(RowIndexOrRaise(*LicStore, RowIdInName(Name, 9, 10), SLicenceRowNotFound), R);
        SetIsModified(true);
    }

    if (has("Respperson")) {
        ResppersonsChanged = true;
        const bool isNew = Name == "Respperson";
        int index = -1;
        std::string key;
        if (isNew) {
            key = std::to_string(nucpack::Gen_ID());
        } else {
            index = RowIndexOrRaise(*Respperson, RowIdInName(Name, 12, 0), SPersonRowNotFound);
            key = Respperson->GetAsString(index, "ID");
        }
        // One actual person per appointment of the organization's own kinds
        // (negative appointments).
        std::int64_t appointment = 0;
        if (!rtl::TryStrToInt64(rtl::Trim(R.getAttribute("APPOINTMENT_ID")), appointment) || appointment < INT32_MIN ||
            appointment > INT32_MAX)
            appointment = 0;
        if (appointment < 0 && R.getAttribute("ACTUAL_FLAG") == "1") {
            const int field = Respperson->FieldIndexByName("APPOINTMENT_ID");
            for (int i = 0; i < Respperson->GetRecordCount(); ++i) {
                if (Respperson->IsNull(i, field) ||
                    rtl::VarToInt64Def(Respperson->GetValue(i, field), 0) != appointment)
                    continue;
                if (Respperson->GetAsString(i, "ACTUAL_FLAG") == "1" && Respperson->GetAsString(i, "ID") != key)
                    throw rtl::Exception(SSecondActualPerson);
            }
        }
        TMergeUndo undo;
        if (isNew) {
            R.setAttribute("ID", key);
            AddRow(*Respperson, R, undo);
        } else {
            UpdateRow(*Respperson, index, R, undo);
        }
        DeleteRowsOf(*RespPersonDocsStore, "RESPPERSON_ID", key, undo);
        if (const xml::Element docs = FirstBelow(R, "RESPPERSONDOCS")) {
            for (const xml::Element& docRow : docs.children()) {
                xml::Document doc;
                xml::Element row = doc.appendChild(docRow.cloneNode(false));
                row.setAttribute("RESPPERSON_ID", key);
                AddRow(*RespPersonDocsStore, row, undo);
            }
        }
        undo.Done();
        SetIsModified(true);
    }

    if (has("BUDGETDET")) {
        if (Name == "ORGBUDGETDET")
            AddRefusing(*BudgetDetStore, R, SDupBudgetDet);
        else
            BudgetDetStore->UpdateXMLRow(
                RowIndexOrRaise(*BudgetDetStore, RowIdInName(Name, 14, 0), SBudgetDetRowNotFound), R);
        SetIsModified(true);
    }

    if (has("KPP")) {
        if (R.hasAttribute("KPP") && R.getAttribute("KPP") == KppEdit->Text())
            throw nucpack::ENError(SKppIsMainKpp, nucpack::NERR_INPUT);
        if (Name == "ORGKPP")
            AddRefusing(*KppStore, R, SDupKpp);
        else
            KppStore->UpdateXMLRow(RowIndexOrRaise(*KppStore, RowIdInName(Name, 8, 0), SKppRowNotFound), R);
        SetIsModified(true);
    }

    if (has("OKVED")) {
        if (R.hasAttribute("CODE") && R.getAttribute("CODE") == OkonhEdit->Text())
            throw nucpack::ENError(SOkvedIsMainOkved, nucpack::NERR_INPUT);
        if (Name == "ORGOKVED")
            AddRefusing(*ndsOrgOkved, R, SDupOkved);
        SetIsModified(true);
    }

    if (has("CREDENTIALS") && !has("Insert")) {
        const std::string line = R.getAttribute("LineRowId");
        if (line == "0") {
            R.setAttribute("ID", nucpack::Gen_ID());
            ndsCredentials->AddXMLRow(R);
        } else {
            const std::int64_t rowId = rtl::StrToInt64Def(rtl::Trim(line), -1);
            ndsCredentials->UpdateXMLRow(RowIndexOrRaise(*ndsCredentials, rowId, SCredentialRowNotFound), R);
        }
        SetIsModified(true);
    }
}

// ---- actuality for all financial organs ----

bool TOrgDocumentForm::ChangeActualForAll(const std::string& SubAction)
{
    xml::Document doc;
    xml::Element request = doc.appendChild(doc.createElement("ORG"));
    request.setAttribute("ID", ID());
    request.setAttribute("SUB_ACTION", SubAction);
    request.setAttribute("action", "change_actual_for_all_fo");
    const xml::Document reply = AskServer(request);
    return reply.documentElement().getAttribute("SUCCEED") == "1";
}

void TOrgDocumentForm::SetActualAllActionExecute(vcl::TObject*)
{
    if (ChangeActualForAll("set"))
        cbContractor->SetChecked(true);
}

void TOrgDocumentForm::DisableActualAllActionExecute(vcl::TObject*)
{
    if (ChangeActualForAll("disable"))
        cbContractor->SetChecked(false);
}

// ---- branches, service consumer, GIS GMP ----

std::string TOrgDocumentForm::SisterTypeText(const std::string& Value)
{
    const std::int64_t type = rtl::StrToInt64Def(rtl::Trim(Value), 0);
    return type >= 0 && type <= 2 ? std::string(SSisterTypes[type]) : std::string();
}

void TOrgDocumentForm::cmbRISOU_DOC_TYPEChange(vcl::TObject*)
{
    std::int64_t code = 0;
    if (rtl::TryStrToInt64(GetRisouDocTypeCode(cmbRISOU_DOC_TYPE->ItemIndex()), code) && code >= 21)
        edtRISOU_COUNTRY_ID->SetKeyValue(rtl::Variant(643LL));
}

void TOrgDocumentForm::edtRISOU_SNILSKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    const bool digit = Key >= U'0' && Key <= U'9';
    if (!digit && Key != 8 && Key != 3 && Key != 22)
        Key = 0;
}

void TOrgDocumentForm::edtRISOU_DOC_NUMBERKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    const bool allowed = Key == 8 || (Key >= U'A' && Key <= U'Z') || (Key >= U'\u0410' && Key <= U'\u042F') ||
                         Key == U'\u0401' || (Key >= U'0' && Key <= U'9');
    if (!allowed)
        Key = 0;
}

void TOrgDocumentForm::edtRISOU_COUNTRY_IDRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference,
                                                    bool& Handled)
{
    rtl::Variant key;
    com::OleCheck(Reference->Get_FieldValues(Sender->KeyFieldName(), &key));
    std::string code = rtl::VarToStr(key);
    if (code.empty())
        return;
    // The country code is three digits.
    if (code.size() < 3)
        code.insert(0, 3 - code.size(), '0');
    Sender->SetValue(rtl::Variant(code), code);
    Handled = true;
}

void TOrgDocumentForm::RolesGisGmpChanged(xml::Element& Row)
{
    const std::string name = product::ClientDM().LookupText(
        "ROLEGISGMP", rtl::StrToInt64Def(rtl::Trim(Row.getAttribute("ROLEGISGMP_ID")), -1), "NAME");
    const auto clear = [](deskpack::TReferenceEdit* Edit, const char* Question) {
        if (Edit->IsEmpty())
            return;
        if (nucpack::ShowMessage(Question, 0x34) != nucpack::NID_YES)
            rtl::Abort();
        Edit->Clear();
    };
    if (name == SRoleMainAdmin || name == SRoleMainAdminGov)
        clear(edtMainAdmin, SClearMainAdmin);
    if (name == SRoleMainAdminPaymentsGov)
        clear(edtMainAdminPayments, SClearMainAdminPayments);
    if (name == SRoleMainAdminRequestsGov)
        clear(edtMainAdminRequests, SClearMainAdminRequests);
}

void TOrgDocumentForm::UpdateMainAdminEdit(deskpack::TReferenceEdit* Edit, const std::string& RoleName, bool ReadOnly)
{
    Edit->SetReadOnly(ReadOnly);
    const int role = ndsRolesGisGmp->FieldIndexByName("ROLEGISGMP_ID");
    for (int i = 0; i < ndsRolesGisGmp->GetRecordCount(); ++i) {
        if (ndsRolesGisGmp->IsNull(i, role))
            continue;
        const std::int64_t id = rtl::VarToInt64Def(ndsRolesGisGmp->GetValue(i, role), -1);
        if (product::ClientDM().LookupText("ROLEGISGMP", id, "NAME") == RoleName) {
            Edit->Clear();
            Edit->SetReadOnly(true);
            break;
        }
    }
}

void TOrgDocumentForm::UpdateMainAdminEdits()
{
    // A card that shows its record only keeps the edits read-only.
    const bool locked = CurMode() != deskpack::cmEdit || InputDisabled();
    const std::pair<deskpack::TReferenceEdit*, std::pair<const char*, const char*>> fields[] = {
        {edtMainAdmin, {SRoleMainAdmin, SRoleMainAdminGov}},
        {edtMainAdminRequests, {SRoleMainAdminRequests, SRoleMainAdminRequestsGov}},
        {edtMainAdminPayments, {SRoleMainAdminPayments, SRoleMainAdminPaymentsGov}},
    };
    for (const auto& [edit, names] : fields) {
        UpdateMainAdminEdit(edit, names.first, locked);
        UpdateMainAdminEdit(edit, names.second, edit->ReadOnly());
    }
}

// ---- the document object ------------------------------------------------------------------------

KADREF_REGISTER_OBJECT_CLASS(TOrgDocument);

} // namespace organizations
