/*
 * Creates elements through short-lived documents, reads attributes with a fallback and searches a
 * tree depth first by recursion.
 */
#include "platform/nucpack/Xmlutils.h"

#include <optional>

namespace nucpack::Xmlutils {

xml::Element CreateElement(std::string_view Name)
{
    xml::Document doc;
    return doc.appendChild(doc.createElement(Name));
}

xml::Element CreateChildElement(xml::Element& Parent, std::string_view Name)
{
    // An element of another document is appended as its copy.
    xml::Document doc;
    // Callers must use the returned element: it is the one in the parent's tree, not the one made
    // here.
    return Parent.appendChild(doc.createElement(Name));
}

std::string GetAttrDef(const xml::Element& Element, std::string_view Name, const std::string& Default)
{
    // An attribute that is present but empty gives "", not Default.
    if (std::optional<std::string> value = Element.getAttributeOpt(Name))
        return *value;
    return Default;
}

xml::Element FindFirstElement(const xml::Element& Element, std::string_view Name)
{
    // A child is tested before its own descendants, and those before its next sibling; Element
    // itself is never a match.
    for (xml::Element child = Element.firstChild(); child; child = child.nextSibling()) {
        if (child.nameView() == Name)
            return child;
        if (xml::Element found = FindFirstElement(child, Name))
            return found;
    }
    return {};
}

} // namespace nucpack::Xmlutils
