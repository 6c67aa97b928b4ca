// UTF-8 stepping shared by the string functions. A byte that does not start
// a well-formed sequence is one character of its own; Decode gives it the
// code RawByteBase + byte so that it compares unlike every real character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl::utf8 {

constexpr char32_t RawByteBase = 0x110000;

struct TChar {
    char32_t Code;
    std::size_t End; // byte offset after the character
};

inline TChar Decode(std::string_view s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const std::size_t n = s.size();
    if (c < 0x80)
        return {c, i + 1};
    int need = 0;
    char32_t code = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        code = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        code = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return {RawByteBase + c, i + 1};
    }
    if (i + static_cast<std::size_t>(need) >= n) // sequence cut off by the end
        return {RawByteBase + c, i + 1};
    for (int k = 1; k <= need; ++k) {
        const unsigned char t = b(i + k);
        const unsigned char l = k == 1 ? lo : 0x80;
        const unsigned char h = k == 1 ? hi : 0xBF;
        if (t < l || t > h)
            return {RawByteBase + c, i + 1};
        code = (code << 6) | (t & 0x3F);
    }
    return {code, i + need + 1};
}

inline std::size_t Next(std::string_view s, std::size_t i)
{
    return Decode(s, i).End;
}

inline void Append(std::string& out, char32_t code)
{
    if (code >= RawByteBase) {
        out += static_cast<char>(code - RawByteBase);
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Byte offset of the 1-based character index (clipped to the end).
inline std::size_t OffsetOfChar(std::string_view s, int index)
{
    std::size_t i = 0;
    for (int k = 1; k < index && i < s.size(); ++k)
        i = Next(s, i);
    return i;
}

} // namespace rtl::utf8
