// Call-parameter text on arbitrary bytes: the reader either refuses it with
// EConvertError or gives pairs that, written back and read again, are the
// same pairs with the same values by key.
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rtl::TStringList params;
    try {
        params = rtl::ParseCallParams(text);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
    const std::string written = rtl::CallParamsText(params);
    rtl::TStringList again;
    try {
        again = rtl::ParseCallParams(written);
    } catch (const rtl::EConvertError&) {
        std::abort(); // the writer wrote something its reader refuses
    }
    if (!again.Equals(params))
        std::abort();
    for (int i = 0; i < params.Count(); ++i) {
        const std::string name = params.Names(i);
        if (name.empty())
            continue;
        if (again.Values(name) != params.Values(name))
            std::abort();
    }
    rtl::TCallParams byKey(written);
    for (int i = 0; i < params.Count(); ++i) {
        const std::string name = params.Names(i);
        if (!name.empty() && !byKey.Has(name))
            std::abort();
    }
    return 0;
}
