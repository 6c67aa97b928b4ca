#include "platform/deskpack/StdItemsTreeReferenceForm.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/SysDM.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/nucpack/NucTreeUtils.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

namespace {

template <class F>
vcl::TNotifyEvent Guarded(F body)
{
    return [body](vcl::TObject*) {
        try {
            body();
        } catch (const std::exception& e) {
            ShowException(e);
        }
    };
}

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

    ReferencePanel = new vcl::TPanel(this);
    ReferencePanel->SetName("ReferencePanel");
    ReferencePanel->SetParent(this);
    ReferencePanel->SetAlign(vcl::TAlign::alBottom);
    ReferencePanel->SetText("");
    ReferencePanel->SetVisible(false);

    TreeView = new vcl::TTreeView(this);
    TreeView->SetName("TreeView");
    TreeView->SetParent(this);
    TreeView->SetAlign(vcl::TAlign::alClient);
    TreeView->SetReadOnly(true);
    TreeView->OnCreateNodeClass = &CreateRefNode;

    ActionList = new vcl::TActionList(this);
    ActionList->SetName("ActionList");
    NewAction = ActionList->AddAction("NewAction", "Новый", "Ins");
    EditAction = ActionList->AddAction("EditAction", "Изменить", "F4");
    DeleteAction = ActionList->AddAction("DeleteAction", "Удалить", "Ctrl+Del");
    RefreshAction = ActionList->AddAction("RefreshAction", "Обновить", "F5");
    SelectAction = ActionList->AddAction("SelectAction", "Выбрать");
    RefCancelAction = ActionList->AddAction("RefCancelAction", "Отмена");
    NewAction->OnExecute = Guarded([this] { NewRecord(); });
    EditAction->OnExecute = Guarded([this] { EditRecord(); });
    DeleteAction->OnExecute = Guarded([this] { DeleteRecord(); });
    RefreshAction->OnExecute = Guarded([this] { RefreshData(); });
    SelectAction->OnExecute = Guarded([this] { SelectRecord(); });
    RefCancelAction->OnExecute = Guarded([this] { Close(); });
    for (vcl::TAction* a : {NewAction, EditAction, DeleteAction, SelectAction, RefCancelAction})
        a->OnUpdate = [this](vcl::TObject*) { CheckActionsEnabled(); };

    SelectButton = new vcl::TButton(this);
    SelectButton->SetName("SelectButton");
    SelectButton->SetParent(ReferencePanel);
    SelectButton->SetAction(SelectAction);
    RefCancelButton = new vcl::TButton(this);
    RefCancelButton->SetName("RefCancelButton");
    RefCancelButton->SetParent(ReferencePanel);
    RefCancelButton->SetAction(RefCancelAction);

    PopupMenu = new vcl::TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    for (vcl::TAction* a : {NewAction, EditAction, DeleteAction, RefreshAction}) {
        vcl::TMenuItem* item = PopupMenu->Items().AddItem(a->Caption());
        item->SetAction(a);
    }
    TreeView->SetPopupMenu(PopupMenu);

    TreeView->OnDblClick = Guarded([this] {
        if (FSelectMode)
            SelectRecord();
        else if (TreeView->Selected())
            EditRecord();
    });
    TreeView->OnKeyDown = [this](vcl::TObject*, std::uint16_t& Key, vcl::TShiftState Shift) {
        if (Key == vcl::VK_RETURN && Shift == 0 && FSelectMode) {
            Key = 0;
            try {
                SelectRecord();
            } catch (const std::exception& e) {
                ShowException(e);
            }
        }
    };
    OnShow = [this](vcl::TObject*) { FChoiceMade = false; };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        try {
            rtl::TStringList list;
            GetFormParams(list);
            UserSettings().Save(FilterStateKey(Name().empty() ? "Tree." + RefName() : Name()), list.Text());
        } catch (const std::exception&) {
            // Settings are a convenience; closing must not fail for them.
        }
    };
}

TStdItemsTreeReferenceForm::~TStdItemsTreeReferenceForm() = default;

void TStdItemsTreeReferenceForm::GetFormParams(rtl::TStringList&) {}

void TStdItemsTreeReferenceForm::SetFormParams(const rtl::TStringList&) {}

void TStdItemsTreeReferenceForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event,
                                             const rtl::Variant& Data, bool& Handled)
{
    TStdCustomForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Handled || Event != host::EVENT_SAVED || !Sender)
        return;
    const std::string name = ObjectName(Sender);
    if (!rtl::SameText(name, InsertChildName) && !rtl::AnsiStartsText("Edit_", name))
        return;
    com::ComPtr<host::IDocument> doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
    if (!doc)
        return;
    Handled = true;
    try {
        const xml::Element record = ChildRecord(doc.Get());
        nucpack::TNDataStore* store = cds->DataStore();
        if (!store)
            return;
        const std::string id = record.getAttribute("ID");
        int index = FindStoreRow(*store, "ID", rtl::Variant(id));
        if (index >= 0)
            store->UpdateXMLRow(index, record);
        else
            store->AddXMLRow(record, false);
        RefreshTree();
        SelectItem(rtl::StrToInt64Def(id, 0));
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TStdItemsTreeReferenceForm::Init(const std::string& RefName, host::IClientObject* Obj,
                                      const std::string& Params, bool SelectMode)
{
    TStdCustomForm::Init(Obj, Params);
    SetRefName(RefName);
    FSelectMode = SelectMode;
    FMultiSelect = FMultiSelect || this->Params().Value("MULTISELECT") == "1";
    TreeView->SetCheckBoxes(FMultiSelect);
    int access = SysDM().GetReferenceAccessMode(GetProcessorName()) & (2 | 8);
    if (SelectMode)
        access |= 4;
    FAccess = access;
    ReferencePanel->SetVisible(SelectMode);

    const std::string text = UserSettings().Load(FilterStateKey(Name().empty() ? "Tree." + RefName : Name()));
    if (!text.empty()) {
        rtl::TStringList list;
        list.SetText(text);
        SetFormParams(list);
    }
    if (cds->DataStore()) {
        if (!cds->Active())
            cds->Open();
        nucpack::TNDataStore* store = cds->DataStore();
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
    std::string names;
    for (int i = 0; i < cds->FieldCount(); ++i) {
        if (!names.empty())
            names += ';';
        names += cds->Fields(i)->FieldName();
    }
    return names;
}

void TStdItemsTreeReferenceForm::CollectChosen(std::vector<TStdRefTreeNode*>& Nodes)
{
    Nodes.clear();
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
    if (!FChoiceMade) {
        std::vector<TStdRefTreeNode*> nodes;
        CollectChosen(nodes);
        ids.clear();
        for (TStdRefTreeNode* n : nodes)
            ids.push_back(n->ID());
    }
    nucpack::TNDataStore* store = cds->DataStore();
    if (!store || ids.empty())
        return rtl::Variant::Null();
    const int storeField = store->GetFieldIndex(FieldName);
    nucpack::TNField* viewField = storeField < 0 ? &cds->FieldByName(FieldName) : nullptr;
    const std::int64_t current = cds->GetRowID();
    std::vector<rtl::Variant> values;
    for (std::int64_t id : ids) {
        int index = -1;
        if (!FindRowByID(id, index))
            continue;
        if (viewField) {
            if (cds->GotoBookmark(store->GetRowID(index)))
                values.push_back(viewField->Value());
        } else {
            values.push_back(store->GetValue(index, storeField));
        }
    }
    if (viewField && current)
        cds->GotoBookmark(current);
    if (values.empty())
        return rtl::Variant::Null();
    if (values.size() == 1)
        return values.front();
    std::string list;
    for (const rtl::Variant& v : values) {
        if (!list.empty())
            list += ',';
        list += rtl::VarToStr(v);
    }
    return list;
}

bool TStdItemsTreeReferenceForm::SelectRows(const rtl::Variant& Keys)
{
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
        std::string part;
        for (char c : Keys.AsString() + ",") {
            if (c == ',') {
                add(rtl::Variant(rtl::Trim(part)));
                part.clear();
            } else {
                part += c;
            }
        }
    } else {
        add(Keys);
    }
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

bool TStdItemsTreeReferenceForm::CanSelectItem() { return CanSelectItem(TreeView->Selected()); }

bool TStdItemsTreeReferenceForm::CanSelectItem(vcl::TTreeNode* Node) { return Node != nullptr; }

void TStdItemsTreeReferenceForm::ApplyFilter()
{
    if (cds->Active())
        cds->SoftRefresh();
    RefreshTree();
}

std::string TStdItemsTreeReferenceForm::GetProcessorName() { return RefName(); }

std::string TStdItemsTreeReferenceForm::GetDocumentName() { return RefName(); }

std::int64_t TStdItemsTreeReferenceForm::NewRecordParentID() { return GetID(); }

void TStdItemsTreeReferenceForm::RefreshTree()
{
    const std::int64_t id = GetID();
    TreeView->Items().BeginUpdate();
    try {
        FillTree();
    } catch (...) {
        TreeView->Items().EndUpdate();
        throw;
    }
    TreeView->Items().EndUpdate();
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
    for (vcl::TTreeNode* p = node->Parent(); p; p = p->Parent())
        p->SetExpanded(true);
    TreeView->SetSelected(node);
    return TreeView->Selected() == node;
}

std::int64_t TStdItemsTreeReferenceForm::GetID() const { return NodeID(TreeView->Selected()); }

void TStdItemsTreeReferenceForm::UncheckNode(vcl::TTreeNode* Node)
{
    if (Node)
        Node->SetChecked(false);
}

bool TStdItemsTreeReferenceForm::FindRowByID(std::int64_t ID, int& Index) const
{
    nucpack::TNDataStore* store = cds->DataStore();
    Index = store ? FindStoreRow(*store, "ID", rtl::Variant(static_cast<long long>(ID))) : -1;
    return Index >= 0;
}

TStdRefTreeNode* TStdItemsTreeReferenceForm::AddRowNode(vcl::TTreeNode* Parent, const std::string& Text)
{
    auto* node = dynamic_cast<TStdRefTreeNode*>(TreeView->Items().AddChild(Parent, Text));
    if (!node)
        throw rtl::EInvalidOperation("Узел дерева справочника не того класса");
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
    if (NewParent == Node || (NewParent && NewParent->HasAsParent(Node)))
        throw nucpack::ENError("Нельзя перенести элемент в подчинённый ему", nucpack::NERR_INPUT);
    const std::int64_t parentId = NodeID(NewParent);
    xml::Element request = nucpack::NewRequest("REFERENCE", "change_parent");
    request.setAttribute("ref_name", GetProcessorName());
    request.setAttribute("ID", node->ID());
    request.setAttribute("VERSION", node->Version());
    request.setAttribute("PARENT_ID", NewParent ? std::to_string(parentId) : std::string());
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(WindowKernel(*this), request));
    const std::int64_t version = nucpack::GetInt64Attr(reply.documentElement(), "VERSION", node->Version() + 1);
    node->SetVersion(version);
    int index = -1;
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

// ---- records

std::string TStdItemsTreeReferenceForm::EditChildName(std::int64_t ID) { return "Edit_" + std::to_string(ID); }

void TStdItemsTreeReferenceForm::CheckActionsEnabled()
{
    const bool hasNode = TreeView->Selected() != nullptr;
    const bool canChange = !FRefReadOnly;
    NewAction->SetEnabled(canChange && (FAccess & 8) != 0);
    EditAction->SetEnabled(hasNode);
    DeleteAction->SetEnabled(canChange && hasNode && (FAccess & 2) != 0);
    SelectAction->SetEnabled(FSelectMode && (hasNode || FMultiSelect));
    RefCancelAction->SetEnabled(FSelectMode);
}

void TStdItemsTreeReferenceForm::NewRecord()
{
    if (FRefReadOnly || (FAccess & 8) == 0)
        return;
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(RefName()));
    record.setAttribute("ID", nucpack::Gen_ID64());
    const std::int64_t parent = NewRecordParentID();
    if (parent != 0 && cds->FindField("PARENT_ID"))
        record.setAttribute("PARENT_ID", parent);
    record.setAttribute("DocAction", "Insert");
    OpenChildDocument(GetDocumentName(), InsertChildName, record);
}

void TStdItemsTreeReferenceForm::EditRecord()
{
    const std::int64_t id = GetID();
    int index = -1;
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
    if (FRefReadOnly || (FAccess & 2) == 0 || !node)
        return;
    if (!DeleteRecordQuery())
        return;
    const std::int64_t id = node->ID();
    xml::Element request = nucpack::NewRequest("REFERENCE", "delete");
    request.setAttribute("ref_name", GetProcessorName());
    request.setAttribute("ID", id);
    request.setAttribute("VERSION", node->Version());
    nucpack::ExecXML(WindowKernel(*this), request);
    int index = -1;
    if (FindRowByID(id, index))
        cds->DataStore()->DeleteRow(index);
    RefreshTree();
}

void TStdItemsTreeReferenceForm::SelectRecord()
{
    if (!FSelectMode)
        return;
    FChoiceMade = false;
    std::vector<TStdRefTreeNode*> nodes;
    CollectChosen(nodes);
    if (nodes.empty())
        return;
    FChosen.clear();
    for (TStdRefTreeNode* n : nodes)
        FChosen.push_back(n->ID());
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
    FMultiSelect = Value;
    TreeView->SetCheckBoxes(Value);
}

} // namespace deskpack
