// The periodic classification code books of the server: codes of a budget
// whose names change over time, each record holding its history lines in a
// container "<BOOK>_LINE" (CAPTION, DESCRIPTION, BEGIN_DATE, END_DATE,
// CHANGE_DATE, UNLOAD_DATE, UNAPPROVED), and the classifiers whose approved
// lines a new code may take over.
#pragma once

#include <string>
#include <vector>

namespace appserver {

class TAppServer;

// The periodic code books ("KCSR_BUDGET", ...) and their code fields.
struct TPeriodicBook {
    const char* Book;
    const char* CodeField;
};
const std::vector<TPeriodicBook>& PeriodicBooks();

// Registers the store loads, the history tasks, the other-budget
// operations and the classifiers' reads.
void RegisterPeriodicCodeActions(TAppServer& server);

} // namespace appserver
