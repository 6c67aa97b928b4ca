/*
 * Checks date and time routines that keep a moment as a double: the whole part counts days from
 * 1899-12-30 and the fraction is the time of day. The tests go from day numbers through rounding
 * and formatting to reading text, and end with the clock behind Now() and Date(). That clock is
 * one shared instance reached through Instance(), so tests that need a fixed moment hold a
 * TManualClockScope, and the clock returns to real time when the scope ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"

using namespace rtl;

TEST(Dates, EncodeDecodeKnownDays)
{
    struct Case {
        int y, m, d;
        double value;
    };
    // The 1900 rows pin the leap rule: January 1 is day 2, and 31 + 28 days later March 1 is day
    // 61, so there is no February 29 in 1900. The last two rows are the ends of the range that
    // IsValidDate accepts.
    const Case cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1899, 12, 29, -1},   {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 1, 1, 36526}, {2000, 2, 29, 36585}, {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << '-' << c.m << '-' << c.d;
        int y = 0, m = 0, d = 0;
        DecodeDate(c.value, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.value;
    }
    // Date 0, the "empty" date of date edits, decodes like any other.
    Word y = 0, m = 0, d = 0;
    DecodeDate(0.0, y, m, d);
    EXPECT_EQ(y, 1899);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 30);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2); // a Monday
    EXPECT_EQ(DayOfWeek(0), 7);                      // a Saturday
}

TEST(Dates, LeapYearsAndValidity)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_TRUE(IsValidDate(2024, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_FALSE(IsValidDate(2024, 4, 31));
    EXPECT_FALSE(IsValidDate(2024, 13, 1));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
    try {
        EncodeDate(2023, 2, 29);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
    EXPECT_THROW(EncodeTime(24, 0, 1, 0), EConvertError);
    int y = 0, m = 0, d = 0;
    EXPECT_THROW(DecodeDate(3e6, y, m, d), EConvertError);
}

TEST(Dates, TimesRoundToTheMillisecondAndCarry)
{
    // A fraction of a day rarely has an exact binary form, so decoding has to round to the nearest
    // millisecond; cutting off could turn 999 into 998.
    const TDateTime t = EncodeDateTime(2024, 12, 31, 23, 59, 59, 999);
    int y, mo, d, h, n, s, ms;
    DecodeDateTime(t, y, mo, d, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, n, s, ms}), (std::vector<int>{2024, 12, 31, 23, 59, 59, 999}));
    // Less than half a millisecond before midnight is midnight of the next day.
    DecodeDateTime(EncodeDate(2025, 1, 1) - 0.0000000001, y, mo, d, h, n, s, ms);
    // 1e-10 of a day is about 0.009 ms, so rounding reaches midnight and the carry must run
    // through day, month and year.
    EXPECT_EQ((std::vector<int>{y, mo, d, h, n, s, ms}), (std::vector<int>{2025, 1, 1, 0, 0, 0, 0}));
    // Before 1899-12-30 the fraction still counts from midnight.
    DecodeDateTime(-1.25, y, mo, d, h, n, s, ms);
    // -1 is the day and .25 the time, six hours after its midnight; taking the floor would give
    // December 28, 18:00.
    EXPECT_EQ((std::vector<int>{y, mo, d, h}), (std::vector<int>{1899, 12, 29, 6}));
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25);
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 15), -3), EncodeDate(2023, 12, 15));
}

TEST(Dates, FormatDateTimeTokens)
{
    const TDateTime t = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    struct Case {
        const char* format;
        const char* text;
    };
    // The am/pm marker stands after the hour it affects, so the hour token depends on text further
    // on: 14 becomes 2 with h and 02 with hh.
    const Case cases[] = {
        {"dd.mm.yyyy", "05.03.2024"},
        {"d.m.yy", "5.3.24"},
        {"hh:nn:ss", "14:07:09"},
        {"h:n:s.zzz", "14:7:9.045"},
        {"hh:mm", "14:07"}, // m right after h is minutes
        {"yyyy-mm-dd\"T\"hh:nn", "2024-03-05T14:07"},
        {"dd/mm/yyyy", "05.03.2024"}, // / is the date separator
        {"d mmmm yyyy", "5 Март 2024"},
        {"ddd, d mmm", "Вт, 5 мар"},
        {"dddd", "вторник"},
        {"'dd' dd", "dd 05"},
        {"c", "05.03.2024 14:07:09"},
        {"ddddd", "05.03.2024"},
        {"tt", "14:07:09"},
        {"h:nn am/pm", "2:07 pm"},
        {"hh:nn A/P", "02:07 P"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, t), c.text) << c.format;
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(DateToStr(0), "30.12.1899");
    EXPECT_EQ(TimeToStr(EncodeTime(9, 5, 0)), "09:05:00");
}

TEST(Dates, StrToDateReadsTheShortFormat)
{
    // Missing and two-digit years are completed from the current year, so the clock is pinned to
    // 2024: "1.2" gets 2024, 73 becomes 2073 and 75 becomes 1975. Four digits are taken literally,
    // so 0024 is year 24.
    TManualClockScope clock(EncodeDateTime(2024, 6, 15, 10, 0, 0));
    struct Case {
        const char* text;
        int y, m, d;
    };
    const Case cases[] = {
        {"05.03.2024", 2024, 3, 5}, {" 5.3.2024 ", 2024, 3, 5}, {"29.02.2024", 2024, 2, 29},
        {"1.2", 2024, 2, 1},        {"1.2.24", 2024, 2, 1},     {"1.2.73", 2073, 2, 1},
        {"1.2.75", 1975, 2, 1},     {"01.02.0024", 24, 2, 1},   {"31.12.9999", 9999, 12, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToDate(c.text), EncodeDate(c.y, c.m, c.d)) << c.text;
    const char* bad[] = {"",         "abc",          "29.02.2023", "32.01.2024", "1.13.2024",
                         "1/2/2024", "01.02.2024 x", "1..2024",    "1.2.3.4"};
    for (const char* b : bad) {
        TDateTime v = 0;
        EXPECT_FALSE(TryStrToDate(b, v)) << b;
        try {
            StrToDate(b);
            ADD_FAILURE() << "no error for '" << b << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + b + "' is not a valid date");
        }
    }
    EXPECT_EQ(StrToDateTime("05.03.2024 14:07:09"), EncodeDateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(StrToTime("14:07"), EncodeTime(14, 7, 0));
    EXPECT_EQ(StrToTime("2:07 PM"), EncodeTime(14, 7, 0));
    EXPECT_THROW(StrToTime("25:00"), EConvertError);

    TFormatSettings us;
    // The order of the fields comes from this pattern, so 03/05 is March 5. The slash in it stands
    // for DateSeparator, which is why both are set.
    us.ShortDateFormat = "mm/dd/yyyy";
    us.DateSeparator = '/';
    EXPECT_EQ(StrToDate("03/05/2024", us), EncodeDate(2024, 3, 5));
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5), us), "03/05/2024");
}

TEST(ApplicationClock, ManualClockAdvancesAndNotifies)
{
    auto& clock = TApplicationClock::Instance();
    EXPECT_THROW(clock.Advance(10), EInvalidOperation);
    const std::int64_t realMs = clock.NowMs();
    {
        TManualClockScope manual(EncodeDateTime(2024, 1, 1, 23, 59, 0));
        EXPECT_TRUE(clock.IsManual());
        EXPECT_EQ(Date(), EncodeDate(2024, 1, 1));
        const std::int64_t start = clock.NowMs();
        // NowMs must not drop even when the scope sets an earlier calendar date, or measured
        // intervals could turn negative.
        EXPECT_GE(start, realMs);

        std::vector<std::int64_t> seen;
        int second = 0;
        const int id = clock.Subscribe([&](std::int64_t now) { seen.push_back(now - start); });
        // Declared before the lambda, which captures it by reference and reads it when called,
        // after Subscribe has returned the id.
        int id2 = 0;
        id2 = clock.Subscribe([&](std::int64_t) {
            ++second;
            clock.Unsubscribe(id2); // a listener may leave while it is called
        });
        manual.Advance(300);
        manual.Advance(60000);
        EXPECT_EQ(seen, (std::vector<std::int64_t>{300, 60300}));
        clock.Tick(); // notifies without moving
        EXPECT_EQ(seen, (std::vector<std::int64_t>{300, 60300, 60300}));
        EXPECT_EQ(second, 1);
        EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", Now()), "02.01.2024 00:00:00.300");
        // The listener refers to locals of this block, so it has to leave the shared clock before
        // they go out of scope.
        clock.Unsubscribe(id);
        manual.Advance(5);
        EXPECT_EQ(seen.size(), 3u);
        EXPECT_THROW(clock.Advance(-1), EInvalidOperation);
        const std::int64_t before = clock.NowMs();
        // The sum would not fit 64 bits, so the check has to come before the count is changed.
        EXPECT_THROW(clock.Advance(std::numeric_limits<std::int64_t>::max()), EInvalidOperation);
        EXPECT_EQ(clock.NowMs(), before) << "a refused step leaves the clock where it was";
    }
    EXPECT_FALSE(clock.IsManual());
    // The manual steps, 300 + 60000 + 5 ms, stay in the count after the scope ends.
    EXPECT_GE(clock.NowMs(), realMs + 60305); // never goes back
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}
