/*
 * Pins the output of Format for Delphi-style specifiers, then checks that a pattern and arguments
 * which do not fit raise EConvertError with the pattern quoted in the message. Arguments are
 * either listed directly or passed as one VariantArray. The decimal separator comes from the
 * global FormatSettings.
 */
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

using namespace rtl;

TEST(Format, DelphiSpecifiers)
{
    EXPECT_EQ(Format("%s: %d", "Итого", 42), "Итого: 42");
    EXPECT_EQ(Format("%f", 2.5), "2.50"); // two decimals unless told
    EXPECT_EQ(Format("%.2f", 3.14159), "3.14");
    // Halves go away from zero, not to the even neighbour: 2.5 gives 3 and, on the next line,
    // 1.0005 gives 1.001.
    EXPECT_EQ(Format("%.0f", 2.5), "3");
    EXPECT_EQ(Format("%.3f", StrToCurr("1.0005")), "1.001");
    EXPECT_EQ(Format("%n", 1234567.891), "1 234 567.89");
    EXPECT_EQ(Format("%m", StrToCurr("1234.5")), "1 234.50 р.");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%x", 255), "FF");
    EXPECT_EQ(Format("%.4x", 255), "00FF");
    EXPECT_EQ(Format("%u", 7), "7");
    EXPECT_EQ(Format("%.5d", -42), "-00042");
    EXPECT_EQ(Format("[%5d][%-5d]", 42, 42), "[   42][42   ]");
    EXPECT_EQ(Format("[%6s][%-6s]", "Ёж", "Ёж"), "[    Ёж][Ёж    ]"); // widths count characters
    EXPECT_EQ(Format("%.3s", "Привет"), "При");
    EXPECT_EQ(Format("%*d", 4, 7), "   7");
    // %0:s sets the argument index back, so the plain %s after it takes argument 1, which is "b".
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b");
    EXPECT_EQ(Format("%e", 12345.678), "1.23456780000000E+004");
    EXPECT_EQ(Format("%g", 0.1), "0.1");
    EXPECT_EQ(Format("%s", 12), "12");
    EXPECT_EQ(Format("%d %s", {Variant(1), Variant("x")}), "1 x");
    EXPECT_EQ(Format("no args"), "no args");
}

TEST(Format, DecimalSeparatorOfTheSettings)
{
    TFormatSettingsScope restore;
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(Format("%.2f", 1.5), "1,50");
    EXPECT_EQ(Format("%s", 1.5), "1,5");
}

TEST(Format, MismatchesRaise)
{
    const auto expectError = [](const char* format, const VariantArray& args) {
        try {
            Format(format, args);
            ADD_FAILURE() << "no error for " << format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("Format '") + format + "' invalid or incompatible with argument");
        }
    };
    expectError("%d", {});
    expectError("%d %d", {Variant(1)});
    expectError("%d", {Variant(1.5)});
    // Text is not turned into a number here, even when its characters would parse, whereas %s
    // above accepts numbers.
    expectError("%d", {Variant("12")});
    expectError("%f", {Variant("1.5")});
    expectError("%q", {Variant(1)});
    expectError("trailing %", {});
    expectError("%5", {Variant(1)});
}
