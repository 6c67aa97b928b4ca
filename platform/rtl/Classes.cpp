/*
 * Implements string lists whose items carry a text and a 64-bit tag, with conversions to and from
 * line text, delimited text, name=value pairs and call parameters. TStrings builds its operations
 * on virtual ones such as Get, InsertItem and Delete; TStringList keeps the items in a vector and
 * adds sorting, duplicate rules and change events. Delimited text goes through ReadDelimited,
 * which parses all of it before ReplaceItems touches the list. BeginUpdate and EndUpdate nest, and
 * a batch raises its events only at the outermost pair, so the two calls must balance.
 */
#include "platform/rtl/Classes.h"

#include <algorithm>
#include <numeric>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace rtl {

namespace {

bool IsBlank(char c)
{
    // The cast keeps the bytes of multibyte UTF-8 characters, which are 128 and up, from turning
    // negative and counting as blanks. Control characters do count.
    return static_cast<unsigned char>(c) <= ' ';
}

// An empty item is quoted so that it survives reading back: a list of one empty string becomes ""
// and not an empty text, which would read as no items. Blanks need quotes only when
// strictDelimiter is off, since only then do they end an item.
bool NeedsQuotes(std::string_view s, char delimiter, char quote, bool strictDelimiter)
{
    if (s.empty())
        return true;
    for (const char c : s)
        if (c == delimiter || c == quote || (!strictDelimiter && IsBlank(c)))
            return true;
    return false;
}

// Reads comma text into items. strictSyntax refuses an open quote and text
// right after a closing quote.
std::vector<std::string> ReadDelimited(std::string_view text, char delimiter, char quote, bool strictDelimiter,
                                       bool strictSyntax)
{
    // With strictDelimiter off, a blank ends an unquoted item just as the delimiter does: the text
    // a b,c gives a, b and c. With it on, the same text gives "a b" and c. A quote character is
    // special only at the start of an item, so a"b is read as it stands.
    std::vector<std::string> items;
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        // The delimiter may itself be a blank, such as a tab, and must not be skipped here, or the
        // empty items between two of them would vanish.
        if (!strictDelimiter)
            while (i < n && IsBlank(text[i]) && text[i] != delimiter)
                ++i;
    };
    // The offset is in bytes, while the message counts UTF-8 characters from 1: in the text "a" b
    // the stray b at byte offset 4 is reported as character 5.
    const auto fail = [&](const std::string& what, std::size_t at) {
        throw EConvertError(what + " at character " + std::to_string(UTF8Length(text.substr(0, at)) + 1) +
                            " of the list text \"" + std::string(text) + "\"");
    };
    skipBlanks();
    while (i < n) {
        std::string field;
        if (text[i] == quote) {
            const std::size_t opened = i;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == quote) {
                    // Two quotes in a row inside a quoted item stand for one, so "a""b" gives a"b.
                    if (i + 1 < n && text[i + 1] == quote) {
                        field += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += text[i++];
            }
            if (!closed && strictSyntax)
                fail("Unterminated quote", opened);
            items.push_back(std::move(field));
            if (strictSyntax) {
                std::size_t j = i;
                while (j < n && IsBlank(text[j]) && text[j] != delimiter)
                    ++j;
                if (j < n && text[j] != delimiter)
                    fail("A delimiter must follow the closing quote", j);
            }
        } else {
            const std::size_t begin = i;
            while (i < n && text[i] != delimiter && (strictDelimiter || !IsBlank(text[i])))
                ++i;
            items.emplace_back(text.substr(begin, i - begin));
        }
        skipBlanks();
        // A delimiter at the very end stands for one more, empty item: the text a, gives a and an
        // empty string, while an empty text gives no items.
        if (i < n && text[i] == delimiter) {
            ++i;
            skipBlanks();
            if (i >= n)
                items.emplace_back();
        }
    }
    return items;
}

} // namespace

// ---- TStrings -------------------------------------------------------------------

TStrings::TStrings(const TStrings& other)
    : LineBreak(other.LineBreak),
      Delimiter(other.Delimiter),
      QuoteChar(other.QuoteChar),
      StrictDelimiter(other.StrictDelimiter),
      NameValueSeparator(other.NameValueSeparator)
{}

TStrings& TStrings::operator=(const TStrings& other)
{
    LineBreak = other.LineBreak;
    Delimiter = other.Delimiter;
    QuoteChar = other.QuoteChar;
    StrictDelimiter = other.StrictDelimiter;
    NameValueSeparator = other.NameValueSeparator;
    return *this;
}

void TStrings::CheckIndex(int index, int count) const
{
    if (index < 0 || index >= count)
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Replaces the text by deleting the item and inserting it again, so the tag is read beforehand to
// be carried over. The update pair makes the two steps one change for listeners.
void TStrings::Put(int index, const std::string& s)
{
    CheckIndex(index, Count());
    const std::int64_t tag = GetObjectTag(index);
    BeginUpdate();
    try {
        Delete(index);
        InsertItem(index, s, tag);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TStrings::Add(const std::string& s)
{
    const int index = Count();
    InsertItem(index, s, 0);
    return index;
}

int TStrings::AddObject(const std::string& s, void* object)
{
    return AddTagged(s, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(object)));
}

// Add chooses the index, which in a sorted list need not be the last, so the tag is set at the
// place it returns. In a sorted list with dupIgnore that can be an existing item, whose tag is
// then replaced.
int TStrings::AddTagged(const std::string& s, std::int64_t tag)
{
    BeginUpdate();
    try {
        const int index = Add(s);
        PutObjectTag(index, tag);
        EndUpdate();
        return index;
    } catch (...) {
        EndUpdate();
        throw;
    }
}

void TStrings::InsertObject(int index, const std::string& s, void* object)
{
    InsertItem(index, s, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(object)));
}

void TStrings::InsertTagged(int index, const std::string& s, std::int64_t tag)
{
    InsertItem(index, s, tag);
}

bool TStrings::SameItem(std::string_view a, std::string_view b) const
{
    return SameText(a, b);
}

int TStrings::IndexOf(std::string_view s) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (SameItem(Get(i), s))
            return i;
    return -1;
}

int TStrings::IndexOfObject(const void* object) const
{
    return IndexOfTag(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(object)));
}

int TStrings::IndexOfTag(std::int64_t tag) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (GetObjectTag(i) == tag)
            return i;
    return -1;
}

void TStrings::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    if (index1 == index2)
        return;
    const std::string s1 = Get(index1);
    const std::int64_t t1 = GetObjectTag(index1);
    BeginUpdate();
    try {
        Put(index1, Get(index2));
        PutObjectTag(index1, GetObjectTag(index2));
        Put(index2, s1);
        PutObjectTag(index2, t1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// newIndex is the final position, counted after the removal: Move(0, 2) on a, b, c deletes a and
// inserts it at 2, giving b, c, a. Both indexes are checked against the count before the removal,
// so the highest one allowed is then the append position.
void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    const std::string s = Get(curIndex);
    const std::int64_t tag = GetObjectTag(curIndex);
    BeginUpdate();
    try {
        Delete(curIndex);
        InsertItem(newIndex, s, tag);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::AddStrings(const TStrings& other)
{
    // Adding a list to itself works from a snapshot: the ordinary loop below reads other.Count()
    // afresh on each pass and, on an unsorted list, would chase its own additions without end.
    if (&other == this) {
        const std::vector<std::string> copy = ToVector();
        std::vector<std::int64_t> tags;
        for (int i = 0; i < other.Count(); ++i)
            tags.push_back(other.GetObjectTag(i));
        BeginUpdate();
        for (std::size_t i = 0; i < copy.size(); ++i)
            AddTagged(copy[i], tags[i]);
        EndUpdate();
        return;
    }
    BeginUpdate();
    try {
        for (int i = 0; i < other.Count(); ++i)
            AddTagged(other.Get(i), other.GetObjectTag(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Takes over texts and tags but not the settings, so a sorted target puts the texts in its own
// order. The self test is needed because Clear would empty the source as well.
void TStrings::Assign(const TStrings& other)
{
    if (&other == this)
        return;
    BeginUpdate();
    try {
        Clear();
        AddStrings(other);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const
{
    const int n = Count();
    if (n != other.Count())
        return false;
    for (int i = 0; i < n; ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

std::vector<std::string> TStrings::ToVector() const
{
    std::vector<std::string> out;
    const int n = Count();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(Get(i));
    return out;
}

void TStrings::BeginUpdate()
{
    // Called while the count is still 0, because TStringList::Changing stays silent at any other
    // count.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    if (FUpdateCount <= 0)
        return;
    // The count drops first, so that Changed, reached through SetUpdateState, sees 0 and fires.
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

std::string TStrings::Text() const
{
    std::string out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        out += Get(i);
        out += LineBreak;
    }
    return out;
}

void TStrings::SetText(std::string_view text)
{
    BeginUpdate();
    try {
        Clear();
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t j = i;
            while (j < text.size() && text[j] != '\r' && text[j] != '\n')
                ++j;
            Add(std::string(text.substr(i, j - i)));
            // CR, LF and CR LF each count as one break, whatever LineBreak holds. The sequence a,
            // CR LF, LF, b gives a, an empty item and b; a break at the end of the text adds no
            // item.
            if (j < text.size() && text[j] == '\r')
                ++j;
            if (j < text.size() && text[j] == '\n')
                ++j;
            i = j;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStrings::DelimitedText() const
{
    std::string out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += Delimiter;
        const std::string s = Get(i);
        if (NeedsQuotes(s, Delimiter, QuoteChar, StrictDelimiter))
            out += AnsiQuotedStr(s, QuoteChar);
        else
            out += s;
    }
    return out;
}

namespace {

void ReplaceItems(TStrings& list, const std::vector<std::string>& items)
{
    list.BeginUpdate();
    try {
        list.Clear();
        for (const auto& s : items)
            list.Add(s);
    } catch (...) {
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

} // namespace

void TStrings::SetDelimitedText(std::string_view text)
{
    ReplaceItems(*this, ReadDelimited(text, Delimiter, QuoteChar, StrictDelimiter, false));
}

// A syntax error throws out of the parsing, before ReplaceItems runs, so the list keeps its old
// items.
void TStrings::ReadDelimitedStrict(std::string_view text)
{
    ReplaceItems(*this, ReadDelimited(text, Delimiter, QuoteChar, StrictDelimiter, true));
}

std::string TStrings::CommaText() const
{
    std::string out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += ',';
        const std::string s = Get(i);
        if (NeedsQuotes(s, ',', '"', StrictDelimiter))
            out += AnsiQuotedStr(s, '"');
        else
            out += s;
    }
    return out;
}

void TStrings::SetCommaText(std::string_view text)
{
    ReplaceItems(*this, ReadDelimited(text, ',', '"', StrictDelimiter, false));
}

int TStrings::IndexOfName(std::string_view name) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const std::string s = Get(i);
        const std::size_t sep = s.find(NameValueSeparator);
        if (sep != std::string::npos && SameItem(std::string_view(s).substr(0, sep), name))
            return i;
    }
    return -1;
}

std::string TStrings::Names(int index) const
{
    const std::string s = Get(index);
    const std::size_t sep = s.find(NameValueSeparator);
    return sep == std::string::npos ? std::string() : s.substr(0, sep);
}

// Splits at the first separator, so the value may contain more of them: with = as the separator,
// a=b=c has the value b=c. An item without one gives an empty value.
std::string TStrings::ValueFromIndex(int index) const
{
    const std::string s = Get(index);
    const std::size_t sep = s.find(NameValueSeparator);
    return sep == std::string::npos ? std::string() : s.substr(sep + 1);
}

// An item without a separator is taken whole as the name, so abc given the value 1 becomes abc=1.
// On a sorted TStringList, Put refuses the change.
void TStrings::SetValueFromIndex(int index, const std::string& value)
{
    const std::string s = Get(index);
    const std::size_t sep = s.find(NameValueSeparator);
    const std::string name = sep == std::string::npos ? s : s.substr(0, sep);
    Put(index, name + NameValueSeparator + value);
}

std::string TStrings::Values(std::string_view name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty value deletes the first item of that name, or does nothing when there is none. Values
// therefore returns an empty string afterwards unless another item has the same name.
void TStrings::SetValues(std::string_view name, const std::string& value)
{
    const int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const std::string item = std::string(name) + NameValueSeparator + value;
    if (i >= 0)
        Put(i, item);
    else
        Add(item);
}

// ---- TStringList ---------------------------------------------------------------------

TStringList::TStringList(const TStringList& other) : TStrings(other)
{
    CopySettings(other);
    FItems = other.FItems;
}

TStringList& TStringList::operator=(const TStringList& other)
{
    if (this == &other)
        return *this;
    Changing();
    TStrings::operator=(other);
    CopySettings(other);
    FItems = other.FItems;
    Changed();
    return *this;
}

TStringList::TStringList(TStringList&& other) noexcept : TStrings(other)
{
    CopySettings(other);
    FItems = std::move(other.FItems);
    other.FItems.clear();
}

// Raises neither OnChanging nor OnChange, unlike copy assignment. The source is cleared explicitly
// because a moved-from vector need not be empty.
TStringList& TStringList::operator=(TStringList&& other) noexcept
{
    if (this == &other)
        return *this;
    TStrings::operator=(other);
    CopySettings(other);
    FItems = std::move(other.FItems);
    other.FItems.clear();
    return *this;
}

TStringList::TStringList(std::initializer_list<std::string> items)
{
    for (const auto& s : items)
        FItems.push_back({s, 0});
}

// FSorted is set here without sorting, which is right only because the callers also take over the
// other list's items, in their order, and its case rule.
void TStringList::CopySettings(const TStringList& other)
{
    FSorted = other.FSorted;
    FCaseSensitive = other.FCaseSensitive;
    Duplicates = other.Duplicates;
}

std::string TStringList::Get(int index) const
{
    return At(index);
}

// The reference points into the list and can be relied on only until the list next changes.
const std::string& TStringList::At(int index) const
{
    CheckIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)].Text;
}

void TStringList::Put(int index, const std::string& s)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index, Count());
    Changing();
    FItems[static_cast<std::size_t>(index)].Text = s;
    Changed();
}

std::int64_t TStringList::GetObjectTag(int index) const
{
    CheckIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)].Tag;
}

void TStringList::PutObjectTag(int index, std::int64_t tag)
{
    CheckIndex(index, Count());
    Changing();
    FItems[static_cast<std::size_t>(index)].Tag = tag;
    Changed();
}

void TStringList::InsertItem(int index, const std::string& s, std::int64_t tag)
{
    if (FSorted) {
        // Insert on a sorted list: only at the place the text belongs.
        int at = 0;
        // Find sets at to the place where the text belongs: in the sorted list a, c the new text b
        // is accepted at index 1 and refused at 0 or 2.
        const bool found = Find(s, at);
        if (index != at && !(found && Duplicates == dupAccept))
            throw EStringListError("Operation not allowed on sorted list");
        if (found && Duplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
        if (found && Duplicates == dupIgnore)
            return;
    }
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    Changing();
    FItems.insert(FItems.begin() + index, TItem{s, tag});
    Changed();
}

// Duplicates is consulted only when the list is sorted; an unsorted list takes each text at its
// end. With dupAccept, adding b to the sorted a, b, b, c finds index 1, steps past the equal items
// and returns 3.
int TStringList::Add(const std::string& s)
{
    if (!FSorted) {
        InsertItem(Count(), s, 0);
        return Count() - 1;
    }
    int at = 0;
    if (Find(s, at)) {
        if (Duplicates == dupIgnore)
            return at;
        if (Duplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
        // dupAccept: after the equal ones
        while (at < Count() && CompareStrings(FItems[static_cast<std::size_t>(at)].Text, s) == 0)
            ++at;
    }
    Changing();
    FItems.insert(FItems.begin() + at, TItem{s, 0});
    Changed();
    return at;
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    Changing();
    FItems.clear();
    Changed();
}

bool TStringList::SameItem(std::string_view a, std::string_view b) const
{
    return FCaseSensitive ? a == b : SameText(a, b);
}

int TStringList::IndexOf(std::string_view s) const
{
    // Find comes back here only for unsorted lists, and this method calls it only for sorted ones,
    // so the two do not recurse.
    if (!FSorted) {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (SameItem(FItems[i].Text, s))
                return static_cast<int>(i);
        return -1;
    }
    int at = 0;
    return Find(s, at) ? at : -1;
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    Changing();
    std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
    Changed();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

bool TStringList::Find(std::string_view s, int& index) const
{
    if (!FSorted) {
        index = IndexOf(s);
        return index >= 0;
    }
    // Narrows down to the first item not less than s. For b in a, b, b, c: mid is 1 and equal, so
    // hi becomes 0; then mid is 0 and less, so lo becomes 1, which is the result. With no match,
    // index is where s would be inserted.
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(FItems[static_cast<std::size_t>(mid)].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0)
                found = true; // keep going left: the first equal item
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort()
{
    CustomSort([](const TStringList& list, int a, int b) { return list.CompareStrings(list.At(a), list.At(b)); });
}

// The callback gets two indexes into the list and must give a consistent ordering, as
// std::stable_sort requires. Items it calls equal keep their relative order.
void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare)
{
    if (FItems.size() < 2)
        return;
    Changing();
    // Sort a permutation so that compare sees the items at their old places.
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(FItems.size());
    // Items are moved out only now that sorting has ended, since the callback reads them in place
    // until then.
    for (const int i : order)
        sorted.push_back(std::move(FItems[static_cast<std::size_t>(i)]));
    FItems = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool sorted)
{
    if (FSorted == sorted)
        return;
    // Duplicates already in the list stay, whatever the Duplicates setting; turning sorting off
    // leaves the present order.
    if (sorted)
        Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (FCaseSensitive == caseSensitive)
        return;
    FCaseSensitive = caseSensitive;
    // The binary search in Find relies on the order that CompareStrings gives, and that order has
    // just changed.
    if (FSorted)
        Sort();
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(*this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(*this);
}

// ---- call parameters ---------------------------------------------------------------------

TStringList ParseCallParams(std::string_view text)
{
    TStringList list;
    list.SetCaseSensitive(false);
    // A value with blanks must be quoted together with its name: "NAME=a b" is one item, while the
    // unquoted NAME=a b gives NAME=a and b. Broken quoting throws EConvertError, and empty items,
    // as in A,,B, are dropped.
    for (auto& item : ReadDelimited(text, ',', '"', false, true))
        if (!item.empty())
            list.Add(item);
    return list;
}

namespace {

// Empty items are left out, as ParseCallParams would drop them anyway. Quotes go round the whole
// item and not just its value, which is the form that parser reads as one item.
void AppendCallParamItem(std::string& out, std::string_view item)
{
    if (item.empty())
        return;
    if (!out.empty())
        out += ',';
    out += NeedsQuotes(item, ',', '"', false) ? AnsiQuotedStr(item, '"') : std::string(item);
}

} // namespace

std::string CallParamsText(const TStrings& params)
{
    std::string out;
    for (int i = 0; i < params.Count(); ++i)
        AppendCallParamItem(out, params.Get(i));
    return out;
}

std::string CallParamsText(std::initializer_list<TCallParam> pairs)
{
    std::string out;
    for (const TCallParam& pair : pairs)
        AddCallParam(out, pair.first, pair.second);
    return out;
}

// Adding NAME with the value a b to the text A=1 gives A=1,"NAME=a b". An empty value still writes
// NAME=, since the item itself is not empty.
void AddCallParam(std::string& text, std::string_view name, std::string_view value)
{
    std::string item(name);
    item += '=';
    item += value;
    AppendCallParamItem(text, item);
}

std::string TCallParams::ValueDef(std::string_view name, const std::string& def) const
{
    return Has(name) ? Value(name) : def;
}

// The default serves both for an absent name and for a value that is not an integer; blanks around
// the number do not matter.
std::int64_t TCallParams::Int64Def(std::string_view name, std::int64_t def) const
{
    return Has(name) ? StrToInt64Def(Trim(Value(name)), def) : def;
}

int TCallParams::IntDef(std::string_view name, int def) const
{
    return Has(name) ? StrToIntDef(Trim(Value(name)), def) : def;
}

} // namespace rtl
