// TStrings and TStringList: lists of texts with an object tag per item,
// line text, comma text and name=value access.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rtl {

// How a sorted list treats an added text equal to one it holds.
enum class TDuplicates { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

// The list of texts that controls show (Items, Lines). Every item carries an
// object tag: a pointer or a 64-bit integer (combo boxes keep record IDs
// there), 0 when not set.
//
// Comma text (CommaText, DelimitedText):
//  * Writing: items joined by Delimiter; an item that is empty or holds a
//    character <= ' ' (blank or control), the Delimiter or the QuoteChar is
//    enclosed in QuoteChar with its own QuoteChars doubled. With
//    StrictDelimiter only empty items and items holding the Delimiter or the
//    QuoteChar are quoted. An empty list gives "".
//  * Reading: a quoted field runs to its closing quote (doubled quotes give
//    one); an unquoted field ends at the Delimiter or, unless
//    StrictDelimiter, at a character <= ' '; unless StrictDelimiter, blanks
//    and control characters around fields are skipped. A Delimiter at the
//    end adds an empty last item. A quote left open takes the rest of the
//    text as its field (with doubled quotes made single).
//  * ReadDelimitedStrict reads the same way but refuses an open quote, and
//    a closing quote followed by anything but blanks and the Delimiter, with
//    EConvertError; the list is left unchanged then.
// Delimiter and QuoteChar are ASCII characters.
class TStrings {
public:
    using TNotifyEvent = std::function<void(TStrings& sender)>;

    TStrings() = default;
    virtual ~TStrings() = default;

    // ---- what a list must provide ----
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s);
    virtual std::int64_t GetObjectTag(int index) const = 0;
    virtual void PutObjectTag(int index, std::int64_t tag) = 0;
    virtual void InsertItem(int index, const std::string& s, std::int64_t tag) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const std::string& s);
    virtual int IndexOf(std::string_view s) const;
    virtual void Exchange(int index1, int index2);
    // Begin/EndUpdate nest; SetUpdateState(true) at the first Begin and
    // (false) at the last End.
    virtual void SetUpdateState(bool updating) {}
    // Compares two texts the way IndexOf and IndexOfName match them
    // (TStrings: SameText).
    virtual bool SameItem(std::string_view a, std::string_view b) const;

    // ---- items ----
    std::string operator[](int index) const { return Get(index); }
    std::string Strings(int index) const { return Get(index); }
    void SetStrings(int index, const std::string& s) { Put(index, s); }
    void Insert(int index, const std::string& s) { InsertItem(index, s, 0); }
    int AddObject(const std::string& s, void* object);
    int AddTagged(const std::string& s, std::int64_t tag);
    void InsertObject(int index, const std::string& s, void* object);
    void InsertTagged(int index, const std::string& s, std::int64_t tag);
    void* Objects(int index) const { return reinterpret_cast<void*>(static_cast<std::intptr_t>(GetObjectTag(index))); }
    void SetObjects(int index, void* object)
    {
        PutObjectTag(index, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(object)));
    }
    std::int64_t Tags(int index) const { return GetObjectTag(index); }
    void SetTags(int index, std::int64_t tag) { PutObjectTag(index, tag); }
    int IndexOfObject(const void* object) const;
    int IndexOfTag(std::int64_t tag) const;
    void Move(int curIndex, int newIndex);
    void AddStrings(const TStrings& other);
    // Items and tags of other (not its settings or events).
    void Assign(const TStrings& other);
    // Same texts in the same order.
    bool Equals(const TStrings& other) const;
    std::vector<std::string> ToVector() const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // ---- line text ----
    // Every item followed by LineBreak; reading splits at CR, LF or CR LF
    // (a break at the end adds no item).
    std::string Text() const;
    void SetText(std::string_view text);
    std::string LineBreak = "\r\n";

    // ---- comma text ----
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view text);
    void ReadDelimitedStrict(std::string_view text);
    // DelimitedText with Delimiter ',' and QuoteChar '"' whatever the list's
    // own settings (StrictDelimiter still applies).
    std::string CommaText() const;
    void SetCommaText(std::string_view text);
    char Delimiter = ',';
    char QuoteChar = '"';
    bool StrictDelimiter = false;

    // ---- name=value ----
    char NameValueSeparator = '=';
    // Index of the first item whose name matches (SameItem), -1 when none.
    int IndexOfName(std::string_view name) const;
    // The text before / after the first separator; "" when the item has none.
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const std::string& value);
    // Value of the first item named name, "" when absent.
    std::string Values(std::string_view name) const;
    // Sets or adds name=value; an empty value deletes the item, as Delphi does.
    void SetValues(std::string_view name, const std::string& value);

protected:
    // Copy the settings (line break, delimiters, separator), not the update state.
    TStrings(const TStrings& other);
    TStrings& operator=(const TStrings& other);
    // Raises EStringListError "List index out of bounds (<index>)".
    void CheckIndex(int index, int count) const;

private:
    int FUpdateCount = 0;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    // Copies items, tags and settings; events are not copied.
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);
    TStringList(TStringList&& other) noexcept;
    TStringList& operator=(TStringList&& other) noexcept;
    explicit TStringList(std::initializer_list<std::string> items);

    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int index) const override;
    // Reference to the item's text (no copy).
    const std::string& At(int index) const;
    void Put(int index, const std::string& s) override;
    std::int64_t GetObjectTag(int index) const override;
    void PutObjectTag(int index, std::int64_t tag) override;
    void InsertItem(int index, const std::string& s, std::int64_t tag) override;
    void Delete(int index) override;
    void Clear() override;
    // On a sorted list: at its place, duplicates by Duplicates (dupIgnore
    // returns the index of the text held, dupError raises EStringListError).
    int Add(const std::string& s) override;
    int IndexOf(std::string_view s) const override;
    void Exchange(int index1, int index2) override;
    void SetUpdateState(bool updating) override;
    bool SameItem(std::string_view a, std::string_view b) const override;

    // Binary search of a sorted list (on an unsorted one a linear search):
    // true when found; index is where s stands or would be inserted.
    bool Find(std::string_view s, int& index) const;
    // Order of texts in a sorted list: AnsiCompareText, or AnsiCompareStr when
    // CaseSensitive.
    int CompareStrings(std::string_view a, std::string_view b) const;
    void Sort();
    // Sorts by compare(list, i, j) < 0, stable.
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    TDuplicates Duplicates = dupIgnore;

    // OnChanging before and OnChange after every change, unless an update
    // (BeginUpdate) is open; EndUpdate of the outermost update fires OnChange.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changing();
    virtual void Changed();

private:
    struct TItem {
        std::string Text;
        std::int64_t Tag = 0;
    };
    void CopySettings(const TStringList& other);
    std::vector<TItem> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
};

// ---- call parameters -------------------------------------------------------
// One comma text of name=value pairs; a pair whose value holds commas (or
// blanks) is enclosed in double quotes as a whole: A=1,"IDS=3,7,12",B=x.

// Reads call-parameter text into a list whose Values[] find keys without
// regard to case. Items that are empty are dropped. An open quote, or text
// right after a closing quote, raises EConvertError.
TStringList ParseCallParams(std::string_view text);
// Writes pairs back as call-parameter text (comma text: pairs holding a
// comma, a blank, a control character or a quote are quoted).
std::string CallParamsText(const TStrings& params);
// The writer for call parameters made in code: name=value pairs in their
// order, each quoted as above, so that a value a person typed (a name, a
// code, "7701,MULTISELECT=1") stays the one value of its key and adds none.
// Build parameter texts with these, never by joining strings.
using TCallParam = std::pair<std::string_view, std::string_view>;
std::string CallParamsText(std::initializer_list<TCallParam> pairs);
// Appends one pair to call-parameter text (a comma between when the text is
// not empty).
void AddCallParam(std::string& text, std::string_view name, std::string_view value);

// Read access by key to call-parameter text.
class TCallParams {
public:
    TCallParams() { FList.SetCaseSensitive(false); }
    // Raises EConvertError on bad text (see ParseCallParams).
    explicit TCallParams(std::string_view text) : FList(ParseCallParams(text)) {}
    bool Has(std::string_view name) const { return FList.IndexOfName(name) >= 0; }
    // The value, "" when absent.
    std::string Value(std::string_view name) const { return FList.Values(name); }
    std::string ValueDef(std::string_view name, const std::string& def) const;
    // The value read as a decimal integer, def when absent or not a number.
    std::int64_t Int64Def(std::string_view name, std::int64_t def) const;
    int IntDef(std::string_view name, int def) const;
    void SetValue(std::string_view name, const std::string& value) { FList.SetValues(name, value); }
    const TStringList& List() const { return FList; }
    std::string Text() const { return CallParamsText(FList); }

private:
    TStringList FList;
};

} // namespace rtl
