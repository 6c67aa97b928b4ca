/*
 * Edits one state or municipal service in a card backed by a one-row data set. Database-bound
 * edits write straight to the row, while the check boxes and the legal-act edit pass through
 * handlers that first put the row into edit state. The constructor declares the fields and then
 * the controls, Init binds the nested frames, and FormShow fits the layout to a system parameter.
 * Choosing an administrator or pressing the calculate button sends a request to the server, whose
 * reply is copied into the row. On saving, FormToXML drops the fields that belong to the card
 * alone.
 */
#include "books/execution/StateServiceDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/planning/PlanningDM.h"
#include "platform/product/OrgStores.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

namespace {

// The fields of the card's row that stay in the card.
constexpr const char* kLocalFields[] = {"REC_FILIAL_NAME", "REC_FILIAL_CODE", "REC_UFK_ACC_ID", "OKATO",
                                        "UFK_NAME_DUMMY"};

// Adds quotes without escaping anything, so text values have to go through XMLEncode first;
// numbers need no encoding.
std::string Quoted(const std::string& Value)
{
    return "\"" + Value + "\"";
}

} // namespace

// Pairs each reply attribute with the label used when the calculation does not return it. The
// order here is the order of the lines in the warning of btnCalculateClick.
const std::vector<std::pair<const char*, const char*>>& StateServiceCalcLabels()
{
    static const std::vector<std::pair<const char*, const char*>> labels = {
        {"MAIN_ADMIN_CAPTION", "Главный администратор доходов (Учредитель)"},
        {"SUPPLIER_NAME", "Поставщик услуги"},
        {"SUPPLIER_POSTAL_ADDRESS", "Адрес поставщика услуги"},
        {"REC_NAME", "Наименование"},
        {"REC_TAXCODE", "ИНН"},
        {"REC_KPP", "КПП"},
        {"REC_FACE_ACC", "Лицевой счет"},
        {"REC_ACCOUNT", "Счет получателя"},
        {"REC_BIC", "БИК"},
        {"REC_B_NAME", "Банк"},
        {"REC_CORACCOUNT", "Коррсчет"},
        {"DESCRIPTION", "Назначение платежа"},
    };
    return labels;
}

// Accepts only ASCII letters, digits, hyphen, dot and underscore. Empty text passes, so
// IsValidEmail checks the lengths itself.
bool IsValidEmailPart(const std::string& Part)
{
    for (const char c : Part)
        if (!(c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
              (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

bool IsValidEmail(const std::string& Address)
{
    // The split is at the first @. A second one would fall into the domain, where IsValidEmailPart
    // refuses it.
    const std::size_t at = Address.find('@');
    if (at == std::string::npos)
        return false;
    const std::string local = Address.substr(0, at);
    const std::string domain = Address.substr(at + 1);
    // The minimum of four characters also keeps the unsigned domain.size() - 2 below from wrapping
    // round.
    if (local.empty() || domain.size() < 4)
        return false;
    const std::size_t dot = domain.find('.');
    // Its first dot at a position (from 1) no later than the length less 2.
    if (dot == std::string::npos || dot + 1 > domain.size() - 2)
        return false;
    return IsValidEmailPart(local) && IsValidEmailPart(domain);
}

TStateServiceDocumentForm::TStateServiceDocumentForm(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("StateServiceDocumentForm");
    SetCaption("Государственная/муниципальная услуга");
    using nucpack::ftLargeint;
    using nucpack::ftMemo;
    using nucpack::ftString;
    // One row for each field of the record. Size is 0 for the numeric and memo fields, and a null
    // label leaves the field's display label unset.
    struct {
        const char* Name;
        nucpack::TNFieldType Type;
        int Size;
        bool Required;
        const char* Label;
    } const fields[] = {
        {"ID", ftLargeint, 0, false, nullptr},
        {"VERSION", ftLargeint, 0, false, nullptr},
        {"BUDGET_ID", ftLargeint, 0, false, nullptr},
        {"CODE", ftString, 50, true, "Код"},
        {"CAPTION", ftString, 255, true, "Наименование услуги"},
        {"ADMIN_ID", ftLargeint, 0, false, "Администратор начислений"},
        {"MAIN_ADMIN_ID", ftLargeint, 0, false, "Главный администратор доходов (Учредитель)"},
        {"LAWACT_ID", ftMemo, 0, false, nullptr},
        {"IS_STATESERVICE", ftLargeint, 0, false, nullptr},
        {"IS_TRAFFIC_CODE", ftLargeint, 0, false, nullptr},
        {"REC_ID", ftLargeint, 0, false, nullptr},
        {"REC_TAXCODE", ftString, 12, false, "ИНН"},
        {"REC_KPP", ftString, 9, false, "КПП"},
        {"REC_NAME", ftString, 2000, false, "Наименование"},
        {"EMAIL", ftString, 255, false, "Электронная почта"},
        {"REC_ACC_ID", ftLargeint, 0, false, nullptr},
        {"REC_ACCOUNT", ftString, 20, false, "Счет получателя"},
        {"REC_BIC", ftString, 9, false, "БИК"},
        {"REC_CORACCOUNT", ftString, 20, false, "Коррсчет"},
        {"REC_B_NAME", ftString, 255, false, "Банк"},
        {"REC_FILIAL_NAME", ftString, 255, false, nullptr},
        {"REC_FILIAL_CODE", ftString, 255, false, nullptr},
        {"REC_UFK_ACC_ID", ftLargeint, 0, false, nullptr},
        {"AUTHOR_ID", ftLargeint, 0, false, nullptr},
        {"PI_ANAL_KIND", ftLargeint, 0, false, nullptr},
        {"PI_BUDGET_CODE", ftString, 106, false, nullptr},
        {"PAY_OKTMO", ftString, 11, false, nullptr},
        {"GROUND_ID", ftLargeint, 0, false, nullptr},
        {"TAXPERIOD", ftString, 10, false, nullptr},
        {"GRND_DOC_NUMBER", ftString, 20, false, nullptr},
        {"GRND_DOC_DATE", ftString, 10, false, nullptr},
        {"PAYTYPE_ID", ftLargeint, 0, false, nullptr},
        {"DESCRIPTION", ftMemo, 0, false, "Назначение платежа"},
        {"SEND_TO_RPGU_FLAG", ftLargeint, 0, false, "Выгружать на РПГУ"},
        {"SUPPLIER_NAME", ftString, 2000, false, "Поставщик услуги"},
        {"SUPPLIER_POSTAL_ADDRESS", ftString, 300, false, "Адрес поставщика услуги"},
        {"REC_FACE_ACC_ID", ftLargeint, 0, false, nullptr},
        {"REC_FACE_ACC", ftString, 20, false, "Лицевой счет"},
        {"OKATO", ftString, 9, false, nullptr},
        {"UFK_NAME_DUMMY", ftString, 1, false, nullptr},
    };
    // Fields are added to str_Doc and then looked up by name in cds_Doc_. This has to come before
    // the handler and the controls below, which refer to the fields by name.
    for (const auto& f : fields) {
        str_Doc->AddField(f.Name, f.Type, f.Size, f.Required);
        if (f.Label)
            cds_Doc_->FieldByName(f.Name).SetDisplayLabel(f.Label);
    }
    // Runs on every change of the field, whether made in edtAdmin or by code such as
    // btnCalculateClick.
    cds_Doc_->FieldByName("ADMIN_ID").OnChange =
        deskpack::Bind(this, &TStateServiceDocumentForm::cds_Doc_ADMIN_IDChange);

    deskpack::TFormBuilder ui(*this, this);
    // Builds an edit bound to one field of the row. The length limits passed below repeat the
    // sizes in the field table, for example 50 for CODE, so a changed size must be changed in both
    // places.
    const auto dbEdit = [&](const char* Name, const char* Field, const char* Caption, int MaxLength) {
        auto* edit = ui.Add<controls::TQzDBEdit>(Name, Caption);
        edit->SetDataSource(ds_Doc);
        edit->SetDataField(Field);
        if (MaxLength > 0)
            edit->SetMaxLength(MaxLength);
        return edit;
    };
    // Builds an organization reference edit: the field holds the organization's key, the edit
    // shows its CAPTION from OrgStore, and Params narrows the choice.
    const auto orgEdit = [&](const char* Name, const char* Field, const char* Caption, const char* Params) {
        auto* edit = ui.Add<deskpack::TDBReferenceEdit>(Name, Caption);
        edit->SetRefName("ORG");
        edit->SetResultFieldName("CAPTION");
        edit->SetRefParams(Params);
        edit->SetLookupStore(&product::OrgStore());
        edit->SetDataSource(cds_Doc_);
        edit->SetDataField(Field);
        return edit;
    };
    edtCode = dbEdit("edtCode", "CODE", "Код:", 50);
    edtCaption = dbEdit("edtCaption", "CAPTION", "Наименование услуги:", 255);
    // This edit is not bound to the data set. LAWACT_ID is kept in step by the two handlers below
    // and by FillLawactDescription.
    refLawact = ui.RefEdit("refLawact", "Нормативный правовой акт:", {"PL_LAWACT", "ID", "ID", {}, nullptr});
    refLawact->OnCloseOK = deskpack::Bind(this, &TStateServiceDocumentForm::refLawactCloseOK);
    refLawact->OnExit = deskpack::Bind(this, &TStateServiceDocumentForm::refLawactExit);
    edtMainAdmin =
        orgEdit("edtMainAdmin", "MAIN_ADMIN_ID", "Главный администратор доходов (Учредитель):", "DEFAULTROLEMASK=8704");
    edtAdmin = orgEdit("edtAdmin", "ADMIN_ID", "Администратор начислений:", "ROLEMASK=795136");
    cbIsStateService = ui.CheckBox("cbIsStateService", "ГМУ (или платеж в бюджет)");
    cbIsStateService->OnClick = deskpack::Bind(this, &TStateServiceDocumentForm::cbIsStateServiceClick);
    cbIsTrafficCode = ui.CheckBox("cbIsTrafficCode", "ПДД");
    cbIsTrafficCode->OnClick = deskpack::Bind(this, &TStateServiceDocumentForm::cbIsTrafficCodeClick);

    // What may be hidden as a whole stands on this panel; FormShow collapses it when payment
    // details are switched off.
    pnlBottomContainer = ui.Add<vcl::TPanel>("pnlBottomContainer");
    pnlBottomContainer->SetHeight(490);
    ui.On(pnlBottomContainer);
    cbSendToRpgu = ui.CheckBox("cbSendToRpgu", "Выгружать на РПГУ");
    cbSendToRpgu->OnClick = deskpack::Bind(this, &TStateServiceDocumentForm::cbSendToRpguClick);
    edtSupplierName = dbEdit("edtSupplierName", "SUPPLIER_NAME", "Поставщик услуги:", 2000);
    edtSupplierPostalAddress =
        dbEdit("edtSupplierPostalAddress", "SUPPLIER_POSTAL_ADDRESS", "Адрес поставщика услуги:", 300);
    gbReceiver = ui.Add<vcl::TGroupBox>("gbReceiver");
    gbReceiver->SetCaption("Получатель платежа");
    // The form is passed as owner and frees the frame with itself; the parent only decides where
    // it is shown.
    fr_ExpOrgEdit = new product::Tfr_OrgEditUFK(this);
    fr_ExpOrgEdit->SetName("fr_ExpOrgEdit");
    fr_ExpOrgEdit->SetParent(gbReceiver);
    fr_ExpOrgEdit->SetTop(16);
    // The extra 24 are the frame's top offset of 16 and 8 below it.
    gbReceiver->SetHeight(fr_ExpOrgEdit->Height() + 24);
    fr_ExpOrgEdit->edtINN->SetRefParams("ROLEMASK=795136");
    // The same account types are given to the frame as numbers in Init; the two lists must agree.
    fr_ExpOrgEdit->edtAccount->SetRefParams(rtl::CallParamsText({{"ACC_Types", "1,5,8"}}));
    fr_ExpOrgEdit->edtRecAccount->SetTypedText(true);
    fr_ExpOrgEdit->lblName->SetCaption("Наименование:");
    fr_ExpOrgEdit->lblAccount->SetCaption("Лицевой счет:");
    fr_ExpOrgEdit->lblRecAccount->SetCaption("Счет получателя:");
    fr_ExpOrgEdit->edtFilial->SetVisible(false);
    fr_ExpOrgEdit->lblFilial->SetVisible(false);
    edtEmail = dbEdit("edtEmail", "EMAIL", "Электронная почта:", 255);
    auto* lblExtraFields = ui.Add<vcl::TLabel>("lblExtraFields");
    lblExtraFields->SetCaption("Идентификатор платежа");
    fr_ExtraFields = new Tfr_PayExtraFields(this);
    fr_ExtraFields->SetParent(pnlBottomContainer);
    fr_ExtraFields->edtPaymentIndex->SetRefParams("OnlyIncomeClassificationEnabled");
    edtDescription = ui.Add<controls::TQzDBMemo>("edtDescription", "Назначение платежа:");
    edtDescription->SetDataSource(ds_Doc);
    edtDescription->SetDataField("DESCRIPTION");
    btnCalculate = ui.Add<vcl::TButton>("btnCalculate");
    btnCalculate->SetCaption("Рассчитать");
    // Errors of the calculation, such as a failed request or a reply with a bad number, go through
    // BindShowingErrors.
    btnCalculate->OnClick = deskpack::BindShowingErrors(this, &TStateServiceDocumentForm::btnCalculateClick);
}

// The captions and the client object of the reference edits are set before the base Init. The
// nested frames are bound after it.
void TStateServiceDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    SetNewCaption(SStateServiceNew);
    SetEditCaption(SStateServiceEdit);
    SetViewCaption(SStateServiceView);
    // The casts give the braced list one element type, because refLawact is a plain reference edit
    // and the others are database-bound.
    for (deskpack::TReferenceEdit* edit : {refLawact, static_cast<deskpack::TReferenceEdit*>(edtMainAdmin),
                                           static_cast<deskpack::TReferenceEdit*>(edtAdmin)})
        edit->SetClientObject(Obj);
    TStdSimpleDocDBForm::Init(RefName, Obj);
    // The receiver: accounts of other organizations may serve it, the
    // treasury body is not kept, a new receiver's accounts go.
    fr_ExpOrgEdit->SetAllowNearAccounts(true);
    fr_ExpOrgEdit->SetFillUFKName(false);
    fr_ExpOrgEdit->SetClearAccountsOnOrgChange(true);
    // The field names are matched by position. An empty string leaves that slot of the frame
    // without a field of this card.
    fr_ExpOrgEdit->Init(Obj, ds_Doc, "REC_ID", "REC_TAXCODE", "REC_NAME", "REC_KPP", "", "REC_FACE_ACC_ID",
                        "REC_ACC_ID", "REC_FACE_ACC", "REC_BIC", "REC_CORACCOUNT", "REC_B_NAME", "", "", "", "",
                        "UFK_NAME_DUMMY", "REC_ACCOUNT", "", false, 0);
    fr_ExpOrgEdit->SetAllowedAccountTypes({1, 5, 8});
    fr_ExpOrgEdit->pnlOKATO->SetVisible(false);
    fr_ExpOrgEdit->SetLocalOrgBtnEnabled(false);
    fr_ExpOrgEdit->SetLocalOrgAccountBtnEnabled(false);
    fr_ExtraFields->Init(Obj, ds_Doc, "AUTHOR_ID", "PI_ANAL_KIND", "PI_BUDGET_CODE", "PAY_OKTMO", "GROUND_ID",
                         "TAXPERIOD", "GRND_DOC_NUMBER", "GRND_DOC_DATE", "PAYTYPE_ID");
}

void TStateServiceDocumentForm::FormShow(vcl::TObject* Sender)
{
    // The legal act's text is built from the row because refLawact is unbound and would not show
    // it by itself.
    FillLawactDescription();
    fr_ExtraFields->SetReadOnly(false);
    TStdSimpleDocDBForm::FormShow(Sender);
    // An empty value counts as on here (the register's list wants "1").
    deskpack::TSysDM& sys = deskpack::SysDM();
    // The character \x01 serves as a marker default: getting it back for a parameter that exists
    // means that the parameter has no value. A missing parameter is not counted as empty and is
    // judged by the next test with default "0".
    const bool emptyValue =
        sys.HasSysParam(PaymentDetailsParam) && sys.GetSysParamValue(PaymentDetailsParam, false, "\x01") == "\x01";
    // With the value "0" the lower panel goes and the window is held to a height of 400.
    // Otherwise, the empty value included, the window opens at 890 and cannot be made lower.
    if (!emptyValue && sys.GetSysParamValue(PaymentDetailsParam, false, "0") == "0") {
        pnlBottomContainer->SetVisible(false);
        pnlBottomContainer->SetHeight(0);
        SetHeight(400);
        Constraints().MaxHeight = 400;
    } else {
        SetHeight(890);
        Constraints().MinHeight = 890;
    }
    // The receiver's account is chosen or typed in the left column, where
    // the treasury body would stand.
    product::Tfr_OrgEditUFK& fr = *fr_ExpOrgEdit;
    // The position is taken from the treasury panel, whose place the account edit and its label
    // receive. The panel itself is hidden further down.
    const int top = fr.pnlUFK->Top();
    fr.edtRecAccount->SetEnabled(true);
    fr.edtRecAccount->SetBounds(fr.edtAccount->Left(), top, edtEmail->Width(), fr.edtRecAccount->Height());
    // The label stands 3 lower than the edit, to line up with its text.
    fr.lblRecAccount->SetBounds(fr.lblAccount->Left(), top + 3, fr.lblAccount->Width(), fr.lblRecAccount->Height());
    for (vcl::TControl* control :
         {static_cast<vcl::TControl*>(fr.edtRecAccount), static_cast<vcl::TControl*>(fr.lblRecAccount)}) {
        control->SetVisible(true);
        control->SetAnchors(vcl::akLeft | vcl::akTop);
    }
    fr.edtRecAccount->SetReadOnly(false);
    fr.edtRecAccount->Button()->SetEnabled(true);
    fr.pnlUFK->SetVisible(false);
    // A new record starts with blank administrator edits, but a copy keeps those of its source.
    if (GetIsNew() && !IsCopy()) {
        edtMainAdmin->SetText("");
        edtAdmin->SetText("");
    }
}

void TStateServiceDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdSimpleDocDBForm::XMLToForm(Element);
    // Only a stored 1 ticks a box; null, text that is no number and other numbers leave it clear.
    const auto one = [&](const char* field) { return rtl::VarToInt64Def(DocField(field).Value(), 0) == 1; };
    cbIsStateService->SetChecked(one("IS_STATESERVICE"));
    cbIsTrafficCode->SetChecked(one("IS_TRAFFIC_CODE"));
    cbSendToRpgu->SetChecked(one("SEND_TO_RPGU_FLAG"));
    // Reading the record set the boxes, not the user: the row stays as read.
    if (cds_Doc_->State() != vcl::TDataSetState::dsBrowse)
        cds_Doc_->Post();
    // Refreshed after the row is read, since neither the act's text nor the payment-index editor
    // takes its value from the reading itself.
    FillLawactDescription();
    fr_ExtraFields->UpdateEditorValue();
}

void TStateServiceDocumentForm::FormToXML(xml::Element& Element)
{
    TStdSimpleDocDBForm::FormToXML(Element);
    // The base class has written the row's fields by now, so the card's own ones are taken out
    // again.
    for (const char* field : kLocalFields)
        Element.removeAttribute(field);
    // The three switches are written from the boxes, so a field that was null goes out as a
    // definite value.
    Element.setAttribute("IS_STATESERVICE", nucpack::BoolTo01Str(cbIsStateService->Checked()));
    Element.setAttribute("IS_TRAFFIC_CODE", nucpack::BoolTo01Str(cbIsTrafficCode->Checked()));
    Element.setAttribute("SEND_TO_RPGU_FLAG", nucpack::BoolTo01Str(cbSendToRpgu->Checked()));
}

// The base checks come first, and the first failure that throws ends the rest. An empty e-mail
// address is accepted, a filled one must pass IsValidEmail.
void TStateServiceDocumentForm::Validate()
{
    TStdSimpleDocDBForm::Validate();
    if (DocField("CAPTION").AsString().empty())
        deskpack::RequireField(&DocField("CAPTION"), false);
    const std::string email = DocField("EMAIL").AsString();
    if (!email.empty() && !IsValidEmail(email))
        throw rtl::Exception(SBadEmail);
    // The account is demanded only once a receiver's tax code is present; a card without a
    // receiver can be saved.
    if (!DocField("REC_TAXCODE").AsString().empty() && DocField("REC_ACCOUNT").AsString().empty())
        deskpack::RequireField(&DocField("REC_ACCOUNT"), false);
    // At least one of the two kinds has to be ticked; both together are allowed.
    if (!cbIsTrafficCode->Checked() && !cbIsStateService->Checked())
        throw rtl::Exception(SNoServiceKind);
}

// A data set takes field values only while editing or inserting. Calling Edit only from other
// states leaves a pending edit or insert as it is.
void TStateServiceDocumentForm::EnsureEditing()
{
    if (cds_Doc_->State() != vcl::TDataSetState::dsEdit && cds_Doc_->State() != vcl::TDataSetState::dsInsert)
        cds_Doc_->Edit();
}

// Stores the box as 1 or 0, the form XMLToForm reads back. The three click handlers below differ
// only in field and box.
void TStateServiceDocumentForm::SetSwitchField(const char* Field, vcl::TCheckBox* Box)
{
    EnsureEditing();
    DocField(Field).SetAsLargeInt(Box->Checked() ? 1 : 0);
}

void TStateServiceDocumentForm::cbIsStateServiceClick(vcl::TObject*)
{
    SetSwitchField("IS_STATESERVICE", cbIsStateService);
}

void TStateServiceDocumentForm::cbIsTrafficCodeClick(vcl::TObject*)
{
    SetSwitchField("IS_TRAFFIC_CODE", cbIsTrafficCode);
}

void TStateServiceDocumentForm::cbSendToRpguClick(vcl::TObject*)
{
    SetSwitchField("SEND_TO_RPGU_FLAG", cbSendToRpgu);
}

// ---- the legal act

void TStateServiceDocumentForm::FillLawactDescription()
{
    nucpack::TNField& act = DocField("LAWACT_ID");
    // Without an act the edit is emptied, key included, so no text of an earlier act remains.
    if (act.IsNull() || act.AsString().empty()) {
        refLawact->Clear();
        return;
    }
    planning::TPlanningDM& dm = planning::PlanningDM();
    // Called before the lookups below, which search this module's "LawActs" by key.
    dm.LawActs();
    // LAWACT_ID is a memo field, so the key arrives as text; text that is no number is looked up
    // as 0.
    const std::int64_t id = rtl::StrToInt64Def(rtl::Trim(act.AsString()), 0);
    const auto text = [&](const char* field) { return dm.LookupText("LawActs", id, field); };
    const std::int64_t type = rtl::StrToInt64Def(text("PL_LAWACTTYPE_ID"), 0);
    // The act's key stays with the edit, so that its book opens on it.
    refLawact->SetKeyValue(rtl::Variant(act.AsString()));
    // The text is put together as type, "от" START_DATE, "№" ACT_NUMBER and CAPTION. It is for
    // display only and is not stored.
    refLawact->SetText(dm.LawActTypeCaption(type) + " от " + text("START_DATE") + " № " + text("ACT_NUMBER") + " " +
                       text("CAPTION"));
}

void TStateServiceDocumentForm::refLawactCloseOK(vcl::TObject*)
{
    // The key goes into the row before the text is rebuilt, because FillLawactDescription reads
    // the row and not the edit.
    EnsureEditing();
    DocField("LAWACT_ID").SetAsString(rtl::VarToStr(refLawact->KeyValue()));
    FillLawactDescription();
}

void TStateServiceDocumentForm::refLawactExit(vcl::TObject*)
{
    // Erasing the text removes the act from the row. Any other typed text is replaced by that of
    // the stored act, so typing alone cannot choose an act; with no act stored, the edit is
    // emptied.
    if (refLawact->Text().empty()) {
        EnsureEditing();
        DocField("LAWACT_ID").Clear();
    } else {
        FillLawactDescription();
    }
}

void TStateServiceDocumentForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                            bool& Handled)
{
    TStdSimpleDocDBForm::NotifyEvent(Sender, Event, Data, Handled);
    std::string objName;
    // The order of the tests matters: the sender may be null, and the name is compared only after
    // the call has returned S_OK. On event 1 from PL_LAWACT the text is built again, since the act
    // shown may have changed.
    if (Sender && Sender->Get_ObjName(&objName) == com::S_OK && objName == "PL_LAWACT" && Event == 1)
        FillLawactDescription();
}

// ---- the server's help

void TStateServiceDocumentForm::cds_Doc_ADMIN_IDChange(nucpack::TNField* Sender)
{
    // Clearing the administrator sends no request and leaves the main administrator as it was.
    if (Sender->IsNull())
        return;
    const std::string request = std::string("<") + StateServiceProcessor +
                                " action=\"calculate_main_admin\" INCOME_ADMIN_ORG_ID=\"" +
                                std::to_string(Sender->AsLargeInt()) + "\"/>";
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(request));
    const xml::Element root = reply.documentElement();
    // A reply without the attribute keeps the present main administrator.
    if (root.hasAttribute("MAIN_ADMIN_ID"))
        DocField("MAIN_ADMIN_ID").SetAsLargeInt(rtl::StrToInt64(root.getAttribute("MAIN_ADMIN_ID")));
}

void TStateServiceDocumentForm::btnCalculateClick(vcl::TObject*)
{
    // A null key is sent as 0, so the request carries both administrator attributes in every case.
    const auto id = [&](const char* field) {
        nucpack::TNField& f = DocField(field);
        return Quoted(std::to_string(f.IsNull() ? 0 : f.AsLargeInt()));
    };
    // The switches come from the boxes and the rest from the row. The two free texts are encoded,
    // since a quote or an angle bracket in them would break the request.
    const std::string request = std::string("<") + StateServiceProcessor + " action=" + Quoted("calculate") +
                                " MAIN_ADMIN_ID=" + id("MAIN_ADMIN_ID") + " ADMIN_ID=" + id("ADMIN_ID") +
                                " SUPPLIER_NAME=" + Quoted(nucpack::XMLEncode(DocField("SUPPLIER_NAME").AsString())) +
                                " IS_STATESERVICE=" + Quoted(cbIsStateService->Checked() ? "1" : "0") +
                                " IS_TRAFFIC_CODE=" + Quoted(cbIsTrafficCode->Checked() ? "1" : "0") +
                                " CAPTION=" + Quoted(nucpack::XMLEncode(DocField("CAPTION").AsString())) + " />";
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(request));
    const xml::Element r = reply.documentElement();
    // The request has been answered before the row is put into edit state, so a failed call
    // changes nothing in the card.
    EnsureEditing();
    // An attribute that is missing or empty counts as not given, which keeps the current value and
    // spares the number conversion an empty string.
    const auto given = [&](const char* attr) { return !r.getAttribute(attr).empty(); };
    const auto number = [&](const char* attr) { return rtl::StrToInt64(r.getAttribute(attr)); };
    if (given("MAIN_ADMIN_ID"))
        DocField("MAIN_ADMIN_ID").SetAsLargeInt(number("MAIN_ADMIN_ID"));
    // This assignment can set off cds_Doc_ADMIN_IDChange, which sends its own request and may set
    // MAIN_ADMIN_ID once more.
    if (given("ADMIN_ID"))
        DocField("ADMIN_ID").SetAsLargeInt(number("ADMIN_ID"));
    if (given("REC_ID"))
        DocField("REC_ID").SetAsLargeInt(number("REC_ID"));
    // These four are copied without the check for a given value, so an empty attribute in the
    // reply empties the field.
    for (const char* field : {"EMAIL", "SUPPLIER_POSTAL_ADDRESS", "SUPPLIER_NAME", "DESCRIPTION"})
        DocField(field).SetAsString(r.getAttribute(field));
    product::Tfr_OrgEditUFK& fr = *fr_ExpOrgEdit;
    // The account and, below, the BIC are set as keys of the frame's edits and not as field
    // values, so the frame takes part in the change.
    if (given("REC_FACE_ACC_ID")) {
        DocField("REC_FACE_ACC_ID").Clear();
        fr.edtAccount->SetKeyValue(rtl::Variant(static_cast<long long>(number("REC_FACE_ACC_ID"))));
    }
    if (given("REC_NAME"))
        DocField("REC_NAME").SetAsString(r.getAttribute("REC_NAME"));
    if (given("REC_BIC")) {
        // The edit is opened for writing only while the key is set.
        fr.edtBIC->SetReadOnly(false);
        fr.edtBIC->SetKeyValue(rtl::Variant(r.getAttribute("REC_BIC")));
        fr.edtBIC->SetReadOnly(true);
    }
    // The account edit is left open to choosing and typing, as FormShow set it, whatever the steps
    // above did to it.
    fr.edtRecAccount->Button()->SetEnabled(true);
    fr.edtRecAccount->SetReadOnly(false);

    std::string warning;
    int line = 0;
    for (const auto& [attr, label] : StateServiceCalcLabels())
        if (!r.hasAttribute(attr))
            warning += std::to_string(++line) + ". " + SCalcFieldFailed + " \"" + label + "\".\r\n";
    if (!warning.empty())
        nucpack::ShowMessage(warning, 0x30);
}

KADREF_REGISTER_OBJECT_CLASS(TStateServiceDocument);

} // namespace execution
