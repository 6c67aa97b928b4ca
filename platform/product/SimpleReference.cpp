/*
 * Shows and edits books that have a single text field, with the field name, captions and length
 * limit supplied at run time. Init on the list binds the grid to the caller's store; Init on the
 * card records which XML attribute the edit stands for, after which XMLToForm fills the edit from
 * it and FormToXML writes it back. Init must come before either of those, since FFieldName is
 * empty until then. Both forms do their own setup first and then call the framework's Init.
 */
#include "platform/product/SimpleReference.h"

#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/VclUtils.h"

namespace product {

// ------------------------------------------------------------------- the list

TfrmSimpleReferenceList::TfrmSimpleReferenceList(vcl::TComponent* AOwner) : deskpack::TStdListForm(AOwner)
{
    SetName("frmSimpleReferenceList");
}

void TfrmSimpleReferenceList::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                   nucpack::TNDataStore* Store, const std::string& Caption,
                                   const std::string& FieldName, int MaxLength, bool SelectMode)
{
    // Checked first, so a missing store leaves the form as it was.
    if (!Store)
        throw nucpack::ENError("Список " + RefName + ": не задано хранилище данных");
    FFieldName = FieldName;
    FMaxLength = MaxLength < 0 ? 0 : MaxLength;
    SetCaption(Caption);
    cds->SetDataStore(Store);
    // Drops the columns of an earlier Init, so that a repeated call does not pile them up.
    Grid->Columns().Clear();
    // A book whose shown field is itself ID or VERSION must not get a hidden column for it beside
    // the visible one.
    for (const char* hidden : {"ID", "VERSION"})
        if (Store->GetFieldIndex(hidden) >= 0 && !rtl::SameText(hidden, FieldName))
            Grid->Columns().Add(hidden, hidden).SetVisible(false);
    if (nucpack::TNField* field = cds->FindField(FieldName)) {
        field->SetDisplayLabel(SSimpleFieldCaption);
        if (FMaxLength > 0)
            field->SetSize(FMaxLength);
    }
    Grid->Columns().Add(FieldName, SSimpleFieldCaption);
    deskpack::TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

// ------------------------------------------------------------------- the card

std::string SimpleFieldRequiredText(const std::string& fieldCaption)
{
    return "Заполните поле \"" + fieldCaption + "\"";
}

TfrmSimpleReferenceDocument::TfrmSimpleReferenceDocument(vcl::TComponent* AOwner) : deskpack::TStdDocumentForm(AOwner)
{
    SetName("frmSimpleReferenceDocument");
    lblValue = new vcl::TLabel(this);
    lblValue->SetName("lblValue");
    lblValue->SetParent(this);
    lblValue->SetCaption(std::string(SSimpleFieldCaption) + ":");
    edtValue = new vcl::TEdit(this);
    edtValue->SetName("edtValue");
    edtValue->SetParent(this);
    edtValue->SetTabStop(true);
    lblValue->SetFocusControl(edtValue);
}

void TfrmSimpleReferenceDocument::SetFieldCaption(const std::string& value)
{
    FFieldCaption = value;
    lblValue->SetCaption(value + ":");
}

void TfrmSimpleReferenceDocument::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Caption,
                                       const std::string& FieldName, int MaxLength)
{
    // Set before the framework's Init below, so that a load started from there already knows its
    // attribute.
    FFieldName = FieldName;
    FCardCaption = Caption;
    SetCaption(Caption);
    edtValue->SetMaxLength(MaxLength < 0 ? 0 : MaxLength);
    deskpack::TStdDocumentForm::Init(RefName, Obj);
}

std::string TfrmSimpleReferenceDocument::GetFormCaption()
{
    return FCardCaption;
}

void TfrmSimpleReferenceDocument::XMLToForm(xml::Element& Element)
{
    deskpack::TStdDocumentForm::XMLToForm(Element);
    edtValue->SetText(Element.getAttribute(FFieldName));
}

void TfrmSimpleReferenceDocument::FormToXML(xml::Element& Element)
{
    deskpack::TStdDocumentForm::FormToXML(Element);
    // Trimmed in the same way as in Validate, so the length checked is the length written.
    Element.setAttribute(FFieldName, rtl::Trim(edtValue->Text()));
}

void TfrmSimpleReferenceDocument::Validate()
{
    deskpack::TStdDocumentForm::Validate();
    const std::string value = rtl::Trim(edtValue->Text());
    if (value.empty()) {
        // The edit is made active before the throw, as nothing after it runs.
        SetActiveControl(edtValue);
        throw nucpack::ENError(SimpleFieldRequiredText(FFieldCaption), nucpack::NERR_INPUT);
    }
    // The limit applies to the trimmed value: with 5, the text "  abcde " passes. A limit of 0
    // turns the test off.
    const int max = edtValue->MaxLength();
    if (max > 0 && vcl::detail::CharCount(value) > max) {
        SetActiveControl(edtValue);
        throw nucpack::ENError("Поле \"" + FFieldCaption + "\": не более " + std::to_string(max) + " символов",
                               nucpack::NERR_INPUT);
    }
}

} // namespace product
