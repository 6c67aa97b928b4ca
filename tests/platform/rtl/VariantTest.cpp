/*
 * Checks Variant, a value that may be Empty, Null, a boolean, a number, currency, text, a date or
 * an array, and its conversions. The As methods raise when a conversion is impossible, while the
 * functions ending in Def return the given default. Empty and Null differ: Empty reads as 0 or
 * empty text, but AsInt64, AsDouble and AsString raise on Null, which VarToStr turns into empty
 * text.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Variant.h"

using namespace rtl;

TEST(Variant, TextOfEachKind)
{
    TFormatSettingsScope restore;
    struct Case {
        Variant value;
        const char* text;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the integer must not pass
    // through one on its way to text. A date at midnight prints without a time.
    const Case cases[] = {
        {Variant(), ""},
        {Variant::Null(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(-42), "-42"},
        {Variant(9007199254740993LL), "9007199254740993"},
        {Variant(0.1), "0.1"},
        {Variant(1e21), "1E21"},
        {Variant(StrToCurr("12.5")), "12.5"},
        {Variant("Ёж"), "Ёж"},
        {Variant::Date(EncodeDate(2024, 3, 5)), "05.03.2024"},
        {Variant::Date(EncodeDateTime(2024, 3, 5, 8, 30, 0)), "05.03.2024 08:30:00"},
        {VarArrayOf({1, "a", Variant::Null()}), "1,a,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VarToStr(c.value), c.text) << c.text;
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(VarToStr(Variant(2.5)), "2,5");
    EXPECT_EQ(Variant("2,5").AsDouble(), 2.5);
}

TEST(Variant, NumbersFromTextAndBack)
{
    EXPECT_EQ(Variant("12").AsInt64(), 12);
    EXPECT_EQ(Variant(" 12").AsInt64(), 12);
    EXPECT_EQ(Variant("2.5").AsInt64(), 2); // halves to even, as OLE rounds
    EXPECT_EQ(Variant("3.5").AsInt64(), 4);
    EXPECT_EQ(Variant(-2.5).AsInt64(), -2);
    EXPECT_EQ(Variant(StrToCurr("7.5")).AsInt64(), 8);
    EXPECT_EQ(Variant(true).AsInt64(), -1); // OLE's True
    EXPECT_EQ(Variant("12.25").AsCurrency(), StrToCurr("12.25"));
    EXPECT_EQ(Variant(12).AsCurrency(), StrToCurr("12"));
    EXPECT_EQ(Variant(12).AsDouble(), 12.0);
    EXPECT_TRUE(Variant("True").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    EXPECT_EQ(Variant().AsInt64(), 0);
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_EQ(Variant("05.03.2024").AsDate(), EncodeDate(2024, 3, 5));
}

TEST(Variant, ImpossibleConversionsRaise)
{
    try {
        Variant::Null().AsInt64();
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (Int64)");
    }
    EXPECT_THROW(Variant::Null().AsDouble(), EVariantTypeCastError);
    EXPECT_THROW(Variant::Null().AsString(), EVariantTypeCastError);
    EXPECT_THROW(Variant("abc").AsInt64(), EConvertError);
    EXPECT_THROW(Variant("abc").AsCurrency(), EConvertError);
    EXPECT_THROW(Variant("abc").AsDate(), EConvertError);
    EXPECT_THROW(Variant(1e300).AsInt64(), EOverflow);
    EXPECT_THROW(Variant(1).AsArray(), EConvertError);
}

TEST(Variant, DefaultsAndTests)
{
    EXPECT_EQ(VarToInt64Def(Variant::Null(), -1), -1);
    // Empty gives the default here, although its AsInt64 gives 0. Unreadable text and the overflow
    // of 1e300 below give it too, instead of raising.
    EXPECT_EQ(VarToInt64Def(Variant(), -1), -1);
    EXPECT_EQ(VarToInt64Def(Variant("x1"), -1), -1);
    EXPECT_EQ(VarToInt64Def(Variant("77"), -1), 77);
    EXPECT_EQ(VarToInt64Def(Variant(1e300), -1), -1);
    // 5000000000 fits 64 bits but not 32, so the default comes back rather than a cut-off number.
    EXPECT_EQ(VarToIntDef(Variant(5000000000LL), 3), 3);
    EXPECT_EQ(VarToDoubleDef(Variant("1.5"), 0), 1.5);
    EXPECT_EQ(VarToStrDef(Variant::Null(), "нет"), "нет");
    EXPECT_EQ(VarToDateTime(Variant::Null()), 0);
    EXPECT_TRUE(VarIsNull(Variant::Null()));
    EXPECT_FALSE(VarIsNull(Variant()));
    EXPECT_TRUE(VarIsEmpty(Variant()));
    EXPECT_TRUE(VarIsClear(Variant::Null()));
    EXPECT_TRUE(VarIsArray(VarArrayOf({1, 2})));
    EXPECT_EQ(VarArrayOf({1, 2}).AsArray().size(), 2u);
    // 2^64 - 1 is beyond the Int64 range, so it is kept as a Double; the size_t value 5 fits and
    // stays an integer.
    EXPECT_EQ(Variant(18446744073709551615ULL).Type(), VarType::Double);
    EXPECT_EQ(Variant(std::size_t{5}).Type(), VarType::Int64);
}

TEST(Variant, Equality)
{
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant(2), Variant(StrToCurr("2")));
    EXPECT_NE(Variant(2), Variant(StrToCurr("2.0001")));
    EXPECT_EQ(Variant(9007199254740993LL), Variant(9007199254740993LL));
    // Converting the integer to double would round it to 9007199254740992 and make the two equal,
    // so the comparison has to be exact.
    EXPECT_NE(Variant(9007199254740993LL), Variant(9007199254740992.0));
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant::Null(), Variant());
    EXPECT_NE(Variant(), Variant(0));
    EXPECT_NE(Variant("1"), Variant(1));
    EXPECT_NE(Variant("a"), Variant("A"));
    // Arrays compare item by item under the same rules, so 1 equals 1.0 inside them too.
    EXPECT_EQ(VarArrayOf({1, "x"}), VarArrayOf({1.0, "x"}));
    EXPECT_NE(VarArrayOf({1, "x"}), VarArrayOf({1, "y"}));
}
