#include "platform/com/ComBase.h"

#include "platform/rtl/SysUtils.h"

#include <cstdio>
#include <cstring>

namespace com {

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool operator==(const GUID& a, const GUID& b) noexcept
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

bool operator<(const GUID& a, const GUID& b) noexcept
{
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0;
}

std::string GUIDToString(const GUID& g)
{
    char buf[39];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ReadHex(const std::string& s, std::size_t pos, int digits, std::uint64_t& out)
{
    out = 0;
    for (int i = 0; i < digits; ++i) {
        int d = HexDigit(s[pos + i]);
        if (d < 0)
            return false;
        out = out * 16 + static_cast<std::uint64_t>(d);
    }
    return true;
}
} // namespace

bool TryStringToGUID(const std::string& s, GUID& g)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (s.size() != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-')
        return false;
    std::uint64_t v;
    GUID r{};
    if (!ReadHex(s, 1, 8, v))
        return false;
    r.Data1 = static_cast<std::uint32_t>(v);
    if (!ReadHex(s, 10, 4, v))
        return false;
    r.Data2 = static_cast<std::uint16_t>(v);
    if (!ReadHex(s, 15, 4, v))
        return false;
    r.Data3 = static_cast<std::uint16_t>(v);
    const std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(s, bytePos[i], 2, v))
            return false;
        r.Data4[i] = static_cast<std::uint8_t>(v);
    }
    g = r;
    return true;
}

GUID StringToGUID(const std::string& text)
{
    GUID g;
    if (!TryStringToGUID(text, g))
        throw rtl::EConvertError("'" + text + "' is not a valid GUID value");
    return g;
}

} // namespace com
