/*
 * Adds a pair of return-code edits to each of the two product classification frames, one for the
 * paying and one for the receiving side. The added edits carry a marker in their names, FROMRET or
 * TORET, and the naming overrides work from it: GetCoordName strips it from the inherited result,
 * and GetLabelSuffix looks for it to extend the label. An edit added without the marker would
 * therefore be treated as an ordinary code.
 */
#include "books/transfers/PurposeFulGrantClassificationFrame.h"

#include "platform/rtl/StrUtils.h"

namespace transfers {

namespace {

constexpr const char* FromRet = "FROMRET";
constexpr const char* ToRet = "TORET";

void ShowEdit(product::TIBClassificationFrame& Frame, product::TIBCodeEdit* Edit, bool Visible)
{
    Edit->SetVisible(Visible);
    // An edit may have no label, in which case just the edit changes.
    if (vcl::TLabel* label = Frame.LabelOf(Edit))
        label->SetVisible(Visible);
}

} // namespace

TPurposeFulGrantPayClassificationFrame::TPurposeFulGrantPayClassificationFrame(vcl::TComponent* AOwner)
    : TIBRecExpClassificationFrame(AOwner)
{
    SetName("PurposeFulGrantPayClassificationFrame");
    edtFROMRETKD = AddCodeEdit("FROMRETKD", 2);
    edtFROMRETKESD = AddCodeEdit("FROMRETKESD", 2);
}

std::string TPurposeFulGrantPayClassificationFrame::GetCoordName(const std::string& EditName)
{
    // The return edit thus shares the coordinate of the ordinary code: an inherited result of
    // FROMRETKD becomes KD, while KFSR passes unchanged.
    return rtl::StringReplace(TIBRecExpClassificationFrame::GetCoordName(EditName), FromRet, "", rtl::rfReplaceAll);
}

std::string TPurposeFulGrantPayClassificationFrame::GetLabelSuffix(const std::string& EditName)
{
    std::string suffix = TIBRecExpClassificationFrame::GetLabelSuffix(EditName);
    // The marker is sought in the edit's own name, since GetCoordName removes it from the
    // coordinate.
    if (EditName.find(FromRet) != std::string::npos)
        suffix += " от возвратов";
    return suffix;
}

void TPurposeFulGrantPayClassificationFrame::SetReturnCodesVisible(bool Visible)
{
    ShowEdit(*this, edtFROMRETKD, Visible);
    ShowEdit(*this, edtFROMRETKESD, Visible);
}

TPurposeFulGrantRecClassificationFrame::TPurposeFulGrantRecClassificationFrame(vcl::TComponent* AOwner)
    : TIBPayIncClassificationFrame(AOwner)
{
    SetName("PurposeFulGrantRecClassificationFrame");
    edtTORETKD = AddCodeEdit("TORETKD", 2);
    edtTORETKESD = AddCodeEdit("TORETKESD", 2);
}

std::string TPurposeFulGrantRecClassificationFrame::GetCoordName(const std::string& EditName)
{
    // TORETKESD in the inherited result becomes KESD; a name without the marker is returned as
    // inherited.
    return rtl::StringReplace(TIBPayIncClassificationFrame::GetCoordName(EditName), ToRet, "", rtl::rfReplaceAll);
}

std::string TPurposeFulGrantRecClassificationFrame::GetLabelSuffix(const std::string& EditName)
{
    std::string suffix = TIBPayIncClassificationFrame::GetLabelSuffix(EditName);
    // Tells the return code's label from that of the ordinary code with the same coordinate.
    if (EditName.find(ToRet) != std::string::npos)
        suffix += " по возврату";
    return suffix;
}

void TPurposeFulGrantRecClassificationFrame::SetReturnCodesVisible(bool Visible)
{
    ShowEdit(*this, edtTORETKD, Visible);
    ShowEdit(*this, edtTORETKESD, Visible);
}

} // namespace transfers
