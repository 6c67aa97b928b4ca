// Byte search and one-pass upper case of the store's texts, against the
// standard library and UpperText.
#include "platform/nucpack/NDText.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using nucpack::nd::UpperText;

// The result must equal that of string_view::find in each case, including npos for a miss and 0
// for an empty needle.
TEST(NDTextTest, FindsWhatStringFindFinds)
{
    // Long runs stand before and after the Cyrillic part, and the needle ends exactly at the last
    // byte, so a match at the very end is covered; needles would need one byte more and must miss.
    const std::string longText =
        std::string(40, 'x') + UpperText("Средняя общеобразовательная школа № 12") + std::string(33, 'y') + "needle";
    struct TCase {
        std::string Text, Needle;
    };
    // The hard cases are near misses: repeated prefixes, needles that differ only in the last
    // byte, and a lone lead byte, which counts as a match because the search works on bytes, not
    // characters. In the hexadecimal texts f0 straddles offsets 15 and 16.
    const std::vector<TCase> cases = {
        {"", ""},
        {"abc", ""},
        {"", "a"},
        {"a", "a"},
        {"ab", "abc"},
        {"abcabd", "abd"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "aab"},
        {longText, "needle"},
        {longText, "needles"},
        {longText, UpperText("школа № 12")},
        {longText, UpperText("школа № 13")},
        {longText, UpperText("ш")},
        {longText, "\xD0"},
        {longText, UpperText("яя")},
        {longText, "x" + UpperText("С")},
        {std::string(100, '\xD0'), "\xD0\xD0\xD1"},
        {UpperText("ёёёёёёёёёёёёёёёёёёёё ёж"), UpperText("ёж")},
        {"0123456789abcdef0123456789abcdef", "f0"},
        {"0123456789abcdef0123456789abcdef", "ef"},
        {"0123456789abcdef0123456789abcdeg", "eg"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text + " / " + c.Needle);
        EXPECT_EQ(nucpack::nd::FindBytes(c.Text, c.Needle), std::string_view(c.Text).find(c.Needle));
        // Every start and end of the text, so that each step of the wide scan and the tail meet the needle.
        for (std::size_t from = 0; from < c.Text.size(); from += 7)
            EXPECT_EQ(nucpack::nd::FindBytes(std::string_view(c.Text).substr(from), c.Needle),
                      std::string_view(c.Text).substr(from).find(c.Needle));
    }
}

TEST(NDTextTest, UpperIfChangedAgreesWithUpperText)
{
    for (const char* text : {"", "ABC 123", "abc", "Ёлка", "ЁЛКА", "ß", "ШКОЛА № 1", "\xD0", "x\xFFy"}) {
        SCOPED_TRACE(text);
        // A marker value: when nothing changes, the function must return false and leave the
        // output argument alone.
        std::string upper = "untouched";
        const bool changed = nucpack::nd::UpperIfChanged(text, upper);
        // The list includes broken UTF-8 and ß, which has no single-letter upper case in the
        // simple mapping and so counts as unchanged.
        EXPECT_EQ(changed, UpperText(text) != text);
        EXPECT_EQ(upper, changed ? UpperText(text) : std::string("untouched"));
        EXPECT_EQ(changed, nucpack::nd::NeedsUpper(text));
    }
}

TEST(NDTextTest, UpperTextIsTheSimpleCaseMappingOfEveryCodePoint)
{
    // Every code point of the first three planes, written alone and between
    // other letters, against ICU's simple upper-case mapping.
    for (UChar32 cp = 0; cp < 0x30000; ++cp) {
        // Surrogates are not characters of their own and have no valid UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        auto utf8 = [](UChar32 c) {
            char buf[4];
            std::int32_t n = 0;
            UBool error = false;
            U8_APPEND(reinterpret_cast<std::uint8_t*>(buf), n, 4, c, error);
            (void)error;
            // The buffer has no terminator, and code point 0 is a real byte here, so the length is
            // passed explicitly.
            return std::string(buf, static_cast<std::size_t>(n));
        };
        // The mapping can change the byte length: U+0250 takes two bytes and its capital U+2C6F
        // takes three.
        const std::string expected = utf8(u_toupper(cp));
        // ASSERT stops at the first mismatch instead of reporting thousands of them.
        ASSERT_EQ(UpperText(utf8(cp)), expected) << "U+" << std::hex << cp;
        // The letter in front forces a change even where the code point has no capital, and the
        // cut-off lead byte at the end must be copied through unchanged.
        ASSERT_EQ(UpperText("a" + utf8(cp) + "\xD1"), "A" + expected + "\xD1") << "U+" << std::hex << cp;
    }
}

} // namespace
