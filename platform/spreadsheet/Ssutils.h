// The spreadsheet package: recalculation of the fact tables that depend on a
// book, done by the application server.
#pragma once

#include <string>

namespace Ssutils {

// Asks the server to recalculate the fact tables built on the book (such as
// "GOODS"); a server refusal is raised as the kernel's server error.
void RecalcFactTable(const std::string& tableName);

} // namespace Ssutils
