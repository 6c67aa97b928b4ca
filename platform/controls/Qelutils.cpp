/*
 * Both overloads pass their list to one template loop, which gives Visible and Enabled the same
 * flag, so a control hidden here is disabled as well.
 */
#include "platform/controls/Qelutils.h"

namespace controls::Qelutils {

namespace {
template <class Range>
void Apply(bool flag, const Range& controls)
{
    for (vcl::TControl* c : controls) {
        if (!c)
            continue;
        c->SetVisible(flag);
        c->SetEnabled(flag);
    }
}
} // namespace

void SetCtrlsVisEn(bool flag, std::initializer_list<vcl::TControl*> controls)
{
    Apply(flag, controls);
}

void SetCtrlsVisEn(bool flag, const std::vector<vcl::TControl*>& controls)
{
    Apply(flag, controls);
}

} // namespace controls::Qelutils
