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

// The periodic code books ("KCSR_BUDGET", ...) and their code fields (a
// ';' list: the coordinates that make one code).
struct TPeriodicBook {
    const char* Book;
    const char* CodeField;
};
const std::vector<TPeriodicBook>& PeriodicBooks();
// The 20-digit code books ("KBK_EXP_BUDGET", "KBK_INC_BUDGET",
// "KBK_SRC_BUDGET", MODE 1 to 3), whose lists show one row per history line.
const std::vector<TPeriodicBook>& KbkBooks();

// Registers the store loads, the history tasks, the other-budget
// operations and the classifiers' reads.
void RegisterPeriodicCodeActions(TAppServer& server);

} // namespace appserver
