// Text in the ANSI code page and in UTF-16, and a file's text by its mark.
#include "platform/rtl/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePageTest, AnsiBytesBecomeTheirCharactersAndBack)
{
    struct Case {
        std::string Ansi;
        std::string Text;
    };
    const Case cases[] = {
        {"abc 123", "abc 123"},
        {"\xC0\xDF\xE0\xFF", "АЯая"},
        {"\xA8\xB8", "Ёё"},
        {"\xB9\x96\x97\xAB\xBB", "№–—«»"},
        {"\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF", "ҐґЄєІіЇї"},
        {"\x88", "€"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Each row is read in both directions, so the two conversions must be exact inverses for
        // these characters.
        EXPECT_EQ(rtl::AnsiToUtf8(c.Ansi), c.Text);
        EXPECT_EQ(rtl::Utf8ToAnsi(c.Text), c.Ansi);
    }
    // The one byte without a character.
    EXPECT_EQ(rtl::AnsiToUtf8("\x98"), "\xEF\xBF\xBD");
}

TEST(CodePageTest, WhatTheCodePageLacksIsWrittenAsAQuestionMark)
{
    // Each character without a place in the code page gives one question mark, whatever its length
    // in UTF-8: ü takes 2 bytes, 中 3 and 😀 4.
    EXPECT_EQ(rtl::Utf8ToAnsi("Z€ü中😀"), "Z\x88???");
    // A byte that is no UTF-8 is no character either.
    EXPECT_EQ(rtl::Utf8ToAnsi("a\xFF"
                              "b"),
              "a?b");
}

TEST(CodePageTest, TheByteOrderMarkChoosesTheEncoding)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Text;
    };
    // The UTF-16 rows give their lengths, since a bare literal would end at the first zero byte.
    // The mark itself is not part of the text, and a byte left over at the end becomes U+FFFD.
    const Case cases[] = {
        {"UTF-8", "\xEF\xBB\xBF\xD0\xAF;x", "Я;x"},
        {"UTF-16 LE", std::string("\xFF\xFE\x2F\x04;\x00", 6), "Я;"},
        {"UTF-16 BE", std::string("\xFE\xFF\x04\x2F\x00;", 6), "Я;"},
        {"surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "😀"},
        {"odd last byte",
         std::string("\xFF\xFE"
                     "A\x00"
                     "B",
                     5),
         "A\xEF\xBF\xBD"},
        {"no mark: ANSI", "\xDF;x", "Я;x"},
        {"no mark, UTF-8 text is read as ANSI", "\xD0\xAF", "РЇ"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::DecodeTextBytes(c.Bytes), c.Text);
    }
}

} // namespace
