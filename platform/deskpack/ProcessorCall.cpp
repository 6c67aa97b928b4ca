/*
 * Runs one host processor as a short-lived child of Owner and turns the outcome into a result:
 * cancelled, confirmed with a text, or confirmed without one. ChildName is freed both before
 * CreateProcessor and after Process.
 */
#include "platform/deskpack/ProcessorCall.h"

#include "platform/com/ComPtr.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Exceptions.h"
#include "platform/com/SafeCall.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

std::optional<xml::Document> RunProcessor(host::IClientObject* Owner, const std::string& Name,
                                          const std::string& ChildName, const std::string& Params)
{
    host::ILocalKernel* kernel = ObjectKernel(Owner);
    if (!kernel)
        throw rtl::EInvalidOperation(rtl::Format("Не создана обработка \"%s\": нет приложения", Name));
    DetachChildObject(Owner, ChildName); // one that an earlier call left behind
    com::ComPtr<host::IProcessor> processor;
    com::OleCheck(kernel->CreateProcessor(Name, Owner, ChildName, Params, &processor));
    if (!processor)
        throw rtl::EInvalidOperation(rtl::Format("Не создана обработка \"%s\"", Name));
    std::string text;
    host::WordBool confirmed = host::WordFalse;
    const com::HRESULT hr = processor->Process(rtl::Variant(), rtl::Variant(), rtl::Variant(), &text, &confirmed);
    // hr is checked only after the detach, so a Process that returns a failure code leaves no
    // child behind under Owner.
    DetachChildObject(Owner, ChildName);
    com::OleCheck(hr);
    if (!confirmed)
        return std::nullopt;
    // Text of blanks alone also skips the parser and still counts as confirmed, unlike nullopt.
    if (rtl::Trim(text).empty())
        return xml::Document();
    return nucpack::ParseResult(text);
}

} // namespace deskpack
