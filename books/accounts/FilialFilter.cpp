/*
 * Takes a bank ID from the call parameters and then accepts just that bank's rows, leaving the
 * verdict on a row as it came when no bank is set.
 */
#include "books/accounts/FilialFilter.h"

#include "platform/nucpack/NDText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

TFilialFilter::TFilialFilter(const std::string& Params, bool SelectMode_, const nucpack::TNDataStore&)
    : SelectMode(SelectMode_)
{
    Restore(Params);
}

void TFilialFilter::Restore(const std::string& Params)
{
    BankID = deskpack::RestoreFilterKey(Params, "BANK_ID");
}

void TFilialFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    if (BankID == AllBanks)
        return;
    const int field = Store.GetFieldIndex("BANK_ID");
    std::int64_t bank = 0;
    // A missing column or unreadable text counts as bank 0, and the column test must come first.
    if (field < 0 || !nucpack::nd::ParseInt64(rtl::Trim(Store.HandleAsString(Store.HandleOf(Row), field)), bank))
        bank = 0;
    Accept = bank == BankID;
}

} // namespace accounts
