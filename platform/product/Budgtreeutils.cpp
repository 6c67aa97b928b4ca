#include "platform/product/Budgtreeutils.h"

#include "platform/nucpack/NucXML.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/VclUtils.h"

namespace product::Budgtreeutils {

void copyAttributes(const xml::Element& source, xml::Element& target)
{
    nucpack::CopyAttributes(source, target);
}

std::string CompliteCode(std::string_view code, int width)
{
    const int length = vcl::detail::CharCount(code);
    if (width <= length)
        return std::string(code);
    return std::string(static_cast<std::size_t>(width - length), '0') + std::string(code);
}

std::string CompliteCode(std::string_view code, std::string_view width)
{
    const int w = rtl::StrToIntDef(rtl::Trim(width), -1);
    return w < 0 ? std::string(code) : CompliteCode(code, w);
}

std::int64_t VarToIntDef(const rtl::Variant& value, std::int64_t def)
{
    return rtl::VarToInt64Def(value, def);
}

} // namespace product::Budgtreeutils
