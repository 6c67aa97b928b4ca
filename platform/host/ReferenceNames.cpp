/*
 * Derives a class's reference name from its type-library datum when present, otherwise from its
 * class name.
 */
#include "platform/host/ReferenceNames.h"

namespace host {

std::string ReferenceNameByRule(std::string_view coClassName)
{
    // At most one suffix goes, and never the whole name: "ReferenceModule" gives "REFERENCE", and
    // a class named just "Module" gives "MODULE".
    for (std::string_view suffix : {"Module", "Reference", "Document"}) {
        if (coClassName.size() > suffix.size() && coClassName.substr(coClassName.size() - suffix.size()) == suffix) {
            coClassName.remove_suffix(suffix.size());
            break;
        }
    }
    std::string result(coClassName);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string ReferenceNameOf(const com::TTypeLibCoClass& coClass)
{
    if (const std::string* name = coClass.FindCustData(ReferenceNameCustData))
        return *name;
    return ReferenceNameByRule(coClass.Name);
}

} // namespace host
