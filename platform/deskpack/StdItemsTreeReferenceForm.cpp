/*
 * Shows the rows of a data set as a tree in which records are added, edited, deleted, moved and
 * chosen. The rows live in the store behind cds, while the nodes carry the ID and VERSION that
 * lead back to them. Init binds the window, opens cds and fills the tree. New and edited records
 * go to child cards and return through NotifyEvent, while deleting and moving send a REFERENCE
 * request first and then change the local rows. In select mode SelectRecord stores the chosen IDs,
 * sends the event and closes, and GetFieldValues and GetSelectedRows answer from those IDs.
 */
#include "platform/deskpack/StdItemsTreeReferenceForm.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/nucpack/NucTreeUtils.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

namespace {

// Gives 0 for no node, so the form treats ID 0 as "nothing selected". A node of another class
// answers with its data integer, the same place where SetID and SetVarID keep a copy of the ID.
std::int64_t NodeID(const vcl::TTreeNode* node)
{
    if (!node)
        return 0;
    if (auto* ref = dynamic_cast<const TStdRefTreeNode*>(node))
        return ref->ID();
    return node->DataInt();
}

} // namespace

// ---- TStdRefTreeNode

TStdRefTreeNode::TStdRefTreeNode(vcl::TTreeNodes* Owner) : vcl::TTreeNode(Owner) {}

void TStdRefTreeNode::SetID(std::int64_t Value)
{
    FID = Value;
    FVarID = rtl::Variant(static_cast<long long>(Value));
    SetDataInt(Value);
}

// Keeps the key as it came, for GetSelectedRows, beside its integer form. A key that does not
// convert to an integer leaves the ID at 0.
void TStdRefTreeNode::SetVarID(const rtl::Variant& Value)
{
    FVarID = Value;
    FID = rtl::VarToInt64Def(Value, 0);
    SetDataInt(FID);
}

// ---- TStdItemsTreeReferenceForm

std::unique_ptr<vcl::TTreeNode> TStdItemsTreeReferenceForm::CreateRefNode(vcl::TTreeNodes* Owner)
{
    return std::make_unique<TStdRefTreeNode>(Owner);
}

TStdItemsTreeReferenceForm::TStdItemsTreeReferenceForm(vcl::TComponent* AOwner) : TStdCustomForm(AOwner)
{
    cds = new nucpack::TNDataSet(this);
    cds->SetName("cds");
    // A row filter may change while the form is being destroyed or before cds is open; ApplyFilter
    // would then refill a tree that is not usable or has no rows, so the call is dropped.
    BindRowFilters(*cds, [this] {
        if (!Destroying() && cds->Active())
            ApplyFilter();
    });

    pnl_StdListFilter = new vcl::TPanel(this);
    pnl_StdListFilter->SetName("pnl_StdListFilter");
    pnl_StdListFilter->SetParent(this);
    pnl_StdListFilter->SetAlign(vcl::TAlign::alTop);
    pnl_StdListFilter->SetText("");
    pnl_StdListFilter->SetVisible(false);

    CreateReferencePanel(*this);

    TreeView = new vcl::TTreeView(this);
    TreeView->SetName("TreeView");
    TreeView->SetParent(this);
    TreeView->SetAlign(vcl::TAlign::alClient);
    TreeView->SetReadOnly(true);
    // Has to be set before the first node is created: AddRowNode raises and BuildTreeFromDataSet
    // skips the ID for a node that is not a TStdRefTreeNode.
    TreeView->OnCreateNodeClass = &CreateRefNode;

    CreateRefActions(*this, {.New = [this] { NewRecord(); },
                             .Edit = [this] { EditRecord(); },
                             .Delete = [this] { DeleteRecord(); },
                             .Refresh = [this] { RefreshData(); },
                             .Select = [this] { SelectRecord(); },
                             .Cancel = [this] { Close(); },
                             .Update = [this] { CheckActionsEnabled(); }});

    act_RestoreFilter = ActionList->AddAction("act_RestoreFilter", "Восстановить фильтр");
    FilterPnlAction = ActionList->AddAction("FilterPnlAction", "Фильтр");
    act_RestoreFilter->SetVisible(false);
    FilterPnlAction->SetVisible(false);
    act_RestoreFilter->OnExecute = ShowingErrors([this] { RestoreFilter(); });
    FilterPnlAction->OnExecute = [this](vcl::TObject*) {
        pnl_StdListFilter->SetVisible(!pnl_StdListFilter->Visible());
        FilterPnlAction->SetChecked(pnl_StdListFilter->Visible());
    };

    CreateRefButtons(*this, TreeView);
    TreeView->OnDblClick = ShowingErrors([this] {
        if (SelectMode())
            SelectRecord();
        else if (TreeView->Selected())
            EditRecord();
    });
    SetShowAndClose(*this, [this] {
        // Uses the same "Tree" key as the loading in Init; the two must stay equal or the saved
        // settings are not found again.
        SaveWindowSettings(WindowSettingsKey(*this, "Tree"), [this](rtl::TStringList& List) { GetFormParams(List); });
    });
}

TStdItemsTreeReferenceForm::~TStdItemsTreeReferenceForm() = default;

void TStdItemsTreeReferenceForm::GetFormParams(rtl::TStringList&) {}

void TStdItemsTreeReferenceForm::SetFormParams(const rtl::TStringList&) {}

void TStdItemsTreeReferenceForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                             bool& Handled)
{
    TStdCustomForm::NotifyEvent(Sender, Event, Data, Handled);
    com::ComPtr<host::IDocument> doc = TakeOwnCardAnswer(Sender, Event, Handled);
    if (!doc)
        return;
    // An error while taking over the record is shown here and does not travel back to the sender
    // of the event.
    try {
        const xml::Element record = ChildRecord(doc.Get());
        nucpack::TNDataStore* store = cds->DataStore();
        if (!store)
            return;
        // The row goes into the store before the refill so that the new tree can contain it.
        // RefreshTree brings back the earlier selection, which is why the saved record is selected
        // after it.
        PutRecordByID(*store, record);
        RefreshTree();
        SelectItem(rtl::StrToInt64Def(record.getAttribute("ID"), 0));
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TStdItemsTreeReferenceForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                      bool SelectMode)
{
    CheckFieldsInStore(*cds);
    TStdCustomForm::Init(Obj, Params);
    SetRefName(RefName);
    // The parameter can switch multiple choice on but not off: a form that set FMultiSelect before
    // Init keeps it whatever MULTISELECT says.
    FMultiSelect = FMultiSelect || this->Params().Value("MULTISELECT") == "1";
    TreeView->SetCheckBoxes(FMultiSelect);
    InitAccess(GetProcessorName(), SelectMode);

    // Loaded before cds is opened and the tree filled, so that what SetFormParams puts back
    // already holds for the first fill.
    LoadWindowSettings(WindowSettingsKey(*this, "Tree"), [this](const rtl::TStringList& List) { SetFormParams(List); });
    if (cds->DataStore()) {
        if (!cds->Active())
            cds->Open();
        nucpack::TNDataStore* store = cds->DataStore();
        // The default order by parent and then ID applies only when both fields exist and no index
        // was set, so an order chosen by a derived form is kept.
        if (store->GetFieldIndex("PARENT_ID") >= 0 && store->GetFieldIndex("ID") >= 0 && cds->IndexFields().empty() &&
            cds->IndexName().empty())
            cds->SetIndexFields("PARENT_ID;ID");
    }
    FillTree();
    CheckActionsEnabled();
    Show();
}

std::string TStdItemsTreeReferenceForm::GetFieldNames()
{
    return FieldNamesOf(*cds);
}

void TStdItemsTreeReferenceForm::CollectChosen(std::vector<TStdRefTreeNode*>& Nodes)
{
    Nodes.clear();
    // Checked nodes take precedence, and the selected node counts only when no selectable node is
    // checked. With 5 and 7 checked and 9 selected the result is 5 and 7; with no checks it is 9.
    if (FMultiSelect) {
        for (int i = 0; i < TreeView->Items().Count(); ++i) {
            auto* node = dynamic_cast<TStdRefTreeNode*>(TreeView->Items().Item(i));
            if (node && node->Checked() && CanSelectItem(node))
                Nodes.push_back(node);
        }
        if (!Nodes.empty())
            return;
    }
    auto* selected = dynamic_cast<TStdRefTreeNode*>(TreeView->Selected());
    if (selected && CanSelectItem(selected))
        Nodes.push_back(selected);
}

rtl::Variant TStdItemsTreeReferenceForm::GetFieldValues(const std::string& FieldName)
{
    std::vector<std::int64_t> ids = FChosen;
    // Once SelectRecord has made a choice, its stored IDs are used and later changes in the tree
    // do not matter. Before that the IDs come from the current checks or selection. Either way the
    // values themselves are looked up in cds by ID at the time of the call.
    if (!FChoiceMade) {
        std::vector<TStdRefTreeNode*> nodes;
        CollectChosen(nodes);
        ids.clear();
        for (TStdRefTreeNode* n : nodes)
            ids.push_back(n->ID());
    }
    return FieldValuesOf(*cds, ids, FieldName, [this](std::int64_t ID, int& Index) { return FindRowByID(ID, Index); });
}

// Takes an array of keys, a comma-separated string or a single key. Keys that give 0 are dropped,
// so "12,0,x,15" looks for 12 and 15. Returns true when at least one key has a node.
bool TStdItemsTreeReferenceForm::SelectRows(const rtl::Variant& Keys)
{
    // An earlier choice is dropped, otherwise GetSelectedRows would go on answering with the old
    // IDs.
    FChoiceMade = false;
    std::vector<std::int64_t> ids;
    auto add = [&](const rtl::Variant& key) {
        const std::int64_t id = rtl::VarToInt64Def(key, 0);
        if (id != 0)
            ids.push_back(id);
    };
    if (rtl::VarIsArray(Keys)) {
        for (const rtl::Variant& key : Keys.AsArray())
            add(key);
    } else if (Keys.Type() == rtl::VarType::String) {
        for (const std::string& part : rtl::SplitList(Keys.AsString(), ','))
            add(rtl::Variant(part));
    } else {
        add(Keys);
    }
    // Old checks are cleared first, so that afterwards only the nodes named by Keys are checked.
    if (FMultiSelect)
        for (int i = 0; i < TreeView->Items().Count(); ++i)
            UncheckNode(TreeView->Items().Item(i));
    bool found = false;
    for (std::int64_t id : ids) {
        TStdRefTreeNode* node = FindNode(id);
        if (!node)
            continue;
        if (FMultiSelect)
            node->SetChecked(true);
        // Only the first node found becomes the selected one. In single choice the loop ends
        // there: for keys 12 and 15 with no node for 12, it selects 15. In multiple choice the
        // remaining nodes are checked as well.
        if (!found)
            SelectItem(id);
        found = true;
        if (!FMultiSelect)
            break;
    }
    return found;
}

rtl::Variant TStdItemsTreeReferenceForm::GetSelectedRows()
{
    rtl::VariantArray keys;
    if (FChoiceMade) {
        for (std::int64_t id : FChosen)
            keys.emplace_back(static_cast<long long>(id));
    } else {
        std::vector<TStdRefTreeNode*> nodes;
        CollectChosen(nodes);
        // Before a choice is made the original key is handed out, with the integer ID standing in
        // when the key is clear; after it the keys are always integers.
        for (TStdRefTreeNode* n : nodes)
            keys.push_back(rtl::VarIsClear(n->VarID()) ? rtl::Variant(static_cast<long long>(n->ID())) : n->VarID());
    }
    return rtl::VarArrayOf(std::move(keys));
}

bool TStdItemsTreeReferenceForm::DeleteRecordQuery()
{
    vcl::TTreeNode* node = TreeView->Selected();
    if (!node)
        return false;
    return nucpack::ShowMessage(rtl::Format("Удалить \"%s\"?", node->Text()),
                                nucpack::NMB_YESNO | nucpack::NMB_ICONQUESTION) == nucpack::NID_YES;
}

bool TStdItemsTreeReferenceForm::CanSelectItem()
{
    return CanSelectItem(TreeView->Selected());
}

// The base accepts any node. CollectChosen and the grey drawing both ask this method, so a node
// refused here can be neither chosen nor shown as choosable.
bool TStdItemsTreeReferenceForm::CanSelectItem(vcl::TTreeNode* Node)
{
    return Node != nullptr;
}

void TStdItemsTreeReferenceForm::ApplyFilter()
{
    if (cds->Active())
        cds->SoftRefresh();
    RefreshTree();
}

// The name sent as ref_name when a record is deleted or moved, and given to InitAccess;
// GetDocumentName names the card separately.
std::string TStdItemsTreeReferenceForm::GetProcessorName()
{
    return RefName();
}

std::string TStdItemsTreeReferenceForm::GetDocumentName()
{
    return RefName();
}

std::int64_t TStdItemsTreeReferenceForm::NewRecordParentID()
{
    // A new record goes under the selected node. Without a selection this is 0, and NewRecord then
    // leaves PARENT_ID out.
    return GetID();
}

void TStdItemsTreeReferenceForm::NewRecordXML(xml::Element&) {}

void TStdItemsTreeReferenceForm::RefreshTree()
{
    // The selection is remembered by ID and not by pointer, because refilling destroys the nodes.
    const std::int64_t id = GetID();
    TreeView->Items().BeginUpdate();
    try {
        FillTree();
    } catch (...) {
        // EndUpdate must match BeginUpdate on the error path too, or the tree would stay locked
        // against repainting.
        TreeView->Items().EndUpdate();
        throw;
    }
    TreeView->Items().EndUpdate();
    // After a delete the ID no longer has a node; SelectItem then returns false and the selection
    // stays as the refill left it.
    if (id != 0)
        SelectItem(id);
    CheckActionsEnabled();
}

void TStdItemsTreeReferenceForm::RefreshData()
{
    if (cds->DataStore()) {
        if (cds->Active())
            cds->Refresh();
        else
            cds->Open();
    }
    RefreshTree();
}

TStdRefTreeNode* TStdItemsTreeReferenceForm::FindNode(std::int64_t ID) const
{
    vcl::TTreeNode* node = TreeView->Items().FindNode([ID](vcl::TTreeNode* n) { return NodeID(n) == ID; });
    return dynamic_cast<TStdRefTreeNode*>(node);
}

bool TStdItemsTreeReferenceForm::SelectItem(std::int64_t ID)
{
    TStdRefTreeNode* node = FindNode(ID);
    if (!node)
        return false;
    // The ancestors are expanded first so that the selected node is not hidden in a collapsed
    // branch.
    for (vcl::TTreeNode* p = node->Parent(); p; p = p->Parent())
        p->SetExpanded(true);
    TreeView->SetSelected(node);
    // The tree is asked again because it can refuse the change of selection; true means the node
    // really is selected.
    return TreeView->Selected() == node;
}

std::int64_t TStdItemsTreeReferenceForm::GetID() const
{
    return NodeID(TreeView->Selected());
}

void TStdItemsTreeReferenceForm::UncheckNode(vcl::TTreeNode* Node)
{
    if (Node)
        Node->SetChecked(false);
}

bool TStdItemsTreeReferenceForm::FindRowByID(std::int64_t ID, int& Index) const
{
    nucpack::TNDataStore* store = cds->DataStore();
    // Index becomes -1 both when there is no store and when no row has the ID, so callers can test
    // the result alone.
    Index = store ? FindStoreRow(*store, "ID", rtl::Variant(static_cast<long long>(ID))) : -1;
    return Index >= 0;
}

TStdRefTreeNode* TStdItemsTreeReferenceForm::AddRowNode(vcl::TTreeNode* Parent, const std::string& Text)
{
    auto* node = dynamic_cast<TStdRefTreeNode*>(TreeView->Items().AddChild(Parent, Text));
    if (!node)
        throw rtl::EInvalidOperation("Узел дерева справочника не того класса");
    // Reads the current row of cds, so the caller must have positioned the data set on the row the
    // node stands for. VERSION is optional.
    if (nucpack::TNField* id = cds->FindField("ID"))
        node->SetVarID(id->Value());
    if (nucpack::TNField* version = cds->FindField("VERSION"))
        node->SetVersion(version->AsLargeInt());
    return node;
}

void TStdItemsTreeReferenceForm::BuildTreeFromDataSet(const std::string& TextField, const std::string& IDField,
                                                      const std::string& ParentField)
{
    const bool hasVersion = cds->FindField("VERSION") != nullptr;
    nucpack::Nuctreeutils::BuildTree(
        TreeView, cds, IDField, ParentField, TextField, {},
        [&](vcl::TTreeNode& Node, nucpack::TNDataSet& DataSet, int Position, const std::string&) {
            auto* node = dynamic_cast<TStdRefTreeNode*>(&Node);
            if (!node)
                return;
            // Values are read by the position handed in, not from the current row, so the callback
            // does not depend on where cds stands.
            node->SetVarID(DataSet.FieldValueAt(Position, DataSet.FieldByName(IDField)));
            if (hasVersion)
                node->SetVersion(rtl::VarToInt64Def(DataSet.FieldValueAt(Position, DataSet.FieldByName("VERSION")), 0));
        });
}

void TStdItemsTreeReferenceForm::ChangeParent(vcl::TTreeNode* Node, vcl::TTreeNode* NewParent)
{
    auto* node = dynamic_cast<TStdRefTreeNode*>(Node);
    if (!node)
        throw rtl::EInvalidOperation("Не выбран элемент для переноса");
    // Refuses a move that would close a loop. With A over B over C, moving A under C is refused
    // because C has A among its parents. A null NewParent passes and means the top level.
    if (NewParent == Node || (NewParent && NewParent->HasAsParent(Node)))
        throw nucpack::ENError("Нельзя перенести элемент в подчинённый ему", nucpack::NERR_INPUT);
    const std::int64_t parentId = NodeID(NewParent);
    xml::Element request = nucpack::NewRequest("REFERENCE", "change_parent");
    request.setAttribute("ref_name", GetProcessorName());
    request.setAttribute("ID", node->ID());
    request.setAttribute("VERSION", node->Version());
    request.setAttribute("PARENT_ID", NewParent ? std::to_string(parentId) : std::string());
    // The server is asked before anything local changes, so an exception here leaves the node, its
    // version and the row as they were.
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(WindowKernel(*this), request));
    // When the reply carries no VERSION, the next number is assumed: a node at version 7 continues
    // with 8. A later move or delete sends this value.
    const std::int64_t version = nucpack::GetInt64Attr(reply.documentElement(), "VERSION", node->Version() + 1);
    node->SetVersion(version);
    int index = -1;
    // The row is changed along with the node; otherwise the next refill from cds would put the
    // node back under its old parent.
    if (FindRowByID(node->ID(), index)) {
        nucpack::TNDataStore* store = cds->DataStore();
        if (store->GetFieldIndex("PARENT_ID") >= 0)
            store->SetValue(index, "PARENT_ID",
                            NewParent ? rtl::Variant(static_cast<long long>(parentId)) : rtl::Variant::Null());
        if (store->GetFieldIndex("VERSION") >= 0)
            store->SetValue(index, "VERSION", rtl::Variant(static_cast<long long>(version)));
    }
    node->MoveTo(NewParent, vcl::TNodeAttachMode::naAddChild);
}

// ---- the filter panel

void TStdItemsTreeReferenceForm::ShowFilterPanel()
{
    pnl_StdListFilter->SetVisible(true);
    act_RestoreFilter->SetVisible(true);
    FilterPnlAction->SetVisible(true);
    FilterPnlAction->SetChecked(true);
}

void TStdItemsTreeReferenceForm::RestoreFilter()
{
    // Only edits placed directly on the panel are cleared; one nested in another container keeps
    // its value. The filter is applied once more at the end, after all of them are empty.
    for (vcl::TComponent* c : OwnedComponents(*this)) {
        auto* control = dynamic_cast<vcl::TControl*>(c);
        if (!control || control->Parent() != pnl_StdListFilter)
            continue;
        if (auto* ref = dynamic_cast<TReferenceEdit*>(control))
            ref->Clear();
        else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(control))
            edit->SetText("");
    }
    ApplyFilter();
}

void TStdItemsTreeReferenceForm::FillTreeFromDataSet(const std::string& TextField)
{
    vcl::TTreeNodes& nodes = TreeView->Items();
    nodes.BeginUpdate();
    try {
        nodes.Clear();
        BuildTreeFromDataSet(TextField);
        // Each fill opens the whole tree, so branches the user had collapsed do not stay collapsed
        // after a refresh.
        TreeView->FullExpand();
    } catch (...) {
        nodes.EndUpdate();
        throw;
    }
    nodes.EndUpdate();
}

void TStdItemsTreeReferenceForm::GreyUnselectableNodes()
{
    TreeView->OnCustomDrawItem = [this](vcl::TObject*, vcl::TTreeNode* Node, vcl::TTreeNodeDrawState& State) {
        // The rule is asked at each drawing, so the colours follow CanSelectItem without the tree
        // being refilled. A refused node that is selected gets the lighter grey.
        if (!CanSelectItem(Node))
            State.FontColor = State.Selected ? vcl::TColor{0xC0C0C0} : vcl::TColor{0x808080};
    };
}

void TStdItemsTreeReferenceForm::FilterTreeNode(vcl::TTreeNode* Node,
                                                const std::function<bool(vcl::TTreeNode*)>& Matches)
{
    if (!Node)
        return;
    // Each frame is a node and the child to visit next (taken before the
    // child is handled, so that children moved up behind it are not
    // visited again).
    struct TFrame {
        vcl::TTreeNode* Node;
        vcl::TTreeNode* Next;
    };
    // Walks the branch with its own stack, so a deep tree does not use up the call stack. A node
    // is judged only after all its children: a matching node stays, while a refused one is removed
    // and its remaining children move up. In A over B over C where only C matches, B goes and C
    // moves to A, then A goes and C takes the level A had.
    std::vector<TFrame> stack{{Node, Node->GetFirstChild()}};
    while (!stack.empty()) {
        if (vcl::TTreeNode* child = stack.back().Next) {
            stack.back().Next = child->GetNextSibling();
            stack.push_back({child, child->GetFirstChild()});
            continue;
        }
        vcl::TTreeNode* node = stack.back().Node;
        stack.pop_back();
        if (Matches(node))
            continue;
        vcl::TTreeNode* parent = node->Parent();
        // The children must leave before Delete, which would destroy them together with the node.
        while (vcl::TTreeNode* child = node->GetFirstChild())
            child->MoveTo(parent, vcl::TNodeAttachMode::naAddChild);
        node->Delete();
    }
}

void TStdItemsTreeReferenceForm::FilterTreeNodes(const std::function<bool(vcl::TTreeNode*)>& Matches)
{
    vcl::TTreeNode* node = TreeView->Items().GetFirstNode();
    while (node) {
        // Taken before the call, because FilterTreeNode may delete the node. Children moved to the
        // top level land behind the last root and may be visited again; they and what is left
        // below them have already matched, so with a consistent Matches they stay.
        vcl::TTreeNode* next = node->GetNextSibling();
        FilterTreeNode(node, Matches);
        node = next;
    }
}

bool TStdItemsTreeReferenceForm::DragDropNode(vcl::TTreeNode* Node, vcl::TTreeNode* Target)
{
    // A null Target is allowed and moves the node to the top level. False means nothing was
    // attempted, while a move that is refused or fails raises from ChangeParent.
    if (!FAllowDrag || !Node || Node == Target)
        return false;
    ChangeParent(Node, Target);
    return true;
}

// ---- records

void TStdItemsTreeReferenceForm::CheckActionsEnabled()
{
    const bool hasNode = TreeView->Selected() != nullptr;
    // With multiple choice the second flag is true even without a selected node, since nodes may
    // be checked instead; SelectRecord still does nothing when the choice turns out empty.
    EnableRefActions(hasNode, hasNode || FMultiSelect);
}

void TStdItemsTreeReferenceForm::NewRecord()
{
    if (!CanCreate())
        return;
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(RefName()));
    record.setAttribute("ID", nucpack::Gen_ID64());
    const std::int64_t parent = NewRecordParentID();
    // PARENT_ID is written only if the data set has that field, so a reference without a hierarchy
    // gets records without it.
    if (parent != 0 && cds->FindField("PARENT_ID"))
        record.setAttribute("PARENT_ID", parent);
    record.setAttribute("DocAction", "Insert");
    // Called after the standard attributes are set, so an override can replace them as well as add
    // its own.
    NewRecordXML(record);
    OpenChildDocument(GetDocumentName(), InsertChildName, record);
}

void TStdItemsTreeReferenceForm::EditRecord()
{
    const std::int64_t id = GetID();
    int index = -1;
    // A node whose ID has no row in the store opens no card, as the record is copied from that row
    // and not read from the server again.
    if (!TreeView->Selected() || !FindRowByID(id, index))
        return;
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(RefName()));
    cds->DataStore()->GetXMLRow(index, record);
    record.setAttribute("DocAction", "Edit");
    OpenChildDocument(GetDocumentName(), EditChildName(id), record);
}

void TStdItemsTreeReferenceForm::DeleteRecord()
{
    auto* node = dynamic_cast<TStdRefTreeNode*>(TreeView->Selected());
    if (!CanDelete() || !node)
        return;
    if (!DeleteRecordQuery())
        return;
    const std::int64_t id = node->ID();
    xml::Element request = nucpack::NewRequest("REFERENCE", "delete");
    request.setAttribute("ref_name", GetProcessorName());
    request.setAttribute("ID", id);
    request.setAttribute("VERSION", node->Version());
    // The row is removed only after the request has returned; an exception leaves both store and
    // tree unchanged.
    nucpack::ExecXML(WindowKernel(*this), request);
    int index = -1;
    if (FindRowByID(id, index))
        cds->DataStore()->DeleteRow(index);
    RefreshTree();
}

void TStdItemsTreeReferenceForm::SelectRecord()
{
    if (!SelectMode())
        return;
    // An earlier choice is dropped even when nothing can be chosen now.
    FChoiceMade = false;
    std::vector<TStdRefTreeNode*> nodes;
    CollectChosen(nodes);
    if (nodes.empty())
        return;
    FChosen.clear();
    // IDs are stored instead of node pointers, which would dangle if the tree were refilled before
    // the opener reads the choice.
    for (TStdRefTreeNode* n : nodes)
        FChosen.push_back(n->ID());
    // Must be set before the event goes out, because the receiver may ask for the chosen rows
    // while handling it.
    FChoiceMade = true;
    DispatchEvent(host::EVENT_SAVED, rtl::Variant());
    Close();
}

void TStdItemsTreeReferenceForm::SetRefReadOnly(bool Value)
{
    FRefReadOnly = Value;
    CheckActionsEnabled();
}

void TStdItemsTreeReferenceForm::SetRefMultiSelect(bool Value)
{
    // Sets the flag either way, but a false given before Init is overridden there by
    // MULTISELECT="1".
    FMultiSelect = Value;
    TreeView->SetCheckBoxes(Value);
}

} // namespace deskpack
