// The tree window of a book: the rows of the book's data set as a tree of
// TStdRefTreeNode nodes (each keeping its row's ID and VERSION), New/Edit/
// Delete through the book's card, moving a node under another parent
// through the server, and a selection mode that hands the chosen nodes back.
//
// Every tree overrides FillTree (rebuild all nodes between BeginUpdate and
// EndUpdate of the tree's nodes); the base calls it on load and refresh.
#pragma once

#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdRefWindow.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace deskpack {

// A node of a book's tree: the row's ID (as a number and as the variant the
// row holds), its VERSION and one text of the row a book may keep (a code).
class TStdRefTreeNode : public vcl::TTreeNode {
public:
    explicit TStdRefTreeNode(vcl::TTreeNodes* Owner);

    std::int64_t ID() const { return FID; }
    // Sets both forms of the ID (and the node's DataInt).
    void SetID(std::int64_t Value);
    const rtl::Variant& VarID() const { return FVarID; }
    void SetVarID(const rtl::Variant& Value);
    std::int64_t Version() const { return FVersion; }
    void SetVersion(std::int64_t Value) { FVersion = Value; }
    const std::string& FieldText() const { return FFieldText; }
    void SetFieldText(const std::string& Value) { FFieldText = Value; }

private:
    std::int64_t FID = 0;
    rtl::Variant FVarID;
    std::int64_t FVersion = 0;
    std::string FFieldText;
};

class TStdItemsTreeReferenceForm : public TStdCustomForm, public IAdvancedReferenceHandler, public TStdRefWindowParts {
public:
    explicit TStdItemsTreeReferenceForm(vcl::TComponent* AOwner = nullptr);
    ~TStdItemsTreeReferenceForm() override;

    // ---- the virtual operations, in slot order
    virtual void GetFormParams(rtl::TStringList& List);
    virtual void SetFormParams(const rtl::TStringList& List);
    // Event 0 from the tree's own Insert/Edit card: the row is refreshed (or
    // added) from the card's record and the tree rebuilt. Overrides call it
    // first.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // Binds (store index PARENT_ID;ID when the data set has both fields),
    // loads, fills and shows. A field of the data set that its store lacks
    // raises EDataSetError (SNoStoreField) before anything is loaded.
    virtual void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params, bool SelectMode);
    using TStdCustomForm::Init;
    // The data set's field names joined by ";".
    virtual std::string GetFieldNames();
    // The field of the chosen nodes' rows: the value for one, a comma list
    // for several, Null for none.
    virtual rtl::Variant GetFieldValues(const std::string& FieldName);
    // Preselects by keys (IDs): checks them in a multi-select tree (all
    // others unchecked first), else selects the first; true when found.
    bool SelectRows(const rtl::Variant& Keys) override;
    // The IDs of the chosen nodes as a variant array (checked nodes that may
    // be chosen in a multi-select tree, else the selected node).
    rtl::Variant GetSelectedRows() override;
    // Asks before the selected node's row is deleted; false with no
    // selection.
    virtual bool DeleteRecordQuery();
    // Rebuilds every node.
    virtual void FillTree() = 0;
    // Whether the selected node (without argument) or the node may be
    // chosen.
    virtual bool CanSelectItem();
    virtual bool CanSelectItem(vcl::TTreeNode* Node);
    // Applies the window's filter to the tree (RefreshTree by default).
    virtual void ApplyFilter();

    // ---- operations
    // The text sent as ref_name (the reference name).
    virtual std::string GetProcessorName();
    // Rebuilds the tree keeping the selected ID.
    void RefreshTree();
    // Reloads the store from the server and rebuilds.
    void RefreshData();
    // Selects the node of the ID (expanding its parents); false when none.
    bool SelectItem(std::int64_t ID);
    // The ID of the selected node, 0 with no selection.
    std::int64_t GetID() const;
    // The node of the ID, or null.
    TStdRefTreeNode* FindNode(std::int64_t ID) const;
    void UncheckNode(vcl::TTreeNode* Node);
    bool GetIsRefMultiSelect() const { return FMultiSelect; }
    // Moves the node under another parent (null: the top level) through the
    // server: <REFERENCE action="change_parent" ref_name ID VERSION
    // PARENT_ID/>; the node and its row take the new parent and VERSION.
    void ChangeParent(vcl::TTreeNode* Node, vcl::TTreeNode* NewParent);
    // Adds a node for the data set's current row under the parent (ID and
    // VERSION from cds, its text given).
    TStdRefTreeNode* AddRowNode(vcl::TTreeNode* Parent, const std::string& Text);
    // FillTree through the kernel's tree builder over ID/PARENT_ID with the
    // text field (nodes keep ID and VERSION).
    void BuildTreeFromDataSet(const std::string& TextField, const std::string& IDField = "ID",
                              const std::string& ParentField = "PARENT_ID");

    void NewRecord();
    void EditRecord();
    void DeleteRecord();
    void SelectRecord();

    // ---- IAdvancedReferenceHandler
    void SetRefReadOnly(bool Value) override;
    void SetRefMultiSelect(bool Value) override;

    // The data set's fields from one table (see deskpack::AddFields; the
    // tree has no grid columns).
    void AddFields(std::initializer_list<TFieldSpec> Fields) { deskpack::AddFields(*cds, nullptr, Fields); }

    // ---- the filter panel
    // Shows the filter panel and its two actions (hidden unless a tree
    // filters): act_RestoreFilter empties the panel's edits and applies the
    // filter again, FilterPnlAction shows or hides the panel.
    void ShowFilterPanel();
    void RestoreFilter();

    // FillTree of a tree over ID and PARENT_ID: the nodes cleared and built
    // again from the data set with the text field, fully expanded, between
    // BeginUpdate and EndUpdate of the nodes.
    void FillTreeFromDataSet(const std::string& TextField);
    // Draws a node that CanSelectItem refuses in silver (RGB 192, 192, 192)
    // while it is selected and in grey (RGB 128, 128, 128) otherwise; other
    // nodes keep the tree's colours.
    void GreyUnselectableNodes();

    // Keeps, in the node's subtree, exactly the nodes Matches accepts: the
    // children are filtered first, in order; then, when the node itself is
    // not accepted, its remaining children move to its parent as its last
    // children (to the top level for a top-level node) and the node is
    // deleted. Each kept node ends under its nearest kept ancestor. The
    // subtree is walked without recursion.
    static void FilterTreeNode(vcl::TTreeNode* Node, const std::function<bool(vcl::TTreeNode*)>& Matches);
    // The same over every top-level node, in order.
    void FilterTreeNodes(const std::function<bool(vcl::TTreeNode*)>& Matches);

    // ---- moving nodes by dragging
    // Whether a node may be dragged under another one (off by default).
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    // The user drops the node onto the target (null: the top level): moved
    // through ChangeParent when dragging is allowed; false when it is not.
    bool DragDropNode(vcl::TTreeNode* Node, vcl::TTreeNode* Target);

    // ---- parts of the window (the reference panel, its buttons, the
    // actions and the popup menu are TStdRefWindowParts')
    nucpack::TNDataSet* cds;
    vcl::TTreeView* TreeView;
    vcl::TPanel* pnl_StdListFilter;
    vcl::TAction* act_RestoreFilter;
    vcl::TAction* FilterPnlAction;

protected:
    virtual std::string GetDocumentName();
    // The ID of the parent a new record gets (the selected node's ID; 0 for
    // none). NewRecord sets PARENT_ID from it when the data set has one.
    virtual std::int64_t NewRecordParentID();
    // The record a new row's card opens with (ID, PARENT_ID, DocAction
    // set); books add their own attributes (nothing by default).
    virtual void NewRecordXML(xml::Element& Record);
    // Creates the tree's nodes (TStdRefTreeNode); books give their own
    // class through TreeView->OnCreateNodeClass.
    static std::unique_ptr<vcl::TTreeNode> CreateRefNode(vcl::TTreeNodes* Owner);

private:
    bool FindRowByID(std::int64_t ID, int& Index) const;
    void CheckActionsEnabled();
    void CollectChosen(std::vector<TStdRefTreeNode*>& Nodes);

    bool FMultiSelect = false;
    bool FAllowDrag = false;
    std::vector<std::int64_t> FChosen;
};

} // namespace deskpack
