#include "books/organizations/CountryDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/controls/Qzutils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/UserAgent.h"

namespace organizations {

TCountryDocumentForm::TCountryDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("CountryDocumentForm");
    SetCaption("Страна");
    deskpack::TFormBuilder ui(*this, this);
    edtKod = ui.Add<controls::TQzMaskEdit>("edtKod", "Код: ");
    edtKod->SetEditMask("999;0;_");
    edtKod->SetMaxLength(CountryCodeWidth);
    edtKod->SetEnabled(false);
    edtKod->SetColor(vcl::clBtnFace);
    edtKod->OnExit = deskpack::Bind(this, &TCountryDocumentForm::edtKodExit);
    mCaption = ui.Add<vcl::TMemo>("mCaption", "Наименование: ");
    mCaption->SetMaxLength(CountryNameMaxLength);
    actOK->OnExecute = deskpack::Bind(this, &TCountryDocumentForm::OkActionExecute);
}

void TCountryDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    if (GetIsNew()) {
        edtKod->SetEnabled(true);
        edtKod->SetColor(vcl::clWindow);
        SetActiveControl(edtKod);
    } else {
        SetActiveControl(mCaption);
    }
}

std::string TCountryDocumentForm::GetFormCaption()
{
    return GetIsNew() ? std::string(SNewCountry) : rtl::Format(SEditCountry, mCaption->Text());
}

void TCountryDocumentForm::edtKodExit(vcl::TObject*)
{
    edtKod->SetText(CountryCodeText(edtKod->Text()));
}

void TCountryDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    const std::string id = Element.getAttribute("ID");
    edtKod->SetText(GetIsNew() ? std::string() : id);
    mCaption->SetText(Element.getAttribute("CAPTION"));
    edtKodExit(edtKod);
}

void TCountryDocumentForm::OkActionExecute(vcl::TObject*)
{
    mCaption->SetText(rtl::Trim(mCaption->Text()));
    OKClick();
}

void TCountryDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (edtKod->Enabled() && rtl::StrToInt64Def(rtl::Trim(edtKod->Text()), 0) == 0) {
        SetActiveControl(edtKod);
        throw nucpack::ENError(SCountryNoCode, nucpack::NERR_INPUT);
    }
    if (mCaption->Text().empty()) {
        SetActiveControl(mCaption);
        throw nucpack::ENError(SCountryNoName, nucpack::NERR_INPUT);
    }
    if (rtl::Length(mCaption->Text()) > CountryNameMaxLength) {
        mCaption->SetText(rtl::LeftStr(mCaption->Text(), CountryNameMaxLength));
        controls::Qzutils::MsgBox(rtl::Format(SCountryNameTooLong, CountryNameMaxLength), Caption(),
                                  vcl::MB_ICONEXCLAMATION | vcl::MB_TASKMODAL);
    }
}

void TCountryDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("CAPTION", rtl::Trim(mCaption->Text()));
    Element.setAttribute("ID", std::to_string(rtl::StrToInt64Def(rtl::Trim(edtKod->Text()), 0)));
}

KADREF_REGISTER_OBJECT_CLASS(TCountryDocument);

} // namespace organizations
