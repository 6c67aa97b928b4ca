/*
 * Checks GUID parsing and printing: lower-case input is accepted, output is upper case in braces.
 */
#include "platform/com/ComBase.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace com;

TEST(Guid, TextRoundTripKeepsWindowsLayout)
{
    const GUID g = StringToGUID("{3271d81d-79da-4dcb-867c-8ae26087bd13}");
    EXPECT_EQ(g.Data1, 0x3271D81Du);
    EXPECT_EQ(g.Data2, 0x79DA);
    EXPECT_EQ(g.Data4[0], 0x86);
    EXPECT_EQ(g.Data4[7], 0x13);
    EXPECT_EQ(GUIDToString(g), "{3271D81D-79DA-4DCB-867C-8AE26087BD13}");
    // Little-endian first field, as Windows stores it.
    unsigned char bytes[16];
    std::memcpy(bytes, &g, 16);
    // Data1 0x3271D81D is stored as 1D D8 71 32.
    EXPECT_EQ(bytes[0], 0x1D);
    EXPECT_EQ(bytes[3], 0x32);
}

TEST(Guid, MalformedTextIsRefused)
{
    // The fourth text has the correct length of 38 with one hyphen misplaced, so checking length
    // and braces is not enough.
    for (const char* bad : {"", "3271D81D-79DA-4DCB-867C-8AE26087BD13", "{3271D81D-79DA-4DCB-867C-8AE26087BD1G}",
                            "{3271D81D79DA-4DCB-867C-8AE26087BD13-}", "{3271D81D-79DA-4DCB-867C-8AE26087BD13"}) {
        GUID g{};
        EXPECT_FALSE(TryStringToGUID(bad, g)) << bad;
        EXPECT_THROW(StringToGUID(bad), rtl::EConvertError) << bad;
    }
}
