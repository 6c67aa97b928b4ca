/*
 * Reads numbers and switches from text and compares codes; text that does not parse yields the
 * caller's default or false.
 */
#include "books/transfers/TransferText.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

namespace transfers {

std::int64_t Int64Of(const std::string& Text, std::int64_t Def)
{
    std::int64_t value = 0;
    return rtl::TryStrToInt64(rtl::Trim(Text), value) ? value : Def;
}

bool TextIsTrue(const std::string& Text)
{
    const std::string text = rtl::Trim(Text);
    double number = 0;
    // A number decides first, so "0.0" is false and "-1" true; other text goes to the word test.
    if (rtl::TryStrToFloat(text, number))
        return number != 0;
    return rtl::SameText(text, "true");
}

bool CodeMatches(const std::string& Code, const std::string& Text, int Mode)
{
    switch (Mode) {
    case 1: return Code.size() >= Text.size() && Code.compare(0, Text.size(), Text) == 0;
    // The size test guards the unsigned subtraction: for a 2-character code and 3-character text
    // it would wrap, and compare would throw std::out_of_range.
    case 2: return Code.size() >= Text.size() && Code.compare(Code.size() - Text.size(), Text.size(), Text) == 0;
    case 3: return Code.find(Text) != std::string::npos;
    default: return Code == Text;
    }
}

} // namespace transfers
