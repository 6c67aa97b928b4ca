// The row filter of the list of bank offices: one bank's offices, or all.
//
// Call parameters: BANK_ID=<the bank's ID>, or the bare ID; absent or not a
// number: every office.
#pragma once

#include "platform/deskpack/Filter.h"
#include "platform/nucpack/NDataStore.h"

#include <cstdint>
#include <string>

namespace accounts {

// No bank chosen: every office is shown.
inline constexpr std::int64_t AllBanks = -1;

class TFilialFilter : public deskpack::TFilter {
public:
    TFilialFilter(const std::string& Params, bool SelectMode, const nucpack::TNDataStore& Store);

    // The bank ID of BANK_ID, or of the whole text when it holds no
    // name=value pairs; AllBanks when absent or not a number.
    void Restore(const std::string& Params);

    // With a bank chosen, only the offices whose BANK_ID (0 when not a
    // number) is that bank's ID.
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    std::int64_t BankID = AllBanks;
    bool SelectMode = false;
};

} // namespace accounts
