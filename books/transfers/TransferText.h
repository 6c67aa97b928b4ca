// How the transfer books read numbers and switches from record and
// call-parameter text, and how their filter panels compare codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace transfers {

// A 64-bit identifier of text (blanks around it ignored); Def when the text
// is not one.
std::int64_t Int64Of(const std::string& Text, std::int64_t Def);
// A switch as text: a number other than 0, or the word true in any case.
bool TextIsTrue(const std::string& Text);

// The ways a code filter compares a code with the typed text, in the order
// of the panels' lists.
inline constexpr std::array<const char*, 4> CodeModes = {"равен", "начинается с", "оканчивается на", "содержит"};
// Whether the code matches the text in that mode (an index of CodeModes;
// another one compares for equality): equal, beginning with it, ending with
// it (a text longer than the code does not), containing it. Letter case
// counts.
bool CodeMatches(const std::string& Code, const std::string& Text, int Mode);

} // namespace transfers
