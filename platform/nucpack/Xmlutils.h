// Element helpers of the kernel: elements made for a request or a line of
// values, attributes read with a default, the first element of a name below
// another.
#pragma once

#include "platform/xml/XmlDom.h"

#include <string>
#include <string_view>

namespace nucpack::Xmlutils {

// A new element of the name, the document element of a document of its own.
xml::Element CreateElement(std::string_view Name);
// A new element of the name appended to the parent.
xml::Element CreateChildElement(xml::Element& Parent, std::string_view Name);
// The attribute's text, Default when the element has no such attribute.
std::string GetAttrDef(const xml::Element& Element, std::string_view Name, const std::string& Default);
// The first element of the name below the element (any depth, document
// order); a null element when there is none.
xml::Element FindFirstElement(const xml::Element& Element, std::string_view Name);

} // namespace nucpack::Xmlutils
