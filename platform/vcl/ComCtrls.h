// Page controls, tree views, progress bars and tool bars.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

class TPageControl;

// A page of a page control. Its controls show only while it is the active
// page; a page with TabVisible off has no tab (it still counts in PageCount).
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner = nullptr);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* pc);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool v);
    int PageIndex() const;
    void SetPageIndex(int v);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }
    int TabIndex() const; // among the visible tabs, -1 when hidden

    bool ShowsChildren() const override;
    bool CanShowChildrenForFocus() const override;
    void ShowChildrenForFocus() override;
    bool TakesFocusOnClick() const override { return false; }

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = -1;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Setting ActivePage from code fires nothing (but the sheets' OnShow and
// OnHide); the user's choice of a tab fires OnChanging (which may refuse)
// and OnChange.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner = nullptr);
    ~TPageControl() override;
    void Describe(TControlDescription& description) const override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The next page with a visible tab after (or before) the given one.
    TTabSheet* FindNextPage(TTabSheet* current, bool forward, bool checkTabVisible) const;
    void SelectNextPage(bool forward, bool checkTabVisible = true);
    // The user's click on a tab (the sheet must have a visible tab).
    void UserSelectPage(TTabSheet* page);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void ChangeActivePage(TTabSheet* page);
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

// ---- tree views ----

class TTreeNodes;
class TCustomTreeView;

enum class TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

// A node. Children are owned by their parent node, top-level nodes by the
// tree's Items. Subclasses (OnCreateNodeClass) carry their own data.
//
// Siblings form a doubly linked list, so adding, removing and moving a node
// take constant time whatever the number of its siblings; nothing walks the
// tree by recursion, so a chain of any depth is built, moved and freed
// without exhausting the stack.
class TTreeNode {
public:
    explicit TTreeNode(TTreeNodes* owner);
    virtual ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& v) { FText = v; }
    void* Data() const { return reinterpret_cast<void*>(static_cast<std::intptr_t>(FData)); }
    void SetData(void* v) { FData = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(v)); }
    std::int64_t DataInt() const { return FData; }
    void SetDataInt(std::int64_t v) { FData = v; }

    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;
    TTreeNode* Parent() const { return FParent; }
    int Count() const { return FChildren.Count; }
    TTreeNode* Item(int index) const;
    bool HasChildren() const { return FChildren.First || FHasChildren; }
    // Shows the expand button without children yet (lazy loading).
    void SetHasChildren(bool v) { FHasChildren = v; }
    int Index() const;
    int Level() const;
    int AbsoluteIndex() const;
    bool IsFirstNode() const { return !FParent && Index() == 0; }

    TTreeNode* GetFirstChild() const { return FChildren.First; }
    TTreeNode* GetLastChild() const { return FChildren.Last; }
    TTreeNode* GetNextSibling() const { return FNextSibling; }
    TTreeNode* GetPrevSibling() const { return FPrevSibling; }
    // Depth-first order over the whole tree.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    // The next node shown (its parents expanded).
    TTreeNode* GetNextVisible() const;
    bool IsVisible() const;
    bool HasAsParent(const TTreeNode* node) const;

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool v);
    void Expand(bool recurse = false);
    void Collapse(bool recurse = false);
    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const { return Selected(); }

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int v) { FSelectedIndex = v; }
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int v) { FStateIndex = v; }
    // Check box state of check-box trees (kept apart from StateIndex).
    bool Checked() const { return FChecked; }
    void SetChecked(bool v) { FChecked = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    bool Bold() const { return FBold; }
    void SetBold(bool v) { FBold = v; }

    // Moves the node (with its subtree) relative to destination; a null
    // destination with naAdd/naAddChild makes it the last top-level node.
    // Raises EInvalidOperation when the destination is inside the node.
    virtual void MoveTo(TTreeNode* destination, TNodeAttachMode mode);
    // Frees the node and its children.
    void Delete();
    void DeleteChildren();
    // Sorts the children by text (or the tree's OnCompare).
    bool AlphaSort(bool recurse = false);
    bool CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare, bool recurse = false);

private:
    friend class TTreeNodes;

    // The children of a node or the top-level nodes of a tree. Index() and
    // Item() read a table of the list made on first use; adding or removing
    // the last node keeps the table, other changes drop it.
    struct TNodeList {
        TTreeNode* First = nullptr;
        TTreeNode* Last = nullptr;
        int Count = 0;
        mutable std::vector<TTreeNode*> Table;
        mutable bool Indexed = false;

        // Links node in before `before` (at the end for nullptr).
        void InsertBefore(TTreeNode* node, TTreeNode* before) noexcept;
        void Remove(TTreeNode* node) noexcept;
        TTreeNode* At(int index) const;
        int IndexOf(const TTreeNode* node) const;
        // Reorders the list by compare (stable); the list stays as it was
        // when compare throws.
        void Sort(const std::function<int(TTreeNode*, TTreeNode*)>& compare);
        void Forget() const noexcept;
        void MakeTable() const;
    };

    TNodeList& SiblingList() const;
    // In a tree's lists (a node just made, or taken out, is not).
    bool Attached() const;
    void ExpandNode();
    void CollapseNode();
    // The node after n in depth-first order within root's subtree.
    static TTreeNode* NextInSubtree(const TTreeNode* n, const TTreeNode* root);
    // Frees the nodes of a sibling chain and all their children, parents
    // before children, with the chain itself as the stack.
    static void FreeChain(TTreeNode* first) noexcept;

    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr;
    TTreeNode* FPrevSibling = nullptr;
    TTreeNode* FNextSibling = nullptr;
    TNodeList FChildren;
    mutable int FIndex = -1; // in the sibling list's table while it is indexed
    std::string FText;
    std::int64_t FData = 0;
    bool FExpanded = false, FHasChildren = false, FChecked = false, FEnabled = true, FBold = false;
    int FImageIndex = -1, FSelectedIndex = -1, FStateIndex = -1;
};

// The nodes of a tree view.
class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView* owner);
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    TCustomTreeView* Owner() const { return FOwner; }
    // All nodes.
    int Count() const { return FCount; }
    // The node at an absolute (depth-first) index. Reading the nodes one
    // after another (forwards or backwards) takes constant time per node.
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    TTreeNode* GetFirstNode() const { return FRoots.First; }
    int RootCount() const { return FRoots.Count; }

    // Add: last sibling of `sibling` (top level for nullptr); AddFirst: first
    // sibling; AddChild: last child of `parent` (top level for nullptr);
    // Insert: before `sibling`. A relative node of another tree raises
    // EInvalidOperation.
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
    TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
    TTreeNode* InsertObject(TTreeNode* sibling, const std::string& text, void* data);
    // Places a node made elsewhere (e.g. by the framework) like AddChild.
    TTreeNode* AddNode(std::unique_ptr<TTreeNode> node, TTreeNode* relative, TNodeAttachMode mode);

    // Frees the node with its subtree, the deepest last child first, each
    // reported to OnDeletion. A node of another tree raises EInvalidOperation.
    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate()
    {
        if (FUpdateCount > 0)
            --FUpdateCount;
    }
    bool Updating() const { return FUpdateCount > 0; }

    // The first node (depth-first) for which the predicate holds.
    TTreeNode* FindNode(const std::function<bool(TTreeNode*)>& predicate) const;
    TTreeNode* FindNodeByText(std::string_view text) const;
    TTreeNode* FindNodeByData(const void* data) const;
    TTreeNode* FindNodeByDataInt(std::int64_t data) const;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* Attach(std::unique_ptr<TTreeNode> node, TTreeNode* relative, TNodeAttachMode mode);
    std::unique_ptr<TTreeNode> Detach(TTreeNode* node);
    // Places a node taken out of the lists; takes it out again. Neither
    // changes Count.
    void Link(TTreeNode* node, TTreeNode* relative, TNodeAttachMode mode) noexcept;
    void Unlink(TTreeNode* node) noexcept;
    bool Holds(const TTreeNode* node) const;
    void CheckHeld(const TTreeNode* node) const;
    void SortRoots(const std::function<int(TTreeNode*, TTreeNode*)>& compare);
    // Forgets the position Item() keeps; every change of shape calls it.
    void Changed() const noexcept { FCursor = nullptr; }
    // The nodes of the subtree.
    static int CountOf(const TTreeNode* node);

    TCustomTreeView* FOwner;
    TTreeNode::TNodeList FRoots;
    int FCount = 0;
    int FUpdateCount = 0;
    bool FClearing = false;
    // The node Item() found last, and its index.
    mutable const TTreeNode* FCursor = nullptr;
    mutable int FCursorIndex = 0;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& Allow)>;
using TTVCompareEvent = std::function<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, int& Compare)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)>;
using TTVCreateNodeClassEvent = std::function<std::unique_ptr<TTreeNode>(TTreeNodes* Owner)>;
// How a node is drawn: whether it is the selected one, and the colour of its
// text, which the tree's OnCustomDrawItem may change.
struct TTreeNodeDrawState {
    bool Selected = false;
    TColor FontColor = clWindowText;
};
using TTVCustomDrawItemEvent = std::function<void(TObject* Sender, TTreeNode* Node, TTreeNodeDrawState& State)>;

// Selecting a node, from code or by the user, fires OnChanging (which may
// refuse) and OnChange, as the tree control reports both.
class TCustomTreeView : public TWinControl {
public:
    explicit TCustomTreeView(TComponent* AOwner = nullptr);
    ~TCustomTreeView() override;
    void Describe(TControlDescription& description) const override;

    TTreeNodes& Items() { return *FItems; }
    const TTreeNodes& Items() const { return *FItems; }
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const { return FItems->GetFirstNode(); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool v) { FHideSelection = v; }
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool v) { FCheckBoxes = v; }
    bool SortType() const { return FSorted; }
    void FullExpand();
    void FullCollapse();
    bool AlphaSort(bool recurse = true);
    bool CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare, bool recurse = true);

    // Makes a node for Items: OnCreateNodeClass when set, else CreateNode.
    std::unique_ptr<TTreeNode> NewNode();
    // The user's click on a node (selects it) and the user's toggle of its
    // check box.
    void UserSelect(TTreeNode* node);
    // The colour the node's text is drawn in: the tree's text colour unless
    // OnCustomDrawItem gives another.
    TColor NodeFontColor(TTreeNode* node);

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVChangedEvent OnExpanded;
    TTVExpandingEvent OnCollapsing;
    TTVChangedEvent OnCollapsed;
    TTVChangedEvent OnDeletion;
    TTVCompareEvent OnCompare;
    TTVEditedEvent OnEdited;
    TTVCreateNodeClassEvent OnCreateNodeClass;
    TTVCustomDrawItemEvent OnCustomDrawItem;

protected:
    virtual std::unique_ptr<TTreeNode> CreateNode();

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    void NodeDeleting(TTreeNode* node);
    std::unique_ptr<TTreeNodes> FItems;
    TTreeNode* FSelected = nullptr;
    bool FReadOnly = false, FHideSelection = true, FCheckBoxes = false, FSorted = false;
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};

// ---- progress and tool bars ----

class TProgressBar : public TWinControl {
public:
    using TWinControl::TWinControl;
    void Describe(TControlDescription& description) const override;
    int Min() const { return FMin; }
    void SetMin(int v)
    {
        FMin = v;
        SetPosition(FPosition);
    }
    int Max() const { return FMax; }
    void SetMax(int v)
    {
        FMax = v;
        SetPosition(FPosition);
    }
    int Position() const { return FPosition; }
    void SetPosition(int v) { FPosition = v < FMin ? FMin : (v > FMax ? FMax : v); }
    int Step() const { return FStep; }
    void SetStep(int v) { FStep = v; }
    void StepIt() { StepBy(FStep); }
    // Past the end the bar starts again from Min, as the control does.
    void StepBy(int delta);
    bool TakesFocusOnClick() const override { return false; }

private:
    int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
};

class TToolBar : public TWinControl {
public:
    using TWinControl::TWinControl;
    bool TakesFocusOnClick() const override { return false; }
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool v) { FShowCaptions = v; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool v) { FFlat = v; }

private:
    bool FShowCaptions = false, FFlat = true;
};

class TPopupMenu;
class TMenuItem;
enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// A tool button never takes the focus: a click runs OnClick or its action
// while the focus stays where it is (and no OnExit fires).
class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle v) { FStyle = v; }
    bool Down() const { return FDown; }
    void SetDown(bool v);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool v) { FGrouped = v; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* m);
    void Click() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void ApplyActionChecked(bool checked) override { SetDown(checked); }

private:
    TToolButtonStyle FStyle = TToolButtonStyle::tbsButton;
    bool FDown = false, FGrouped = false;
    int FImageIndex = -1;
    TPopupMenu* FDropdownMenu = nullptr;
};

class TStatusBar : public TWinControl {
public:
    using TWinControl::TWinControl;
    void Describe(TControlDescription& description) const override;
    bool TakesFocusOnClick() const override { return false; }
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool v) { FSimplePanel = v; }
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& v) { FSimpleText = v; }
    std::vector<std::string>& Panels() { return FPanels; }

private:
    bool FSimplePanel = false;
    std::string FSimpleText;
    std::vector<std::string> FPanels;
};

} // namespace vcl
