/*
 * Checks Currency, a 64-bit count of ten-thousandths, in arithmetic, overflow, rounding and
 * conversion to and from text. The tables give amounts as text, read by StrToCurr, and Value shows
 * the raw count, where 1 means 0.0001. Two rounding rules meet here: arithmetic and text round
 * halves away from zero, while Round goes to the even integer. Text follows the global
 * FormatSettings, so the test that changes them restores them through a scope.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Variant.h"

using namespace rtl;

namespace {
// Reads with the current DecimalSeparator: once a test sets it to a comma, the argument must be
// written with a comma too.
Currency C(const char* text)
{
    return StrToCurr(text);
}
} // namespace

TEST(Currency, ArithmeticIsExactAndRoundsHalfAwayFromZero)
{
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // Results are rounded to four decimals alike in both signs; 0.0001 * 0.4999 stays below half a
    // unit and gives 0. The large rows need an intermediate wider than 64 bits:
    // 922337203685477.5807 * 1 multiplies the raw values INT64_MAX and 10000 before scaling back.
    const Case cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1000000000.0001", '-', "0.0002", "999999999.9999"},
        {"1.5", '*', "1.0001", "1.5002"}, // 1.50015 -> away from zero
        {"-1.5", '*', "1.0001", "-1.5002"},
        {"1.5", '*', "1.0003", "1.5005"},   // 1.50045
        {"1.2345", '*', "1.2345", "1.524"}, // 1.52399025
        {"1.5", '*', "1.00005", "1.5002"},  // the text reads as 1.0001 already
        {"0.0001", '*', "0.5", "0.0001"},   // 0.00005 -> away from zero
        {"-0.0001", '*', "0.5", "-0.0001"},
        {"0.0001", '*', "0.4999", "0"},
        {"2", '/', "3", "0.6667"},
        {"-2", '/', "3", "-0.6667"},
        {"1", '/', "8", "0.125"},
        {"0.0001", '/', "2", "0.0001"},
        {"100000000000", '*', "1000", "100000000000000"},
        {"922337203685477.5807", '*', "1", "922337203685477.5807"},
        {"123456789.1234", '/', "0.0001", "1234567891234"},
    };
    for (const auto& c : cases) {
        const Currency a = C(c.a);
        const Currency b = C(c.b);
        Currency r;
        switch (c.op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        default: r = a / b; break;
        }
        EXPECT_EQ(CurrToStr(r), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
    }
    EXPECT_EQ(CurrToStr(C("10.01") * 3), "30.03");
    EXPECT_EQ(CurrToStr(C("10") / 3), "3.3333");
    // 0.0005 / 10 is 0.00005, exactly half a unit, and goes away from zero.
    EXPECT_EQ(CurrToStr(C("0.0005") / 10), "0.0001");
}

TEST(Currency, OverflowAndDivisionByZeroRaise)
{
    EXPECT_THROW(MaxCurrency + C("0.0001"), EOverflow);
    EXPECT_THROW(MinCurrency - C("0.0001"), EOverflow);
    // The range is not symmetric: the minimum lies one unit further from zero than the maximum, so
    // its negation does not fit.
    EXPECT_THROW(-MinCurrency, EOverflow);
    EXPECT_THROW(C("1000000000000") * C("1000000"), EOverflow);
    // The largest whole amount is 922337203685477; one more, times 10000, exceeds 64 bits.
    EXPECT_THROW(Currency::FromInt(922337203685478), EOverflow);
    EXPECT_THROW(C("1") / C("0"), EZeroDivide);
    EXPECT_THROW(C("1") / 0, EZeroDivide);
    EXPECT_THROW(Currency::FromDouble(1e300), EOverflow);
}

TEST(Currency, RoundTruncAndFromDouble)
{
    struct Case {
        const char* value;
        std::int64_t round; // half to even
        std::int64_t trunc;
    };
    // A half goes to the even neighbour, 2.5 to 2 and 3.5 to 4, but 2.5001 is past the half and
    // gives 3. Trunc cuts toward zero, so -3.5 gives -3.
    const Case cases[] = {{"2.5", 2, 2},    {"3.5", 4, 3},     {"-2.5", -2, -2}, {"-3.5", -4, -3},
                          {"2.5001", 3, 2}, {"-0.4999", 0, 0}, {"7", 7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(C(c.value).Round(), c.round) << c.value;
        EXPECT_EQ(C(c.value).Trunc(), c.trunc) << c.value;
    }
    // From doubles by their shortest decimal text: 0.12345 is 0.1235, not 0.1234.
    EXPECT_EQ(Currency::FromDouble(0.12345).Value, 1235);
    EXPECT_EQ(Currency::FromDouble(-0.12345).Value, -1235);
    EXPECT_EQ(Currency::FromDouble(1.005).Value, 10050);
    EXPECT_EQ(Currency::FromDouble(0.1 + 0.2).Value, 3000);
}

TEST(Currency, TextsUseFormatSettings)
{
    // Puts FormatSettings back at the end of the test; otherwise the comma would reach tests that
    // run later in the same process.
    TFormatSettingsScope restore;
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = ' ';
    EXPECT_EQ(CurrToStr(C("1234567,5")), "1234567,5");
    EXPECT_EQ(CurrToStr(C("-0,0001")), "-0,0001");
    EXPECT_EQ(CurrToStr(C("0")), "0");
    EXPECT_EQ(CurrToStrF(C("1234567,125"), ffNumber, 2), "1 234 567,13");
    EXPECT_EQ(CurrToStrF(C("-1234567,125"), ffNumber, 2), "-1 234 567,13");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(CurrToStrF(C("-0,004"), ffFixed, 2), "0,00");
    // The rounding carries into the whole part, and ffFixed writes no thousand separator.
    EXPECT_EQ(CurrToStrF(C("999,995"), ffFixed, 2), "1000,00");
    EXPECT_EQ(CurrToStrF(C("12"), ffFixed, 0), "12");
    EXPECT_EQ(CurrToStrF(C("12,5"), ffCurrency, 2), "12,50 р.");
    EXPECT_EQ(FormatCurr("#,##0.00", C("1234,5")), "1 234,50");
    EXPECT_THROW(StrToCurr("1.5"), EConvertError); // the separator is ',' now
    FormatSettings.DecimalSeparator = '.';
    EXPECT_EQ(CurrToStr(C("1234567.5")), "1234567.5");
}

TEST(Currency, ReadingTextIsExact)
{
    struct Case {
        const char* text;
        std::int64_t raw;
    };
    // The raw value is the amount times 10000: 12.5 gives 125000. Digits past the fourth are
    // rounded, so 0.00005 gives 1 and 0.00004 gives 0. Blanks around the number, a plus sign, an
    // exponent and a point without digits on one side are accepted.
    const Case cases[] = {{"0", 0},
                          {"12", 120000},
                          {" -12.5 ", -125000},
                          {"+0.00005", 1},
                          {"0.00004", 0},
                          {"-0.00005", -1},
                          {"922337203685477.5807", INT64_MAX},
                          {"-922337203685477.5808", INT64_MIN},
                          {"1.5e3", 15000000},
                          {"1234567890.12345678901234567890", 12345678901235},
                          {".5", 5000},
                          {"5.", 50000}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToCurr(c.text).Value, c.raw) << c.text;
    // 922337203685477.5808 is one unit beyond the maximum and is valid only with a minus, as in
    // the table above. A blank inside a number is refused, unlike blanks around it.
    const char* bad[] = {"", "abc", "1,5", "1.2.3", "922337203685477.5808", "1e20", "12 34", "-"};
    for (const char* b : bad) {
        Currency v;
        EXPECT_FALSE(TryStrToCurr(b, v)) << b;
        EXPECT_THROW(StrToCurr(b), EConvertError) << b;
    }
    EXPECT_EQ(StrToCurrDef("x", C("7")).Value, 70000);
}
