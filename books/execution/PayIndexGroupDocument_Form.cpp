/*
 * Edits the name of one group of payment identifiers. The form puts its own handler on the OK
 * action, which trims the name before the base goes on, so checking and saving work with the
 * trimmed text.
 */
#include "books/execution/PayIndexGroupDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

TPayIndexGroupDocumentForm::TPayIndexGroupDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PayIndexGroupDocumentForm");
    SetCaption("Группа идентификаторов платежа");

    deskpack::TFormBuilder ui(*this, this);
    mCaption = ui.Memo("mCaption", {"lblCaption", "Наименование : ", &lblCaption}, 245);
    OkAction->OnExecute = deskpack::Bind(this, &TPayIndexGroupDocumentForm::OkActionExecute);
}

void TPayIndexGroupDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deskpack::ReadTextAttrs(Element, {{"CAPTION", mCaption}});
}

void TPayIndexGroupDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(mCaption);
}

std::string TPayIndexGroupDocumentForm::GetFormCaption()
{
    // A key below 0 counts as a new group. Otherwise the trimmed name goes into the caption, so "
    // Tax " shows as "Tax" in quotes.
    return ID() < 0 ? std::string(SNewPayIndexGroup) : rtl::Format(SEditPayIndexGroup, rtl::Trim(mCaption->Text()));
}

void TPayIndexGroupDocumentForm::Validate()
{
    // The base's Validate is not called here. A name of blanks is refused because OkActionExecute
    // has already trimmed it to nothing.
    if (mCaption->Text().empty())
        deskpack::RefuseInput(*this, mCaption, SPayIndexGroupNoCaption, deskpack::TRefusal::ENError);
}

void TPayIndexGroupDocumentForm::OkActionExecute(vcl::TObject*)
{
    mCaption->SetText(rtl::Trim(mCaption->Text()));
    OKClick();
}

void TPayIndexGroupDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    deskpack::WriteTextAttrs(Element, {{"CAPTION", mCaption, true}});
    // Written after the base's part, so this value of ID is the one that stands.
    Element.setAttribute("ID", std::to_string(ID()));
}

KADREF_REGISTER_OBJECT_CLASS(TPayIndexGroupDocument);

} // namespace execution
