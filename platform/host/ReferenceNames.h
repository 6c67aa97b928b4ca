// The reference name a class of a module serves: by the naming rule the class
// name less a trailing "Module", "Reference" or "Document", upper-cased
// ("RefinrateDocument" -> "REFINRATE"); a class whose book goes by another
// name says so in the module's type library, as custom data "ReferenceName"
// of the class (frame/ReferenceNames.h), which the host and the test host
// read from the module file.
#pragma once

#include "platform/com/TypeLib.h"

#include <string>
#include <string_view>

namespace host {

// The name of the custom datum that holds a class's reference name.
inline constexpr std::string_view ReferenceNameCustData = "ReferenceName";

// The naming rule alone.
std::string ReferenceNameByRule(std::string_view coClassName);
// The class's own reference name when the library gives one, else the rule's.
std::string ReferenceNameOf(const com::TTypeLibCoClass& coClass);

} // namespace host
