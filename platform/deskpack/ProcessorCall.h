// Asking the host for a processor (a confirmation or selection dialog) and
// running it once.
#pragma once

#include "platform/host/MainController.h"
#include "platform/xml/XmlDom.h"

#include <optional>
#include <string>

namespace deskpack {

// Asks the host of Owner (CreateProcessor) for the processor of that name as
// the child ChildName with the parameter text, calls its Process with three
// empty values and detaches it again. Gives the element the processor handed
// back (an empty document for an empty text) when the user confirmed, and
// nullopt when he cancelled. A host that serves no such processor raises
// EInvalidOperation; a text that is not XML raises ENServerError.
std::optional<xml::Document> RunProcessor(host::IClientObject* Owner, const std::string& Name,
                                          const std::string& ChildName, const std::string& Params);

} // namespace deskpack
