/*
 * Asks in a modal dialog which budgets and options a copy or deletion of purpose codes is meant
 * for, and sends the exchange to the server. RunCodeCopyTask starts it: the action travels as
 * parameter text to the selector object, which creates the dialog, and Init chooses the copy or
 * the delete layout from that text. Process shows the dialog and, on OK, hands back the choices as
 * the attributes of one XML element. RunCodeCopyTask then puts these on an item for each selected
 * code, executes the request and gathers the messages of the answer.
 */
#include "books/transfers/PurposefulgrantCodeSelect_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/ProcessorCall.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/Budgtreeutils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"
#include "platform/xml/XmlDom.h"

namespace transfers {

namespace {

const char* Switch(const vcl::TCheckBox* Box)
{
    return Box->Checked() ? "1" : "0";
}

} // namespace

TfrmPurposefulgrantCodeSelect::TfrmPurposefulgrantCodeSelect(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("frmPurposefulgrantCodeSelect");
    SetCaption(SCodeSelectCaption);
    deskpack::TFormBuilder ui(*this, this);
    edtBudget = ui.RefEdit("edtBudget", {"lblBudget", "Бюджеты:", &lblBudget},
                           {"BUDGET", "ID", "CAPTION", "MULTISELECT=1", nullptr});
    cbSubmittingMBT = ui.CheckBox("cbSubmittingMBT", "Справочник \"Предоставление МБТ\"");
    pnlCopyOptions = ui.Add<vcl::TPanel>("pnlCopyOptions");
    pnlCopyOptions->SetCaption("");
    // The four boxes created after this call belong to the panel, so Init hides them together by
    // hiding it in delete mode; cbSubmittingMBT comes earlier and stays in view.
    ui.On(pnlCopyOptions);
    cbNPA = ui.CheckBox("cbNPA", "НПА");
    cbKD = ui.CheckBox("cbKD", "КВД");
    cbKDF = ui.CheckBox("cbKDF", "Доп.ФК");
    cbKCSRKVR = ui.CheckBox("cbKCSRKVR", "КЦСР и КВР");
    actOK->OnExecute = [this](vcl::TObject* Sender) { OKActionExecute(Sender); };
    ApplyButton->SetVisible(false);
    actApply->SetVisible(false);
}

void TfrmPurposefulgrantCodeSelect::Init(const std::string& RefName, host::IClientObject* Obj,
                                         const std::string& Params)
{
    TStdDocumentForm::Init(RefName, Obj, Params);
    FParams = Params;
    // The mode is a plain text search through the whole parameter text: whatever doesn't contain
    // the copy action is handled as a deletion.
    FCopyMode = Params.find(ActionCopyCodes) != std::string::npos;
    // Appended to the parameters from the constructor, so that the multiple selection stays on.
    edtBudget->SetRefParams(edtBudget->RefParams() + ",CURFINYEAR");
    deskpack::TSysDM& sys = deskpack::SysDM();
    if (FCopyMode) {
        SetCaption(std::string(SCodeSelectCaption) + " для копирования кодов");
        SetHeight(220);
        cbSubmittingMBT->SetEnabled(sys.HasSysRight("References.All") ||
                                    (sys.GetReferenceAccessMode("PURPOSEFULGRANTRECLINE") == 0 &&
                                     sys.GetReferenceAccessMode("PURPOSEFULGRANTPAYLINE") == 0));
        // Only the exact text "1" ticks this box, while cbKCSRKVR below takes any number above 0:
        // a setting of "2" would tick that one but not this.
        cbKD->SetChecked(sys.GetSysParamValue("purposefulgrant.ignore.fill.KD", true, "0") == "1");
        // Not a number fails the opening of the dialog.
        cbKCSRKVR->SetChecked(rtl::StrToInt(sys.GetSysParamValue("purposefulgrant.ignore.fill.KBK", true, "0")) > 0);
    } else {
        SetCaption(std::string(SCodeSelectCaption) + " для удаления кодов (и всех нижестоящих)");
        pnlCopyOptions->SetVisible(false);
        SetHeight(165);
        const std::string current = std::to_string(sys.CurrentBudgetID());
        // Deletion starts with the current budget filled in; CheckInput refuses that budget only
        // when copying.
        edtBudget->SetValue(rtl::Variant(current), sys.CurrentBudgetName());
    }
    // Has to follow both branches, since each sets its own height and the one in force becomes the
    // minimum.
    Constraints().MinHeight = Height();
}

// Reports bad input by throwing. Deletion needs only a filled budget field; copying also refuses a
// list that names the current budget.
void TfrmPurposefulgrantCodeSelect::CheckInput()
{
    deskpack::RequireField(edtBudget, "Бюджет");
    if (!FCopyMode)
        return;
    const std::string budgets = edtBudget->IsEmpty() ? std::string() : rtl::VarToStr(edtBudget->KeyValue());
    if (rtl::Trim(budgets).empty())
        throw rtl::Exception("Заполните поле \"Бюджет\"");
    // The key of several chosen budgets is one comma-separated text. With "12,15" and current
    // budget 15, the second item matches and the copy is refused.
    rtl::TStringList ids;
    ids.SetCommaText(budgets);
    const std::string current = std::to_string(deskpack::SysDM().CurrentBudgetID());
    for (int i = 0; i < ids.Count(); ++i)
        if (rtl::Trim(ids[i]) == current)
            throw rtl::Exception(SCurrentBudgetChosen);
}

void TfrmPurposefulgrantCodeSelect::OKActionExecute(vcl::TObject*)
{
    try {
        CheckInput();
    } catch (const std::exception& e) {
        // Without a modal result the dialog stays open, so the user can correct the input.
        nucpack::ShowMessage(e.what(), nucpack::NMB_OK | nucpack::NMB_ICONERROR);
        return;
    }
    SetModalResult(vcl::mrOk);
}

std::string TfrmPurposefulgrantCodeSelect::ResultXML() const
{
    xml::Document doc;
    xml::Element params = doc.appendChild(doc.createElement("PARAMS"));
    rtl::TStringList lines;
    lines.SetCommaText(FParams);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // Split at the first "=", so a value may itself contain one: "action=X" becomes the
        // attribute action with the value X.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            params.setAttribute(line, "");
        else
            params.setAttribute(line.substr(0, eq), line.substr(eq + 1));
    }
    // Set after the call parameters, so the dialog's own choices win over a parameter of the same
    // name.
    params.setAttribute("BUDGET_ID_LIST", edtBudget->IsEmpty() ? std::string() : rtl::VarToStr(edtBudget->KeyValue()));
    params.setAttribute("IS_SUBMITTING_MBT", Switch(cbSubmittingMBT));
    params.setAttribute("IS_NPA", Switch(cbNPA));
    params.setAttribute("IS_KD", Switch(cbKD));
    params.setAttribute("IS_KDF", Switch(cbKDF));
    params.setAttribute("IS_KCSR_KVR", Switch(cbKCSRKVR));
    return params.xml();
}

// ---- the selector object

void TPurposefulgrantCodeSelectObject::InternalInit()
{
    deskpack::TClientObject::InternalInit();
    auto dialog = vcl::MakeComponent<TfrmPurposefulgrantCodeSelect>();
    // Taken before the move, which leaves the local pointer empty; from then on the object holds
    // the dialog.
    TfrmPurposefulgrantCodeSelect* form = dialog.get();
    SetWindow(std::move(dialog));
    form->Init("", AsClientObject(), GetParams());
}

void* TPurposefulgrantCodeSelectObject::GetInterface(com::REFIID riid) noexcept
{
    // The cast selects the IProcessor part before the type is lost in void*; a plain "this" could
    // point to another base.
    if (riid == host::IID_IProcessor)
        return static_cast<host::IProcessor*>(this);
    return deskpack::TClientObject::GetInterface(riid);
}

com::HRESULT TPurposefulgrantCodeSelectObject::Process(const rtl::Variant&, const rtl::Variant&, const rtl::Variant&,
                                                       std::string* result, host::WordBool* confirmed)
{
    return com::SafeCall([&] {
        // The three input arguments are not used, because the dialog got its parameters in
        // InternalInit. The answer is "not confirmed" before anything else can fail, and the
        // result is written only after OK.
        if (!result || !confirmed)
            throw rtl::EInvalidOperation("Process: no place for the answer");
        *confirmed = host::WordFalse;
        auto* dialog = dynamic_cast<TfrmPurposefulgrantCodeSelect*>(Window());
        if (!dialog)
            throw rtl::EInvalidOperation(deskpack::SObjectHasNoWindow);
        if (dialog->ShowModal() == vcl::mrOk) {
            *result = dialog->ResultXML();
            *confirmed = host::WordTrue;
        }
    });
}

// ---- the exchange

bool CodeCopyAllowed(std::int64_t BudgetID, bool Editable)
{
    deskpack::TSysDM& sys = deskpack::SysDM();
    const std::string access = sys.GetSysParamValue(ParamCodeAccessPrefix + std::to_string(BudgetID), false, "");
    int value = 1;
    // A setting that is not a number counts as 1; value is set again because the failed conversion
    // may have changed it.
    if (!rtl::TryStrToInt(rtl::Trim(access), value))
        value = 1;
    // A 0 set for the budget forbids the exchange even to holders of the full right; with any
    // other number, that right or an editable window is enough.
    return value != 0 && (sys.HasSysRight("References.All") || Editable);
}

std::optional<std::string> RunCodeCopyTask(host::IClientObject* Obj, const std::string& ProcessorName,
                                           const std::string& Action, const rtl::Variant& SelectedRows,
                                           const nucpack::TNDataStore& Store)
{
    // Init finds the mode in this text, and ResultXML returns both entries as attributes.
    const std::string params = "action=" + Action + ",ref_name=" + ProcessorName;
    const std::optional<xml::Document> options = deskpack::RunProcessor(
        Obj, CodeSelectProcessorName, CodeSelectProcessorName + deskpack::ObjectName(Obj), params);
    // No value means that nothing was sent, unlike an empty text, which means the server answered
    // without messages.
    if (!options)
        return std::nullopt;
    xml::Document task;
    task.loadXML("<TASK/>");
    xml::Element root = task.documentElement();
    const xml::Element optionsRoot = options->documentElement();
    rtl::VariantArray ids;
    // A single selected ID is treated as a list of one; a null or unset selection gives a request
    // without items.
    if (rtl::VarIsArray(SelectedRows))
        ids = SelectedRows.AsArray();
    else if (!rtl::VarIsNull(SelectedRows) && !rtl::VarIsClear(SelectedRows))
        ids.push_back(SelectedRows);
    for (const rtl::Variant& id : ids) {
        xml::Element item = root.appendChild(task.createElement(CodeCopyElement));
        item.setAttribute("action", Action);
        item.setAttribute("ID", rtl::VarToStr(id));
        // The version comes from the rows already loaded; a code not found among them (negative
        // row) is sent with an empty VERSION.
        const int row = deskpack::FindStoreRow(Store, "ID", id);
        item.setAttribute("VERSION", row < 0 ? std::string() : Store.GetAsString(row, "VERSION"));
        if (optionsRoot)
            product::Budgtreeutils::copyAttributes(optionsRoot, item);
    }
    const xml::Document answer =
        nucpack::ParseResult(nucpack::ExecXML(Obj ? deskpack::ObjectKernel(Obj) : nullptr, root.xml()));
    std::string messages;
    // Elements without a message are skipped, and a line break goes only between messages: "A" and
    // "B" give two lines with no break at the end.
    const auto collect = [&messages](const xml::Element& Element) {
        const std::string message = Element.getAttribute("MESSAGE");
        if (message.empty())
            return;
        messages += (messages.empty() ? "" : "\r\n") + message;
    };
    // Messages are read from two levels below the root, each child before its own children; one on
    // the root itself or deeper down is not collected.
    if (const xml::Element top = answer.documentElement())
        for (const xml::Element& child : top.childNodes()) {
            collect(child);
            for (const xml::Element& grandchild : child.childNodes())
                collect(grandchild);
        }
    return messages;
}

KADREF_REGISTER_OBJECT_CLASS(TPurposefulgrantCodeSelectObject);
// Ties the name that RunCodeCopyTask passes to RunProcessor to the selector object, written as its
// class name without the leading T.
KADREF_REGISTER_REFERENCE_NAME(CodeSelectProcessorName, "PurposefulgrantCodeSelectObject");

} // namespace transfers
