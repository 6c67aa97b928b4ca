/*
 * Edits a supplier-determination method whose code, typed by the user, is also the record's ID.
 * The code can be entered only while the record is new; reading and saving both set the edit's
 * read-only state from GetIsNew. Validate requires a code and a caption before the two are written
 * back.
 */
#include "books/execution/PlaceOrderMethodDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

TPlaceOrderMethodDocumentForm::TPlaceOrderMethodDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PlaceOrderMethodDocumentForm");
    SetCaption("Способ определения поставщика/подрядчика/исполнителя");

    deskpack::TFormBuilder ui(*this, this);
    NumberEdit = ui.Add<controls::TQzNumEdit>("NumberEdit", {"lblCode", "Код:", &lblCode});
    NumberEdit->SetKind(controls::TQzNumKind::nkInteger);
    NumberEdit->SetMaxLength(20);
    NumberEdit->SetDigits(20);
    CaptionEdit = ui.Edit("CaptionEdit", {"lblCaption", "Описание:", &lblCaption}, 100);
}

void TPlaceOrderMethodDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // Codes run past 2^31 (3000000001): read as a 64-bit number.
    if (GetIsNew())
        NumberEdit->SetAsString("");
    else
        NumberEdit->SetAsInteger(rtl::StrToInt64Def(Element.getAttribute("ID"), 0));
    // Set on each read, so a card that goes from a stored record to a new one becomes editable
    // again.
    NumberEdit->SetReadOnly(!GetIsNew());
    deskpack::ReadTextAttrs(Element, {{"CAPTION", CaptionEdit}});
}

void TPlaceOrderMethodDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (NumberEdit->Text().empty())
        deskpack::RefuseInput(*this, nullptr, SPlaceOrderMethodNoCode, deskpack::TRefusal::Exception);
    if (CaptionEdit->Text().empty())
        deskpack::RefuseInput(*this, nullptr, SPlaceOrderMethodNoCaption, deskpack::TRefusal::Exception);
}

void TPlaceOrderMethodDocumentForm::Save()
{
    TStdDocumentForm::Save();
    // The state is asked for after the base has saved. If that save throws, this line isn't
    // reached and the code stays as editable as it was.
    NumberEdit->SetReadOnly(!GetIsNew());
}

void TPlaceOrderMethodDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // Written from the edit's text, so a large code such as 3000000001 isn't narrowed on the way.
    Element.setAttribute("ID", NumberEdit->GetAsString());
    deskpack::WriteTextAttrs(Element, {{"CAPTION", CaptionEdit}});
}

KADREF_REGISTER_OBJECT_CLASS(TPlaceOrderMethodDocument);

} // namespace execution
