// Dates and times: TDateTime (days since 1899-12-30, the fraction the time
// of day), their texts by FormatSettings, and the application clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

namespace rtl {

using Word = std::uint16_t;

constexpr double MSecsPerDay = 86400000.0;
constexpr double HoursPerDay = 24.0;
constexpr double MinsPerDay = 1440.0;
constexpr double SecsPerDay = 86400.0;

// ---- encode / decode -----------------------------------------------------

bool IsLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
int DaysInAMonth(int year, int month);
// Year 1..9999, month 1..12, day 1..days of the month.
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int min, int sec, int msec);
// Raise EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value);
// Date 0 decodes to 1899-12-30. A value outside years 1..9999 raises
// EConvertError.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
// The date part (midnight) and the time part.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
// Adds months, clipping the day to the length of the target month.
TDateTime IncMonth(TDateTime value, int months = 1);
inline TDateTime IncDay(TDateTime value, int days = 1)
{
    return value + days;
}

// ---- the application clock -----------------------------------------------

// The process's clock: real time by default; tests switch it to a manual
// clock that only moves by Advance. NowMs() is a monotonic millisecond count
// (timers are scheduled on it); it never goes back, also across switches.
// Listeners are called after every Advance with the new NowMs(), outside the
// clock's lock: they may read the clock, subscribe, unsubscribe or advance.
class TApplicationClock {
public:
    using TListener = std::function<void(std::int64_t nowMs)>;

    static TApplicationClock& Instance();

    TDateTime Now() const;
    std::int64_t NowMs() const;
    bool IsManual() const;
    // Manual clock standing at now (local date and time).
    void SetManual(TDateTime now);
    // Back to real time; NowMs() goes on from where it stood.
    void SetReal();
    // Moves a manual clock forward by ms milliseconds (>= 0) and notifies the
    // listeners. Raises EInvalidOperation on a real clock or for ms < 0.
    void Advance(std::int64_t ms);
    // Notifies the listeners with the current NowMs() without moving the
    // clock: the host's event loop calls it so that timers fire in real time.
    void Tick();

    // Returns an id for Unsubscribe. A listener unsubscribed during a
    // notification is not called after Unsubscribe returns.
    int Subscribe(TListener listener);
    void Unsubscribe(int id);

private:
    TApplicationClock() = default;
    std::int64_t SteadyMs() const;
    std::int64_t NowMsLocked() const;

    mutable std::mutex FLock;
    bool FManual = false;
    std::int64_t FOffsetMs = 0;      // real mode: NowMs = steady + offset
    TDateTime FManualBase = 0;       // manual mode: Now = base + elapsed
    std::int64_t FManualMs = 0;      // manual mode: NowMs
    std::int64_t FManualStartMs = 0; // NowMs when SetManual was called
    int FNextId = 1;
    std::vector<std::pair<int, std::shared_ptr<TListener>>> FListeners;
};

// A manual clock for the life of the object (tests); real time afterwards.
class TManualClockScope {
public:
    explicit TManualClockScope(TDateTime now) { TApplicationClock::Instance().SetManual(now); }
    ~TManualClockScope() { TApplicationClock::Instance().SetReal(); }
    TManualClockScope(const TManualClockScope&) = delete;
    TManualClockScope& operator=(const TManualClockScope&) = delete;
    void Advance(std::int64_t ms) { TApplicationClock::Instance().Advance(ms); }
};

// Read the application clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// ---- texts -----------------------------------------------------------------

// Tokens (any case): d dd ddd dddd ddddd (short date) dddddd (long date),
// m mm mmm mmmm (minutes right after h/hh), yy yyyy, h hh, n nn, s ss, z zzz,
// t (short time) tt (long time), c (short date and, unless midnight, long
// time), am/pm a/p ampm, / (date separator), : (time separator), text in
// '...' or "..." as it stands.
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs);
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value);
std::string DateToStr(TDateTime value, const TFormatSettings& fs);
std::string TimeToStr(TDateTime value, const TFormatSettings& fs);
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs);

// Reads day, month and year in the order of ShortDateFormat, separated by
// DateSeparator; the year may be left out (the current year) or given with
// two digits (within TwoDigitYearCenturyWindow of the current year).
// Raise EConvertError "'<text>' is not a valid date" / "... time" /
// "... date and time".
TDateTime StrToDate(std::string_view s);
TDateTime StrToTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs);
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs);
bool TryStrToDate(std::string_view s, TDateTime& value);
bool TryStrToTime(std::string_view s, TDateTime& value);
bool TryStrToDateTime(std::string_view s, TDateTime& value);
bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToDateDef(std::string_view s, TDateTime def);

} // namespace rtl
