/*
 * Holds kernel helpers for message boxes, negative IDs of new rows, date text, a sorted set of
 * 64-bit values and lists of IDs. Dates pass through TParts in both directions: Decode splits a
 * value into calendar parts that the Append functions write out, while a TScanner fills the parts
 * from text and Encode checks their ranges and builds the value. The readers answer false on bad
 * text, and the raising forms turn that into EConvertError. The ID counter is the one piece of
 * state shared between calls; it is atomic, so threads can draw IDs at the same time.
 */
#include "platform/nucpack/NucUtils.h"

#include "platform/nucpack/NCalendar.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include "platform/vcl/Forms.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace nucpack {

int ShowMessage(const std::string& text, unsigned flags)
{
    vcl::TApplication& app = vcl::Application();
    return app.MessageBox(text, app.Title(), flags);
}

// --- identifiers ------------------------------------------------------------------

namespace {
std::atomic<std::int64_t> GLastID{0};
}

std::int64_t Gen_ID64()
{
    // fetch_sub gives the value before the subtraction, so one more is taken off to get the value
    // now stored: the first call returns -1, the second -2.
    return GLastID.fetch_sub(1) - 1;
}

std::int32_t Gen_ID()
{
    // The number is drawn before the range check, so a call that raises has used one up too. The
    // counter only moves down, so once this has failed the next calls fail as well.
    const std::int64_t id = Gen_ID64();
    if (id < std::numeric_limits<std::int32_t>::min())
        throw ENError("Исчерпаны идентификаторы новых записей");
    return static_cast<std::int32_t>(id);
}

// --- dates ------------------------------------------------------------------------

namespace {

// The day numbers of 0001-01-01 and 9999-12-31.
constexpr std::int64_t kMinDay = -693593;
constexpr std::int64_t kMaxDay = 2958465;

struct TParts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0;
};

// The calendar parts of a value, the time rounded to the second.
TParts Decode(rtl::TDateTime value)
{
    // These bounds are one day wider than the calendar, because a time of day on the first day
    // lies below kMinDay and one on the last day above kMaxDay. The test must come before the
    // cast, which is undefined for NaN and for values too large for the integer.
    if (!std::isfinite(value) || value < static_cast<double>(kMinDay) - 1 || value > static_cast<double>(kMaxDay) + 1)
        throw rtl::EConvertError("Invalid date value");
    // Truncation, not floor: in a negative value the fraction still counts forward from midnight.
    // So -1.25 is day -1 at 06:00, not day -2 at 18:00.
    auto day = static_cast<std::int64_t>(std::trunc(value));
    const double frac = std::fabs(value - static_cast<double>(day));
    // Rounds to milliseconds first, then to seconds with halves going up. A fraction of 0.999999
    // gives 86399914 ms and so 86400 s, which is carried below into the next day at 00:00:00.
    std::int64_t secs = (std::llround(frac * 86400000.0) + 500) / 1000;
    if (secs >= 86400) {
        secs -= 86400;
        ++day; // the next calendar day, for negative day numbers too
    }
    // Checked again, since the wide bounds above or the carry can leave the day just outside the
    // calendar.
    if (day < kMinDay || day > kMaxDay)
        throw rtl::EConvertError("Invalid date value");
    TParts p;
    std::int64_t year = 0;
    unsigned month = 0, dayOfMonth = 0;
    calendar::CivilOfDay(day, year, month, dayOfMonth);
    p.Year = static_cast<int>(year);
    p.Month = static_cast<int>(month);
    p.Day = static_cast<int>(dayOfMonth);
    p.Hour = static_cast<int>(secs / 3600);
    p.Min = static_cast<int>(secs / 60 % 60);
    p.Sec = static_cast<int>(secs % 60);
    return p;
}

// The reverse of Decode, and the only range check for parts read from text. The value is written
// only on success, so a failed read leaves the caller's variable as it was.
bool Encode(const TParts& p, rtl::TDateTime& value)
{
    // The order matters: DaysInMonth is asked only after the year and month are known to be in
    // range.
    if (p.Year < 1 || p.Year > 9999 || p.Month < 1 || p.Month > 12 || p.Day < 1 ||
        p.Day > static_cast<int>(calendar::DaysInMonth(p.Year, static_cast<unsigned>(p.Month))))
        return false;
    if (p.Hour < 0 || p.Hour > 23 || p.Min < 0 || p.Min > 59 || p.Sec < 0 || p.Sec > 59)
        return false;
    const auto day =
        static_cast<double>(calendar::DayOfCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)));
    const double time = (p.Hour * 3600 + p.Min * 60 + p.Sec) / 86400.0;
    // For days before day 0 the time is subtracted, matching Decode: day -1 at 06:00 becomes
    // -1.25.
    value = day >= 0 ? day + time : day - time;
    return true;
}

// Needs a value of 0..99; anything else would give characters that are not digits.
void Append2(std::string& out, int v)
{
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

void Append4(std::string& out, int v)
{
    Append2(out, v / 100);
    Append2(out, v % 100);
}

// dd.mm.yyyy
void AppendDayMonthYear(std::string& out, const TParts& p)
{
    Append2(out, p.Day);
    out += '.';
    Append2(out, p.Month);
    out += '.';
    Append4(out, p.Year);
}

// yyyy-mm-dd
void AppendYearMonthDay(std::string& out, const TParts& p)
{
    Append4(out, p.Year);
    out += '-';
    Append2(out, p.Month);
    out += '-';
    Append2(out, p.Day);
}

// The separator and hh:nn:ss, when the value has a time of day.
void AppendTimeOfDay(std::string& out, const TParts& p, char separator)
{
    if (!p.Hour && !p.Min && !p.Sec)
        return;
    out += separator;
    Append2(out, p.Hour);
    out += ':';
    Append2(out, p.Min);
    out += ':';
    Append2(out, p.Sec);
}

// A little reader over the text.
class TScanner {
public:
    explicit TScanner(std::string_view s) : FText(s) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    // The '\0' at the end lets Skip fail there without a bounds check of its own.
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
    bool Skip(char c)
    {
        if (Peek() != c)
            return false;
        ++FPos;
        return true;
    }
    // minDigits..maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value)
    {
        // Stops after maxDigits even when more digits follow and leaves them for the next step to
        // refuse: in "123.05.2020" the day is read as 12, and Skip('.') then fails on the 3. A
        // failed read does not move back, so callers give up at once.
        int n = 0;
        value = 0;
        while (n < maxDigits && !AtEnd() && FText[FPos] >= '0' && FText[FPos] <= '9') {
            value = value * 10 + (FText[FPos] - '0');
            ++FPos, ++n;
        }
        return n >= minDigits;
    }

private:
    std::string_view FText;
    std::size_t FPos = 0;
};

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// hh:nn[:ss] at the scanner, to the end of the text.
bool ReadTime(TScanner& sc, TParts& p)
{
    // Only the shape is tested here: "25:00" passes and is refused later by Encode. Without
    // seconds p.Sec keeps its initial 0.
    if (!sc.Number(1, 2, p.Hour) || !sc.Skip(':') || !sc.Number(2, 2, p.Min))
        return false;
    if (sc.Skip(':') && !sc.Number(2, 2, p.Sec))
        return false;
    return sc.AtEnd();
}

bool ReadISO(std::string_view text, rtl::TDateTime& value)
{
    TScanner sc(text);
    TParts p;
    if (!sc.Number(4, 4, p.Year) || !sc.Skip('-') || !sc.Number(2, 2, p.Month) || !sc.Skip('-') ||
        !sc.Number(2, 2, p.Day))
        return false;
    if (!sc.AtEnd() && !(sc.Skip('T') || sc.Skip(' ')))
        return false;
    if (!sc.AtEnd() && !ReadTime(sc, p))
        return false;
    return Encode(p, value);
}

bool ReadNString(std::string_view text, rtl::TDateTime& value)
{
    TScanner sc(text);
    TParts p;
    if (!sc.Number(1, 2, p.Day) || !sc.Skip('.') || !sc.Number(1, 2, p.Month) || !sc.Skip('.') ||
        !sc.Number(4, 4, p.Year))
        return false;
    if (!sc.AtEnd()) {
        // One blank is required after the date, and the loop below takes up further ones. The text
        // arrives trimmed, so a time must follow.
        if (!sc.Skip(' '))
            return false;
        while (sc.Skip(' ')) {
        }
        if (!ReadTime(sc, p))
            return false;
    }
    return Encode(p, value);
}

[[noreturn]] void RaiseBadDate(std::string_view text)
{
    throw rtl::EConvertError("'" + std::string(text) + "' is not a valid date and time");
}

} // namespace

std::string DateTimeToNString(rtl::TDateTime value)
{
    // Only exactly 0 counts as no date. A bare time such as 0.5 is written with day 0, as
    // "30.12.1899 12:00:00".
    if (value == 0)
        return {};
    const TParts p = Decode(value);
    std::string out;
    // 19 is the length of "dd.mm.yyyy hh:nn:ss".
    out.reserve(19);
    AppendDayMonthYear(out, p);
    AppendTimeOfDay(out, p, ' ');
    return out;
}

std::string DateToNString(rtl::TDateTime value)
{
    if (value == 0)
        return {};
    // Decode rounds the time before it is dropped, so a value in the last half second of a day
    // gives the next day's date, the same one DateTimeToNString shows.
    const TParts p = Decode(value);
    std::string out;
    AppendDayMonthYear(out, p);
    return out;
}

bool TryNStringToDateTime(std::string_view text, rtl::TDateTime& value)
{
    text = Trim(text);
    if (text.empty()) {
        value = 0;
        return true;
    }
    // A dash after four characters marks the year-first form. In a dotted date that place holds a
    // digit or a dot, as in "01.02.2024" or "1.12.2024".
    if (text.size() >= 5 && text[4] == '-')
        return ReadISO(text, value);
    return ReadNString(text, value);
}

rtl::TDateTime NStringToDateTime(std::string_view text)
{
    rtl::TDateTime value = 0;
    if (!TryNStringToDateTime(text, value))
        RaiseBadDate(text);
    return value;
}

std::string DateTimeToISOString(rtl::TDateTime value)
{
    if (value == 0)
        return {};
    const TParts p = Decode(value);
    std::string out;
    AppendYearMonthDay(out, p);
    AppendTimeOfDay(out, p, 'T');
    return out;
}

rtl::TDateTime ISOStringToDateTime(std::string_view text)
{
    std::string_view trimmed = Trim(text);
    if (trimmed.empty())
        return 0;
    rtl::TDateTime value = 0;
    // The trimmed text is parsed, but the error quotes the text as it was passed in.
    if (!ReadISO(trimmed, value))
        RaiseBadDate(text);
    return value;
}

// --- TInt64List -------------------------------------------------------------------

namespace {

void CheckListIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw rtl::EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

// Relies on FItems being sorted in ascending order without duplicates, which Add keeps. For 5 in
// the list 1,9 the index is 1 and the result false; for a value above all others the index equals
// Count().
bool TInt64List::Find(std::int64_t value, int& index) const
{
    auto it = std::lower_bound(FItems.begin(), FItems.end(), value);
    index = static_cast<int>(it - FItems.begin());
    return it != FItems.end() && *it == value;
}

bool TInt64List::Find(std::int64_t value) const
{
    return std::binary_search(FItems.begin(), FItems.end(), value);
}

int TInt64List::Add(std::int64_t value)
{
    int index = 0;
    // Inserting at the position Find reports keeps the order and the uniqueness. An insertion
    // shifts later items up by one, so indexes and iterators held from before may no longer fit.
    if (!Find(value, index))
        FItems.insert(FItems.begin() + index, value);
    return index;
}

int TInt64List::IndexOf(std::int64_t value) const
{
    int index = 0;
    return Find(value, index) ? index : -1;
}

void TInt64List::Delete(int index)
{
    // Must come before the erase, which is undefined for a position outside the vector.
    CheckListIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

bool TInt64List::Remove(std::int64_t value)
{
    int index = 0;
    if (!Find(value, index))
        return false;
    FItems.erase(FItems.begin() + index);
    return true;
}

std::int64_t TInt64List::operator[](int index) const
{
    CheckListIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)];
}

std::string TInt64List::CommaText() const
{
    std::string out;
    for (std::int64_t v : FItems) {
        // Each number adds at least one character, so the text is empty only before the first
        // item.
        if (!out.empty())
            out += ',';
        out += std::to_string(v);
    }
    return out;
}

// --- lists of IDs and fields a book needs ----------------------------------------

int FieldIndexOrRaise(const TNDataStore& Store, std::string_view FieldName)
{
    const int index = Store.GetFieldIndex(FieldName);
    if (index < 0)
        throw rtl::Exception(rtl::Format(SFieldNotFound, std::string(FieldName)));
    return index;
}

// The IDs come out in the order of the split items, duplicates included, unlike in TInt64List. One
// bad item raises for the whole list, and the IDs read before it are lost.
std::vector<std::int64_t> ParseIdList(std::string_view List, std::string_view Source)
{
    std::vector<std::int64_t> ids;
    for (const std::string& item : rtl::SplitList(List, ',')) {
        std::int64_t id = 0;
        if (!nd::ParseInt64(item, id))
            throw rtl::EConvertError(rtl::Format(SBadIdListItem, std::string(Source), item));
        ids.push_back(id);
    }
    return ids;
}

} // namespace nucpack
