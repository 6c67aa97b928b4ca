/*
 * Encodes, decodes, formats and reads dates held as a double: whole days from 1899-12-30 plus a
 * fraction for the time of day. Decoding goes through ToTimeStamp, which rounds to the
 * millisecond, so the date and time parts of one value agree; encoding goes through the TryEncode
 * functions, which check ranges. Formatting walks a pattern letter by letter, and reading uses a
 * small scanner guided by the same format settings. The current date and time come from one
 * lockable application clock that runs in real time or is set and advanced by hand, and the reader
 * also asks it for missing or short years.
 */
#include "platform/rtl/DateUtils.h"

#include <limits>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace rtl {

namespace {

constexpr std::int64_t MsPerDay = 86400000;
// Day 0 of TDateTime (1899-12-30) counted from 1970-01-01.
constexpr std::int64_t UnixDayOfZero = -25569;
// Both limits count from day 0 of TDateTime, not from 1970; DecodeDay compares before it shifts
// the day.
constexpr std::int64_t MinDay = -693593; // 0001-01-01
constexpr std::int64_t MaxDay = 2958465; // 9999-12-31

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // January and February count as months of the year before, so a leap day falls at the end of
    // the counted year. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and the sum 584388 + 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    // Integer division cuts towards zero; the -399 makes negative years round down, which keeps
    // yoe within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same year starting in March. For z = 0: era 4, doe
// 135080, yoe 369, doy 306 and mp 10, which is January 1; the last line adds the year back, giving
// 1970.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Calendar day and milliseconds of the day, rounded to the millisecond.
// Before day 0 the fraction still counts forward from midnight:
// -1.25 is 1899-12-29 06:00.
struct TTimeStamp {
    std::int64_t Day;
    std::int64_t Ms;
};

// Splits a value towards zero and takes the fraction without its sign, so Ms counts forward from
// midnight on both sides of day 0.
TTimeStamp ToTimeStamp(TDateTime value)
{
    // Refuses NaN and infinities before the cast to an integer, which would be undefined for them.
    // The limits leave a day of slack; DecodeDay checks the exact range.
    if (!std::isfinite(value) || value < MinDay - 1 || value > MaxDay + 1)
        throw EConvertError("Invalid date value " + std::to_string(value));
    double whole = 0;
    const double frac = std::modf(value, &whole);
    TTimeStamp ts{static_cast<std::int64_t>(whole), std::llround(std::fabs(frac) * MSecsPerDay)};
    // A fraction just below 1 can round to 86400000 ms, which is midnight of the next day. Without
    // the carry the hour would come out as 24.
    if (ts.Ms >= MsPerDay) {
        ts.Ms -= MsPerDay;
        ts.Day += 1;
    }
    return ts;
}

// The inverse of the split in ToTimeStamp: before day 0 the time is subtracted, so day -1 at 06:00
// (0.25) becomes -1.25, not -0.75.
TDateTime Combine(TDateTime date, TDateTime time)
{
    return date < 0 ? date - time : date + time;
}

void DecodeDay(std::int64_t day, int& y, int& m, int& d)
{
    if (day < MinDay || day > MaxDay)
        throw EConvertError("Invalid date value " + std::to_string(day));
    CivilFromDays(day + UnixDayOfZero, y, m, d);
}

// Fills with zeros on the left but does not cut: Pad(7, 3) is "007", and a value wider than width
// stays whole.
std::string Pad(int value, int width)
{
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

// Changes ASCII letters only, whatever the locale, so bytes of UTF-8 characters pass unchanged.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only s is lowered, so what must be given in lower case. at must not exceed s.size(), because the
// unsigned subtraction would wrap.
bool StartsNoCase(std::string_view s, std::size_t at, std::string_view what)
{
    if (s.size() - at < what.size())
        return false;
    for (std::size_t k = 0; k < what.size(); ++k)
        if (Lower(s[at + k]) != what[k])
            return false;
    return true;
}

// Scans the whole format beforehand, because an hour usually stands before the marker that makes
// it a 12-hour one. Markers inside quotes do not count.
bool HasAmPm(std::string_view format)
{
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (StartsNoCase(format, i, "am/pm") || StartsNoCase(format, i, "a/p") ||
                   StartsNoCase(format, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Takes the format in runs of one letter regardless of case and appends the text of each run. The
// letters c, t and long runs of d call it again with a format from the settings.
void AppendFormatted(std::string& out, std::string_view format, TDateTime value, const TFormatSettings& fs, int depth)
{
    // Ends the recursion when a format from the settings refers to itself, such as a
    // ShortDateFormat holding "c".
    if (depth > 2)
        return;
    const TTimeStamp ts = ToTimeStamp(value);
    int y = 0, mo = 0, d = 0;
    DecodeDay(ts.Day, y, mo, d);
    const int hour = static_cast<int>(ts.Ms / 3600000);
    const int minute = static_cast<int>(ts.Ms / 60000 % 60);
    const int second = static_cast<int>(ts.Ms / 1000 % 60);
    const int msec = static_cast<int>(ts.Ms % 1000);
    // Looks at this format only; a nested format decides for itself whether its hours are 12-hour
    // ones.
    const bool twelve = HasAmPm(format);
    // 1970-01-01 was a Thursday, hence the 4; the added 7 keeps the remainder of earlier days from
    // being negative. Day 0 gives (-5 + 7 + 4) % 7 = 6, Saturday.
    const int dow = static_cast<int>(((ts.Day + UnixDayOfZero) % 7 + 7 + 4) % 7); // 0 = Sunday
    // Set by an hour and cleared by the next date or time letter, it makes "m" mean minutes.
    // Separators, quoted text and am/pm markers leave it set, so in "hh:mm" the "mm" is minutes.
    bool afterHour = false;

    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const char lc = Lower(c);
        std::size_t run = 1;
        while (i + run < format.size() && Lower(format[i + run]) == lc)
            ++run;
        if (c == '"' || c == '\'') {
            const std::size_t end = format.find(c, i + 1);
            // A quote left open takes the rest of the format; stop + 1 then lies past the end and
            // finishes the loop.
            const std::size_t stop = end == std::string_view::npos ? format.size() : end;
            out.append(format.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The markers mix different letters, so they are matched as words before the run length
        // matters. In "am/pm" and "a/p" the case of the first letter picks the case of the output;
        // "ampm" takes its words from the settings. Any other "a" is copied.
        if (lc == 'a') {
            const bool pm = hour >= 12;
            if (StartsNoCase(format, i, "am/pm")) {
                out += c == 'A' ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
                i += 5;
                continue;
            }
            if (StartsNoCase(format, i, "a/p")) {
                out += c == 'A' ? (pm ? 'P' : 'A') : (pm ? 'p' : 'a');
                i += 3;
                continue;
            }
            if (StartsNoCase(format, i, "ampm")) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                i += 4;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        switch (lc) {
        case 'd':
            afterHour = false;
            if (run == 1)
                out += std::to_string(d);
            else if (run == 2)
                out += Pad(d, 2);
            else if (run == 3)
                out += fs.ShortDayNames[static_cast<std::size_t>(dow)];
            else if (run == 4)
                out += fs.LongDayNames[static_cast<std::size_t>(dow)];
            else if (run == 5)
                AppendFormatted(out, fs.ShortDateFormat, value, fs, depth + 1);
            else
                AppendFormatted(out, fs.LongDateFormat, value, fs, depth + 1);
            break;
        case 'm':
            if (afterHour) {
                out += run == 1 ? std::to_string(minute) : Pad(minute, 2);
                // Only the first "m" after an hour is minutes: in "hh:mm mm" the second "mm" is
                // the month.
                afterHour = false;
            } else if (run == 1) {
                out += std::to_string(mo);
            } else if (run == 2) {
                out += Pad(mo, 2);
            } else if (run == 3) {
                out += fs.ShortMonthNames[static_cast<std::size_t>(mo - 1)];
            } else {
                out += fs.LongMonthNames[static_cast<std::size_t>(mo - 1)];
            }
            break;
        case 'y':
            afterHour = false;
            // One or two letters give two digits, three or more give four: 2005 is "05" or "2005".
            out += run <= 2 ? Pad(y % 100, 2) : Pad(y, 4);
            break;
        case 'h': {
            int h = hour;
            if (twelve) {
                // On the 12-hour clock 0 and 12 both show as 12, and 13 as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run == 1 ? std::to_string(h) : Pad(h, 2);
            afterHour = true;
            break;
        }
        case 'n':
            afterHour = false;
            out += run == 1 ? std::to_string(minute) : Pad(minute, 2);
            break;
        case 's':
            afterHour = false;
            out += run == 1 ? std::to_string(second) : Pad(second, 2);
            break;
        case 'z':
            afterHour = false;
            // The count of milliseconds, not a decimal fraction: 7 ms is "7" with "z" and "007"
            // with "zzz".
            out += run < 3 ? std::to_string(msec) : Pad(msec, 3);
            break;
        case 't':
            afterHour = false;
            AppendFormatted(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, value, fs, depth + 1);
            break;
        case 'c':
            afterHour = false;
            AppendFormatted(out, fs.ShortDateFormat, value, fs, depth + 1);
            // At midnight to the millisecond only the date is written, so a pure date shows no
            // time.
            if (ts.Ms != 0) {
                out += ' ';
                AppendFormatted(out, fs.LongTimeFormat, value, fs, depth + 1);
            }
            break;
        // A run repeats the separator of the settings as many times as the character stands in the
        // format.
        case '/': out.append(run, fs.DateSeparator); break;
        case ':': out.append(run, fs.TimeSeparator); break;
        default: out.append(format.substr(i, run)); break;
        }
        i += run;
    }
}

// ---- reading -------------------------------------------------------------------

struct TScanner {
    // A view, not a copy: the text read must outlive the scanner.
    std::string_view S;
    std::size_t I = 0;

    void SkipBlanks()
    {
        while (I < S.size() && static_cast<unsigned char>(S[I]) <= ' ')
            ++I;
    }
    bool AtEnd() const { return I >= S.size(); }
    bool Take(char c)
    {
        if (I < S.size() && S[I] == c) {
            ++I;
            return true;
        }
        return false;
    }
    // Up to maxDigits decimal digits; false when there is none.
    bool Number(int& value, int& digits, int maxDigits = 9)
    {
        // Stops after maxDigits and leaves further digits unread. The default of 9 keeps the value
        // at 999999999 or less, which fits an int.
        value = 0;
        digits = 0;
        while (I < S.size() && S[I] >= '0' && S[I] <= '9' && digits < maxDigits) {
            value = value * 10 + (S[I] - '0');
            ++digits;
            ++I;
        }
        return digits > 0;
    }
};

enum class TDatePart { Day, Month, Year };

// Order of day, month and year in the short date format.
void DateOrder(const std::string& format, TDatePart order[3])
{
    // Each part takes the place of its first letter, and sorting the places gives the order:
    // "yyyy-mm-dd" has 0, 5 and 8, so Year, Month, Day. A letter that is missing gets the format's
    // length and sorts last.
    std::size_t pd = format.size(), pm = format.size(), py = format.size();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = Lower(format[i]);
        if (c == 'd' && pd == format.size())
            pd = i;
        else if (c == 'm' && pm == format.size())
            pm = i;
        else if (c == 'y' && py == format.size())
            py = i;
    }
    std::pair<std::size_t, TDatePart> parts[3] = {{pd, TDatePart::Day}, {pm, TDatePart::Month}, {py, TDatePart::Year}};
    std::sort(std::begin(parts), std::end(parts), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int k = 0; k < 3; ++k)
        order[k] = parts[k].second;
}

// Reads two or three numbers and assigns them by the order of ShortDateFormat. On failure the
// scanner may have moved, while value stays as it was.
bool ScanDate(TScanner& sc, const TFormatSettings& fs, TDateTime& value)
{
    TDatePart order[3];
    DateOrder(fs.ShortDateFormat, order);
    sc.SkipBlanks();
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    if (!sc.Number(n[0], digits[0]))
        return false;
    count = 1;
    while (count < 3 && sc.Take(fs.DateSeparator)) {
        if (!sc.Number(n[count], digits[count]))
            return false;
        ++count;
    }
    if (count < 2)
        return false;
    // A separator after the last part ("01.02.") is allowed.
    int y = 0, m = 0, d = 0;
    int yearDigits = 0;
    if (count == 3) {
        for (int k = 0; k < 3; ++k) {
            if (order[k] == TDatePart::Day)
                d = n[k];
            else if (order[k] == TDatePart::Month)
                m = n[k];
            else {
                y = n[k];
                // The digits typed decide about the century, not the size of the number: "24" is
                // completed below, while "0024" stays the year 24.
                yearDigits = digits[k];
            }
        }
    } else {
        // Two parts: day and month in their order, the current year.
        int k = 0;
        // Leaves the year out of the order, so "5.3" is 5 March when the day comes first and May 3
        // when the month does.
        for (const TDatePart part : order) {
            if (part == TDatePart::Year)
                continue;
            (part == TDatePart::Day ? d : m) = n[k++];
        }
        int cm = 0, cd = 0;
        // Date() asks the application clock, so under a manual clock the missing year is that
        // clock's year.
        DecodeDate(Date(), y, cm, cd);
        yearDigits = 4;
    }
    if (yearDigits <= 2) {
        int cy = 0, cm = 0, cd = 0;
        DecodeDate(Date(), cy, cm, cd);
        // Places a short year in the hundred years starting at base. With the current year 2024
        // and a window of 50, base is 1974: 80 becomes 1980, and 30 becomes 1930, which is below
        // base, so 2030. With a window of 0 the year falls in the current century.
        const int base = cy - fs.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < base)
            y += 100;
    }
    return TryEncodeDate(y, m, d, value);
}

// Hours and minutes are required, seconds and their fraction optional. Each field takes at most
// two digits, so "123:00" fails at the missing separator.
bool ScanTime(TScanner& sc, const TFormatSettings& fs, TDateTime& value)
{
    sc.SkipBlanks();
    int h = 0, n = 0, s = 0, ms = 0, digits = 0;
    if (!sc.Number(h, digits, 2))
        return false;
    if (!sc.Take(fs.TimeSeparator) || !sc.Number(n, digits, 2))
        return false;
    if (sc.Take(fs.TimeSeparator)) {
        if (!sc.Number(s, digits, 2))
            return false;
        if (sc.Take('.') || (fs.DecimalSeparator != '.' && sc.Take(fs.DecimalSeparator))) {
            if (!sc.Number(ms, digits, 3))
                return false;
            // Scales a short fraction up to milliseconds: ".5" is 500 and ".05" is 50. A fourth
            // digit stays unread, and the callers then refuse the text.
            for (; digits < 3; ++digits)
                ms *= 10;
        }
    }
    sc.SkipBlanks();
    const std::string_view rest = sc.S.substr(sc.I);
    // An empty word in the settings matches nothing; otherwise it would match every text and force
    // 12-hour rules on it.
    const auto matches = [&](const std::string& word) {
        return !word.empty() && rest.size() >= word.size() && SameText(rest.substr(0, word.size()), word);
    };
    if (matches(fs.TimeAMString) || matches(fs.TimePMString)) {
        // If both words match the text, AM wins.
        const bool pm = matches(fs.TimePMString) && !matches(fs.TimeAMString);
        if (h < 1 || h > 12)
            return false;
        // Turns 12 into 0 before the 12 hours of PM are added: 12 AM is 0, 12 PM is 12 and 1 PM is
        // 13.
        h %= 12;
        if (pm)
            h += 12;
        sc.I += (pm ? fs.TimePMString : fs.TimeAMString).size();
    }
    return TryEncodeTime(h, n, s, ms, value);
}

} // namespace

// ---- encode / decode ------------------------------------------------------------

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Gives 0 for a month outside 1..12, so no day is valid in such a month.
int DaysInAMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

// Hour 24 is accepted only as exactly 24:00:00.000, for which TryEncodeTime gives 1.0. Second 60
// is refused.
bool IsValidTime(int hour, int min, int sec, int msec)
{
    return (hour >= 0 && hour < 24 && min >= 0 && min < 60 && sec >= 0 && sec < 60 && msec >= 0 && msec < 1000) ||
           (hour == 24 && min == 0 && sec == 0 && msec == 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value)
{
    if (!IsValidDate(year, month, day))
        return false;
    // Subtracting the negative offset moves the count to day 0 of TDateTime: 1970-01-01 becomes
    // 25569.
    value = static_cast<TDateTime>(DaysFromCivil(year, month, day) - UnixDayOfZero);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value)
{
    if (!IsValidTime(hour, min, sec, msec))
        return false;
    // The sum is at most 86400000 and fits an int. 06:00 is 21600000 ms, so 0.25.
    value = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime v = 0;
    if (!TryEncodeDate(year, month, day, v))
        throw EConvertError("Invalid argument to date encode");
    return v;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime v = 0;
    if (!TryEncodeTime(hour, min, sec, msec, v))
        throw EConvertError("Invalid argument to time encode");
    return v;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    return Combine(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

// Uses the rounded day, so a value a fraction of a millisecond before midnight gives the next
// date, matching the 00:00 that DecodeTime gives for it.
void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    DecodeDay(ToTimeStamp(value).Day, year, month, day);
}

// The casts lose nothing, since DecodeDay lets only years 1 to 9999 through.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(d);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    const std::int64_t ms = ToTimeStamp(value).Ms;
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec)
{
    int h = 0, n = 0, s = 0, z = 0;
    DecodeTime(value, h, n, s, z);
    hour = static_cast<Word>(h);
    min = static_cast<Word>(n);
    sec = static_cast<Word>(s);
    msec = static_cast<Word>(z);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

// Runs from 1 for Sunday to 7 for Saturday. Day 1 gives (1 + 7 + 6) % 7 + 1 = 1; the added 7 keeps
// days before day 0 in range.
int DayOfWeek(TDateTime value)
{
    const std::int64_t day = ToTimeStamp(value).Day;
    // 1899-12-30 was a Saturday (7).
    return static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
}

int YearOf(TDateTime value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return y;
}

int MonthOf(TDateTime value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return m;
}

int DayOf(TDateTime value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return d;
}

// Not a plain cut of the fraction: the value is rounded to the millisecond first, so the last
// instant of a day can move to the next one.
TDateTime DateOf(TDateTime value)
{
    return static_cast<TDateTime>(ToTimeStamp(value).Day);
}

// The result is at least 0 and below 1, also for values before day 0: -1.25 gives 0.25.
TDateTime TimeOf(TDateTime value)
{
    return static_cast<TDateTime>(ToTimeStamp(value).Ms) / MSecsPerDay;
}

// Counts in months from year 0 and cuts the day to the length of the new month. 2024-01-31 plus 1
// gives 24289 months, so February 2024 and day 29; going back a month from there gives January 29,
// not 31. A result outside years 1 to 9999 raises EConvertError from EncodeDate.
TDateTime IncMonth(TDateTime value, int months)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    const std::int64_t total = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    const int ny = static_cast<int>(total / 12);
    const int nm = static_cast<int>(total % 12) + 1;
    const int nd = std::min(d, DaysInAMonth(ny, nm));
    return Combine(EncodeDate(ny, nm, nd), TimeOf(value));
}

// ---- the application clock ----------------------------------------------------------

TApplicationClock& TApplicationClock::Instance()
{
    static TApplicationClock clock;
    return clock;
}

std::int64_t TApplicationClock::SteadyMs() const
{
    using namespace std::chrono;
    // The steady clock does not follow changes of the system time, but its origin is arbitrary, so
    // only differences between counts mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The caller must hold FLock, because the fields read here change together in SetManual and
// SetReal.
std::int64_t TApplicationClock::NowMsLocked() const
{
    return FManual ? FManualMs : SteadyMs() + FOffsetMs;
}

std::int64_t TApplicationClock::NowMs() const
{
    std::lock_guard lock(FLock);
    return NowMsLocked();
}

bool TApplicationClock::IsManual() const
{
    std::lock_guard lock(FLock);
    return FManual;
}

TDateTime TApplicationClock::Now() const
{
    {
        std::lock_guard lock(FLock);
        // The manual time is the base date plus what Advance has added since SetManual: base
        // 45000.0 and 43200000 ms give 45000.5.
        if (FManual) {
            const std::int64_t elapsed = FManualMs - FManualStartMs;
            // Whole days and milliseconds apart, so that long runs do not drift.
            return FManualBase + static_cast<double>(elapsed / MsPerDay) +
                   static_cast<double>(elapsed % MsPerDay) / MSecsPerDay;
        }
    }
    using namespace std::chrono;
    // Real time is the system's local wall clock, independent of the steady count and its offset,
    // which serve NowMs only.
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // A leap second can arrive as 60, which EncodeTime would refuse with an exception, so it is
    // held at 59.
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59),
                          ms < 0 ? 0 : ms);
}

void TApplicationClock::SetManual(TDateTime now)
{
    std::lock_guard lock(FLock);
    // Must be read before FManual is set, since NowMsLocked would then return the old FManualMs.
    // The count goes on from its present value, and only the date jumps to now.
    const std::int64_t ms = NowMsLocked();
    FManual = true;
    FManualBase = now;
    FManualMs = ms;
    FManualStartMs = ms;
}

void TApplicationClock::SetReal()
{
    std::lock_guard lock(FLock);
    // In real time the offset already holds; computing it again from an old FManualMs would set
    // the count back.
    if (!FManual)
        return;
    // Go on from the manual count, never back.
    FOffsetMs = FManualMs - SteadyMs();
    FManual = false;
}

void TApplicationClock::Advance(std::int64_t ms)
{
    {
        std::lock_guard lock(FLock);
        // All checks come before the change, so a refused call leaves the clock as it was and
        // calls no listener.
        if (!FManual)
            throw EInvalidOperation("The application clock runs in real time; only a manual clock can be advanced");
        if (ms < 0)
            throw EInvalidOperation("The application clock cannot go back");
        // Compares by subtraction, because adding first could overflow a signed integer, which is
        // undefined.
        if (ms > std::numeric_limits<std::int64_t>::max() - FManualMs)
            throw EInvalidOperation("The application clock cannot go that far");
        FManualMs += ms;
    }
    // Called after the lock is released, since Tick takes FLock itself and the listeners may use
    // the clock.
    Tick();
}

// Calls the listeners in the order they subscribed, all with the same count, on the calling
// thread. An exception from one of them leaves the rest uncalled.
void TApplicationClock::Tick()
{
    std::vector<std::pair<int, std::shared_ptr<TListener>>> listeners;
    std::int64_t now = 0;
    {
        std::lock_guard lock(FLock);
        now = NowMsLocked();
        // Works on a copy, so listeners may subscribe and unsubscribe while they run. The shared
        // pointers keep a listener alive even if it removes itself during its call; one added now
        // is first called by the next Tick.
        listeners = FListeners;
    }
    for (const auto& entry : listeners) {
        const int id = entry.first;
        bool still = false;
        {
            std::lock_guard lock(FLock);
            // Asks again before each call, so a listener removed by an earlier one in this round
            // is skipped.
            still = std::any_of(FListeners.begin(), FListeners.end(), [&](const auto& l) { return l.first == id; });
        }
        if (still)
            (*entry.second)(now);
    }
}

// Returns the id that Unsubscribe needs. Ids count upwards and are not reused after a removal.
int TApplicationClock::Subscribe(TListener listener)
{
    std::lock_guard lock(FLock);
    const int id = FNextId++;
    FListeners.emplace_back(id, std::make_shared<TListener>(std::move(listener)));
    return id;
}

// An unknown id changes nothing. The call does not wait for a listener that is already running.
void TApplicationClock::Unsubscribe(int id)
{
    std::lock_guard lock(FLock);
    std::erase_if(FListeners, [&](const auto& l) { return l.first == id; });
}

TDateTime Now()
{
    return TApplicationClock::Instance().Now();
}
TDateTime Date()
{
    return DateOf(Now());
}
// Date() and Time() each read the clock. Code that needs a matching pair should split a single
// Now(), or midnight may fall between the two calls.
TDateTime Time()
{
    return TimeOf(Now());
}

// ---- texts ------------------------------------------------------------------------------

std::string FormatDateTime(std::string_view format, TDateTime value)
{
    // Reads the global FormatSettings at the time of the call, so changes to it affect later
    // texts.
    return FormatDateTime(format, value, FormatSettings);
}

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs)
{
    std::string out;
    // An empty format counts as "c": the short date, and the time unless it is midnight.
    AppendFormatted(out, format.empty() ? std::string_view("c") : format, value, fs, 0);
    return out;
}

std::string DateToStr(TDateTime value)
{
    return DateToStr(value, FormatSettings);
}
std::string TimeToStr(TDateTime value)
{
    return TimeToStr(value, FormatSettings);
}
std::string DateTimeToStr(TDateTime value)
{
    return DateTimeToStr(value, FormatSettings);
}
std::string DateToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}
std::string TimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.LongTimeFormat, value, fs);
}
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime("c", value, fs);
}

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs)
{
    TScanner sc{s};
    // Reads into a local, so value changes only when the whole text is accepted.
    TDateTime v = 0;
    if (!ScanDate(sc, fs, v))
        return false;
    sc.Take(fs.DateSeparator);
    sc.SkipBlanks();
    // Text left after the date, such as a time, makes the whole text invalid here.
    if (!sc.AtEnd())
        return false;
    value = v;
    return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs)
{
    TScanner sc{s};
    TDateTime v = 0;
    if (!ScanTime(sc, fs, v))
        return false;
    sc.SkipBlanks();
    if (!sc.AtEnd())
        return false;
    value = v;
    return true;
}

// Reads a date with an optional time after it, or a time alone. "12:30" stops after one number as
// a date, so it is read again from its start as a time.
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs)
{
    TScanner sc{s};
    TDateTime date = 0;
    if (!ScanDate(sc, fs, date)) {
        // A time alone is a time of day 0.
        return TryStrToTime(s, value, fs);
    }
    sc.SkipBlanks();
    TDateTime time = 0;
    // With nothing after the date, time stays 0 and the result is midnight of that day.
    if (!sc.AtEnd() && !ScanTime(sc, fs, time))
        return false;
    sc.SkipBlanks();
    if (!sc.AtEnd())
        return false;
    // A plain sum would put the time on the wrong side of a date before day 0.
    value = Combine(date, time);
    return true;
}

bool TryStrToDate(std::string_view s, TDateTime& value)
{
    return TryStrToDate(s, value, FormatSettings);
}
bool TryStrToTime(std::string_view s, TDateTime& value)
{
    return TryStrToTime(s, value, FormatSettings);
}
bool TryStrToDateTime(std::string_view s, TDateTime& value)
{
    return TryStrToDateTime(s, value, FormatSettings);
}

TDateTime StrToDate(std::string_view s)
{
    return StrToDate(s, FormatSettings);
}
TDateTime StrToTime(std::string_view s)
{
    return StrToTime(s, FormatSettings);
}
TDateTime StrToDateTime(std::string_view s)
{
    return StrToDateTime(s, FormatSettings);
}

// The raising form of TryStrToDate; the message quotes the text as it was given.
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs)
{
    TDateTime v = 0;
    if (!TryStrToDate(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid date");
    return v;
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs)
{
    TDateTime v = 0;
    if (!TryStrToTime(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid time");
    return v;
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs)
{
    TDateTime v = 0;
    if (!TryStrToDateTime(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid date and time");
    return v;
}

// Returns def for text that is no date, an empty one included, without raising an exception.
TDateTime StrToDateDef(std::string_view s, TDateTime def)
{
    TDateTime v = 0;
    return TryStrToDate(s, v) ? v : def;
}

} // namespace rtl
