// Processors the host offers itself, for names no class of the module
// serves: a dialog of the host (a modal window the script fills and
// closes), or the answer a script queued for the name (`processor NAME
// XML|cancel`).
//
// A host dialog registers under its processor name, beside its window:
//
//     const THostDialogRegistration registration("BUDGETSELECT", {
//         [](const TProcessValues& values) { return vcl::CreateForm<TBudgetSelectDialog>(values); },
//         [](vcl::TCustomForm& form) { return static_cast<TBudgetSelectDialog&>(form).ParamsXML(); }});
//
// Process shows the window modally and confirms only when it closes with
// OK; the result is then the dialog's PARAMS element.
#pragma once

#include "platform/host/MainController.h"
#include "platform/vcl/Forms.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hostapp {

// The three values of IProcessor::Process, and the parameter text the
// processor was created with (CreateProcessor).
struct TProcessValues {
    rtl::Variant A, B, C;
    std::string Params;
};

struct THostDialog {
    // Makes the window for one Process call.
    std::function<vcl::TOwnedPtr<vcl::TCustomForm>(const TProcessValues& values)> CreateForm;
    // The <PARAMS .../> element of the window closed with OK.
    std::function<std::string(vcl::TCustomForm& form)> Params;
};

// Registers a dialog under a processor name (any case); a later one replaces it.
void RegisterHostDialog(const std::string& name, THostDialog dialog);
void UnregisterHostDialog(const std::string& name);
const THostDialog* FindHostDialog(std::string_view name);

struct THostDialogRegistration {
    THostDialogRegistration(const std::string& name, THostDialog dialog)
    {
        RegisterHostDialog(name, std::move(dialog));
    }
};

// The answers scripts queue per processor name: an XML element to confirm
// with, or nullopt to cancel.
class TProcessorAnswers {
public:
    void Queue(const std::string& name, std::optional<std::string> xml);
    bool Has(std::string_view name) const;
    // The next answer for the name; nullopt (cancel) when none is left.
    std::optional<std::string> Take(std::string_view name);
    std::size_t Pending() const;

private:
    std::map<std::string, std::deque<std::optional<std::string>>> FAnswers; // upper-case name
};

// What a processor of the host reports of each Process call ("processor:
// NAME -> <xml>" or "... -> Cancel").
using TProcessorReport = std::function<void(const std::string& line)>;

// The host's processor of that name: its dialog when one is registered,
// else the queued answers (which must outlive it); null when there is
// neither. It reports through whatever `report` holds at each call (may be
// null or empty).
com::ComPtr<host::IProcessor> MakeHostProcessor(const std::string& name, TProcessorAnswers& answers,
                                                std::shared_ptr<const TProcessorReport> report,
                                                const std::string& params = {});

} // namespace hostapp
