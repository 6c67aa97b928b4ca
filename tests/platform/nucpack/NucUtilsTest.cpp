/*
 * Checks the helpers for date text, generated IDs, the sorted list of 64-bit numbers, message
 * boxes and errors. Dates are doubles whose whole part is the day since 30.12.1899 and whose
 * fraction is the time, and most date tests go through text and back. The message test swaps the
 * real dialog for a scripted agent that must be in scope before the call. The remaining groups
 * share no state with each other.
 */
#include "platform/nucpack/NucUtils.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>
#include <vector>

using namespace nucpack;

namespace {

// Days since 1899-12-30 of a few known dates.
constexpr double kDay2000_01_01 = 36526;
// A leap day, 59 days after 01.01.2024 (day 45292).
constexpr double kDay2024_02_29 = 45351;

} // namespace

TEST(NucDates, WireTextTable)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {kDay2000_01_01, "01.01.2000"},
        {kDay2024_02_29, "29.02.2024"},
        {kDay2024_02_29 + 0.5, "29.02.2024 12:00:00"},
        {kDay2024_02_29 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "29.02.2024 13:05:09"},
        {kDay2000_01_01 + 59.0 / 86400.0, "01.01.2000 00:00:59"},
        {1, "31.12.1899"},
        {2, "01.01.1900"},
        {61, "01.03.1900"}, // 1900 is not a leap year
        {-1, "29.12.1899"},
        {-1.25, "29.12.1899 06:00:00"}, // before the epoch the time counts forward from the day
        {-693593, "01.01.0001"},
        {2958465, "31.12.9999"},
    };
    // Each row is checked in both directions, from number to text and back.
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeToNString(c.value), c.text) << c.value;
        if (c.value != 0) { // 30.12.1899 shares the number 0 with "no date"
            // Times such as 13:05:09 have no exact binary fraction, so the comparison allows for a
            // few units of rounding.
            EXPECT_DOUBLE_EQ(NStringToDateTime(c.text), c.value) << c.text;
        }
    }
    EXPECT_EQ(NStringToDateTime(""), 0);
    EXPECT_EQ(NStringToDateTime("   "), 0);
    // 0.75 is 18:00; the time is cut off and does not round the date up to the next day.
    EXPECT_EQ(DateToNString(kDay2024_02_29 + 0.75), "29.02.2024");
    EXPECT_EQ(DateToNString(0), "");
}

TEST(NucDates, TimeRoundsToTheSecondAndCarriesIntoTheNextDay)
{
    // 0.4 seconds round down to midnight, and a midnight time is left out of the text.
    EXPECT_EQ(DateTimeToNString(kDay2000_01_01 + 0.4 / 86400.0), "01.01.2000");
    EXPECT_EQ(DateTimeToNString(kDay2000_01_01 + 1.6 / 86400.0), "01.01.2000 00:00:02");
    // 0.2 seconds before midnight round up to a full day, so the date must move on as well.
    EXPECT_EQ(DateTimeToNString(kDay2000_01_01 + 1 - 0.2 / 86400.0), "02.01.2000");
    // The value is day -1 at 23:59:59.8, and rounding carries it to day 0. The date is written out
    // here, although an input of exactly 0 gives an empty text.
    EXPECT_EQ(DateTimeToNString(-1 - (1 - 0.2 / 86400.0)), "30.12.1899");
    // A computed half day (not exactly representable sums) still reads 12:00:00.
    EXPECT_EQ(DateTimeToNString(kDay2000_01_01 + 0.1 + 0.2 + 0.2), "01.01.2000 12:00:00");
}

TEST(NucDates, ReadsShortAndISOForms)
{
    const std::pair<const char*, double> cases[] = {
        {"1.2.2000", kDay2000_01_01 + 31},
        {" 01.01.2000 ", kDay2000_01_01},
        {"01.01.2000 6:30", kDay2000_01_01 + 6.5 / 24},
        {"01.01.2000  06:30:00", kDay2000_01_01 + 6.5 / 24},
        {"2000-01-01", kDay2000_01_01},
        {"2024-02-29T12:00:00", kDay2024_02_29 + 0.5},
        {"2024-02-29 12:00", kDay2024_02_29 + 0.5},
    };
    // The general reader takes dotted and ISO forms alike, while ISOStringToDateTime below refuses
    // the dotted one.
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(NStringToDateTime(text), value) << text;
    EXPECT_EQ(DateTimeToISOString(kDay2024_02_29), "2024-02-29");
    EXPECT_EQ(DateTimeToISOString(kDay2024_02_29 + 0.5), "2024-02-29T12:00:00");
    EXPECT_EQ(DateTimeToISOString(0), "");
    EXPECT_DOUBLE_EQ(ISOStringToDateTime("2024-02-29T12:00:00"), kDay2024_02_29 + 0.5);
    EXPECT_EQ(ISOStringToDateTime(""), 0);
    EXPECT_THROW(ISOStringToDateTime("29.02.2024"), rtl::EConvertError);
}

TEST(NucDates, MalformedTextRaisesConvertError)
{
    // This reader is stricter than the date edit: "1.1.24" and "01/01/2024" fail here, while
    // TNDateEdit accepts two-digit years and slashes.
    for (const char* bad : {"29.02.2023", "31.04.2024", "00.01.2024", "01.13.2024", "01.01.0000", "1.1.24",
                            "01/01/2024", "01.01.2024x", "01.01.2024 24:00", "01.01.2024 12:60", "01.01.2024 12:00:61",
                            "01.01.2024 12", "2024-2-01", "2024-02-30", "abc", "01..2024", "01.01.20245"}) {
        EXPECT_THROW(NStringToDateTime(bad), rtl::EConvertError) << bad;
        double v = 123;
        EXPECT_FALSE(TryNStringToDateTime(bad, v)) << bad;
    }
    try {
        NStringToDateTime("31.02.2024");
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_NE(e.Message().find("31.02.2024"), std::string::npos);
    }
    // Numbers outside the years 1 to 9999, and NaN, must raise an error instead of giving some
    // text.
    for (double bad : {1e9, -1e9, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(DateTimeToNString(bad), rtl::EConvertError) << bad;
}

TEST(NucDates, EveryDayOfALeapCenturyRoundTrips)
{
    // 1899-12-30 .. 2100-03-01: covers 1900 and 2100 (not leap) and 2000 (leap).
    for (int day = -1; day <= 73110; ++day) {
        std::string text = DateTimeToNString(day);
        // Day 0 is written as an empty text, so there is no date to read back.
        if (day == 0)
            continue;
        ASSERT_EQ(NStringToDateTime(text), day) << text;
        // Before the epoch the fraction is subtracted: 06:00 on day -1 is -1.25, since -0.75 would
        // fall on day 0. A quarter is exact in binary, which allows the exact comparison below.
        const double withTime = day >= 0 ? day + 0.25 : day - 0.25; // 06:00 of that day
        ASSERT_EQ(ISOStringToDateTime(DateTimeToISOString(withTime)), withTime);
    }
}

TEST(NucIdentifiers, FreshNegativeAndUniqueAcrossBothForms)
{
    // One set takes both kinds, so a 32-bit ID that repeats a 64-bit one is caught too.
    std::set<std::int64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        std::int64_t a = Gen_ID64();
        std::int32_t b = Gen_ID();
        EXPECT_LT(a, 0);
        EXPECT_LT(b, 0);
        EXPECT_TRUE(seen.insert(a).second);
        EXPECT_TRUE(seen.insert(b).second);
    }
}

TEST(NucIdentifiers, UniqueAcrossThreads)
{
    constexpr int kThreads = 4, kEach = 5000;
    // Each thread appends only to its own list, so the test needs no lock and the generators alone
    // face the contention.
    std::vector<std::vector<std::int64_t>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                got[t].push_back(i % 2 ? Gen_ID64() : Gen_ID());
        });
    // The lists may be read only after their threads have ended.
    for (auto& th : threads)
        th.join();
    std::set<std::int64_t> all;
    for (const auto& list : got)
        all.insert(list.begin(), list.end());
    // The set drops duplicates, so it reaches 4 * 5000 = 20000 only if all the IDs differ.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST(NucInt64List, SortedSetOperations)
{
    TInt64List list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Add(50), 0);
    // Add returns the sorted position: -7 goes in front of 50 and also gets 0, which moves 50 to
    // index 1.
    EXPECT_EQ(list.Add(-7), 0);
    EXPECT_EQ(list.Add(9'000'000'000'000LL), 2);
    EXPECT_EQ(list.Add(20), 1);
    EXPECT_EQ(list.Add(50), 2); // already there: its index, no second copy
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.CommaText(), "-7,20,50,9000000000000");

    int index = -1;
    EXPECT_TRUE(list.Find(20, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(30, index));
    EXPECT_EQ(index, 2); // where it would go
    EXPECT_FALSE(list.Find(100'000'000'000'000LL, index));
    // A value above all others gives the index Count, one past the last item.
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(list.Find(-7));
    EXPECT_EQ(list.IndexOf(50), 2);
    // For a missing value IndexOf gives -1, not the insertion point that Find reports.
    EXPECT_EQ(list.IndexOf(51), -1);
    EXPECT_EQ(list[3], 9'000'000'000'000LL);

    // Delete takes an index and Remove a value, so this drops -7.
    list.Delete(0);
    EXPECT_EQ(list.CommaText(), "20,50,9000000000000");
    EXPECT_TRUE(list.Remove(50));
    EXPECT_FALSE(list.Remove(50));
    // Two items are left, so index 2 is out of range. Remove reports a missing value with false,
    // but a bad index raises an error.
    EXPECT_THROW(list.Delete(2), rtl::EInvalidOperation);
    EXPECT_THROW(list[-1], rtl::EInvalidOperation);
    std::vector<std::int64_t> values(list.begin(), list.end());
    EXPECT_EQ(values, (std::vector<std::int64_t>{20, 9'000'000'000'000LL}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.Find(20));
}

TEST(NucMessages, ShowMessageAsksTheUserAgent)
{
    vcl::TScriptedUserAgent agent;
    // Each expectation pairs a text with the button to answer. The last one gives just the
    // beginning of the shown text, which ExpectMessage accepts, unlike the exact form.
    agent.ExpectExactMessage("Удалить запись?", vcl::IDYES)
        .ExpectExactMessage("Сохранить?", vcl::IDCANCEL)
        .ExpectMessage("Ошибка", vcl::IDOK);
    // From here on ShowMessage reaches the scripted agent, so the scope must outlive the calls
    // below.
    vcl::TUserAgentScope scope(agent);
    EXPECT_EQ(ShowMessage("Удалить запись?", 0x24), NID_YES);
    EXPECT_EQ(ShowMessage("Сохранить?", 0x31), NID_CANCEL);
    EXPECT_EQ(ShowMessage("Ошибка ввода", 0x10), NID_OK);
    agent.Verify();
    ASSERT_EQ(agent.Messages().size(), 3u);
    // The flags must arrive at the agent unchanged.
    EXPECT_EQ(agent.Messages()[0].Flags, 0x24u);
    EXPECT_EQ(agent.Messages()[1].Flags, 0x31u);
    EXPECT_EQ(agent.Messages()[2].Flags, 0x10u);
}

TEST(NucErrors, InputErrorCarriesItsCode)
{
    try {
        // Thrown as ENError but caught by its base class, so general handlers still get the
        // message; the code needs the cast.
        throw ENError("Не заполнено поле \"Код\"", NERR_INPUT);
    } catch (const rtl::Exception& e) {
        const auto* n = dynamic_cast<const ENError*>(&e);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Code(), -1);
        EXPECT_EQ(e.Message(), "Не заполнено поле \"Код\"");
    }
}
