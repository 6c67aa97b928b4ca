// The paying and receiving lines of earmarked transfers: the row filter of
// their list (the lines of one side of the current budget, of one transfer
// when one is named).
#pragma once

#include "platform/deskpack/Filter.h"

#include <cstdint>
#include <string>

namespace transfers {

// The line kinds of LINE_TYPE.
inline constexpr int ReceivingLine = 0;
inline constexpr int PayingLine = 1;

class TAimFilter : public deskpack::TFilter {
public:
    // Reads LINE_TYPE (0 when absent or not a number), PURPOSEFULGRANT_ID (0
    // when absent), PURPOSEFULGRANT_CAPTION and the current budget.
    explicit TAimFilter(const std::string& Params);
    void Read(const std::string& Params);

    // The row's kind is LineType, the user may see the side of that kind
    // (its access mode above 0) and the side belongs to the budget; with a
    // transfer named, the row is one of its lines.
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    int LineType = ReceivingLine;
    std::int64_t PurposefulGrantID = 0;
    std::string PurposefulGrantCaption;
    std::int64_t BudgetID = 0;
};

} // namespace transfers
