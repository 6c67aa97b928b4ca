/*
 * Builds the card of one form of execution, with a name memo and a short code edit, and copies
 * both to and from the XML element after the base class has handled its own part.
 */
#include "books/execution/DirectionExecFormDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"

namespace execution {

TDirectionExecFormDocumentForm::TDirectionExecFormDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("DirectionExecFormDocumentForm");
    SetCaption("Форма исполнения расходных обязательств");

    deskpack::TFormBuilder ui(*this, this);
    // The limits of 2000 and 5 characters equal the sizes of DESCRIPTION and CODE in the book's
    // store.
    eDescription = ui.Memo("eDescription", {"lblDescription", "Наименование:", &lblDescription}, 2000);
    edtCode = ui.Edit("edtCode", {"lblCode", "Код", &lblCode}, 5);
}

void TDirectionExecFormDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deskpack::ReadTextAttrs(Element, {{"DESCRIPTION", eDescription}, {"CODE", edtCode}});
}

void TDirectionExecFormDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // The same attribute pairs as in XMLToForm; a pair added to one list alone would be loaded but
    // not saved, or the reverse.
    deskpack::WriteTextAttrs(Element, {{"DESCRIPTION", eDescription}, {"CODE", edtCode}});
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionExecFormDocument);

} // namespace execution
