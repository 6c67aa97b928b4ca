/*
 * Builds a card with a single title edit, copies the title to and from the XML element after the
 * base class's part, and puts the focus in the edit when the card is shown.
 */
#include "books/execution/DirectionHeadDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"

namespace execution {

TDirectionHeadDocumentForm::TDirectionHeadDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("DirectionHeadDocumentForm");
    SetCaption("Заглавия нормативно-правовых актов");

    deskpack::TFormBuilder ui(*this, this);
    // The limit of 1000 characters equals the size of DESCRIPTION in the book's store.
    edtDescription = ui.Edit("edtDescription", {"lblDescription", "Заглавие:", &lblDescription}, 1000);
}

void TDirectionHeadDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deskpack::ReadTextAttrs(Element, {{"DESCRIPTION", edtDescription}});
}

void TDirectionHeadDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // Set after the base handler, so that a focus chosen there does not replace this one.
    SetActiveControl(edtDescription);
}

void TDirectionHeadDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    deskpack::WriteTextAttrs(Element, {{"DESCRIPTION", edtDescription}});
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionHeadDocument);

} // namespace execution
