// The write-off of organization account balances: the accounts list's
// action asks the server to write off the balances of the chosen accounts
// (finance-organ and treasury personal accounts, types 1 and 5), reports
// the certificates made and lists the budgets concerned in a log file that
// it opens for the user.
#pragma once

#include "platform/deskpack/StdCustomForm.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/xml/XmlDom.h"

#include <string>

namespace accounts {

// The processor that asks the user for the write-off's parameters.
inline constexpr const char* CopyRestParamsName = "AUBURESTPARAMS";
// What the log file's name starts with (a unique part and ".txt" follow).
inline constexpr const char* CopyRestLogPrefix = "copy_rest_budg_log";

inline constexpr const char* SCopyRestWarning = "\r\nВНИМАНИЕ! Эта операция может занять несколько минут.";
inline constexpr const char* SCopyRestBadType = "Действие недоступно для выбранного типа счета.";
inline constexpr const char* SCopyRestBadTypes = "Действие недоступно для выбранных типов счетов.";
inline constexpr const char* SCopyRestAskOne = "Вы действительно хотите списать остаток для выбранного счета?";
inline constexpr const char* SCopyRestAskMany =
    "Вы действительно хотите списать остатки для выделенных счетов (выделено %d счетов)?";
inline constexpr const char* SCopyRestFailed = "Не удалось сформировать Справки по операциям БУ/АУ. Не было "
                                               "сформировано: ";
inline constexpr const char* SCopyRestFailedOne =
    " шт. Во время создания документов произошла серверная ошибка. См. лог.";
inline constexpr const char* SCopyRestFailedMany = " шт. Во время создания документов произошла серверная ошибка:";
inline constexpr const char* SCopyRestSeeLog = "См. лог.";
inline constexpr const char* SCopyRestZero =
    "Не удалось сформировать Справки по операциям БУ/АУ. Остатки выбранных счетов нулевые.";
inline constexpr const char* SCopyRestDoneOne =
    "Остатки по счету списаны. Справки по операциям БУ/АУ сформированы в количестве: ";
inline constexpr const char* SCopyRestDoneMany =
    "Остатки по счетам списаны. Справки по операциям БУ/АУ сформированы в количестве: ";
inline constexpr const char* SCopyRestBudgets = " шт. Всего бюджетов, где были сформированы Справки: ";
inline constexpr const char* SCopyRestBudgetsEnd = ". Список бюджетов будет выведен в отдельно окне.";
// The temporary folder is missing or cannot take the log (%s: the folder,
// %s: why).
inline constexpr const char* SCopyRestNoLog = "Не удалось записать список бюджетов в папку временных файлов \"%s\": %s";

// Gathers the accounts (the grid's marked rows, else the current row),
// checks their types, asks, runs the parameter processor, sends
// FINORGACCOUNT "copy_rest" and reports the answer. A refused type or a
// server error raises; the user's No or a cancelled processor ends it
// silently.
void CopyRestExecute(deskpack::TStdCustomForm& Window, nucpack::TNDBGrid& Grid, nucpack::TNDataSet& DataSet);

// Writes the reply's BUDGET_CAPTION (UTF-8, one line per budget) into a new
// file of the temporary folder (TEMP, else the system's) that only the user
// may read, and opens it. Nothing for an empty list; gives the file's path
// ("" when none was written). A folder that cannot take the file raises
// SCopyRestNoLog.
std::string ShowCopyRestBudgetLog(const xml::Element& Reply);

// The temporary folder the log goes to.
std::string CopyRestLogFolder();

} // namespace accounts
