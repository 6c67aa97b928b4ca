#include "host/SharedBooks.h"

#include "platform/rtl/Classes.h"

namespace hostapp {

namespace {

constexpr TSharedBook kSharedBooks[] = {
    {"KFSR_BUDGET", "PeriodicBudgCodeName", "KFSR_BUDGET"},
    {"KCSR_BUDGET", "PeriodicBudgCodeName", "KCSR_BUDGET"},
    {"KVR_BUDGET", "PeriodicBudgCodeName", "KVR_BUDGET"},
    {"KBK_EXP_BUDGET", "PeriodicBudgCode20Kbk", "KBK_EXP_BUDGET"},
    {"KBK_INC_BUDGET", "PeriodicBudgCode20Kbk", "KBK_INC_BUDGET"},
    {"KBK_SRC_BUDGET", "PeriodicBudgCode20Kbk", "KBK_SRC_BUDGET"},
    // The purpose codes as the budget books pick them.
    {"QELPURPOSEFULGRANT", "PurposefulGrant", nullptr},
    // The lists of a transfer's receiving and paying lines; the list of
    // paying lines shows paying lines when the caller names no kind (the
    // list itself takes a missing LINE_TYPE for receiving lines).
    {"PURPOSEFULGRANTRECLINE", "AimList", nullptr},
    {"PURPOSEFULGRANTPAYLINE", "AimList", nullptr, "LINE_TYPE=1"},
};

} // namespace

const TSharedBook* FindSharedBook(std::string_view name)
{
    const std::string key = UpperAscii(name);
    for (const TSharedBook& book : kSharedBooks)
        if (key == book.Name)
            return &book;
    return nullptr;
}

std::string SharedBookClass(const TSharedBook& book, TObjectKind kind)
{
    switch (kind) {
    case TObjectKind::Module: return std::string(book.ClassStem) + "Module";
    case TObjectKind::Reference: return std::string(book.ClassStem) + "Reference";
    case TObjectKind::Document: return std::string(book.ClassStem) + "Document";
    case TObjectKind::Processor: break;
    }
    return {};
}

std::string SharedBookParams(const TSharedBook& book, const std::string& params)
{
    if (!book.ProfileName && !book.DefaultParams)
        return params;
    std::string text = params;
    const rtl::TCallParams given(params);
    if (book.ProfileName && !given.Has("PROFILE_NAME"))
        rtl::AddCallParam(text, "PROFILE_NAME", book.ProfileName);
    if (book.DefaultParams) {
        const rtl::TCallParams defaults(book.DefaultParams);
        for (int i = 0; i < defaults.List().Count(); ++i) {
            const std::string name = defaults.List().Names(i);
            if (!given.Has(name))
                rtl::AddCallParam(text, name, defaults.List().ValueFromIndex(i));
        }
    }
    return text;
}

} // namespace hostapp
