/*
 * Serves processor calls inside the host, from a registered window or from answers queued by a
 * script. MakeHostProcessor decides between the two when the processor is made, and Process then
 * shows the window or takes the next answer. Names are upper-cased on every way into the two maps,
 * so lookups ignore the case of ASCII letters.
 */
#include "host/Processors.h"

#include "host/Module.h"
#include "platform/com/ComServer.h"
#include "platform/com/SafeCall.h"
#include "platform/rtl/Exceptions.h"

#include <pugixml.hpp>

namespace hostapp {

namespace {

// The map is built at first use, so a registration object in another source file can add its
// dialog during static initialisation, whatever order the files are initialised in.
std::map<std::string, THostDialog>& Dialogs()
{
    static std::map<std::string, THostDialog> dialogs;
    return dialogs;
}

class THostProcessor : public com::TComObject<host::IProcessor> {
public:
    THostProcessor(std::string name, const THostDialog* dialog, TProcessorAnswers& answers,
                   std::shared_ptr<const TProcessorReport> report, std::string params)
        : FName(std::move(name)),
          FDialog(dialog),
          FAnswers(answers),
          FReport(std::move(report)),
          FParams(std::move(params))
    {}

    com::HRESULT Process(const rtl::Variant& a, const rtl::Variant& b, const rtl::Variant& c, std::string* result,
                         host::WordBool* confirmed) override
    {
        if (!result || !confirmed)
            return com::E_POINTER;
        // Both results are set to "cancelled" before the work, so a window that fails to open
        // leaves no stale answer with the caller.
        result->clear();
        *confirmed = host::WordFalse;
        return com::SafeCall(
            [&] {
                std::optional<std::string> answer;
                if (FDialog) {
                    vcl::TOwnedPtr<vcl::TCustomForm> form = FDialog->CreateForm({a, b, c, FParams});
                    if (form->ShowModal() == vcl::mrOk)
                        answer = FDialog->Params(*form);
                } else {
                    // The answer is taken now, not when the processor was made. If another
                    // processor of that name used the last one meanwhile, this call counts as
                    // cancelled.
                    answer = FAnswers.Take(FName);
                }
                if (answer) {
                    *result = *answer;
                    *confirmed = host::WordTrue;
                }
                // Both the pointer and the function it holds may be empty.
                if (FReport && *FReport)
                    (*FReport)("processor: " + FName + " -> " + (answer ? *answer : std::string("Cancel")));
            },
            "Kadref host");
    }

private:
    std::string FName;
    // Null means queued answers. Otherwise it points into the dialog map, whose entries keep their
    // address while others are added, until the name is unregistered.
    const THostDialog* FDialog;
    TProcessorAnswers& FAnswers;
    std::shared_ptr<const TProcessorReport> FReport;
    std::string FParams;
};

} // namespace

void RegisterHostDialog(const std::string& name, THostDialog dialog)
{
    Dialogs()[UpperAscii(name)] = std::move(dialog);
}

void UnregisterHostDialog(const std::string& name)
{
    Dialogs().erase(UpperAscii(name));
}

const THostDialog* FindHostDialog(std::string_view name)
{
    auto it = Dialogs().find(UpperAscii(name));
    return it == Dialogs().end() ? nullptr : &it->second;
}

void TProcessorAnswers::Queue(const std::string& name, std::optional<std::string> xml)
{
    // The text must hold exactly one root element: "<A/>" passes, "<A/><B/>" raises. The check
    // comes before the push, so refused text leaves the queue as it was.
    if (xml) {
        pugi::xml_document doc;
        if (!doc.load_string(xml->c_str()) || !doc.document_element() || doc.document_element().next_sibling())
            throw rtl::EConvertError("Ответ обработки " + name + " должен быть одним XML-элементом: " + *xml);
    }
    FAnswers[UpperAscii(name)].push_back(std::move(xml));
}

bool TProcessorAnswers::Has(std::string_view name) const
{
    auto it = FAnswers.find(UpperAscii(name));
    return it != FAnswers.end() && !it->second.empty();
}

std::optional<std::string> TProcessorAnswers::Take(std::string_view name)
{
    auto it = FAnswers.find(UpperAscii(name));
    // An emptied queue stays in the map, hence the second test.
    if (it == FAnswers.end() || it->second.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(it->second.front());
    it->second.pop_front();
    return answer;
}

std::size_t TProcessorAnswers::Pending() const
{
    // Queued cancels count too.
    std::size_t count = 0;
    for (const auto& [name, answers] : FAnswers)
        count += answers.size();
    return count;
}

com::ComPtr<host::IProcessor> MakeHostProcessor(const std::string& name, TProcessorAnswers& answers,
                                                std::shared_ptr<const TProcessorReport> report,
                                                const std::string& params)
{
    // A dialog wins over queued answers, which then stay pending.
    const THostDialog* dialog = FindHostDialog(name);
    if (!dialog && !answers.Has(name))
        return nullptr;
    return com::MakeComObject<THostProcessor>(UpperAscii(name), dialog, answers, std::move(report), params);
}

} // namespace hostapp
