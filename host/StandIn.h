// Stand-in books: reference names the calling books open pickers of that no
// book of this module serves (books of other modules of the product). The
// host serves such a name as a plain selectable list over the book's stored
// rows (its sample data is a file of host/data/), for as long as no book of
// the module serves it.
#pragma once

#include "platform/host/MainController.h"

#include <string>
#include <string_view>

namespace hostapp {

struct TStandInBook {
    const char* RefName;
    const char* Caption; // the list window's caption
    // The call parameters the book's load filters by (comma list of names):
    // each one the reference is created with goes to the server as a
    // parameter of its load (a bare name as "1"). Others are not sent.
    const char* FilterParams = nullptr;
};

// The stand-in of the reference name (any case), or null.
const TStandInBook* FindStandIn(std::string_view refName);

// A reference object over the book's rows: a list window with every
// attribute the rows carry as a column (ID and VERSION hidden), the
// framework's Select, FindRecord and chosen rows. Not initialised yet: the
// kernel runs Init as for any object.
com::ComPtr<host::IReference> MakeStandInReference(const TStandInBook& book);

} // namespace hostapp
