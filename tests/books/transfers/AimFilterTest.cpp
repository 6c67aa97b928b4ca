// The row filter of the transfers' lines: the kind, the side's access and
// budget, and the transfer named.
#include "books/transfers/AimList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDataStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using transfers::TAimFilter;

class AimFilterTest : public testsupport::TBookSession {};

TEST_F(AimFilterTest, ALineIsListedForItsKindSideAccessBudgetAndTransfer)
{
    nucpack::TNDataStore store;
    // The columns are added in the same order as the numeric members of TLine, because AddRow
    // below passes its values by position.
    for (const char* name :
         {"LINE_TYPE", "PAY_BUDGET_ID", "REC_BUDGET_ID", "PAY_ACCESS_MODE", "REC_ACCESS_MODE", "PURPOSEFULGRANT_ID"})
        store.AddField(name, nucpack::ftLargeint);
    store.Open();
    // A row is refused within its own kind for one reason only: row 1 has receiver access 0, while
    // rows 2 and 4 have their own side in budget 13 although the opposite side is in budget 12
    // with access 3.
    struct TLine {
        const char* What;
        int Type, PayBudget, RecBudget, PayAccess, RecAccess, Grant;
    };
    // The current budget is 12.
    const TLine lines[] = {
        {"receiving, ours", 0, 13, 12, 0, 1, 24001},         // 0
        {"receiving, no access", 0, 13, 12, 3, 0, 24001},    // 1
        {"receiving, other budget", 0, 12, 13, 3, 3, 24001}, // 2
        {"paying, ours", 1, 12, 13, 2, 0, 24004},            // 3
        {"paying, other budget", 1, 13, 12, 3, 3, 24001},    // 4
        {"paying, ours, full", 1, 12, 12, 3, 3, 24001},      // 5
    };
    for (const TLine& l : lines)
        store.AddRow(
            {rtl::Variant(static_cast<long long>(l.Type)), rtl::Variant(static_cast<long long>(l.PayBudget)),
             rtl::Variant(static_cast<long long>(l.RecBudget)), rtl::Variant(static_cast<long long>(l.PayAccess)),
             rtl::Variant(static_cast<long long>(l.RecAccess)), rtl::Variant(static_cast<long long>(l.Grant))});
    struct TCase {
        const char* Params;
        const char* Listed; // the lines' numbers
    };
    // A missing or non-numeric kind counts as 0, receiving, while kind 2 matches no row. The
    // transfer is compared as a whole number, so 2400 does not pick out 24001. Asking for 24004
    // without a kind lists nothing, since its one row, 3, is a paying line.
    const TCase cases[] = {
        {"", "0"},
        {"LINE_TYPE=x", "0"},
        {"LINE_TYPE=0", "0"},
        {"LINE_TYPE=1", "3 5"},
        {"LINE_TYPE=1,PURPOSEFULGRANT_ID=24001", "5"},
        {"LINE_TYPE=1,PURPOSEFULGRANT_ID=2400", ""},
        {"PURPOSEFULGRANT_ID=24004", ""},
        {"LINE_TYPE=2", ""},
    };
    for (const TCase& c : cases) {
        TAimFilter filter(c.Params);
        std::string listed;
        for (int row = 0; row < store.GetRecordCount(); ++row) {
            // The flag starts true, so a row drops out only when Filter clears it.
            bool accept = true;
            filter.Filter(store, row, accept);
            if (accept)
                listed += (listed.empty() ? "" : " ") + std::to_string(row);
        }
        EXPECT_EQ(listed, c.Listed) << c.Params;
        // No case names a budget, so the filter has to take the current one by itself.
        EXPECT_EQ(filter.BudgetID, 12) << c.Params;
    }
    // The quotes enclose the whole name and value pair, which keeps the comma inside the caption
    // from ending the parameter.
    TAimFilter named("PURPOSEFULGRANT_ID=7,\"PURPOSEFULGRANT_CAPTION=Код 7, новый\"");
    EXPECT_EQ(named.PurposefulGrantID, 7);
    EXPECT_EQ(named.PurposefulGrantCaption, "Код 7, новый");
}

} // namespace
