/*
 * Shows budget classification codes in a list and sends requests to copy the selected codes to
 * other budgets or delete them there. The list runs on its own store until UseStore puts another
 * in its place; DefineFields gives both the same minimum of fields, key and index. Both actions go
 * through CopyCodesToOtherBudgets, which asks for the budgets, takes the keys from GetSelectedKeys
 * and the versions from the store, sends one task and refreshes the list. The field str points to
 * the store in use and must change together with the data set's store.
 */
#include "books/classification/BudgCodeLinear_Form.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/ProcessorCall.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/Budgtreeutils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Menus.h"

namespace classification {

namespace {

// The list's own fields, in store and data-set order.
void DefineFields(nucpack::TNDataStore& store)
{
    // Each field is added only if the store lacks it, as are the key, index and parameter below,
    // so a store handed to UseStore keeps its own definitions.
    if (store.GetFieldIndex("ID") < 0)
        store.AddField("ID", nucpack::ftLargeint);
    if (store.GetFieldIndex("BUDGET_ID") < 0)
        store.AddField("BUDGET_ID", nucpack::ftLargeint);
    if (store.GetFieldIndex("VERSION") < 0)
        store.AddField("VERSION", nucpack::ftLargeint);
    if (store.GetFieldIndex("DESCRIPTION") < 0)
        store.AddField("DESCRIPTION", nucpack::ftString, 2000);
    if (store.KeyFields().empty())
        store.SetKeyFields("ID");
    if (!store.FindIndex("ID"))
        store.AddIndex("ID", "ID");
    // Unlike the other settings, this one is unconditional and replaces the packet size of a store
    // that came from outside.
    store.SetPacketSize(-1);
    if (!store.Params().FindParam("BUDGET_ID"))
        store.Params().CreateParam("BUDGET_ID", nucpack::ftLargeint);
}

} // namespace

// FOwnStore is not yet constructed when its address is taken here. Only the pointer is kept, and
// the store is first used in the constructor's body.
TfrmBudgCodeLinearForm::TfrmBudgCodeLinearForm(vcl::TComponent* AOwner) : TStdListForm(AOwner), str(&FOwnStore)
{
    SetName("frmBudgCodeLinearForm");
    FOwnStore.SetName("str");
    DefineFields(FOwnStore);
    cds->SetDataStore(str);
    AddFields({
        deskpack::Field(cdsID, "ID", "ID").Hidden(),
        deskpack::Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет"),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание"),
    });

    CopyOtherBudgetAction = ActionList->AddAction("CopyOtherBudgetAction", "Копировать в бюджеты");
    CopyOtherBudgetAction->SetHint("Копировать код в другие бюджеты");
    // Starts disabled; RowActionUpdate enables it once the open list has a row.
    CopyOtherBudgetAction->SetEnabled(false);
    CopyOtherBudgetAction->OnExecute =
        deskpack::BindShowingErrors(this, &TfrmBudgCodeLinearForm::CopyOtherBudgetActionExecute);
    CopyOtherBudgetAction->OnUpdate = deskpack::Bind(this, &TfrmBudgCodeLinearForm::RowActionUpdate);
    DeleteOtherBudgetAction = ActionList->AddAction("DeleteOtherBudgetAction", "Удалить из бюджетов");
    DeleteOtherBudgetAction->SetHint("Удалить код из других бюджетов");
    DeleteOtherBudgetAction->SetEnabled(false);
    DeleteOtherBudgetAction->OnExecute =
        deskpack::BindShowingErrors(this, &TfrmBudgCodeLinearForm::DeleteOtherBudgetActionExecute);
    DeleteOtherBudgetAction->OnUpdate = deskpack::Bind(this, &TfrmBudgCodeLinearForm::RowActionUpdate);

    TStdRefWindowParts::PopupMenu->Items().AddItem("-");
    TStdRefWindowParts::PopupMenu->Items().AddItem("")->SetAction(CopyOtherBudgetAction);
    TStdRefWindowParts::PopupMenu->Items().AddItem("")->SetAction(DeleteOtherBudgetAction);
}

TfrmBudgCodeLinearForm::~TfrmBudgCodeLinearForm()
{
    // The data set comes from the base form and outlives FOwnStore, which is destroyed with this
    // class's members. Detaching it first keeps it from pointing to a destroyed store.
    cds->SetDataStore(nullptr);
}

// The form keeps only a pointer, so the given store must live as long as it is attached. Its
// missing fields are added before the data set is switched to it.
void TfrmBudgCodeLinearForm::UseStore(nucpack::TNDataStore& Store)
{
    DefineFields(Store);
    str = &Store;
    cds->SetDataStore(str);
}

bool TfrmBudgCodeLinearForm::IsMultiselect()
{
    if (!SelectMode())
        return true;
    return TStdListForm::IsMultiselect();
}

rtl::Variant TfrmBudgCodeLinearForm::GetSelectedRows()
{
    // The result is an array whatever was selected: no row gives an empty array, and a single key
    // 42 gives an array holding 42.
    return rtl::VarArrayOf(KeyList(GetSelectedKeys()));
}

std::string TfrmBudgCodeLinearForm::KeyFieldName() const
{
    std::string key = "ID";
    if (str->IndexCount() > 0) {
        const std::string fields = str->Indexes(0).FieldNames();
        // For "CODE;BUDGET_ID" this takes "CODE". Without a semicolon find returns npos, and
        // substr then yields the whole text.
        key = fields.substr(0, fields.find(';'));
    }
    return key;
}

// The result has three shapes: Null when the list is closed or empty, an array when rows are
// marked, and a plain value for the current row otherwise. Callers that need a list pass it
// through KeyList.
rtl::Variant TfrmBudgCodeLinearForm::GetSelectedKeys()
{
    const std::string keyField = KeyFieldName();
    if (!cds->Active() || cds->IsEmpty())
        return rtl::Variant::Null();
    if (IsMultiselect() && !Grid->SelectedRows().Empty()) {
        rtl::VariantArray keys;
        // Remembered so that the cursor can be put back on the same row after the marks have been
        // read.
        const std::int64_t current = cds->GetRowID();
        cds->DisableControls();
        try {
            for (std::int64_t rowId : Grid->GetSelection()) {
                int index = -1;
                // A mark whose row is no longer in the store is skipped, so the array may be
                // shorter than the selection.
                if (str->GetByRowID(rowId, index))
                    keys.push_back(str->GetValue(index, keyField));
            }
        } catch (...) {
            // DisableControls needs its matching EnableControls on the failing path too; otherwise
            // the grid would stay frozen after the exception.
            cds->EnableControls();
            throw;
        }
        cds->EnableControls();
        if (current)
            cds->GotoBookmark(current);
        return rtl::VarArrayOf(std::move(keys));
    }
    return cds->FieldByName(keyField).Value();
}

rtl::VariantArray TfrmBudgCodeLinearForm::KeyList(const rtl::Variant& Keys)
{
    if (rtl::VarIsArray(Keys))
        return Keys.AsArray();
    if (rtl::VarIsClear(Keys))
        return {};
    return {Keys};
}

std::string TfrmBudgCodeLinearForm::VersionOfKey(const rtl::Variant& Key) const
{
    int index = -1;
    if (str->FindKey("ID", nucpack::TNRow{Key}, index))
        return str->GetAsString(index, "VERSION");
    return {};
}

std::string TfrmBudgCodeLinearForm::ObjName() const
{
    // Without an object the name stays empty. A failing call is turned into an exception by
    // OleCheck, so an empty result does not stand for an error.
    std::string name;
    if (GetObj())
        com::OleCheck(GetObj()->Get_ObjName(&name));
    return name;
}

std::string TfrmBudgCodeLinearForm::ObjChildName() const
{
    std::string name;
    if (GetObj())
        com::OleCheck(GetObj()->Get_Name(&name));
    return name;
}

void TfrmBudgCodeLinearForm::CopyCodesToOtherBudgets(const std::string& Action)
{
    // For copying, the text begins "action=copy_code_other_budget,ref_name=". The action name
    // serves twice: here for the selector and below in each BUDGETCODECOPY item.
    const std::string params = "action=" + Action + ",ref_name=" + GetProcessorName() + ",tree_mask=0";
    const std::optional<xml::Document> answer = deskpack::RunProcessor(
        GetObj(), BudgetCodeSelectName, std::string(BudgetCodeSelectName) + "_" + ObjChildName(), params);
    if (!answer)
        return;
    xml::Document task;
    task.loadXML("<TASK/>");
    xml::Element root = task.documentElement();
    const xml::Element chosen = answer->documentElement();
    // The keys are read after the selector has closed, so the selection at that moment counts.
    // Every item gets the same attributes from the answer, and its own ID and VERSION.
    for (const rtl::Variant& key : KeyList(GetSelectedKeys())) {
        xml::Element item = root.appendChild(task.createElement("BUDGETCODECOPY"));
        item.setAttribute("action", Action);
        item.setAttribute("ID", rtl::VarToStr(key));
        item.setAttribute("VERSION", VersionOfKey(key));
        if (chosen)
            product::Budgtreeutils::copyAttributes(chosen, item);
    }
    // The kernel's answer is processed before the refresh, so an exception raised there leaves the
    // list as it was.
    nucpack::ParseResult(nucpack::ExecXML(Kernel(), root));
    RefreshData();
}

void TfrmBudgCodeLinearForm::CopyOtherBudgetActionExecute(vcl::TObject*)
{
    CopyCodesToOtherBudgets("copy_code_other_budget");
}

void TfrmBudgCodeLinearForm::DeleteOtherBudgetActionExecute(vcl::TObject*)
{
    CopyCodesToOtherBudgets("delete_code_other_budget");
}

void TfrmBudgCodeLinearForm::RowActionUpdate(vcl::TObject* Sender)
{
    // One handler serves both actions, so the action to update is taken from Sender; any other
    // kind of sender is ignored.
    if (auto* action = dynamic_cast<vcl::TAction*>(Sender))
        action->SetEnabled(cds->Active() && !cds->IsEmpty());
}

} // namespace classification
