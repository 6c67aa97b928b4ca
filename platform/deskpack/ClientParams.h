// The client settings of the installation that decide which actions ask
// before they run: system parameters read through the system data module.
#pragma once

namespace deskpack::ClientParams {

// The parameter names and what they are when the server has none ("1":
// ask).
inline constexpr const char* RequireConfirmForAloneActionName = "client.require_confirm_alone_action";
inline constexpr const char* RequireConfirmForTackActionName = "client.require_confirm_tack_action";

// Whether an action on the current row asks first.
bool GetRequireConfirmForAloneAction();
// Whether an action on marked rows asks first.
bool GetRequireConfirmForTackAction();

} // namespace deskpack::ClientParams
