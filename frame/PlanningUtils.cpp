#include "frame/PlanningUtils.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace frame {

// ---- planning parameter ----------------------------------------------------

bool IsPlanningFull()
{
    return deskpack::SysDM().GetSysParamValue("planning.full", false, "") == "1";
}

// ---- enabling controls -----------------------------------------------------

void SetControlEnabledLook(vcl::TControl* control, bool enabled)
{
    if (!control)
        return;
    control->SetEnabled(enabled);
    const vcl::TColor color = enabled ? EnabledControlColor : DisabledControlColor;
    // Reference edits are edits too, but keep their colour.
    auto* refEdit = dynamic_cast<deskpack::TReferenceEdit*>(control);
    if (auto* edit = dynamic_cast<vcl::TEdit*>(control); edit && !refEdit) {
        edit->SetReadOnly(!enabled);
        edit->SetColor(color);
    }
    if (auto* dateEdit = dynamic_cast<nucpack::TNDBDateEdit*>(control)) {
        dateEdit->SetReadOnly(!enabled);
        dateEdit->SetColor(color);
    }
    if (refEdit)
        refEdit->SetReadOnly(!enabled); // TDBReferenceEdit is one as well
    if (auto* combo = dynamic_cast<vcl::TComboBox*>(control))
        combo->SetColor(color);
}

namespace {

// The controls SetChildControlsEnabled disabled itself. It watches each one
// so that a control freed meanwhile leaves the list; it owns none of them.
class TRememberedControls final : public vcl::TComponent {
public:
    TRememberedControls() = default;
    ~TRememberedControls() override
    {
        for (vcl::TControl* control : FControls)
            RemoveFreeNotification(control);
        FControls.clear();
    }

    bool Contains(const vcl::TControl* control) const
    {
        return std::find(FControls.begin(), FControls.end(), control) != FControls.end();
    }
    void Add(vcl::TControl* control)
    {
        if (Contains(control))
            return;
        FControls.push_back(control);
        FreeNotification(control);
    }
    void Remove(vcl::TControl* control)
    {
        auto it = std::find(FControls.begin(), FControls.end(), control);
        if (it == FControls.end())
            return;
        FControls.erase(it);
        RemoveFreeNotification(control);
    }
    int Count() const { return static_cast<int>(FControls.size()); }

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override
    {
        vcl::TComponent::Notification(component, operation);
        if (operation != vcl::TOperation::opRemove)
            return;
        std::erase_if(FControls, [component](vcl::TControl* c) { return static_cast<vcl::TComponent*>(c) == component; });
    }

private:
    std::vector<vcl::TControl*> FControls;
};

// One list for the module, from load to unload.
TRememberedControls GRememberedControls;

bool IsExcluded(const vcl::TControl* control, const std::vector<vcl::TControl*>& exclude)
{
    return std::find(exclude.begin(), exclude.end(), control) != exclude.end();
}

} // namespace

void SetChildControlsEnabled(vcl::TWinControl* parent, bool enabled, const std::vector<vcl::TControl*>& exclude)
{
    if (!parent)
        return;
    // Index by index: the look of a child does not change the parent's list.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        vcl::TControl* child = parent->Controls(i);
        if (IsExcluded(child, exclude))
            continue;
        const bool remembered = GRememberedControls.Contains(child);
        if (!enabled) {
            if (child->Enabled() || remembered) {
                SetControlEnabledLook(child, false);
                GRememberedControls.Add(child);
            }
        } else if (remembered) {
            SetControlEnabledLook(child, true);
            GRememberedControls.Remove(child);
        }
    }
}

void SetChildControlsEnabled(bool enabled, const std::vector<vcl::TControl*>& exclude, vcl::TWinControl* parent)
{
    SetChildControlsEnabled(parent, enabled, exclude);
}

bool IsRememberedDisabled(const vcl::TControl* control)
{
    return control && GRememberedControls.Contains(control);
}

int RememberedDisabledCount()
{
    return GRememberedControls.Count();
}

// ---- joining quoted lines --------------------------------------------------

namespace {

// Begin/EndUpdate of a string list for a scope.
class TUpdateScope {
public:
    explicit TUpdateScope(rtl::TStrings& list) : FList(list) { FList.BeginUpdate(); }
    ~TUpdateScope() { FList.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    rtl::TStrings& FList;
};

// Whether a field goes into double quotes in comma text: empty, or holding a
// blank or control character, a comma or a double quote (the rule of
// TStrings::CommaText).
bool CommaTextNeedsQuotes(std::string_view s)
{
    if (s.empty())
        return true;
    for (const char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"')
            return true;
    return false;
}

void AppendCommaTextField(std::string& out, std::string_view s)
{
    if (!CommaTextNeedsQuotes(s)) {
        out.append(s);
        return;
    }
    out += '"';
    std::size_t from = 0;
    for (std::size_t at = s.find('"'); at != std::string_view::npos; at = s.find('"', from)) {
        out.append(s, from, at + 1 - from);
        out += '"';
        from = at + 1;
    }
    out.append(s, from);
    out += '"';
}

// Reads records from physical lines and writes each as one comma-text line.
class TRecordJoiner {
public:
    TRecordJoiner(char quote, char delim) : FQuote(quote), FDelim(delim) {}

    // Reads the record that begins at line `first`; returns how many extra
    // physical lines it took. The record's comma text is Line() afterwards.
    template <class TGetLine> int ReadRecord(const TGetLine& getLine, int first, int count)
    {
        FLine.clear();
        FField.clear();
        FFieldCount = 0;
        bool quoted = false;
        int extra = 0;
        for (int index = first;; ++index) {
            const std::string& text = getLine(index);
            const char* p = text.data();
            const char* const end = p + text.size();
            while (p < end) {
                // The run up to the next quote or (outside quotes) delimiter.
                const char* run = p;
                if (quoted)
                    while (p < end && *p != FQuote)
                        ++p;
                else
                    while (p < end && *p != FQuote && *p != FDelim)
                        ++p;
                FField.append(run, static_cast<std::size_t>(p - run));
                if (p == end)
                    break;
                if (*p == FQuote) {
                    quoted = !quoted;
                    FField += FQuote;
                } else {
                    EndField();
                }
                ++p;
            }
            if (!quoted || index + 1 >= count)
                break;
            ++extra;
        }
        EndField();
        return extra;
    }

    const std::string& Line() const { return FLine; }

private:
    void EndField()
    {
        if (FFieldCount++ > 0)
            FLine += ',';
        if (!FField.empty() && FField.front() == FQuote) {
            Unquote();
            AppendCommaTextField(FLine, FUnquoted);
        } else {
            AppendCommaTextField(FLine, FField);
        }
        FField.clear();
    }

    // The text after the opening quote up to the closing one (or the end),
    // each doubled quote made single.
    void Unquote()
    {
        FUnquoted.clear();
        const std::size_t n = FField.size();
        std::size_t i = 1;
        while (i < n) {
            const std::size_t at = FField.find(FQuote, i);
            if (at == std::string::npos) {
                FUnquoted.append(FField, i);
                return;
            }
            FUnquoted.append(FField, i, at - i);
            if (at + 1 < n && FField[at + 1] == FQuote) {
                FUnquoted += FQuote;
                i = at + 2;
            } else {
                return; // the closing quote; what follows is dropped
            }
        }
    }

    const char FQuote;
    const char FDelim;
    std::string FLine;
    std::string FField;
    std::string FUnquoted;
    int FFieldCount = 0;
};

void AddDelta(rtl::TStrings& deltaList, int records, int extraLines)
{
    deltaList.Add(std::to_string(records) + deltaList.NameValueSeparator + std::to_string(extraLines));
}

} // namespace

void JoinQuotedLines(rtl::TStrings* lines, char quote, char delim, rtl::TStrings* deltaList)
{
    if (!lines)
        return;
    if (!deltaList)
        throw rtl::Exception(SDeltaListRequired);
    deltaList->Clear();

    TRecordJoiner joiner(quote, delim);
    TUpdateScope deltaUpdate(*deltaList);
    TUpdateScope linesUpdate(*lines);
    const int count = lines->Count();
    int records = 0;
    int extraTotal = 0;

    auto* list = dynamic_cast<rtl::TStringList*>(lines);
    if (list && !list->Sorted()) {
        // In place: record r is written over line r, which lies at or before
        // the record's first line and has been read already.
        const auto getLine = [list](int index) -> const std::string& { return list->At(index); };
        for (int line = 0; line < count; ++line) {
            const int extra = joiner.ReadRecord(getLine, line, count);
            line += extra;
            extraTotal += extra;
            list->Put(records, joiner.Line());
            if (list->GetObjectTag(records) != 0)
                list->PutObjectTag(records, 0);
            ++records;
            if (extraTotal > 0)
                AddDelta(*deltaList, records, extraTotal);
        }
        for (int i = count - 1; i >= records; --i)
            list->Delete(i);
        return;
    }

    // Any other list (a sorted one places what it gets): read it all, then
    // replace its lines.
    std::string current;
    const auto getLine = [lines, &current](int index) -> const std::string& {
        current = lines->Get(index);
        return current;
    };
    std::vector<std::string> output;
    for (int line = 0; line < count; ++line) {
        const int extra = joiner.ReadRecord(getLine, line, count);
        line += extra;
        extraTotal += extra;
        output.push_back(joiner.Line());
        ++records;
        if (extraTotal > 0)
            AddDelta(*deltaList, records, extraTotal);
    }
    lines->Clear();
    for (const std::string& s : output)
        lines->Add(s);
}

// ---- tree from a data set --------------------------------------------------

namespace {

// DisableControls/EnableControls of a data set for a scope.
class TControlsDisabled {
public:
    explicit TControlsDisabled(nucpack::TNDataSet& dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
    ~TControlsDisabled() { FDataSet.EnableControls(); }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    nucpack::TNDataSet& FDataSet;
};

class TNodesUpdate {
public:
    explicit TNodesUpdate(vcl::TTreeNodes& nodes) : FNodes(nodes) { FNodes.BeginUpdate(); }
    ~TNodesUpdate() { FNodes.EndUpdate(); }
    TNodesUpdate(const TNodesUpdate&) = delete;
    TNodesUpdate& operator=(const TNodesUpdate&) = delete;

private:
    vcl::TTreeNodes& FNodes;
};

struct TTreeRow {
    std::string ID;
    std::string Version;
    std::string ParentID;
    std::string Caption;
};

// A forest under one top node (1), nodes numbered from 1 (0 is none), with
// ordered children, the moves the builder makes (a node with its subtree
// becomes the last child of another) and an ancestor test that stays
// logarithmic (amortised) however deep the tree grows: a link-cut tree
// (splay trees over preferred paths) kept beside the child lists.
class TBuildForest {
public:
    static constexpr int Top = 1;

    explicit TBuildForest(int nodes) : FNodes(static_cast<std::size_t>(nodes) + 2) {}

    // Makes the new node (not yet linked) the last child of parent.
    void AddLast(int node, int parent)
    {
        Append(node, parent);
        At(node).PathUp = parent;
    }

    // Moves node (with its subtree) to be the last child of parent; false,
    // and nothing moved, when parent is the node or lies inside its subtree.
    bool MoveLast(int node, int parent)
    {
        if (node == parent || IsAncestor(node, parent))
            return false;
        Unlink(node);
        Append(node, parent);
        Cut(node);
        At(node).PathUp = parent;
        return true;
    }

    int FirstChild(int node) const { return At(node).First; }
    int NextSibling(int node) const { return At(node).Next; }

private:
    struct TNode {
        // Child lists.
        int Parent = 0, First = 0, Last = 0, Prev = 0, Next = 0;
        // Link-cut tree: splay children and the splay parent, or, at the
        // root of a splay tree, the path's parent.
        int Left = 0, Right = 0, PathUp = 0;
    };
    TNode& At(int i) { return FNodes[static_cast<std::size_t>(i)]; }
    const TNode& At(int i) const { return FNodes[static_cast<std::size_t>(i)]; }

    void Append(int node, int parent)
    {
        TNode& n = At(node);
        TNode& p = At(parent);
        n.Parent = parent;
        n.Prev = p.Last;
        n.Next = 0;
        if (p.Last)
            At(p.Last).Next = node;
        else
            p.First = node;
        p.Last = node;
    }

    void Unlink(int node)
    {
        TNode& n = At(node);
        TNode& p = At(n.Parent);
        if (n.Prev)
            At(n.Prev).Next = n.Next;
        else
            p.First = n.Next;
        if (n.Next)
            At(n.Next).Prev = n.Prev;
        else
            p.Last = n.Prev;
        n.Parent = n.Prev = n.Next = 0;
    }

    bool IsSplayRoot(int x) const
    {
        const int up = At(x).PathUp;
        return up == 0 || (At(up).Left != x && At(up).Right != x);
    }

    void Rotate(int x)
    {
        const int p = At(x).PathUp;
        const int g = At(p).PathUp;
        const bool pRoot = IsSplayRoot(p);
        if (At(p).Left == x) {
            const int b = At(x).Right;
            At(p).Left = b;
            if (b)
                At(b).PathUp = p;
            At(x).Right = p;
        } else {
            const int b = At(x).Left;
            At(p).Right = b;
            if (b)
                At(b).PathUp = p;
            At(x).Left = p;
        }
        At(p).PathUp = x;
        At(x).PathUp = g;
        if (!pRoot) {
            if (At(g).Left == p)
                At(g).Left = x;
            else
                At(g).Right = x;
        }
    }

    void Splay(int x)
    {
        while (!IsSplayRoot(x)) {
            const int p = At(x).PathUp;
            if (!IsSplayRoot(p)) {
                const int g = At(p).PathUp;
                const bool zigzig = (At(g).Left == p) == (At(p).Left == x);
                Rotate(zigzig ? p : x);
            }
            Rotate(x);
        }
    }

    // Makes the path from the top to x preferred; returns the last node
    // where the walk joined the top's path (after Access(u), Access(v)
    // returns the nearest common ancestor of u and v).
    int Access(int x)
    {
        int last = 0;
        for (int y = x; y; y = At(y).PathUp) {
            Splay(y);
            At(y).Right = last;
            last = y;
        }
        Splay(x);
        return last;
    }

    // Whether a is an ancestor of b (or b itself).
    bool IsAncestor(int a, int b)
    {
        Access(b);
        return Access(a) == a;
    }

    // Detaches x from its parent in the link-cut tree.
    void Cut(int x)
    {
        Access(x);
        const int left = At(x).Left;
        if (left) {
            At(left).PathUp = 0;
            At(x).Left = 0;
        }
    }

    std::vector<TNode> FNodes;
};

struct TStringViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Per distinct ID text: the first node with that ID, and the nodes waiting
// for it as their parent (most recent first, through TWaitLinks).
struct TIDSlot {
    int Node = 0;
    int Waiting = 0;
};

void SetNodeFields(vcl::TTreeNode* node, std::int64_t id, const std::string* version, const std::string& nodeType)
{
    auto* refNode = dynamic_cast<deskpack::TStdRefTreeNode*>(node);
    if (!refNode)
        return;
    refNode->SetID(id); // the number, the variant and DataInt
    if (version)
        refNode->SetVersion(rtl::StrToInt64Def(*version, -1));
    refNode->SetFieldText(nodeType);
}

} // namespace

void BuildTreeFromDataSet(vcl::TCustomTreeView* tree, nucpack::TNDataSet* dataSet, const std::string& idField,
                          const std::string& parentIDField, const std::string& captionField,
                          const std::string& nodeType, const std::string& rootCaption)
{
    if (!dataSet || !tree)
        return;
    if (!dataSet->Active())
        dataSet->Open();
    nucpack::TNField* fID = dataSet->FindField(idField);
    rtl::Assert(fID != nullptr, "IDField not assigned!");
    nucpack::TNField* fParent = dataSet->FindField(parentIDField);
    rtl::Assert(fParent != nullptr, "ParentIDField not assigned!");
    nucpack::TNField* fCaption = dataSet->FindField(captionField);
    rtl::Assert(fCaption != nullptr, "CaptionField not assigned!");
    nucpack::TNField* fVersion = dataSet->FindField("VERSION");

    std::vector<TTreeRow> rows;
    rows.reserve(static_cast<std::size_t>(dataSet->RecordCount()));
    {
        TControlsDisabled disabled(*dataSet);
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            rows.push_back({fID->AsString(), fVersion ? fVersion->AsString() : std::string(), fParent->AsString(),
                            fCaption->AsString()});
    }

    // The shape first: row r is node r + 2 under the top node 1 (the root
    // node, or the tree's top level).
    const int n = static_cast<int>(rows.size());
    TBuildForest forest(n);
    std::vector<int> waitNext(static_cast<std::size_t>(n) + 2, 0);
    // Each row adds at most two slots: references into slots stay valid.
    std::vector<TIDSlot> slots;
    slots.reserve(2 * rows.size() + 1);
    std::unordered_map<std::string_view, int, TStringViewHash, std::equal_to<>> slotOf;
    slotOf.reserve(2 * rows.size() + 1);
    const auto slotFor = [&](std::string_view id) -> TIDSlot& {
        auto [it, added] = slotOf.try_emplace(id, static_cast<int>(slots.size()));
        if (added)
            slots.emplace_back();
        return slots[static_cast<std::size_t>(it->second)];
    };

    for (int r = 0; r < n; ++r) {
        const TTreeRow& row = rows[static_cast<std::size_t>(r)];
        const int node = r + 2;
        int parent = TBuildForest::Top;
        if (auto it = slotOf.find(std::string_view(row.ParentID)); it != slotOf.end()) {
            const int found = slots[static_cast<std::size_t>(it->second)].Node;
            if (found)
                parent = found;
        }
        forest.AddLast(node, parent);
        TIDSlot& own = slotFor(row.ID);
        if (!own.Node)
            own.Node = node;
        if (!row.ParentID.empty()) {
            TIDSlot& wanted = slotFor(row.ParentID);
            waitNext[static_cast<std::size_t>(node)] = wanted.Waiting;
            wanted.Waiting = node;
        }
        // Nodes that came before this parent, the most recent first.
        for (int waiting = own.Waiting; waiting; waiting = waitNext[static_cast<std::size_t>(waiting)])
            forest.MoveLast(waiting, node); // skipped when it would close a cycle
        own.Waiting = 0;
    }

    // Then the nodes, parents before children, each child added last.
    vcl::TTreeNodes& items = tree->Items();
    TNodesUpdate update(items);
    items.Clear();
    std::vector<vcl::TTreeNode*> made(static_cast<std::size_t>(n) + 2, nullptr);
    if (!rootCaption.empty()) {
        static const std::string rootVersion = "-1";
        vcl::TTreeNode* root = items.AddChild(nullptr, rootCaption);
        SetNodeFields(root, -1, &rootVersion, std::string());
        made[TBuildForest::Top] = root;
    }
    std::vector<int> queue;
    queue.reserve(static_cast<std::size_t>(n) + 1);
    queue.push_back(TBuildForest::Top);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int parentNode = queue[q];
        vcl::TTreeNode* parent = made[static_cast<std::size_t>(parentNode)];
        for (int child = forest.FirstChild(parentNode); child; child = forest.NextSibling(child)) {
            const TTreeRow& row = rows[static_cast<std::size_t>(child - 2)];
            vcl::TTreeNode* node = items.AddChild(parent, row.Caption);
            SetNodeFields(node, rtl::StrToInt64Def(row.ID, -1), row.Version.empty() ? nullptr : &row.Version, nodeType);
            made[static_cast<std::size_t>(child)] = node;
            queue.push_back(child);
        }
    }
}

} // namespace frame
