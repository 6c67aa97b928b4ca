#include "books/organizations/ResppersonDocsDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

TResppersonDocsDocumentForm::TResppersonDocsDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("ResppersonDocsDocumentForm");
    SetCaption("Документ, удостоверяющий личность");
    SetNewCaption(SNewResppersonDoc);
    SetEditCaption(SEditResppersonDoc);

    deskpack::TFormBuilder ui(*this, this);
    EditNameDoc = ui.Edit("EditNameDoc", {"lblNameDoc", "Наименование документа:", &lblNameDoc}, 50);
    EditSerialDoc = ui.Edit("EditSerialDoc", {"lblSerialDoc", "Серия:", &lblSerialDoc}, 10);
    EditNumberDoc = ui.Edit("EditNumberDoc", {"lblNumberDoc", "Номер:", &lblNumberDoc}, 10);
    MemoGivenOrg = ui.Add<vcl::TMemo>("MemoGivenOrg", {"lblGivenOrg", "Кем выдан:", &lblGivenOrg});
    MemoGivenOrg->SetMaxLength(255);
    NDateEditGiven = ui.Add<nucpack::TNDateEdit>("NDateEditGiven", {"lblGiven", "Дата выдачи:", &lblGiven});
}

void TResppersonDocsDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    EditNameDoc->SetText(Element.getAttribute("NAME"));
    EditSerialDoc->SetText(Element.getAttribute("SERIAL"));
    EditNumberDoc->SetText(Element.getAttribute("DOCNUMBER"));
    MemoGivenOrg->SetText(Element.getAttribute("GIVEN_ORG"));
    NDateEditGiven->SetDate(nucpack::NStringToDateTime(Element.getAttribute("GIVEN_DATE")));
}

void TResppersonDocsDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("NAME", EditNameDoc->Text());
    Element.setAttribute("SERIAL", EditSerialDoc->Text());
    Element.setAttribute("DOCNUMBER", EditNumberDoc->Text());
    Element.setAttribute("GIVEN_ORG", MemoGivenOrg->Text());
    Element.setAttribute("GIVEN_DATE", nucpack::DateTimeToNString(NDateEditGiven->Date()));
}

void TResppersonDocsDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    const auto require = [this](vcl::TWinControl* Control, const std::string& Text, const char* Message) {
        if (!rtl::Trim(Text).empty())
            return;
        SetActiveControl(Control);
        throw nucpack::ENError(Message, nucpack::NERR_INPUT);
    };
    require(EditNameDoc, EditNameDoc->Text(), SNoDocName);
    require(EditSerialDoc, EditSerialDoc->Text(), SNoDocSerial);
    require(EditNumberDoc, EditNumberDoc->Text(), SNoDocNumber);
    require(MemoGivenOrg, MemoGivenOrg->Text(), SNoDocGivenOrg);
    if (NDateEditGiven->IsEmpty()) {
        SetActiveControl(NDateEditGiven);
        throw nucpack::ENError(SNoDocGivenDate, nucpack::NERR_INPUT);
    }
}

void TResppersonDocsDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(EditNameDoc);
}

KADREF_REGISTER_OBJECT_CLASS(TResppersonDocsDocument);

} // namespace organizations
