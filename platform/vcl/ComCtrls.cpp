#include "platform/vcl/ComCtrls.h"

#include <algorithm>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace vcl {

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    SetColor(clBtnFace);
}

TTabSheet::~TTabSheet()
{
    SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* pc)
{
    if (pc == FPageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    FPageControl = pc;
    SetParent(pc);
    if (pc)
        pc->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool v)
{
    if (v == FTabVisible)
        return;
    FTabVisible = v;
    if (!v && FPageControl && FPageControl->FActivePage == this)
        FPageControl->ChangeActivePage(FPageControl->FindNextPage(this, true, true));
    else if (v && FPageControl && !FPageControl->FActivePage)
        FPageControl->ChangeActivePage(this);
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int v)
{
    if (!FPageControl)
        return;
    auto& pages = FPageControl->FPages;
    pages.erase(std::find(pages.begin(), pages.end(), this));
    v = std::clamp(v, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + v, this);
}

int TTabSheet::TabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    int n = 0;
    for (TTabSheet* p : FPageControl->FPages) {
        if (p == this)
            return n;
        if (p->FTabVisible)
            ++n;
    }
    return -1;
}

bool TTabSheet::ShowsChildren() const
{
    return FPageControl && FPageControl->FActivePage == this;
}

bool TTabSheet::CanShowChildrenForFocus() const
{
    return FPageControl && FTabVisible;
}

void TTabSheet::ShowChildrenForFocus()
{
    if (FPageControl)
        FPageControl->SetActivePage(this);
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
}

TPageControl::~TPageControl()
{
    for (TTabSheet* p : FPages)
        p->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        throw rtl::EInvalidOperation("Tab index out of bounds (" + std::to_string(index) + ")");
    return FPages[static_cast<std::size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page)
{
    FPages.push_back(page);
    if (!FActivePage && page->TabVisible())
        FActivePage = page;
}

void TPageControl::RemovePage(TTabSheet* page)
{
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    if (FActivePage == page) {
        FActivePage = nullptr;
        for (TTabSheet* p : FPages)
            if (p->TabVisible()) {
                FActivePage = p;
                break;
            }
    }
}

void TPageControl::ChangeActivePage(TTabSheet* page)
{
    if (page == FActivePage)
        return;
    TTabSheet* old = FActivePage;
    // The focus cannot stay on a page that goes out of sight: it moves to
    // the page control first (OnExit fires; an exception there keeps the
    // page).
    if (old)
        if (TCustomForm* form = ParentForm();
            form && form->ActiveControl() && old->ContainsControl(form->ActiveControl())) {
            if (form->Visible() && CanFocus())
                form->FocusControl(this);
            else
                form->DefocusControl(old);
        }
    FActivePage = page;
    if (old && old->OnHide && !Destroying())
        old->OnHide(old);
    if (page && page->OnShow && !Destroying())
        page->OnShow(page);
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->FPageControl != this)
        throw rtl::EInvalidOperation("The sheet " + page->Name() + " is not a page of " + Name());
    ChangeActivePage(page);
}

int TPageControl::ActivePageIndex() const
{
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index)
{
    SetActivePage(index < 0 || index >= PageCount() ? nullptr : FPages[static_cast<std::size_t>(index)]);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool forward, bool checkTabVisible) const
{
    if (FPages.empty())
        return nullptr;
    int n = PageCount();
    int start = current ? current->PageIndex() : (forward ? n - 1 : 0);
    for (int k = 1; k <= n; ++k) {
        int i = ((start + (forward ? k : -k)) % n + n) % n;
        TTabSheet* p = FPages[static_cast<std::size_t>(i)];
        if (p != current && (!checkTabVisible || p->TabVisible()))
            return p;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool forward, bool checkTabVisible)
{
    if (TTabSheet* p = FindNextPage(FActivePage, forward, checkTabVisible))
        UserSelectPage(p);
}

void TPageControl::UserSelectPage(TTabSheet* page)
{
    if (!page || page->FPageControl != this)
        throw rtl::EInvalidOperation("Not a page of " + Name());
    if (!page->TabVisible())
        throw rtl::EInvalidOperation("The page " + page->Name() + " has no visible tab");
    if (page == FActivePage)
        return;
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    if (!allow)
        return;
    ChangeActivePage(page);
    if (OnChange)
        OnChange(this);
}

// ---- TTreeNode ----

void TTreeNode::TNodeList::InsertBefore(TTreeNode* node, TTreeNode* before) noexcept
{
    node->FNextSibling = before;
    node->FPrevSibling = before ? before->FPrevSibling : Last;
    if (node->FPrevSibling)
        node->FPrevSibling->FNextSibling = node;
    else
        First = node;
    if (before)
        before->FPrevSibling = node;
    else
        Last = node;
    if (Indexed) {
        if (before)
            Forget();
        else
            try {
                Table.push_back(node);
                node->FIndex = Count;
            } catch (...) {
                Forget();
            }
    }
    ++Count;
}

void TTreeNode::TNodeList::Remove(TTreeNode* node) noexcept
{
    if (Indexed) {
        if (node == Last)
            Table.pop_back();
        else
            Forget();
    }
    if (node->FPrevSibling)
        node->FPrevSibling->FNextSibling = node->FNextSibling;
    else
        First = node->FNextSibling;
    if (node->FNextSibling)
        node->FNextSibling->FPrevSibling = node->FPrevSibling;
    else
        Last = node->FPrevSibling;
    node->FPrevSibling = node->FNextSibling = nullptr;
    if (--Count == 0) {
        Forget();
        std::vector<TTreeNode*>().swap(Table);
    }
}

void TTreeNode::TNodeList::Forget() const noexcept
{
    Indexed = false;
    Table.clear();
}

TTreeNode* TTreeNode::TNodeList::At(int index) const
{
    if (index == 0)
        return First;
    if (index == Count - 1)
        return Last;
    MakeTable();
    return Table[static_cast<std::size_t>(index)];
}

void TTreeNode::TNodeList::MakeTable() const
{
    if (Indexed)
        return;
    Table.clear();
    Table.reserve(static_cast<std::size_t>(Count));
    int i = 0;
    for (TTreeNode* n = First; n; n = n->FNextSibling) {
        n->FIndex = i++;
        Table.push_back(n);
    }
    Indexed = true;
}

int TTreeNode::TNodeList::IndexOf(const TTreeNode* node) const
{
    if (node == First)
        return 0;
    if (node == Last)
        return Count - 1;
    MakeTable();
    return node->FIndex;
}

void TTreeNode::TNodeList::Sort(const std::function<int(TTreeNode*, TTreeNode*)>& compare)
{
    if (Count < 2)
        return;
    std::vector<TTreeNode*> order;
    order.reserve(static_cast<std::size_t>(Count));
    for (TTreeNode* n = First; n; n = n->FNextSibling)
        order.push_back(n);
    std::stable_sort(order.begin(), order.end(), [&](TTreeNode* a, TTreeNode* b) { return compare(a, b) < 0; });
    Forget();
    TTreeNode* prev = nullptr;
    for (TTreeNode* n : order) {
        n->FPrevSibling = prev;
        if (prev)
            prev->FNextSibling = n;
        prev = n;
    }
    prev->FNextSibling = nullptr;
    First = order.front();
    Last = prev;
}

TTreeNode::TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

TTreeNode::~TTreeNode()
{
    TTreeNode* first = FChildren.First;
    FChildren.First = FChildren.Last = nullptr;
    FChildren.Count = 0;
    FreeChain(first);
}

void TTreeNode::FreeChain(TTreeNode* first) noexcept
{
    // The nodes still to free are linked through FNextSibling: a node's
    // children go on top before the node itself is freed, childless.
    TTreeNode* top = first;
    while (top) {
        TTreeNode* n = top;
        top = n->FNextSibling;
        if (n->FChildren.First) {
            n->FChildren.Last->FNextSibling = top;
            top = n->FChildren.First;
        }
        n->FChildren.First = n->FChildren.Last = nullptr;
        n->FChildren.Count = 0;
        n->FParent = n->FPrevSibling = n->FNextSibling = nullptr;
        std::unique_ptr<TTreeNode> owned(n); // the list owned it
    }
}

TCustomTreeView* TTreeNode::TreeView() const
{
    return FOwner ? FOwner->Owner() : nullptr;
}

TTreeNode* TTreeNode::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EInvalidOperation("Tree node index out of bounds (" + std::to_string(index) + ")");
    return FChildren.At(index);
}

TTreeNode::TNodeList& TTreeNode::SiblingList() const
{
    return FParent ? FParent->FChildren : FOwner->FRoots;
}

bool TTreeNode::Attached() const
{
    return FParent || FPrevSibling || (FOwner && FOwner->FRoots.First == this);
}

int TTreeNode::Index() const
{
    return Attached() ? SiblingList().IndexOf(this) : -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

int TTreeNode::AbsoluteIndex() const
{
    int index = 0;
    for (const TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++index)
        if (n == this)
            return index;
    return -1;
}

TTreeNode* TTreeNode::GetNext() const
{
    if (FChildren.First)
        return FChildren.First;
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (n->FNextSibling)
            return n->FNextSibling;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const
{
    TTreeNode* prev = FPrevSibling;
    if (!prev)
        return FParent;
    while (prev->FChildren.Last)
        prev = prev->FChildren.Last;
    return prev;
}

TTreeNode* TTreeNode::NextInSubtree(const TTreeNode* n, const TTreeNode* root)
{
    if (n->FChildren.First)
        return n->FChildren.First;
    for (; n && n != root; n = n->FParent)
        if (n->FNextSibling)
            return n->FNextSibling;
    return nullptr;
}

bool TTreeNode::IsVisible() const
{
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded)
            return false;
    return true;
}

TTreeNode* TTreeNode::GetNextVisible() const
{
    for (TTreeNode* n = GetNext(); n; n = n->GetNext())
        if (n->IsVisible())
            return n;
    return nullptr;
}

bool TTreeNode::HasAsParent(const TTreeNode* node) const
{
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (p == node)
            return true;
    return false;
}

void TTreeNode::SetExpanded(bool v)
{
    if (v)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::ExpandNode()
{
    TCustomTreeView* tv = TreeView();
    if (!FExpanded && HasChildren()) {
        bool allow = true;
        if (tv && tv->OnExpanding && !tv->Destroying())
            tv->OnExpanding(tv, this, allow);
        if (allow) {
            FExpanded = true;
            if (tv && tv->OnExpanded && !tv->Destroying())
                tv->OnExpanded(tv, this);
        }
    }
}

void TTreeNode::CollapseNode()
{
    TCustomTreeView* tv = TreeView();
    if (FExpanded) {
        bool allow = true;
        if (tv && tv->OnCollapsing && !tv->Destroying())
            tv->OnCollapsing(tv, this, allow);
        if (allow) {
            FExpanded = false;
            if (tv && tv->OnCollapsed && !tv->Destroying())
                tv->OnCollapsed(tv, this);
        }
    }
}

// The recursive forms visit the subtree depth-first, each node before its
// children; the next node is taken after the events of the current one, so
// children a handler adds on expanding are visited too.
void TTreeNode::Expand(bool recurse)
{
    if (!recurse) {
        ExpandNode();
        return;
    }
    for (TTreeNode* n = this; n; n = NextInSubtree(n, this))
        n->ExpandNode();
}

void TTreeNode::Collapse(bool recurse)
{
    if (!recurse) {
        CollapseNode();
        return;
    }
    for (TTreeNode* n = this; n; n = NextInSubtree(n, this))
        n->CollapseNode();
}

bool TTreeNode::Selected() const
{
    TCustomTreeView* tv = TreeView();
    return tv && tv->Selected() == this;
}

void TTreeNode::SetSelected(bool v)
{
    TCustomTreeView* tv = TreeView();
    if (!tv)
        return;
    if (v)
        tv->SetSelected(this);
    else if (tv->Selected() == this)
        tv->SetSelected(nullptr);
}

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode)
{
    if (destination == this)
        return;
    if (destination && destination->HasAsParent(this))
        throw rtl::EInvalidOperation("A node cannot be moved into its own subtree");
    if (destination && destination->FOwner != FOwner)
        throw rtl::EInvalidOperation("A node can be moved only within its tree");
    TTreeNodes* owner = FOwner;
    owner->CheckHeld(this);
    owner->CheckHeld(destination);
    owner->Unlink(this);
    owner->Link(this, destination, mode);
}

void TTreeNode::Delete()
{
    FOwner->Delete(this);
}

void TTreeNode::DeleteChildren()
{
    while (FChildren.Last)
        FOwner->Delete(FChildren.Last);
}

bool TTreeNode::CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare, bool recurse)
{
    // Each node's children are sorted before the node's subtree is walked
    // (in the new order).
    for (TTreeNode* n = this; n; n = recurse ? NextInSubtree(n, this) : nullptr) {
        n->FChildren.Sort(compare);
        if (FOwner)
            FOwner->Changed();
    }
    return true;
}

namespace {
std::function<int(TTreeNode*, TTreeNode*)> TextCompare(TCustomTreeView* tv)
{
    return [tv](TTreeNode* a, TTreeNode* b) {
        if (tv && tv->OnCompare) {
            int result = 0;
            tv->OnCompare(tv, a, b, result);
            return result;
        }
        return rtl::AnsiCompareText(a->Text(), b->Text());
    };
}
} // namespace

bool TTreeNode::AlphaSort(bool recurse)
{
    return CustomSort(TextCompare(TreeView()), recurse);
}

// ---- TTreeNodes ----

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : FOwner(owner) {}

TTreeNodes::~TTreeNodes()
{
    FClearing = true;
    Changed();
    TTreeNode* first = FRoots.First;
    FRoots.First = FRoots.Last = nullptr;
    FRoots.Count = 0;
    FRoots.Forget();
    FCount = 0;
    TTreeNode::FreeChain(first);
}

int TTreeNodes::CountOf(const TTreeNode* node)
{
    int n = 0;
    for (const TTreeNode* c = node; c; c = TTreeNode::NextInSubtree(c, node))
        ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int index) const
{
    if (index < 0 || index >= FCount)
        throw rtl::EInvalidOperation("Tree node index out of bounds (" + std::to_string(index) + ")");
    // From the node found last when it is nearer than the first node.
    const TTreeNode* n = FRoots.First;
    int at = 0;
    if (FCursor && index >= FCursorIndex) {
        n = FCursor;
        at = FCursorIndex;
    } else if (FCursor && FCursorIndex - index < index) {
        n = FCursor;
        for (at = FCursorIndex; at > index && n; --at)
            n = n->GetPrev();
    }
    for (; at < index && n; ++at)
        n = n->GetNext();
    FCursor = n;
    FCursorIndex = index;
    return const_cast<TTreeNode*>(n);
}

bool TTreeNodes::Holds(const TTreeNode* node) const
{
    return node->FOwner == this && node->Attached();
}

void TTreeNodes::CheckHeld(const TTreeNode* node) const
{
    if (node && !Holds(node))
        throw rtl::EInvalidOperation("The node is not in this tree");
}

void TTreeNodes::Link(TTreeNode* node, TTreeNode* relative, TNodeAttachMode mode) noexcept
{
    TTreeNode* parent;
    TTreeNode* before; // nullptr: last
    switch (mode) {
    case TNodeAttachMode::naAdd:
    case TNodeAttachMode::naAddFirst:
    case TNodeAttachMode::naInsert: {
        parent = relative ? relative->FParent : nullptr;
        TTreeNode::TNodeList& list = parent ? parent->FChildren : FRoots;
        if (mode == TNodeAttachMode::naAddFirst)
            before = list.First;
        else if (mode == TNodeAttachMode::naInsert && relative)
            before = relative;
        else
            before = nullptr;
        break;
    }
    default: // naAddChild, naAddChildFirst
        parent = relative;
        before = mode == TNodeAttachMode::naAddChildFirst ? (parent ? parent->FChildren : FRoots).First : nullptr;
        break;
    }
    node->FParent = parent;
    (parent ? parent->FChildren : FRoots).InsertBefore(node, before);
    Changed();
}

void TTreeNodes::Unlink(TTreeNode* node) noexcept
{
    node->SiblingList().Remove(node);
    node->FParent = nullptr;
    Changed();
}

TTreeNode* TTreeNodes::Attach(std::unique_ptr<TTreeNode> node, TTreeNode* relative, TNodeAttachMode mode)
{
    CheckHeld(relative);
    const int count = CountOf(node.get());
    TTreeNode* raw = node.release(); // owned by its sibling list from here
    raw->FOwner = this;
    Link(raw, relative, mode);
    FCount += count;
    return raw;
}

std::unique_ptr<TTreeNode> TTreeNodes::Detach(TTreeNode* node)
{
    CheckHeld(node);
    Unlink(node);
    FCount -= CountOf(node);
    return std::unique_ptr<TTreeNode>(node);
}

TTreeNode* TTreeNodes::AddNode(std::unique_ptr<TTreeNode> node, TTreeNode* relative, TNodeAttachMode mode)
{
    if (!node)
        throw rtl::EInvalidOperation("No node to add");
    return Attach(std::move(node), relative, mode);
}

namespace {
TTreeNode* Named(TTreeNode* node, const std::string& text, void* data)
{
    node->SetText(text);
    node->SetData(data);
    return node;
}
} // namespace

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text)
{
    return AddObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data)
{
    return Named(Attach(FOwner->NewNode(), sibling, TNodeAttachMode::naAdd), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text)
{
    return Named(Attach(FOwner->NewNode(), sibling, TNodeAttachMode::naAddFirst), text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text)
{
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data)
{
    return Named(Attach(FOwner->NewNode(), parent, TNodeAttachMode::naAddChild), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text)
{
    return Named(Attach(FOwner->NewNode(), parent, TNodeAttachMode::naAddChildFirst), text, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text)
{
    return InsertObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const std::string& text, void* data)
{
    return Named(Attach(FOwner->NewNode(), sibling, TNodeAttachMode::naInsert), text, data);
}

void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node)
        return;
    CheckHeld(node);
    // Children go first, the deepest last child first, each reported to
    // OnDeletion; a node is reported once it has no children left.
    TTreeNode* current = node;
    for (;;) {
        while (current->FChildren.Last)
            current = current->FChildren.Last;
        TTreeNode* parent = current->FParent;
        FOwner->NodeDeleting(current);
        const bool done = current == node;
        Detach(current).reset();
        if (done)
            return;
        current = parent;
    }
}

void TTreeNodes::Clear()
{
    FClearing = true;
    try {
        while (FRoots.Last)
            Delete(FRoots.Last);
    } catch (...) {
        FClearing = false;
        throw;
    }
    FClearing = false;
}

void TTreeNodes::SortRoots(const std::function<int(TTreeNode*, TTreeNode*)>& compare)
{
    FRoots.Sort(compare);
    Changed();
}

TTreeNode* TTreeNodes::FindNode(const std::function<bool(TTreeNode*)>& predicate) const
{
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        if (predicate(n))
            return n;
    return nullptr;
}

TTreeNode* TTreeNodes::FindNodeByText(std::string_view text) const
{
    return FindNode([text](TTreeNode* n) { return n->Text() == text; });
}

TTreeNode* TTreeNodes::FindNodeByData(const void* data) const
{
    return FindNode([data](TTreeNode* n) { return n->Data() == data; });
}

TTreeNode* TTreeNodes::FindNodeByDataInt(std::int64_t data) const
{
    return FindNode([data](TTreeNode* n) { return n->DataInt() == data; });
}

// ---- TCustomTreeView ----

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TTreeNodes>(this))
{
    SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView()
{
    FSelected = nullptr;
    FItems->FClearing = true;
    FItems.reset();
}

std::unique_ptr<TTreeNode> TCustomTreeView::CreateNode()
{
    return std::make_unique<TTreeNode>(FItems.get());
}

TColor TCustomTreeView::NodeFontColor(TTreeNode* node)
{
    TTreeNodeDrawState state;
    state.Selected = node && node == FSelected;
    state.FontColor = Font().Color;
    if (node && OnCustomDrawItem)
        OnCustomDrawItem(this, node, state);
    return state.FontColor;
}

std::unique_ptr<TTreeNode> TCustomTreeView::NewNode()
{
    std::unique_ptr<TTreeNode> node = OnCreateNodeClass ? OnCreateNodeClass(FItems.get()) : CreateNode();
    if (!node)
        throw rtl::EInvalidOperation("The tree " + Name() + " got no node to add");
    return node;
}

void TCustomTreeView::SetSelected(TTreeNode* node)
{
    if (node == FSelected)
        return;
    if (node && node->Owner() != FItems.get())
        throw rtl::EInvalidOperation("The node is not in the tree " + Name());
    if (!Destroying() && OnChanging && node) {
        bool allow = true;
        OnChanging(this, node, allow);
        if (!allow)
            return;
    }
    // Selecting a node makes it visible.
    if (node)
        for (TTreeNode* p = node->Parent(); p; p = p->Parent())
            if (!p->Expanded())
                p->Expand(false);
    FSelected = node;
    if (!Destroying() && OnChange)
        OnChange(this, node);
}

void TCustomTreeView::NodeDeleting(TTreeNode* node)
{
    if (!Destroying() && OnDeletion)
        OnDeletion(this, node);
    if (node != FSelected)
        return;
    if (FItems->FClearing || Destroying()) {
        FSelected = nullptr;
        return;
    }
    // The control selects a neighbour of the deleted node and reports it.
    TTreeNode* next = node->GetNextSibling();
    if (!next)
        next = node->GetPrevSibling();
    if (!next)
        next = node->Parent();
    FSelected = next;
    if (OnChange)
        OnChange(this, next);
}

void TCustomTreeView::FullExpand()
{
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling())
        n->Expand(true);
}

void TCustomTreeView::FullCollapse()
{
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling())
        n->Collapse(true);
}

bool TCustomTreeView::CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare, bool recurse)
{
    FItems->SortRoots(compare);
    if (recurse)
        for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling())
            n->CustomSort(compare, true);
    return true;
}

bool TCustomTreeView::AlphaSort(bool recurse)
{
    return CustomSort(TextCompare(this), recurse);
}

void TCustomTreeView::UserSelect(TTreeNode* node)
{
    SetSelected(node);
    TControl::Click();
}

// ---- progress bar, tool buttons ----

void TProgressBar::StepBy(int delta)
{
    int p = FPosition + delta;
    if (p > FMax)
        p = FMin + (p - FMax) % std::max(1, FMax - FMin);
    SetPosition(p);
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TToolButton::SetDown(bool v)
{
    if (v == FDown)
        return;
    FDown = v;
    if (v && FGrouped && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TToolButton*>(Parent()->Controls(i)); b && b != this && b->FGrouped)
                b->FDown = false;
}

void TToolButton::SetDropdownMenu(TPopupMenu* m)
{
    if (FDropdownMenu)
        FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = m;
    if (FDropdownMenu)
        FDropdownMenu->FreeNotification(this);
}

void TToolButton::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FDropdownMenu)
        FDropdownMenu = nullptr;
}

void TToolButton::Click()
{
    if (!CanFireEvents())
        return;
    if (FStyle == TToolButtonStyle::tbsCheck && !Action())
        SetDown(!FDown);
    TGraphicControl::Click();
}

void TPageControl::Describe(TControlDescription& description) const
{
    const TTabSheet* active = ActivePage();
    description.Add("active", active ? (active->Name().empty() ? "(unnamed)" : active->Name()) : "(none)");
}

void TCustomTreeView::Describe(TControlDescription& description) const
{
    const TTreeNode* node = Selected();
    description.Value = node ? node->Text() : std::string();
    description.ReadOnly = ReadOnly();
    description.Add("nodes", Items().Count());
}

void TProgressBar::Describe(TControlDescription& description) const
{
    description.Value = std::to_string(Position());
}

void TToolButton::Describe(TControlDescription& description) const
{
    description.Caption = Caption();
    if (Down())
        description.AddFlag("down");
}

void TStatusBar::Describe(TControlDescription& description) const
{
    description.Value = SimpleText();
}

} // namespace vcl
