/*
 * Edits the code and description of one operation kind, moving them between attributes of the XML
 * element and the two edits. A record without a code is refused, and the document object supplies
 * the captions before the card is initialised.
 */
#include "books/execution/OperKind_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

TOperKindForm::TOperKindForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OperKindForm");
    SetCaption("Вид операции по ЛС");

    deskpack::TFormBuilder ui(*this, this);
    // The limits 15 and 1000 here and below equal the sizes of CODE and DESCRIPTION in
    // OperKindStore, so change them together.
    edtCode = ui.Edit("edtCode", {"lblCode", "Код:", &lblCode}, 15);
    edtDescription = ui.Memo("edtDescription", {"lblDescription", "Описание:", &lblDescription}, 1000);
}

void TOperKindForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deskpack::ReadTextAttrs(Element, {{"CODE", edtCode}, {"DESCRIPTION", edtDescription}});
}

void TOperKindForm::Validate()
{
    TStdDocumentForm::Validate();
    // The description is not tested and may stay empty.
    if (edtCode->Text().empty())
        deskpack::RefuseInput(*this, edtCode, SOperKindNoCode, deskpack::TRefusal::Exception);
}

void TOperKindForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    deskpack::WriteTextAttrs(Element, {{"CODE", edtCode}, {"DESCRIPTION", edtDescription}});
}

void TOperKindDocument::InitCard(TOperKindForm& Card)
{
    Card.SetNewCaption(SNewOperKind);
    Card.SetEditCaption(SEditOperKind);
    Card.SetViewCaption(SEditOperKind);
    TCardDocument::InitCard(Card);
}

KADREF_REGISTER_OBJECT_CLASS(TOperKindDocument);

} // namespace execution
