/*
 * Edits one source of assignment changes, whose type decides which set of budget coordinates can
 * be filled in: 0 the expense side, 1 the source side, 2 neither. The record lives in cds_Doc_;
 * the radio group is not bound to it and is carried to and from AS_TYPE by XMLToForm and
 * FormToXML. rgTypeClick turns the type into locks on the two sides, and locking a side also
 * resets its values. The budget actions open a child window, whose choice comes back through
 * NotifyEvent and is copied into the record.
 */
#include "books/execution/AssignSourceDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/Budget_dm.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

namespace execution {

TAssignSourceDocumentForm::TAssignSourceDocumentForm(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("AssignSourceDocumentForm");
    SetCaption("Источник изменения ассигнований и лимитов");
    SetNewCaption(SNewAssignSource);
    SetEditCaption(SEditAssignSource);

    str_Doc->AddField("ID", nucpack::ftLargeint);
    str_Doc->AddField("VERSION", nucpack::ftLargeint);
    str_Doc->AddField("BUDGET_ID", nucpack::ftLargeint);
    str_Doc->AddField("CODE", nucpack::ftString, 20);
    str_Doc->AddField("AS_TYPE", nucpack::ftLargeint);
    str_Doc->AddField("ESTIMATE_ID", nucpack::ftLargeint);
    str_Doc->AddField("RECIPIENT_ID", nucpack::ftLargeint);
    str_Doc->AddField("DESCRIPTION", nucpack::ftString, 2000);
    str_Doc->AddField("COUNTERAGENT_ID", nucpack::ftString, 20);
    str_Doc->AddIndex("CODE", "CODE");
    str_Doc->SetPacketSize(-1);

    deskpack::TFormBuilder ui(*this, this);
    edtCode = ui.Add<controls::TQzDBEdit>("edtCode", {"lblCode", "Код источника:", &lblCode});
    edtCode->SetDataSource(ds_Doc);
    edtCode->SetDataField("CODE");
    edtDescription =
        ui.Add<controls::TQzDBMemo>("edtDescription", {"lblDescription", "Наименование источника:", &lblDescription});
    edtDescription->SetMaxLength(2000);
    edtDescription->SetDataSource(ds_Doc);
    edtDescription->SetDataField("DESCRIPTION");
    rgType = ui.Add<vcl::TRadioGroup>("rgType");
    rgType->SetCaption("Тип источника:");
    for (const char* item : {SAssignSourceByExpenses, SAssignSourceBySources, SAssignSourceOther})
        rgType->Items().Add(item);
    // Chosen before OnClick is attached: the handler locks and unlocks the reference edits and
    // coordinate forms, which are created only further down.
    rgType->SetItemIndex(0);
    rgType->OnClick = deskpack::BindShowingErrors(this, &TAssignSourceDocumentForm::rgTypeClick);

    gbExpense = ui.Add<controls::TQzGroupBox>("gbExpense");
    gbExpense->SetCaption("Расходная классификация:");
    ui.On(gbExpense);
    cmb_Estimate = ui.Add<deskpack::TDBReferenceEdit>("cmb_Estimate", {"lblEstimate", "Бланк расходов:", &lblEstimate});
    cmb_Estimate->SetRefName("ESTIMATE");
    cmb_Estimate->SetKeyFieldName("ID");
    cmb_Estimate->SetResultFieldName("CAPTION");
    cmb_Estimate->SetRefParams("ESTIMATES");
    cmb_Estimate->SetDataSource(cds_Doc_);
    cmb_Estimate->SetDataField("ESTIMATE_ID");
    cmb_Recipient =
        ui.Add<deskpack::TDBReferenceEdit>("cmb_Recipient", {"lblRecipient", "Бюджетополучатель:", &lblRecipient});
    cmb_Recipient->SetRefName("ORG");
    cmb_Recipient->SetKeyFieldName("ID");
    cmb_Recipient->SetResultFieldName("CAPTION");
    cmb_Recipient->SetDataSource(cds_Doc_);
    cmb_Recipient->SetDataField("RECIPIENT_ID");
    ExpCoordinateForm = new product::TCoordinateForm(this);
    ExpCoordinateForm->SetName("ExpCoordinateForm");
    ExpCoordinateForm->SetParent(gbExpense);
    ExpCoordinateForm->SetDataSource(cds_Doc_);

    ui.On(this);
    gbSource = ui.Add<controls::TQzGroupBox>("gbSource");
    gbSource->SetCaption("Классификация по источникам:");
    SrcCoordinateForm = new product::TCoordinateForm(this);
    SrcCoordinateForm->SetName("SrcCoordinateForm");
    SrcCoordinateForm->SetParent(gbSource);
    SrcCoordinateForm->SetDataSource(cds_Doc_);

    ZuzIziduvViewAction = ActionList->AddAction("ZuzIziduvViewAction", "Бюджет");
    ZuzIziduvViewAction->OnExecute =
        deskpack::BindShowingErrors(this, &TAssignSourceDocumentForm::ZuzIziduvViewActionExecute);
    // Picking a budget line writes into the record, so it is offered only outside view mode and
    // only while the type keeps this side open.
    ZuzIziduvViewAction->OnUpdate = [this](vcl::TObject*) {
        ZuzIziduvViewAction->SetEnabled(CurMode() != deskpack::cmView && rgType->ItemIndex() == 0);
    };
    SrcBudgetViewAction = ActionList->AddAction("SrcBudgetViewAction", "Бюджет");
    SrcBudgetViewAction->OnExecute =
        deskpack::BindShowingErrors(this, &TAssignSourceDocumentForm::SrcBudgetViewActionExecute);
    SrcBudgetViewAction->OnUpdate = [this](vcl::TObject*) {
        SrcBudgetViewAction->SetEnabled(CurMode() != deskpack::cmView && rgType->ItemIndex() == 1);
    };
    ZuzIziduvInfoAction = ActionList->AddAction("ZuzIziduvInfoAction", "Инфо");
    ZuzIziduvInfoAction->OnExecute =
        deskpack::BindShowingErrors(this, &TAssignSourceDocumentForm::ZuzIziduvInfoActionExecute);
    SrcBudgetInfoAction = ActionList->AddAction("SrcBudgetInfoAction", "Инфо");
    SrcBudgetInfoAction->OnExecute =
        deskpack::BindShowingErrors(this, &TAssignSourceDocumentForm::SrcBudgetInfoActionExecute);
}

void TAssignSourceDocumentForm::ZuzIziduvInfoActionExecute(vcl::TObject*)
{
    // The key is built from the record in cds_Doc_, so it follows what the card holds now, not
    // what was last saved.
    product::Budget_dm::ShowZuzIziduvLineInfo(product::Budget_dm::GetProfileKey(ExpenseLineKey, *cds_Doc_, "0"));
}

void TAssignSourceDocumentForm::SrcBudgetInfoActionExecute(vcl::TObject*)
{
    product::Budget_dm::ShowSrcBudgetLineInfo(product::Budget_dm::GetProfileKey(SourceLineKey, *cds_Doc_, "0"));
}

void TAssignSourceDocumentForm::ViewBudget(const char* ChildName, const char* RefName, const std::string& Params,
                                           const char* KeyProfile)
{
    const std::string fields = product::Budget_dm::GetProfileFields(KeyProfile, ";");
    rtl::VariantArray values;
    // Names and values are matched by position, so an empty value must keep its place: "12,,7"
    // gives "12", "" and "7" for the first, second and third field. Without soKeepAll the 7 could
    // end up against the second field.
    for (const std::string& value :
         rtl::SplitList(product::Budget_dm::GetProfileValues(KeyProfile, *cds_Doc_, ","), ',', rtl::soKeepAll))
        values.push_back(rtl::Variant(value));
    OpenChildReference(RefName, ChildName, Params, fields, rtl::VarArrayOf(std::move(values)));
}

void TAssignSourceDocumentForm::ZuzIziduvViewActionExecute(vcl::TObject*)
{
    std::string params;
    // With no expense form chosen, the parameters stay empty instead of carrying an ESTIMATE_ID
    // without a value.
    if (!cmb_Estimate->IsEmpty())
        rtl::AddCallParam(params, "ESTIMATE_ID", rtl::VarToStr(cmb_Estimate->KeyValue()));
    ViewBudget(ExpenseBudgetChild, "ESTIMATE", params, ExpenseLineKey);
}

void TAssignSourceDocumentForm::SrcBudgetViewActionExecute(vcl::TObject*)
{
    ViewBudget(SourceBudgetChild, "SRCBUDGET", {}, SourceLineKey);
}

void TAssignSourceDocumentForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                            bool& Handled)
{
    TStdSimpleDocDBForm::NotifyEvent(Sender, Event, Data, Handled);
    if (!Sender)
        return;
    // The sender is recognised by the child name that ViewBudget gave to OpenChildReference, so
    // both places must use the same constants.
    const std::string name = deskpack::ObjectName(Sender);
    const bool expense = rtl::SameText(name, ExpenseBudgetChild);
    if (!expense && !rtl::SameText(name, SourceBudgetChild))
        return;
    // Any event from either child counts as handled, but only a saved choice goes on to change the
    // record.
    Handled = true;
    if (Event != host::EVENT_SAVED)
        return;
    com::ComPtr<host::IReference> reference = com::ComPtr<host::IClientObject>(Sender).As<host::IReference>();
    if (!reference)
        return;
    // Fields can be written only in an edit state, so this comes before the copy. The key profile
    // of the child's side then names the fields to take from the chosen line.
    EditDoc();
    product::Budget_dm::SetValues(product::Budget_dm::GetProfileFields(expense ? ExpenseLineKey : SourceLineKey, ";"),
                                  *reference, *cds_Doc_, ";");
}

void TAssignSourceDocumentForm::AfterConstruction()
{
    // The coordinates of both sides join the record's fields.
    for (const char* profile : {ExpenseSideProfile, SourceSideProfile}) {
        // Done before the base method runs, so that the profile's fields are already in both the
        // store and the dataset by then.
        product::Budget_dm::ApplyProfileToDataStoreFields(*str_Doc, profile);
        product::Budget_dm::ApplyProfileToDataSet(*cds_Doc_, profile);
    }
    ExpCoordinateForm->SetProfile(ExpenseSideProfile);
    SrcCoordinateForm->SetProfile(SourceSideProfile);
    TStdSimpleDocDBForm::AfterConstruction();
}

void TAssignSourceDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdSimpleDocDBForm::XMLToForm(Element);
    std::int64_t type = 0;
    // A new record without the attribute takes its type from the dataset, where SetDefaultValues
    // puts 2 into a null field. In the other cases a missing or unreadable attribute gives 0, the
    // expense side.
    if (!Element.hasAttribute("AS_TYPE") && GetIsNew())
        type = cds_Doc_->FieldByName("AS_TYPE").AsLargeInt(); // the new record's default
    else if (!nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute("AS_TYPE")), type))
        type = 0;
    rgType->SetItemIndex(static_cast<int>(type));
}

void TAssignSourceDocumentForm::SetDefaultValues()
{
    TStdSimpleDocDBForm::SetDefaultValues();
    // A new source is "other" until the user picks its side: as type 0 it
    // would open with the expense side it cannot fill yet.
    nucpack::TNField& type = cds_Doc_->FieldByName("AS_TYPE");
    // Only a null field is filled, so a type that was set earlier is kept.
    if (type.IsNull())
        type.SetAsLargeInt(2);
}

void TAssignSourceDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdSimpleDocDBForm::FormShow(Sender);
    // A new card first has both sides reset to their default codes; rgTypeClick then opens the one
    // the type needs. With type 1 the source side ends up editable, while the expense side stays
    // reset and read only.
    if (GetIsNew()) {
        LockExpenseSide(true);
        LockSourceSide(true);
    }
    // Called directly, because the locks must match the type even if the user never clicks the
    // group.
    rgTypeClick(nullptr);
}

void TAssignSourceDocumentForm::EditDoc()
{
    if (!cds_Doc_->Active())
        cds_Doc_->Open();
    // Only a browsing dataset is switched. One already in an edit or insert state is left alone,
    // so repeated calls do not disturb values entered so far.
    if (cds_Doc_->State() == nucpack::TDataSetState::dsBrowse)
        cds_Doc_->Edit();
}

void TAssignSourceDocumentForm::LockExpenseSide(bool Lock)
{
    // Locking discards what the side held: going from type 0 to 1 and back leaves the expense form
    // and the recipient empty and the codes at their defaults. Unlocking changes no value.
    if (Lock) {
        EditDoc();
        cds_Doc_->FieldByName("ESTIMATE_ID").Clear();
        cds_Doc_->FieldByName("RECIPIENT_ID").Clear();
        product::Budget_dm::SetDefaultCodes(ExpenseSideProfile, *cds_Doc_);
    }
    cmb_Estimate->SetReadOnly(Lock);
    cmb_Recipient->SetReadOnly(Lock);
    ExpCoordinateForm->SetReadOnly(Lock);
}

void TAssignSourceDocumentForm::LockSourceSide(bool Lock)
{
    if (Lock) {
        EditDoc();
        product::Budget_dm::SetDefaultCodes(SourceSideProfile, *cds_Doc_);
    }
    SrcCoordinateForm->SetReadOnly(Lock);
}

void TAssignSourceDocumentForm::rgTypeClick(vcl::TObject*)
{
    // The side that belongs to the type becomes editable and the other is reset and locked; type 2
    // locks both. Another index, such as -1 for no selection, leaves the locks as they are.
    switch (rgType->ItemIndex()) {
    case 0:
        LockExpenseSide(false);
        LockSourceSide(true);
        break;
    case 1:
        LockExpenseSide(true);
        LockSourceSide(false);
        break;
    case 2:
        LockExpenseSide(true);
        LockSourceSide(true);
        break;
    default: break;
    }
}

void TAssignSourceDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    // Text still being typed is only in the controls, and UpdateRecord moves it into the fields. A
    // browsing dataset is not being edited, so there is nothing to move.
    if (cds_Doc_->State() != nucpack::TDataSetState::dsBrowse)
        edtCode->UpdateRecord(), edtDescription->UpdateRecord();
    using deskpack::TRefusal;
    if (rtl::Trim(edtCode->Text()).empty())
        deskpack::RefuseInput(*this, edtCode, SAssignSourceNoCode, TRefusal::Exception);
    if (rtl::Trim(edtDescription->Text()).empty())
        deskpack::RefuseInput(*this, edtDescription, SAssignSourceNoDescription, TRefusal::Exception);
    // A read-only estimate means that the expense side is locked, so the form is demanded only
    // while that side is open.
    if (!cmb_Estimate->ReadOnly() && cmb_Estimate->IsEmpty())
        deskpack::RefuseInput(*this, cmb_Estimate, SAssignSourceNoEstimate, TRefusal::Exception);
    const char* const expense[] = {"KFSR_CODE",  "KCSR_CODE", "KVR_CODE", "KESR_CODE",
                                   "KADMR_CODE", "KDF_CODE",  "KDE_CODE", "KDR_CODE"};
    const char* const source[] = {"KADMI_CODE", "KI_CODE", "KESI_CODE", "KDI_CODE"};
    const int type = rgType->ItemIndex();
    if (type == 0 || type == 1) {
        // The codes demanded follow the type: eight for type 0, four for type 1 and none for type
        // 2. A code for which the dataset has no field is passed over.
        for (const char* name : type == 0 ? std::vector<const char*>(std::begin(expense), std::end(expense))
                                          : std::vector<const char*>(std::begin(source), std::end(source)))
            if (nucpack::TNField* field = cds_Doc_->FindField(name))
                deskpack::RequireField(field, true);
    }
}

void TAssignSourceDocumentForm::FormToXML(xml::Element& Element)
{
    TStdSimpleDocDBForm::FormToXML(Element);
    // Written after the base method, so that the radio group has the last word over the field's
    // value: with the second item chosen, "1" is stored.
    Element.setAttribute("AS_TYPE", std::to_string(rgType->ItemIndex()));
    // An empty counteragent goes out as "0", not as an empty attribute.
    if (Element.getAttribute("COUNTERAGENT_ID").empty())
        Element.setAttribute("COUNTERAGENT_ID", "0");
}

KADREF_REGISTER_OBJECT_CLASS(TAssignSourceDocument);

KADREF_REGISTER_REFERENCE_NAME("ASSIGN_SOURCE", "AssignSourceDocument");

} // namespace execution
