/*
 * Edits the single text of a record, its DESCRIPTION attribute. XMLToForm copies the attribute
 * into the edit and FormToXML writes it back, and in both the base form goes first with the same
 * element, so the attribute handled here is added to what the base does.
 */
#include "books/execution/PermissionNameDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"

namespace execution {

TPermissionNameDocumentForm::TPermissionNameDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PermissionNameDocumentForm");
    SetCaption("Наименование полномочия");

    deskpack::TFormBuilder ui(*this, this);
    edtDescription = ui.Edit("edtDescription", {"lblDescription", "Наименование:", &lblDescription}, 100);
}

void TPermissionNameDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deskpack::ReadTextAttrs(Element, {{"DESCRIPTION", edtDescription}});
}

void TPermissionNameDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // Set after the base has shown the form, so the text is where typing starts.
    SetActiveControl(edtDescription);
}

void TPermissionNameDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    deskpack::WriteTextAttrs(Element, {{"DESCRIPTION", edtDescription}});
}

KADREF_REGISTER_OBJECT_CLASS(TPermissionNameDocument);

} // namespace execution
