#include "frame/PlanningUtils.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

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
        std::erase_if(FControls,
                      [component](vcl::TControl* c) { return static_cast<vcl::TComponent*>(c) == component; });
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
// One pass over the text: fields that lie on one line are read in place; a
// field running over lines gathers its pieces.
class TRecordJoiner {
public:
    TRecordJoiner(char quote, char delim) : FQuote(quote)
    {
        for (int c = 0; c < 256; ++c)
            FClass[c] = (c <= ' ' || c == ',' || c == '"') ? kNeedsQuotes : 0;
        FClass[static_cast<unsigned char>(delim)] |= kDelim;
        FClass[static_cast<unsigned char>(quote)] |= kQuote; // tested before the delimiter
    }

    // Reads the record that begins at line `first`; returns how many extra
    // physical lines it took. The record's comma text is Line() afterwards.
    template <class TGetLine>
    int ReadRecord(const TGetLine& getLine, int first, int count)
    {
        FLine.clear();
        FFieldCount = 0;
        bool quoted = false;
        int extra = 0;
        BeginField();
        for (int index = first;; ++index) {
            const std::string& text = getLine(index);
            const char* p = text.data();
            const char* const end = p + text.size();
            FFieldStart = p;
            if (index == first)
                FStartsQuoted = p < end && *p == FQuote;
            while (p < end) {
                if (!quoted) {
                    unsigned flags = FFlags;
                    while (p < end && !(FClass[static_cast<unsigned char>(*p)] & (kQuote | kDelim))) {
                        flags |= FClass[static_cast<unsigned char>(*p)];
                        ++p;
                    }
                    FFlags = flags;
                } else {
                    const void* at = std::memchr(p, FQuote, static_cast<std::size_t>(end - p));
                    const char* stop = at ? static_cast<const char*>(at) : end;
                    if (!FStartsQuoted) // the raw text is written as it is: look at it
                        for (const char* q = p; q < stop; ++q)
                            FFlags |= FClass[static_cast<unsigned char>(*q)];
                    p = stop;
                }
                if (p == end)
                    break;
                if (*p == FQuote) {
                    quoted = !quoted;
                    FFlags |= FClass[static_cast<unsigned char>(*p)];
                    ++p;
                } else {
                    EndField(p);
                    ++p;
                    BeginField();
                    FFieldStart = p;
                    FStartsQuoted = p < end && *p == FQuote;
                }
            }
            if (!quoted || index + 1 >= count) {
                EndField(end);
                break;
            }
            // The field goes on with the next line, with nothing between.
            FSpill.append(FFieldStart, static_cast<std::size_t>(end - FFieldStart));
            FSpilled = true;
            ++extra;
        }
        return extra;
    }

    const std::string& Line() const { return FLine; }

private:
    enum : unsigned char { kNeedsQuotes = 1, kDelim = 2, kQuote = 4 };

    void BeginField()
    {
        FSpill.clear();
        FSpilled = false;
        FFlags = 0;
        FStartsQuoted = false;
    }

    void EndField(const char* p)
    {
        if (FFieldCount++ > 0)
            FLine += ',';
        std::string_view raw(FFieldStart, static_cast<std::size_t>(p - FFieldStart));
        if (FSpilled) {
            FSpill.append(raw);
            raw = FSpill;
        }
        if (FStartsQuoted) {
            Unquote(raw);
            AppendCommaTextField(FLine, FUnquoted);
        } else if (raw.empty() || (FFlags & kNeedsQuotes)) {
            AppendCommaTextField(FLine, raw);
        } else {
            FLine.append(raw);
        }
    }

    // The text after the opening quote up to the closing one (or the end),
    // each doubled quote made single.
    void Unquote(std::string_view raw)
    {
        FUnquoted.clear();
        const std::size_t n = raw.size();
        std::size_t i = 1;
        while (i < n) {
            const std::size_t at = raw.find(FQuote, i);
            if (at == std::string_view::npos) {
                FUnquoted.append(raw.substr(i));
                return;
            }
            FUnquoted.append(raw.substr(i, at - i));
            if (at + 1 < n && raw[at + 1] == FQuote) {
                FUnquoted += FQuote;
                i = at + 2;
            } else {
                return; // the closing quote; what follows is dropped
            }
        }
    }

    const char FQuote;
    unsigned char FClass[256];
    std::string FLine;
    std::string FSpill;
    std::string FUnquoted;
    const char* FFieldStart = nullptr;
    unsigned FFlags = 0;
    bool FSpilled = false;
    bool FStartsQuoted = false;
    int FFieldCount = 0;
};

void AddDelta(rtl::TStrings& deltaList, int records, int extraLines)
{
    char buf[32];
    char* p = std::to_chars(buf, buf + 12, records).ptr;
    *p++ = deltaList.NameValueSeparator;
    p = std::to_chars(p, buf + sizeof buf, extraLines).ptr;
    deltaList.Add(std::string(buf, p));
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

// The texts of every row, kept end to end in one buffer.
class TRowTexts {
public:
    enum TPart { ID, Version, ParentID, Caption, PartCount };

    void Reserve(std::size_t rows)
    {
        FRows.reserve(rows);
        FText.reserve(rows * 32);
    }
    void Add(const std::string& id, const std::string& version, const std::string& parentID, const std::string& caption)
    {
        TRow row;
        row.Offset = FText.size();
        const std::string* parts[PartCount] = {&id, &version, &parentID, &caption};
        for (int i = 0; i < PartCount; ++i) {
            row.Length[i] = static_cast<std::uint32_t>(parts[i]->size());
            FText += *parts[i];
        }
        FRows.push_back(row);
    }
    int Count() const { return static_cast<int>(FRows.size()); }
    std::string_view Text(int row, TPart part) const
    {
        const TRow& r = FRows[static_cast<std::size_t>(row)];
        std::size_t at = r.Offset;
        for (int i = 0; i < part; ++i)
            at += r.Length[i];
        return std::string_view(FText.data() + at, r.Length[part]);
    }

private:
    struct TRow {
        std::size_t Offset = 0;
        std::uint32_t Length[PartCount] = {};
    };
    std::vector<TRow> FRows;
    std::string FText;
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

// A multiply-and-fold hash over 8-byte words (IDs are short texts).
std::uint64_t HashText(std::string_view s)
{
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = s.size() * k;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    std::uint64_t w = 0;
    if (i < s.size())
        std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ w) * k;
    h ^= h >> 32;
    h *= k;
    h ^= h >> 29;
    return h;
}

// Per distinct ID text: the first node with that ID, and the nodes waiting
// for it as their parent (most recent first, chained through a vector).
// Open addressing over a flat table sized for a known number of texts; a
// text of up to 16 bytes is kept in its entry, so that a lookup touches one
// entry, which the caller may prefetch a few rows ahead.
class TIDSlots {
public:
    struct TSlot {
        std::uint32_t Tag = 0; // 0: a free entry
        std::uint32_t Length = 0;
        char Data[16] = {}; // the text, or a pointer to it when longer
        int Node = 0;
        int Waiting = 0;
    };

    explicit TIDSlots(std::size_t maxTexts)
    {
        std::size_t size = 16;
        while (size < 2 * maxTexts)
            size *= 2;
        FTable.resize(size);
        FMask = size - 1;
    }

    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&FTable[static_cast<std::size_t>(hash) & FMask], 1); }

    // The slot of the text (hash: HashText of it), added when absent. A text
    // longer than 16 bytes must outlive the table.
    TSlot& Get(std::string_view text, std::uint64_t hash)
    {
        const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32) | 1u;
        for (std::size_t i = static_cast<std::size_t>(hash) & FMask;; i = (i + 1) & FMask) {
            TSlot& e = FTable[i];
            if (e.Tag == 0) {
                e.Tag = tag;
                e.Length = static_cast<std::uint32_t>(text.size());
                if (text.size() <= sizeof e.Data) {
                    if (!text.empty())
                        std::memcpy(e.Data, text.data(), text.size());
                } else {
                    const char* p = text.data();
                    std::memcpy(e.Data, &p, sizeof p);
                }
                return e;
            }
            if (e.Tag == tag && Equals(e, text))
                return e;
        }
    }

    // The slot of the text, or nullptr.
    const TSlot* Find(std::string_view text, std::uint64_t hash) const
    {
        const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32) | 1u;
        for (std::size_t i = static_cast<std::size_t>(hash) & FMask;; i = (i + 1) & FMask) {
            const TSlot& e = FTable[i];
            if (e.Tag == 0)
                return nullptr;
            if (e.Tag == tag && Equals(e, text))
                return &e;
        }
    }

private:
    static bool Equals(const TSlot& e, std::string_view text)
    {
        if (e.Length != text.size())
            return false;
        if (text.size() <= sizeof e.Data)
            return text.empty() || std::memcmp(e.Data, text.data(), text.size()) == 0;
        const char* p;
        std::memcpy(&p, e.Data, sizeof p);
        return std::memcmp(p, text.data(), text.size()) == 0;
    }

    std::vector<TSlot> FTable;
    std::size_t FMask = 0;
};

// The fields of the framework's node; an empty version text leaves the
// version as it is.
void SetNodeFields(vcl::TTreeNode* node, std::int64_t id, std::string_view version, const std::string& nodeType)
{
    auto* refNode = dynamic_cast<deskpack::TStdRefTreeNode*>(node);
    if (!refNode)
        return;
    refNode->SetID(id); // the number, the variant and DataInt
    if (!version.empty())
        refNode->SetVersion(rtl::StrToInt64Def(version, -1));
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

    TRowTexts rows;
    rows.Reserve(static_cast<std::size_t>(dataSet->RecordCount()));
    {
        TControlsDisabled disabled(*dataSet);
        const std::string noVersion;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            rows.Add(fID->AsString(), fVersion ? fVersion->AsString() : noVersion, fParent->AsString(),
                     fCaption->AsString());
    }

    // The shape first: row r is node r + 2 under the top node 1 (the root
    // node, or the tree's top level).
    const int n = rows.Count();
    TBuildForest forest(n);
    std::vector<int> waitNext(static_cast<std::size_t>(n) + 2, 0);
    // Hashes of the ID and parent texts of every row, so that the table's
    // entries are fetched ahead of their use.
    std::vector<std::uint64_t> hashes(2 * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        hashes[2 * static_cast<std::size_t>(r)] = HashText(rows.Text(r, TRowTexts::ID));
        hashes[2 * static_cast<std::size_t>(r) + 1] = HashText(rows.Text(r, TRowTexts::ParentID));
    }
    const std::uint64_t emptyHash = HashText({});
    TIDSlots slots(2 * static_cast<std::size_t>(n) + 1);
    constexpr int Ahead = 16;

    for (int r = 0; r < n; ++r) {
        if (r + Ahead < n) {
            slots.Prefetch(hashes[2 * static_cast<std::size_t>(r + Ahead)]);
            slots.Prefetch(hashes[2 * static_cast<std::size_t>(r + Ahead) + 1]);
        }
        const std::string_view id = rows.Text(r, TRowTexts::ID);
        const std::string_view parentID = rows.Text(r, TRowTexts::ParentID);
        const int node = r + 2;
        int parent = TBuildForest::Top;
        if (parentID.empty()) {
            // A row may carry an empty ID text, and an empty parent text then finds it.
            if (const auto* found = slots.Find(parentID, emptyHash); found && found->Node)
                parent = found->Node;
            forest.AddLast(node, parent);
        } else {
            auto& wanted = slots.Get(parentID, hashes[2 * static_cast<std::size_t>(r) + 1]);
            if (wanted.Node)
                parent = wanted.Node;
            forest.AddLast(node, parent);
            waitNext[static_cast<std::size_t>(node)] = wanted.Waiting;
            wanted.Waiting = node;
        }
        auto& own = slots.Get(id, hashes[2 * static_cast<std::size_t>(r)]);
        if (!own.Node)
            own.Node = node;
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
        vcl::TTreeNode* root = items.AddChild(nullptr, rootCaption);
        SetNodeFields(root, -1, "-1", std::string());
        made[TBuildForest::Top] = root;
    }
    std::vector<int> queue;
    queue.reserve(static_cast<std::size_t>(n) + 1);
    queue.push_back(TBuildForest::Top);
    std::string caption;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int parentNode = queue[q];
        vcl::TTreeNode* parent = made[static_cast<std::size_t>(parentNode)];
        for (int child = forest.FirstChild(parentNode); child; child = forest.NextSibling(child)) {
            const int r = child - 2;
            caption.assign(rows.Text(r, TRowTexts::Caption));
            vcl::TTreeNode* node = items.AddChild(parent, caption);
            SetNodeFields(node, rtl::StrToInt64Def(rows.Text(r, TRowTexts::ID), -1), rows.Text(r, TRowTexts::Version),
                          nodeType);
            made[static_cast<std::size_t>(child)] = node;
            queue.push_back(child);
        }
    }
}

} // namespace frame
