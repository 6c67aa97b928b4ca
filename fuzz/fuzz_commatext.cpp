// Comma text on arbitrary bytes: reading never fails; writing the list and
// reading it again gives the same items, with every delimiter setting.
#include "platform/rtl/Classes.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void RoundTrip(std::string_view text, char delimiter, char quote, bool strict)
{
    rtl::TStringList first;
    first.Delimiter = delimiter;
    first.QuoteChar = quote;
    first.StrictDelimiter = strict;
    first.SetDelimitedText(text);
    const std::string written = first.DelimitedText();

    rtl::TStringList again;
    again.Delimiter = delimiter;
    again.QuoteChar = quote;
    again.StrictDelimiter = strict;
    again.SetDelimitedText(written);
    if (!again.Equals(first))
        std::abort();
    if (again.DelimitedText() != written)
        std::abort();

    // The strict reader accepts what the writer wrote and reads the same.
    rtl::TStringList strictRead;
    strictRead.Delimiter = delimiter;
    strictRead.QuoteChar = quote;
    strictRead.StrictDelimiter = strict;
    strictRead.ReadDelimitedStrict(written);
    if (!strictRead.Equals(first))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip(text, ',', '"', false);
    RoundTrip(text, ',', '"', true);
    RoundTrip(text, ';', '\'', false);
    RoundTrip(text, '\t', '"', false);
    RoundTrip(text, '|', '"', true);

    rtl::TStringList list;
    list.SetCommaText(text);
    rtl::TStringList back;
    back.SetCommaText(list.CommaText());
    if (!back.Equals(list))
        std::abort();
    return 0;
}
