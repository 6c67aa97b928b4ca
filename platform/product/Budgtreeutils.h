// Helpers of the budget trees: element attributes, code widths, variants.
#pragma once

#include "platform/rtl/Variant.h"
#include "platform/xml/XmlDom.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace product::Budgtreeutils {

// Copies every attribute of source onto target (existing ones overwritten).
void copyAttributes(const xml::Element& source, xml::Element& target);
// The code completed with "0" on the left to width characters ("7", 2 ->
// "07"); a longer code stays as it is. The width may come as text ("2");
// text that is not a number leaves the code unchanged.
std::string CompliteCode(std::string_view code, int width);
std::string CompliteCode(std::string_view code, std::string_view width);
// The variant as a 64-bit integer, def when it is Null, Empty or not a
// whole number. Call it qualified: rtl::VarToIntDef (32-bit) is found by
// argument-dependent lookup otherwise.
std::int64_t VarToIntDef(const rtl::Variant& value, std::int64_t def);

} // namespace product::Budgtreeutils
