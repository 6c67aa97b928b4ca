/*
 * Checks conversions between doubles and text: FloatToStr and StrToFloat must round-trip, and
 * FormatFloat and FloatToStrF must round and group as their patterns and formats ask. Separators
 * come from the global FormatSettings unless a TFormatSettings is passed, so tests that change the
 * global hold a TFormatSettingsScope to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

using namespace rtl;

TEST(FloatText, ShortestRoundTripDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // Among these rows plain notation holds up to 1e14 and down to 0.0001, while 1e15 and 0.00001
    // switch to an exponent. 0.1 + 0.2 needs 17 digits to read back as the same double.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {123.456, "123.456"},
        {-2.5, "-2.5"},
        {100, "100"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.25e-7, "-1.25E-7"},
        {12345678.9, "12345678.9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
        if (std::isfinite(c.value)) {
            EXPECT_EQ(StrToFloat(FloatToStr(c.value)), c.value) << c.text;
        }
    }
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FloatText, DecimalSeparatorOfTheSettings)
{
    TFormatSettingsScope restore;
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(1234.5), "1234,5");
    EXPECT_EQ(FloatToStr(1.5e20), "1,5E20");
    EXPECT_EQ(StrToFloat("1234,5"), 1234.5);
    double v = 0;
    EXPECT_FALSE(TryStrToFloat("1234.5", v));
    // Default-constructed settings keep the dot even while the global separator is a comma.
    TFormatSettings dot;
    EXPECT_EQ(FloatToStr(1234.5, dot), "1234.5");
    EXPECT_EQ(StrToFloat("1234.5", dot), 1234.5);
}

TEST(FloatText, ReadingAcceptsAndRefuses)
{
    struct Good {
        const char* text;
        double value;
    };
    // 1e-400 is too small for a double and reads as 0, while 1e400 in the list below is too large
    // and is refused.
    const Good good[] = {{"0", 0},      {" 12 ", 12},      {"-1.5", -1.5}, {"+.5", 0.5},  {"5.", 5},
                         {"1e3", 1000}, {"1.5E-2", 0.015}, {"-0", 0},      {"1e-400", 0}, {"0.1", 0.1}};
    for (const auto& g : good)
        EXPECT_EQ(StrToFloat(g.text), g.value) << g.text;
    const char* bad[] = {"", " ", ".", "1e", "e5", "1.2.3", "1,5", "abc", "1e400", "12x", "1 2"};
    for (const char* b : bad) {
        try {
            StrToFloat(b);
            ADD_FAILURE() << "no error for '" << b << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + b + "' is not a valid floating point value");
        }
    }
    EXPECT_EQ(StrToFloatDef("bad", 2.5), 2.5);
}

TEST(FormatFloat, DelphiPatterns)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // The double nearest 1.005 lies slightly below it, yet the result is 1.01, because the binary
    // value does not decide the rounding. A carry may lengthen the number, as 999.5 gives 1 000,
    // or raise the exponent, as 99999 gives 1.0E+5. With an empty negative section, -3 uses the
    // first section and keeps its minus.
    const Case cases[] = {
        {"0.00", 1234.567, "1234.57"},
        {"0.00", 0.005, "0.01"}, // halves away from zero on the decimal digits
        {"0.00", -0.005, "-0.01"},
        {"0.00", 1.005, "1.01"},
        {"0.00", -0.001, "0.00"}, // no minus on a value that rounds to zero
        {"#,##0.00", 1234567.891, "1 234 567.89"},
        {"#,##0.00", -1234.5, "-1 234.50"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0", 999.5, "1 000"},
        {"0", 2.5, "3"},
        {"000", 7, "007"},
        {"#.##", 0.5, ".5"},
        {"#.##", 3, "3"},
        {"#.##", 0, "0"},
        {"0.0#", 1.2, "1.2"},
        {"0.0#", 1.234, "1.23"},
        {"0.##", 2, "2"},
        {"00-00", 1234, "12-34"},
        {"0.00E+00", 12345.678, "1.23E+04"},
        {"0.00E-00", 0.000123, "1.23E-04"},
        {"0.0E+0", 99999, "1.0E+5"},
        {"'№ '0", 5, "№ 5"},
        {"0.00' руб.'", 12.3, "12.30 руб."},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.00;(0.00);'ноль'", 0, "ноль"},
        {"0.00;;'ноль'", -3, "-3.00"},
        {"", 1.5, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(FormatFloat, SeparatorsOfTheSettings)
{
    TFormatSettingsScope restore;
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
    // Comma and dot in the pattern are placeholders for the separators in the settings, so the
    // output can swap them.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1.234.567,89");
    EXPECT_EQ(FormatFloat("0.00", 0.5), "0,50");
    FormatSettings.ThousandSeparator = ' ';
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2), "1 234 567,89");
    EXPECT_EQ(FloatToStrF(1234.5, ffFixed, 15, 3), "1234,500");
    // Four significant digits and two exponent digits: 1.2345 rounds up to 1.235.
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), "1,235E+03");
    EXPECT_EQ(FloatToStrF(1.0 / 3, ffGeneral, 5, 0), "0,33333");
}
