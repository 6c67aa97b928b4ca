/*
 * Builds a dialog at run time from a request element and writes the typed answers back as
 * attributes. XMLToForm discards the previous editors, stacks a label and an edit for each child
 * element, then stretches the form to fit. Validate and FormToXML walk the same ordered list of
 * name and edit pairs, so they depend on XMLToForm having filled it.
 */
#include "books/accounts/SpawnAccParam_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/nucpack/NError.h"

namespace accounts {

namespace {

constexpr int kGap = 10;

} // namespace

TfrmSpawnAccParam::TfrmSpawnAccParam(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("frmSpawnAccParam");
    SetCaption(SSpawnParamsCaption);
    SetBounds(0, 0, 373, 97);
    // Taken after SetBounds, since ClearParamEditors returns the form to this height.
    FBaseHeight = Height();
    Bevel = new vcl::TPanel(this);
    Bevel->SetName("Bevel");
    Bevel->SetParent(this);
    Bevel->SetText("");
    Bevel->SetBounds(8, 8, 348, 16);
    Bevel->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight);
    OKButton->SetBounds(144, 31, OKButton->Width(), OKButton->Height());
    CancelButton->SetBounds(254, 31, CancelButton->Width(), CancelButton->Height());
    ApplyButton->SetBounds(384, 31, ApplyButton->Width(), ApplyButton->Height());
    ApplyButton->SetVisible(false);
    // The values go back to the card that asked; nothing is stored.
    SetSaveToServer(false);
}

void TfrmSpawnAccParam::ClearParamEditors()
{
    // The controls go before the lists are cleared, because the lists hold the pointers needed to
    // delete them.
    for (auto& param : FParams)
        delete param.second;
    for (vcl::TLabel* label : FLabels)
        delete label;
    FParams.clear();
    FLabels.clear();
    // Without this reset, a second XMLToForm would add its growth to that of the first.
    SetHeight(FBaseHeight);
}

int TfrmSpawnAccParam::AddParamLabel(const std::string& Caption, int Left, int Top)
{
    auto* label = new vcl::TLabel(this);
    label->SetName("lblParam" + std::to_string(FLabels.size() + 1));
    label->SetParent(this);
    label->SetCaption(Caption + ":");
    label->SetBounds(Left, Top, label->Width(), label->Height());
    FLabels.push_back(label);
    return label->Top() + label->Height() + 3;
}

void TfrmSpawnAccParam::AddParamEditor(const std::string& Name, const std::string& Caption)
{
    // The first row starts inside the bevel, at 8 + 10 = 18 both ways; later rows start 10 below
    // the previous edit.
    int left = Bevel->Left() + kGap, top = Bevel->Top() + kGap;
    if (!FParams.empty()) {
        const vcl::TEdit* previous = FParams.back().second;
        left = previous->Left();
        top = previous->Top() + previous->Height() + kGap;
    }
    top = AddParamLabel(Caption, left, top);
    auto* edit = new vcl::TEdit(this);
    edit->SetName("edtParam" + std::to_string(FParams.size() + 1));
    edit->SetParent(this);
    edit->SetText("");
    // Leaves equal margins on both sides: with a bevel 348 wide, 348 - 2 * (18 - 8) = 328.
    const int width = Bevel->Width() - 2 * (left - Bevel->Left());
    edit->SetBounds(left, top, width, edit->Height());
    edit->SetTabOrder(static_cast<int>(FParams.size()));
    edit->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight);
    FParams.emplace_back(Name, edit);
}

void TfrmSpawnAccParam::XMLToForm(xml::Element& Element)
{
    ClearParamEditors();
    for (const xml::Element& param : Element.childNodes())
        AddParamEditor(param.getAttribute("NAME"), param.getAttribute("CAPTION"));
    if (!FParams.empty()) {
        const vcl::TEdit* last = FParams.back().second;
        const int bevelBottom = Bevel->Top() + Bevel->Height();
        // Grows by how far the last edit plus a gap passes the bevel's bottom: an edit ending at
        // 61 adds 61 + 10 - 24 = 47.
        SetHeight(Height() + last->Top() + last->Height() + kGap - bevelBottom);
    }
}

void TfrmSpawnAccParam::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    for (const auto& [name, edit] : FParams)
        Element.setAttribute(name, edit->Text());
}

void TfrmSpawnAccParam::Validate()
{
    TStdDocumentForm::Validate();
    for (const auto& param : FParams) {
        vcl::TEdit* edit = param.second;
        // Only an empty text is refused; blanks count as filled in.
        if (!edit->Text().empty())
            continue;
        if (edit->CanFocus())
            edit->SetFocus();
        else
            SetActiveControl(edit);
        throw nucpack::ENError(SFillRequiredFields, nucpack::NERR_INPUT);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TSpawnAccParamDocument);

} // namespace accounts
