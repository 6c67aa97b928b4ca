/*
 * Checks the string helpers on UTF-8 text, much of it Cyrillic, where one letter takes two bytes.
 * Positions and lengths count characters from 1, and the text comparisons fold case for Cyrillic
 * as well as ASCII, ё included. Later tests cover splitting, replacing, reading integers and
 * booleans, and quoting, along with the input that must be refused.
 */
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"

using namespace rtl;

TEST(CaseFolding, CyrillicUpperAndLowerIncludingYo)
{
    EXPECT_EQ(AnsiUpperCase("ёлка Ёж щука"), "ЁЛКА ЁЖ ЩУКА");
    EXPECT_EQ(AnsiLowerCase("ЁЛКА ЁЖ ЩУКА"), "ёлка ёж щука");
    EXPECT_EQ(AnsiUpperCase("Mixed Смесь 123"), "MIXED СМЕСЬ 123");
    EXPECT_EQ(AnsiUpperCase("plain ascii"), "PLAIN ASCII");
    // ASCII-only helpers leave Cyrillic alone.
    EXPECT_EQ(UpperCase("abc где"), "ABC где");
    EXPECT_EQ(UpperKey("Ёлка"), UpperKey("ёЛКА"));
}

TEST(CaseFolding, SameTextAndContainment)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // ё and е stay different letters here, although the collation below sorts them together.
    // Invalid bytes compare as they stand: \xff equals \xff but not \xfe.
    const Case cases[] = {
        {"ЁЛКА", "ёлка", true}, {"Ёлка", "елка", false},  {"Организация", "ОРГАНИЗАЦИЯ", true},
        {"abc", "ABC", true},   {"abc", "abcd", false},   {"", "", true},
        {"Щ", "щ", true},       {"a\xff", "A\xff", true}, {"a\xff", "a\xfe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(AnsiSameText(c.a, c.b), c.same) << c.a << " / " << c.b;
        // Keys must be equal exactly when SameText says so, or a lookup by FoldKey would disagree
        // with a direct comparison.
        EXPECT_EQ(FoldKey(c.a) == FoldKey(c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(AnsiContainsText("Министерство ФИНАНСОВ", "финансов"));
    EXPECT_TRUE(AnsiContainsText("ООО «Ёлочка»", "ЁЛОЧ"));
    EXPECT_FALSE(AnsiContainsText("ООО «Елочка»", "ёлоч"));
    EXPECT_TRUE(AnsiContainsText("anything", ""));
    EXPECT_FALSE(AnsiContainsStr("Министерство", "министерство"));
    // The part comes first and the whole text second, the reverse of AnsiContainsText; the next
    // line is false for that reason.
    EXPECT_TRUE(AnsiStartsText("мин", "Министерство"));
    EXPECT_FALSE(AnsiStartsText("Министерство финансов", "Мин"));
    EXPECT_TRUE(AnsiEndsText("СТВО", "министерство"));
    EXPECT_EQ(PosText("ФИН", "Минфин"), 4);
}

TEST(CaseFolding, CollationOrdersRussianAlphabetIgnoringCase)
{
    EXPECT_LT(AnsiCompareText("ёлка", "ель"), 0); // ё sorts as е, as dictionaries do
    EXPECT_LT(AnsiCompareText("ёж", "жук"), 0);   // not after я, where its code point is
    EXPECT_LT(AnsiCompareText("жук", "яблоко"), 0);
    EXPECT_EQ(AnsiCompareText("Банк", "БАНК"), 0);
    EXPECT_NE(AnsiCompareStr("Банк", "БАНК"), 0);
    EXPECT_GT(AnsiCompareText("б", "А"), 0);
}

TEST(Characters, PosCopyLengthCountCodePoints)
{
    const std::string s = "Привет, мир";
    EXPECT_EQ(Length(s), 11);
    EXPECT_EQ(UTF8Length(""), 0u);
    EXPECT_EQ(Pos("мир", s), 9);
    EXPECT_EQ(AnsiPos(",", s), 7);
    EXPECT_EQ(Pos("р", s), 2);
    // The search starts at character 3, but the result still counts from the start of the text, so
    // it is 11 and not 9.
    EXPECT_EQ(Pos("р", s, 3), 11);
    EXPECT_EQ(Pos("нет", s), 0);
    // An empty pattern has no position, while AnsiContainsText above reports an empty part as
    // contained.
    EXPECT_EQ(Pos("", s), 0);
    EXPECT_EQ(Copy(s, 1, 6), "Привет");
    EXPECT_EQ(Copy(s, 9, 100), "мир");
    // A start below 1 is moved to 1 without shortening the count, so two characters come back.
    EXPECT_EQ(Copy(s, 0, 2), "Пр");
    EXPECT_EQ(Copy(s, 20, 2), "");
    EXPECT_EQ(Copy(s, 3, 0), "");
    EXPECT_EQ(LeftStr(s, 3), "При");
    EXPECT_EQ(RightStr(s, 3), "мир");

    std::string t = s;
    Delete(t, 7, 2);
    EXPECT_EQ(t, "Приветмир");
    Insert(" - ", t, 7);
    EXPECT_EQ(t, "Привет - мир");
}

TEST(Characters, InvalidBytesCountAsOneCharacterAndSurvive)
{
    // The literal is split because a hex escape takes all the hex digits that follow it, and b is
    // one: "\xd0b" would be read as a single escape.
    const std::string s = "a\xd0"
                          "b\xff\xd0\x96"; // a, cut-off lead byte, b, stray byte, Ж
    EXPECT_EQ(Length(s), 5);
    EXPECT_EQ(Copy(s, 5, 1), "Ж");
    EXPECT_EQ(Pos("Ж", s), 5);
    EXPECT_EQ(AnsiUpperCase(s), "A\xd0"
                                "B\xff\xd0\x96");
    // A pattern starting inside a character does not match there.
    EXPECT_EQ(Pos("\x96", "Ж\x96"), 2);
}

TEST(Blanks, TrimRemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(Trim(" \t\r\n Ёж \x01"), "Ёж");
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    EXPECT_EQ(Trim("   "), "");
    // The explicit length keeps both NULs in the string; without it the text would end at the
    // first one.
    EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
}

TEST(Lists, SplitListKeepsOrTrimsAndDropsItemsAsAsked)
{
    using V = std::vector<std::string>;
    struct TCase {
        std::string_view Text, Delimiter;
        TSplitOptions Options;
        V Items;
    };
    // A trailing delimiter leaves an empty last item unless empty items are dropped: "A; ;B;"
    // gives four items. With soNames, trimming comes before dropping, so " \t" shrinks to nothing
    // and the list is empty.
    const TCase cases[] = {
        // names and keys: trimmed, empty items dropped
        {"ID; NAME ;;", ";", soNames, V{"ID", "NAME"}},
        {" \t", ";", soNames, V{}},
        {"", ";", soNames, V{}},
        {" 3, 7,,12 ", ",", soNames, V{"3", "7", "12"}},
        {"Ёж;\tуж\r", ";", soNames, V{"Ёж", "уж"}},
        // blanks inside an item stay
        {"CODE A; B", ";", soNames, V{"CODE A", "B"}},
        // trimmed, empty items kept in their places
        {" 5,, 15 ,", ",", soTrim, V{"5", "", "15", ""}},
        {"", ",", soTrim, V{""}},
        // as they stand: an empty text is one empty item
        {"", ";", soKeepAll, V{""}},
        {"A; ;B;", ";", soKeepAll, V{"A", " ", "B", ""}},
        // a delimiter of several characters splits as a whole ...
        {"a::b:c", "::", soKeepAll, V{"a", "b:c"}},
        // ... or, asked so, at each of its characters
        {"ID, NAME;CODE", ";,", soNames | soAnyDelimiter, V{"ID", "NAME", "CODE"}},
        {"a,;b", ";,", soAnyDelimiter, V{"a", "", "b"}},
        // no delimiter: no split
        {"a;b", "", soKeepAll, V{"a;b"}},
        {"  ", "", soNames, V{}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SplitList(c.Text, c.Delimiter, c.Options), c.Items)
            << "\"" << c.Text << "\" split at \"" << c.Delimiter << "\", options " << c.Options;
    EXPECT_EQ(SplitList("x;y", ';'), (V{"x", "y"}));
}

TEST(Replace, FlagsAndCyrillicIgnoringCase)
{
    struct Case {
        const char* s;
        const char* from;
        const char* to;
        TReplaceFlags flags;
        const char* expected;
    };
    // Scanning goes on after the matched part, so "aaa" holds one match of "aa" and the last a
    // remains. An empty search text leaves the string unchanged instead of matching everywhere.
    const Case cases[] = {
        {"a-b-c", "-", "+", rfNone, "a+b-c"},
        {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
        {"ЁЖ ёж Ёж", "ёж", "x", rfReplaceAll, "ЁЖ x Ёж"},
        {"ЁЖ ёж Ёж", "ёж", "x", rfReplaceAll | rfIgnoreCase, "x x x"},
        {"ЁЖ ёж Ёж", "ёж", "Ёжик", rfIgnoreCase, "Ёжик ёж Ёж"},
        {"aaa", "aa", "b", rfReplaceAll, "ba"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"Счёт счЁт", "СЧЁТ", "акк", rfReplaceAll | rfIgnoreCase, "акк акк"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected) << c.s;
}

TEST(Integers, ReadAndRefuseAsDelphiDoes)
{
    struct Good {
        const char* text;
        std::int64_t value;
    };
    // Hex covers the full 64 bits, so sixteen F digits are -1. The lowest value has a magnitude
    // one above INT64_MAX, so it cannot be read as a positive Int64 and then negated.
    const Good good[] = {{"0", 0},
                         {"12", 12},
                         {"-12", -12},
                         {"+7", 7},
                         {"  42", 42},
                         {"$FF", 255},
                         {"0x10", 16},
                         {"-$10", -16},
                         {"9223372036854775807", INT64_MAX},
                         {"-9223372036854775808", INT64_MIN},
                         {"$FFFFFFFFFFFFFFFF", -1}};
    for (const auto& g : good) {
        EXPECT_EQ(StrToInt64(g.text), g.value) << g.text;
        std::int64_t v = 0;
        EXPECT_TRUE(TryStrToInt64(g.text, v)) << g.text;
    }
    // Leading blanks are accepted above, but a trailing one is refused. The two long decimals miss
    // the limits by one, and the last hex text needs a 65th bit.
    const char* bad[] = {"",
                         " ",
                         "12 ",
                         "1.5",
                         "abc",
                         "12x",
                         "-",
                         "$",
                         "0x",
                         "9223372036854775808",
                         "-9223372036854775809",
                         "1 000",
                         "$1FFFFFFFFFFFFFFFF"};
    for (const char* b : bad) {
        EXPECT_EQ(StrToInt64Def(b, -7), -7) << b;
        try {
            StrToInt64(b);
            ADD_FAILURE() << "no error for '" << b << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + b + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_THROW(StrToInt("2147483648"), EConvertError);
    EXPECT_EQ(StrToIntDef("-2147483649", 5), 5);
    // Hex digits fill the 32 bits, sign included, while the decimal 2147483648 above is refused as
    // too large.
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(IntToStr(-1234567890123LL), "-1234567890123");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The digit count is a minimum: -1 is written as 64 bits, which takes sixteen digits.
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFFFFFFFFFF");
}

TEST(Booleans, TextsBothWays)
{
    EXPECT_EQ(BoolToStr(true), "True");
    EXPECT_EQ(BoolToStr(false), "False");
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_FALSE(StrToBool("FALSE"));
    EXPECT_TRUE(StrToBool("-1"));
    EXPECT_FALSE(StrToBool("0"));
    EXPECT_THROW(StrToBool("да"), EConvertError);
}

TEST(Quoting, QuoteAndDequote)
{
    EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
    EXPECT_EQ(AnsiDequotedStr("\"a\"\"b\"", '"'), "a\"b");
    EXPECT_EQ(AnsiDequotedStr("'Ёж' хвост", '\''), "Ёж");
    // Without a closing quote the rest of the text is taken. The line above shows the other case,
    // where text after the closing quote is dropped.
    EXPECT_EQ(AnsiDequotedStr("'open", '\''), "open");
    EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
    // Quoting doubles both inner quotes, giving 'it''''s', and dequoting halves them again, so the
    // original pair comes back intact.
    EXPECT_EQ(AnsiDequotedStr(QuotedStr("it''s"), '\''), "it''s");
}
