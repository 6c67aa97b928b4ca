// Books served by one shared class of the module under several names: the
// host creates the class's object of the asked kind under the book's name
// and hands it the book's budget profile, as the client shell's table of
// objects does.
#pragma once

#include "host/Module.h"

#include <string>
#include <string_view>

namespace hostapp {

struct TSharedBook {
    const char* Name;        // the book's name ("KCSR_BUDGET")
    const char* ClassStem;   // the shared classes less their kind ("PeriodicBudgCodeName")
    const char* ProfileName; // PROFILE_NAME of the call parameters (null: none)
    // Call parameters the book's objects get unless the caller names them
    // (call-parameter text; null: none).
    const char* DefaultParams = nullptr;
};

// The shared book of that name (any case), or null.
const TSharedBook* FindSharedBook(std::string_view name);

// The coclass of the kind for the book ("PeriodicBudgCodeNameModule").
std::string SharedBookClass(const TSharedBook& book, TObjectKind kind);

// The call parameters with the book's PROFILE_NAME and default parameters,
// each unless they name it.
std::string SharedBookParams(const TSharedBook& book, const std::string& params);

} // namespace hostapp
