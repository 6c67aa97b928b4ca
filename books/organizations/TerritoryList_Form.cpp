/*
 * Shows the territories as a tree, filters it by budget level, and moves branches by cut and
 * paste. FillTree has RebuildNodes merge a sorted snapshot of the data set (TRows) into the
 * existing nodes, then ApplyFilter prunes those whose level is not chosen. Pruning destroys nodes,
 * so FFiltered records that a pass has run and the next one must rebuild first. Cutting only puts
 * a territory's ID on the clipboard; the paste finds that node again, checks the move and calls
 * ChangeParent.
 */
#include "books/organizations/TerritoryList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace organizations {

nucpack::TNDataStore& TerritoryBookStore()
{
    return product::TerritoryStore();
}

// Pads with leading zeros so that comparing text orders codes by number: as plain text "10" comes
// before "9", but "09" comes before "10". If the width were 5, "12" would become "00012". A code
// already at or over the width is returned uncut.
std::string TerritorySortCode(const std::string& Code)
{
    const int length = rtl::Length(Code);
    if (length >= TerritoryCodeWidth)
        return Code;
    return rtl::StringOfChar('0', TerritoryCodeWidth - length) + Code;
}

namespace {

// Gives 0 for a null node or one of another class; cdsFilterRecord keeps rows with ID 0 out, so 0
// can't be mistaken for a territory.
std::int64_t NodeID(const vcl::TTreeNode* Node)
{
    const auto* node = dynamic_cast<const deskpack::TStdRefTreeNode*>(Node);
    return node ? node->ID() : 0;
}

std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

} // namespace

// The rows of the data set by parent, each parent's rows in the index order
// (sort code, name, ID). Rows without a parent, or with parent 0, are the
// top level.
struct TTerritoryTreeForm::TRows {
    struct TRow {
        std::int64_t ID = 0;
        std::int64_t Version = 0;
        std::int64_t BudgLevelID = 0;
        std::string Caption;
        std::string SortCode;
    };
    // Top and Children hold positions in this vector, not pointers, so they stay valid while it
    // grows. The tree is filled from Top downwards: a row whose parent is not among the rows gets
    // no node.
    std::vector<TRow> Rows;
    std::vector<int> Top;
    std::unordered_map<std::int64_t, std::vector<int>> Children;

    explicit TRows(TTerritoryTreeForm& Form)
    {
        nucpack::TNDataSet& ds = *Form.cds;
        // A closed data set yields no rows, and with them an empty tree.
        const int count = ds.Active() ? ds.RecordCount() : 0;
        Rows.reserve(count);
        for (int pos = 0; pos < count; ++pos) {
            TRow row;
            row.ID = rtl::VarToInt64Def(ds.FieldValueAt(pos, *Form.cdsID), 0);
            row.Version = rtl::VarToInt64Def(ds.FieldValueAt(pos, *Form.cdsVERSION), 0);
            row.BudgLevelID = rtl::VarToInt64Def(ds.FieldValueAt(pos, *Form.cdsBUDGLEVEL_ID), 0);
            row.Caption = rtl::VarToStr(ds.FieldValueAt(pos, *Form.cdsCAPTION));
            // Computed with the same function as the SORT_CODE field in cdsCalcFields, so the tree
            // and the field agree on the order.
            row.SortCode = TerritorySortCode(rtl::VarToStr(ds.FieldValueAt(pos, *Form.cdsCODE)));
            const std::int64_t parent = rtl::VarToInt64Def(ds.FieldValueAt(pos, *Form.cdsPARENT_ID), 0);
            Rows.push_back(std::move(row));
            // A parent of 0 is the top level too, as an absent one.
            if (parent == 0)
                Top.push_back(pos);
            else
                Children[parent].push_back(pos);
        }
        const auto before = [this](int a, int b) {
            const TRow& x = Rows[a];
            const TRow& y = Rows[b];
            if (x.SortCode != y.SortCode)
                return x.SortCode < y.SortCode;
            if (const int c = rtl::AnsiCompareStr(x.Caption, y.Caption); c != 0)
                return c < 0;
            // std::sort does not keep the order of equal elements; the ID settles ties, so
            // territories with the same code and name don't change places between rebuilds.
            return x.ID < y.ID;
        };
        std::sort(Top.begin(), Top.end(), before);
        for (auto& [parent, rows] : Children)
            std::sort(rows.begin(), rows.end(), before);
    }
    // Null means a leaf. The pointer leads into this object and must not outlive it.
    const std::vector<int>* ChildrenOf(std::int64_t ID) const
    {
        const auto it = Children.find(ID);
        return it == Children.end() ? nullptr : &it->second;
    }
};

TTerritoryTreeForm::TTerritoryTreeForm(vcl::TComponent* AOwner) : TStdItemsTreeReferenceForm(AOwner)
{
    SetName("TerritoryTreeForm");
    SetCaption("Иерархия территорий");
    cds->SetDataStore(&TerritoryBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "ID"),
        deskpack::Field(cdsPARENT_ID, "PARENT_ID", "PARENT_ID"),
        deskpack::Field(cdsVERSION, "VERSION", "VERSION"),
        deskpack::Field(cdsCAPTION, "CAPTION", "CAPTION").Size(100),
        deskpack::Field(cdsIMNS_ID, "IMNS_ID", "IMNS_ID"),
        deskpack::Field(cdsOKATO, "OKATO", "OKATO").Size(11),
        deskpack::Field(cdsCODE, "CODE", "CODE").Size(20),
        deskpack::Field(cdsBUDGLEVEL_ID, "BUDGLEVEL_ID", "BUDGLEVEL_ID"),
        deskpack::Calculated(cdsSORT_CODE, "SORT_CODE", "SORT_CODE").Size(TerritoryCodeWidth),
    });
    cds->OnCalcFields = deskpack::Bind(this, &TTerritoryTreeForm::cdsCalcFields);
    // RebuildNodes needs this node class to store the budget level, and throws if it meets any
    // other.
    TreeView->OnCreateNodeClass = [](vcl::TTreeNodes* Owner) -> std::unique_ptr<vcl::TTreeNode> {
        return std::make_unique<TTerrRefTreeNode>(Owner);
    };

    ShowFilterPanel();
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    // With several levels allowed, the edit's key value is a comma-separated list, and it is
    // treated as one wherever the filter is read.
    edtBudgLevel = ui.RefEdit("edtBudgLevel", "Уровень бюджета",
                              {"BUDGLEVEL", "ID", "CAPTION", "MULTISELECT=1", &product::ClientDM().Store("BUDGLEVEL")});
    edtBudgLevel->OnChange = deskpack::Bind(this, &TTerritoryTreeForm::edtBudgLevelChange);

    actSelectAll = ActionList->AddAction("actSelectAll", "Выделить все");
    actSelectChild = ActionList->AddAction("actSelectChild", "Выделить подчиненные территории");
    actClearAll = ActionList->AddAction("actClearAll", "Снять все выделения");
    actClipboardCut = ActionList->AddAction("actClipboardCut", "Вырезать", "Ctrl+X");
    actClipboardPaste = ActionList->AddAction("actClipboardPaste", "Вставить", "Ctrl+V");
    actSelectAll->OnExecute = deskpack::BindShowingErrors(this, &TTerritoryTreeForm::actSelectAllExecute);
    actSelectChild->OnExecute = deskpack::BindShowingErrors(this, &TTerritoryTreeForm::actSelectChildExecute);
    actClearAll->OnExecute = deskpack::BindShowingErrors(this, &TTerritoryTreeForm::actClearAllExecute);
    actClipboardCut->OnExecute = deskpack::BindShowingErrors(this, &TTerritoryTreeForm::actClipboardCutExecute);
    actClipboardPaste->OnExecute = deskpack::BindShowingErrors(this, &TTerritoryTreeForm::actClipboardPasteExecute);
    vcl::TMenuItem& menu = TStdRefWindowParts::PopupMenu->Items();
    int place = 0;
    // The items go in at positions 0 to 4, ahead of the entries the menu already has, and the
    // separator follows at 5. The form owns the items, so they are not deleted by hand.
    for (vcl::TAction* action : {actSelectAll, actSelectChild, actClearAll, actClipboardCut, actClipboardPaste}) {
        action->OnUpdate = deskpack::Bind(this, &TTerritoryTreeForm::ActionsUpdate);
        auto* item = new vcl::TMenuItem(this);
        item->SetAction(action);
        menu.Insert(place++, item);
    }
    auto* separator = new vcl::TMenuItem(this);
    separator->SetCaption("-");
    menu.Insert(place, separator);

    // Last: an open store applies the filter at once.
    FRowFilter =
        std::make_unique<deskpack::TMethodFilter<TTerritoryTreeForm>>(*this, &TTerritoryTreeForm::cdsFilterRecord);
    SetOwnRowFilter(FRowFilter.get());
}

TTerritoryTreeForm::~TTerritoryTreeForm()
{
    // FRowFilter goes before the base class part does, so the base must let go of it here.
    SetOwnRowFilter(nullptr);
}

void TTerritoryTreeForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                              bool SelectMode)
{
    TStdItemsTreeReferenceForm::Init(RefName, Obj, Params, SelectMode);
    // Dragging a node is an edit, so it is off while the tree serves to pick a territory. It is
    // set after the base Init so that its value stands.
    SetAllowDrag(!SelectMode);
}

bool TTerritoryTreeForm::DeleteRecordQuery()
{
    // Without a selected node there is nothing to name in the question, and the answer is a
    // refusal.
    vcl::TTreeNode* node = TreeView->Selected();
    if (!node)
        return false;
    return nucpack::ShowMessage(rtl::Format(SDeleteTerritory, node->Text()),
                                nucpack::NMB_OKCANCEL | nucpack::NMB_ICONWARNING) == nucpack::NID_OK;
}

void TTerritoryTreeForm::cdsCalcFields(nucpack::TNDataSet*)
{
    cdsSORT_CODE->SetAsString(TerritorySortCode(cdsCODE->AsString()));
}

void TTerritoryTreeForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // Drops rows whose ID is empty, zero or not a number. Accept is assigned outright here, not
    // merely lowered.
    Accept = rtl::StrToInt64Def(Store.GetAsString(Row, "ID"), 0) != 0;
}

void TTerritoryTreeForm::FillTree()
{
    RebuildNodes();
    // The rebuild has just restored every node, so the flag is cleared to spare ApplyFilter a
    // second rebuild.
    FFiltered = false;
    ApplyFilter();
}

// Reuses nodes where it can instead of clearing the tree each time, so nodes that stay are the
// same objects as before.
void TTerritoryTreeForm::RebuildNodes()
{
    // The snapshot is taken before anything is switched off, so a failure while reading rows
    // leaves the tree and its handler untouched.
    const TRows rows(*this);
    vcl::TTreeNodes& items = TreeView->Items();
    items.BeginUpdate();
    // The handler is taken off so that it doesn't run while nodes are half filled or being
    // deleted. Both exits, normal and by exception, must put it back and close the BeginUpdate.
    vcl::TTVChangedEvent onChange = std::move(TreeView->OnChange);
    TreeView->OnChange = nullptr;
    const auto fill = [&](vcl::TTreeNode* Node, int Row, bool Child) {
        auto* node = dynamic_cast<TTerrRefTreeNode*>(Node);
        if (!node)
            throw rtl::EInvalidOperation("Узел дерева территорий не того класса");
        const TRows::TRow& row = rows.Rows[Row];
        node->SetID(row.ID);
        node->SetVersion(row.Version);
        node->SetBudgLevelID(row.BudgLevelID);
        node->SetText(row.Caption);
        if (Child) {
            node->SetImageIndex(1);
            node->SetSelectedIndex(1);
        }
        return node;
    };
    try {
        // A single root is kept and refilled from the first top row, whatever territory it showed
        // before; several roots, or no top rows at all, mean starting from an empty tree.
        if (items.RootCount() > 1 || rows.Top.empty())
            items.Clear();
        std::vector<vcl::TTreeNode*> pending;
        vcl::TTreeNode* kept = items.GetFirstNode();
        for (std::size_t i = 0; i < rows.Top.size(); ++i) {
            vcl::TTreeNode* node = i == 0 && kept ? kept : items.AddChild(nullptr, "");
            pending.push_back(fill(node, rows.Top[i], false));
        }
        // Each node's children merged with its rows, both in order: a child
        // whose row comes at its place stays, the others go, the missing
        // rows get new nodes.
        while (!pending.empty()) {
            // The node's ID was set by fill before the node was queued, and it is the key that
            // finds its rows.
            vcl::TTreeNode* parent = pending.back();
            pending.pop_back();
            const std::vector<int>* children = rows.ChildrenOf(NodeID(parent));
            vcl::TTreeNode* child = parent->GetFirstChild();
            if (children)
                for (const int row : *children) {
                    const std::int64_t id = rows.Rows[row].ID;
                    while (child && id > NodeID(child)) {
                        // The next sibling is read first, because the deletion destroys the node
                        // it would be read from.
                        vcl::TTreeNode* next = child->GetNextSibling();
                        items.Delete(child);
                        child = next;
                    }
                    if (!child || id < NodeID(child)) {
                        fill(child ? items.Insert(child, "") : items.AddChild(parent, ""), row, true);
                    } else {
                        fill(child, row, true);
                        child = child->GetNextSibling();
                    }
                }
            while (child) {
                vcl::TTreeNode* next = child->GetNextSibling();
                items.Delete(child);
                child = next;
            }
            // Queued only after the surplus children are gone, so the queue never holds a deleted
            // node.
            for (vcl::TTreeNode* c = parent->GetFirstChild(); c; c = c->GetNextSibling())
                pending.push_back(c);
        }
    } catch (...) {
        TreeView->OnChange = std::move(onChange);
        items.EndUpdate();
        throw;
    }
    TreeView->OnChange = std::move(onChange);
    items.EndUpdate();
}

bool TTerritoryTreeForm::MatchesFilter(std::int64_t BudgLevelID) const
{
    const std::string filter = KeyText(*edtBudgLevel);
    // No chosen level means no filter, so everything matches.
    return filter.empty() || deskpack::IsInCommaList(filter, BudgLevelID);
}

void TTerritoryTreeForm::ApplyFilter()
{
    if (FFiltered)
        RebuildNodes(); // the territories an earlier filter removed come back
    const std::string filter = KeyText(*edtBudgLevel);
    if (!filter.empty()) {
        const std::string framed = deskpack::FrameCommaList(filter);
        // The roots are collected beforehand because pruning deletes roots and lifts their
        // children to the top level, which would upset a walk along the siblings. Lifted nodes
        // have already been judged and need no second visit.
        std::vector<vcl::TTreeNode*> top;
        for (vcl::TTreeNode* n = TreeView->Items().GetFirstNode(); n; n = n->GetNextSibling())
            top.push_back(n);
        TreeView->Items().BeginUpdate();
        for (vcl::TTreeNode* n : top)
            PruneNode(n, framed);
        TreeView->Items().EndUpdate();
    }
    // Set even when the filter is empty: it says that a pass has run, not that something was
    // removed.
    FFiltered = true;
}

// Works from the bottom up and removes a node without losing its matching descendants. With levels
// A=1, B=2, C=1 nested as A > B > C and a filter of 1, C stays, moves from B to A, and B is
// deleted, leaving A > C.
void TTerritoryTreeForm::PruneNode(vcl::TTreeNode* Node, const std::string& Framed)
{
    std::vector<vcl::TTreeNode*> children;
    // A copy is needed because pruning a child can delete it and append its own children to this
    // node.
    for (vcl::TTreeNode* c = Node->GetFirstChild(); c; c = c->GetNextSibling())
        children.push_back(c);
    for (vcl::TTreeNode* c : children)
        PruneNode(c, Framed);
    const auto* node = dynamic_cast<const TTerrRefTreeNode*>(Node);
    if (node && deskpack::IsInFramedList(Framed, node->BudgLevelID()))
        return;
    // For a root the parent is null and the children become roots. They must be moved out before
    // the deletion, which would take the whole subtree with it.
    vcl::TTreeNode* parent = Node->Parent();
    while (vcl::TTreeNode* child = Node->GetFirstChild())
        child->MoveTo(parent, vcl::TNodeAttachMode::naAddChild);
    TreeView->Items().Delete(Node);
}

void TTerritoryTreeForm::edtBudgLevelChange(vcl::TObject*)
{
    if (cds->Active())
        RefreshTree();
}

// ---- actions

void TTerritoryTreeForm::ActionsUpdate(vcl::TObject*)
{
    const bool selected = TreeView->Selected() != nullptr;
    const bool multi = GetIsRefMultiSelect();
    actSelectAll->SetEnabled(multi && selected);
    actSelectChild->SetEnabled(multi && selected);
    actClearAll->SetEnabled(multi);
    actClipboardCut->SetEnabled(selected);
    // Any clipboard text enables pasting; whether it names a territory is checked when the action
    // runs.
    actClipboardPaste->SetEnabled(selected && !vcl::Application().ClipboardText().empty());
}

void TTerritoryTreeForm::actSelectAllExecute(vcl::TObject*)
{
    // Goes through nodes at every depth, but territories pruned by the filter have no node and are
    // not checked.
    for (int i = 0; i < TreeView->Items().Count(); ++i)
        TreeView->Items().Item(i)->SetChecked(true);
}

void TTerritoryTreeForm::actSelectChildExecute(vcl::TObject*)
{
    if (vcl::TTreeNode* node = TreeView->Selected())
        for (vcl::TTreeNode* c = node->GetFirstChild(); c; c = c->GetNextSibling())
            c->SetChecked(true);
}

void TTerritoryTreeForm::actClearAllExecute(vcl::TObject*)
{
    for (int i = 0; i < TreeView->Items().Count(); ++i)
        UncheckNode(TreeView->Items().Item(i));
}

void TTerritoryTreeForm::actClipboardCutExecute(vcl::TObject*)
{
    if (vcl::TTreeNode* node = TreeView->Selected())
        vcl::Application().SetClipboardText(TerritoryClipboardPrefix + std::to_string(NodeID(node)));
}

void TTerritoryTreeForm::actClipboardPasteExecute(vcl::TObject*)
{
    const std::string text = vcl::Application().ClipboardText();
    if (!rtl::AnsiStartsStr(TerritoryClipboardPrefix, text))
        throw rtl::Exception(SNoTerritoryInClipboard);
    const std::string rest = text.substr(std::string_view(TerritoryClipboardPrefix).size());
    // Text that is not a number becomes -1, which ends in the "not found" message below with the
    // original text in it.
    const std::int64_t id = rtl::StrToInt64Def(rest, -1);
    vcl::TTreeNode* target = TreeView->Selected();
    if (!target)
        return;
    // SelectItem moves the selection as it searches, so the target is remembered beforehand and
    // selected again on both paths.
    vcl::TTreeNode* found = SelectItem(id) ? TreeView->Selected() : nullptr;
    if (!found || NodeID(found) != id) {
        SelectItem(NodeID(target));
        throw rtl::Exception(rtl::Format(STerritoryNotFound, rest));
    }
    SelectItem(NodeID(target));
    // A territory placed under itself or its own descendant would form a loop and cut the branch
    // off from the top level.
    if (found == target || target->HasAsParent(found))
        throw rtl::Exception(STerritoryIntoItself);
    ChangeParent(found, target);
}

KADREF_REGISTER_OBJECT_CLASS(TTerritoryModule);
KADREF_REGISTER_OBJECT_CLASS(TTerritoryReference);

} // namespace organizations
