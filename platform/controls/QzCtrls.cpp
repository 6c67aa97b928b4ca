/*
 * Moves typed characters in and out of a masked edit by walking the mask layout and the edit text
 * side by side, index by index. ChangeEditMask takes the characters out through InputText under
 * the old mask and lays them into the positions of the new one.
 */
#include "platform/controls/QzCtrls.h"

#include "platform/rtl/StrUtils.h"

namespace controls {

TQzPanel::TQzPanel(vcl::TComponent* AOwner) : vcl::TPanel(AOwner)
{
    SetBevelOuter(vcl::TBevelCut::bvNone);
}

TQzMaskEdit::TQzMaskEdit(vcl::TComponent* AOwner) : vcl::TMaskEdit(AOwner)
{
    SetTabStop(true);
}

std::string TQzMaskEdit::InputText(char filler) const
{
    if (!IsMasked())
        return rtl::Trim(Text());
    const vcl::TEditMaskLayout& layout = Layout();
    const std::u32string edit = vcl::detail::ToU32(EditText());
    std::u32string out;
    std::size_t lastFilled = 0;
    for (int i = 0; i < layout.Size() && i < static_cast<int>(edit.size()); ++i) {
        if (layout.At(i).Kind != vcl::TEditMaskLayout::TKind::Input)
            continue;
        const char32_t c = edit[static_cast<std::size_t>(i)];
        if (c == layout.Blank() || c == U' ') {
            out += static_cast<char32_t>(static_cast<unsigned char>(filler));
        } else {
            out += c;
            lastFilled = out.size();
        }
    }
    // Cuts the fillers after the last real character: "1_.3_" under "00.00" with filler '0'
    // collects "1030", lastFilled is 3, and the result is "103".
    out.resize(lastFilled);
    return vcl::detail::ToUtf8(out);
}

bool TQzMaskEdit::IsBlank() const
{
    return InputText().empty();
}

void TQzMaskEdit::ChangeEditMask(const std::string& mask)
{
    // Must be read before the mask is replaced, since InputText goes by the current layout. The
    // blank filler keeps inner gaps recognisable below.
    const std::string input = InputText(' ');
    SetEditMask(mask);
    if (!IsMasked()) {
        SetText(input);
        return;
    }
    // The input characters go to the input positions in order.
    const vcl::TEditMaskLayout& layout = Layout();
    std::u32string edit;
    const std::u32string chars = vcl::detail::ToU32(input);
    std::size_t next = 0;
    for (int i = 0; i < layout.Size(); ++i) {
        const auto& pos = layout.At(i);
        if (pos.Kind == vcl::TEditMaskLayout::TKind::Literal) {
            edit += pos.Char;
        } else if (next < chars.size() && chars[next] != U' ' && pos.Accepts(chars[next])) {
            edit += chars[next++];
        } else {
            // A gap and a character the position refuses both use up one input character, so later
            // ones keep their place: "1 3" under "000" shows 1, blank, 3.
            edit += layout.Blank();
            if (next < chars.size())
                ++next;
        }
    }
    SetEditText(vcl::detail::ToUtf8(edit));
}

} // namespace controls
