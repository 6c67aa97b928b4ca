#include "books/transfers/AimList_Form.h"

#include "books/transfers/TransferText.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <cstdint>

namespace transfers {

TAimFilter::TAimFilter(const std::string& Params)
{
    Read(Params);
}

void TAimFilter::Read(const std::string& Params)
{
    rtl::TCallParams params;
    try {
        params = rtl::TCallParams(Params);
    } catch (const std::exception&) {
        params = rtl::TCallParams();
    }
    std::int64_t lineType = Int64Of(params.Value("LINE_TYPE"), 0);
    if (lineType < INT32_MIN || lineType > INT32_MAX)
        lineType = 0;
    LineType = static_cast<int>(lineType);
    PurposefulGrantID = Int64Of(params.Value("PURPOSEFULGRANT_ID"), 0);
    PurposefulGrantCaption = params.Value("PURPOSEFULGRANT_CAPTION");
    BudgetID = deskpack::SysDM().CurrentBudgetID();
}

void TAimFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    const auto number = [&](const char* Name) { return Int64Of(Store.GetAsString(Row, Name), 0); };
    Accept = number("LINE_TYPE") == LineType;
    if (!Accept)
        return;
    const bool receiving = LineType == ReceivingLine;
    Accept = number(receiving ? "REC_ACCESS_MODE" : "PAY_ACCESS_MODE") > 0 &&
             number(receiving ? "REC_BUDGET_ID" : "PAY_BUDGET_ID") == BudgetID;
    if (Accept && PurposefulGrantID > 0)
        Accept = number("PURPOSEFULGRANT_ID") == PurposefulGrantID;
}

} // namespace transfers
