#include "platform/deskpack/ClientParams.h"

#include "platform/deskpack/SysDM.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack::ClientParams {

namespace {
bool Flag(const char* name)
{
    return rtl::Trim(SysDM().GetSysParamValue(name, false, "1")) != "0";
}
} // namespace

bool GetRequireConfirmForAloneAction()
{
    return Flag(RequireConfirmForAloneActionName);
}

bool GetRequireConfirmForTackAction()
{
    return Flag(RequireConfirmForTackActionName);
}

} // namespace deskpack::ClientParams
