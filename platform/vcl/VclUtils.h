// Small text helpers of the forms layer: UTF-8 code points and case.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// A typed character: one Unicode code point.
using TKeyChar = char32_t;

namespace detail {

bool SameTextAscii(std::string_view a, std::string_view b);

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::u32string ToU32(std::string_view text);
std::string ToUtf8(std::u32string_view text);
std::string ToUtf8(char32_t ch);
// Number of code points.
int CharCount(std::string_view text);

char32_t UpperChar(char32_t ch);
char32_t LowerChar(char32_t ch);
bool IsLetter(char32_t ch);
bool IsDigit(char32_t ch);
// Case rules of the whole text (ICU, any script).
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);

} // namespace detail
} // namespace vcl
