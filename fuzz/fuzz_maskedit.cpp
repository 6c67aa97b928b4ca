// Random edit masks and random keys into a masked edit: no crash, and the
// edit text always has one character per mask position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/User.h"
#include "platform/vcl/UserAgent.h"

namespace {

// Aborts rather than throws, so the handlers below cannot swallow a failed check.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vcl;
    // Input: mask bytes up to the first 0, then key bytes.
    std::size_t split = 0;
    // Without a zero byte the whole input is the mask, and no keys follow.
    while (split < size && data[split] != 0)
        ++split;
    std::string mask(reinterpret_cast<const char*>(data), split);
    if (mask.size() > 64)
        return 0;

    // Built once and kept for later inputs, whereas the form and its edit are new each time.
    static TDefaultUserAgent agent;
    static TUserAgentScope scope(agent);
    auto form = CreateForm<TForm>();
    auto* edit = new TMaskEdit(form.get());
    edit->SetParent(form.get());
    form->Show();
    try {
        edit->SetEditMask(mask);
    } catch (const std::exception&) {
        return 0;
    }
    const TEditMaskLayout& layout = edit->Layout();
    auto sizeOk = [&] {
        if (!edit->IsMasked())
            return true;
        // Counts characters, not bytes, because the Cyrillic letters in the pool take two bytes
        // each in UTF-8.
        int n = detail::CharCount(edit->EditText());
        if (n != layout.Size())
            return false;
        // With literals saved, the text covers the whole mask; otherwise it can hold at most the
        // input positions.
        if (layout.SaveLiterals())
            return detail::CharCount(edit->Text()) == layout.Size();
        return detail::CharCount(edit->Text()) <= layout.InputCount();
    };
    Check(sizeOk());
    for (std::size_t i = split + 1; i < size; ++i) {
        std::uint8_t b = data[i];
        try {
            // The same byte picks the action and supplies its arguments: 50 % 8 is 2, so the
            // selection starts at 6 with length 2.
            switch (b % 8) {
            case 0: user::PressKey(*edit, VK_BACK); break;
            case 1: user::PressKey(*edit, VK_DELETE); break;
            case 2:
                edit->SetSelStart(b / 8);
                edit->SetSelLength(b % 3);
                break;
            case 3:
                // The text starts at the separating zero byte, so it can contain a NUL; its length
                // is 3 or 11, cut to the bytes left.
                edit->SetText(std::string(reinterpret_cast<const char*>(data + split),
                                          std::min<std::size_t>(size - split, b % 16)));
                break;
            default: {
                static const char32_t pool[] = {U'0', U'7', U'a', U'Z', U'ж', U'Ё', U'-',
                                                U'+', U'.', U' ', U'_', U'/', U':', U'!'};
                user::Type(*edit, detail::ToUtf8(pool[b % (sizeof pool / sizeof pool[0])]));
                break;
            }
            }
        } catch (const rtl::Exception&) {
            // refusals are fine
        }
        // Runs after a refused action too, so a throw must also leave the text at its proper size.
        Check(sizeOk());
        // The larger of the two sizes is the limit because an edit without a mask may hold text
        // longer than the layout.
        Check(edit->SelStart() >= 0 &&
              edit->SelStart() <= std::max(layout.Size(), detail::CharCount(edit->EditText())));
    }
    return 0;
}
