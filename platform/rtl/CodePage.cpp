/*
 * Converts whole byte strings between Windows-1251, UTF-16 and UTF-8, going character by character
 * through Unicode code points. One table gives the characters of the upper half of the code page,
 * and the reverse map is built from that same table, so both directions agree. DecodeTextBytes
 * looks at the leading bytes and hands the rest to the matching converter. Bad input does not
 * raise an error here: it turns into U+FFFD or "?".
 */
#include "platform/rtl/CodePage.h"

#include "platform/rtl/Utf8.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace rtl {

namespace {

// The characters of the bytes 0x80..0xFF of Windows-1251.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0..0xFF: А..я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Built on the first call and shared afterwards; initialization of a function's static is
// thread-safe. U+FFFD is left out, so Utf8ToAnsi writes it as "?" and not as byte 0x98.
const std::unordered_map<char32_t, char>& Reverse()
{
    static const std::unordered_map<char32_t, char> map = [] {
        std::unordered_map<char32_t, char> m;
        for (std::size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] != 0xFFFD)
                m.emplace(kHigh[i], static_cast<char>(0x80 + i));
        return m;
    }();
    return map;
}

} // namespace

std::string AnsiToUtf8(std::string_view Bytes)
{
    std::string out;
    out.reserve(Bytes.size() * 2);
    for (const char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            utf8::Append(out, kHigh[b - 0x80]);
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view Text)
{
    std::string out;
    out.reserve(Text.size());
    const auto& reverse = Reverse();
    // The loop has no step of its own: Decode reports where the character ended, and i moves
    // there.
    for (std::size_t i = 0; i < Text.size();) {
        const utf8::TChar ch = utf8::Decode(Text, i);
        i = ch.End;
        if (ch.Code < 0x80) {
            out += static_cast<char>(ch.Code);
            continue;
        }
        const auto found = reverse.find(ch.Code);
        out += found == reverse.end() ? '?' : found->second;
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view Bytes, bool BigEndian)
{
    std::string out;
    out.reserve(Bytes.size());
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(Bytes[i]);
        const auto b = static_cast<unsigned char>(Bytes[i + 1]);
        // Bytes 0x10 0x04 give 0x0410 in little-endian order and 0x1004 in big-endian order.
        return static_cast<char16_t>(BigEndian ? (a << 8) | b : (b << 8) | a);
    };
    const std::size_t units = Bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        const char16_t u = unit(2 * k);
        // A pair joins into one code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. The bound on k keeps a high surrogate in last place from reading past the end.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char16_t low = unit(2 * (k + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                utf8::Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half, which the loop would otherwise report as unpaired.
                ++k;
                continue;
            }
        }
        utf8::Append(out, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : char32_t{u});
    }
    if (Bytes.size() % 2 != 0)
        utf8::Append(out, 0xFFFD);
    return out;
}

std::string DecodeTextBytes(std::string_view Bytes)
{
    // UTF-8 after its mark is copied as it stands, without a check of its bytes. UTF-8 without a
    // mark is read as ANSI.
    if (Bytes.starts_with("\xEF\xBB\xBF"))
        return std::string(Bytes.substr(3));
    if (Bytes.starts_with("\xFF\xFE"))
        return Utf16ToUtf8(Bytes.substr(2), false);
    if (Bytes.starts_with("\xFE\xFF"))
        return Utf16ToUtf8(Bytes.substr(2), true);
    return AnsiToUtf8(Bytes);
}

} // namespace rtl
