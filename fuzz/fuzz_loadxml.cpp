// loadXML on arbitrary bytes: never crashes; a text that loads prints to a
// text that loads again and prints the same.
#include "platform/xml/XmlDom.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    xml::Document doc;
    if (!doc.loadXML(text)) {
        if (!doc.documentElement().isNull() || !doc.xml().empty() || doc.parseError().reason.empty())
            std::abort();
        return 0;
    }
    const std::string first = doc.xml();
    xml::Document again;
    if (!again.loadXML(first))
        std::abort();
    if (again.xml() != first)
        std::abort();
    // Walking every element and attribute stays within the document.
    std::size_t count = 0;
    for (const xml::Element& e : doc.getElementsByTagName("*"))
        for (xml::Attribute a : e.attributes())
            count += a.valueView().size();
    (void)count;
    return 0;
}
