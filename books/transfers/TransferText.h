// How the transfer books read numbers and switches from record and
// call-parameter text.
#pragma once

#include <cstdint>
#include <string>

namespace transfers {

// A 64-bit identifier of text (blanks around it ignored); Def when the text
// is not one.
std::int64_t Int64Of(const std::string& Text, std::int64_t Def);
// A switch as text: a number other than 0, or the word true in any case.
bool TextIsTrue(const std::string& Text);

} // namespace transfers
