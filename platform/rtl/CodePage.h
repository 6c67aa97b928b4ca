// Text in the system's ANSI code page (Windows-1251, the Cyrillic one) and
// in UTF-16, to and from the UTF-8 the program keeps its text in; and the
// reading of a text file by its byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// The ANSI code page's bytes as UTF-8. Every byte has its character (the
// one undefined byte, 0x98, becomes U+FFFD).
std::string AnsiToUtf8(std::string_view Bytes);
// UTF-8 as the ANSI code page's bytes; a character the code page lacks (or
// a byte that is no UTF-8) becomes "?".
std::string Utf8ToAnsi(std::string_view Text);
// UTF-16 bytes (little- or big-endian) as UTF-8; unpaired surrogates and an
// odd last byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view Bytes, bool BigEndian);

// The text of a file's bytes: after a byte-order mark of UTF-8 or UTF-16
// (either order) in that encoding, otherwise in the ANSI code page; always
// as UTF-8, without the mark.
std::string DecodeTextBytes(std::string_view Bytes);

} // namespace rtl
