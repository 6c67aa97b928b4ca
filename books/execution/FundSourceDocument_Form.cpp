/*
 * Edits one fund source: its code, caption and permission type. Init must run before a record is
 * loaded, because it fetches the code mask that XMLToForm and Validate both use. Validate stops at
 * the first failed check, and FormToXML then writes the three values. The budget is not written
 * here; the list sets it when it prepares a new record.
 */
#include "books/execution/FundSourceDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

#include <algorithm>

namespace execution {

namespace codes = product::Budgetcodeutils;

TFundSourceDocumentForm::TFundSourceDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("FundSourceDocumentForm");
    SetCaption("Источник образования средств");
    SetNewCaption(SNewFundSource);
    SetEditCaption(SEditFundSource);

    deskpack::TFormBuilder ui(*this, this);
    edtCode = ui.Add<vcl::TMaskEdit>("edtCode", {"lblCode", "Код:", &lblCode});
    // A provisional layout of four optional digits, which Init replaces with the one made from the
    // code mask.
    edtCode->SetEditMask("9999;0;_");
    edtCode->SetMaxLength(4);
    edtCaption = ui.Edit("edtCaption", {"lblCaption", "Наименование:", &lblCaption});
    edtPermissionType = ui.RefEdit("edtPermissionType", {"lblPermissionType", "Тип разрешения:", &lblPermissionType},
                                   {.RefName = "PERMISSION_TYPE",
                                    .KeyField = "ID",
                                    .ResultField = "CAPTION",
                                    .RefParams = {},
                                    .LookupStore = &product::ClientDM().PermissionType()});
}

void TFundSourceDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    FCodeMask = codes::GetCodeMask(FundSourceCodeType);
    // The limit of 4 set by the constructor is lifted first, so that it cannot cut a code whose
    // mask is longer.
    edtCode->SetMaxLength(0);
    edtCode->SetEditMask(codes::MakeCodeEditMask(FCodeMask, '9', '_', false));
}

void TFundSourceDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // The stored code is brought to the form of FCodeMask before it is shown.
    edtCode->SetText(codes::NormalizeCode(FCodeMask, Element.getAttribute("CODE"), '0'));
    edtCaption->SetText(Element.getAttribute("CAPTION"));
    // A new source of an unlimited list comes with the type -1: none chosen.
    std::int64_t type = -1;
    // The value is reset on failure, so an absent or non-numeric attribute means no type whatever
    // the parser left in it.
    if (!nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute("PERMISSION_TYPE_ID")), type))
        type = -1;
    // Any negative type empties the edit, while 0 is kept as a key: "-1" gives Null and "5" gives
    // the key 5.
    edtPermissionType->SetKeyValue(type < 0 ? rtl::Variant::Null() : rtl::Variant(static_cast<long long>(type)));
}

void TFundSourceDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtCode);
}

void TFundSourceDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    using deskpack::TRefusal;
    // The format is checked on the text as displayed, with the mask's literals and blanks, not on
    // Text, which the later check and the saving use.
    const std::string raw = edtCode->EditText();
    if (!codes::ValidateCharCode(raw, FCodeMask)) {
        // The cleaned code goes into the edit before the refusal raises, so the user continues
        // from the corrected text. Its '_' blanks are turned into spaces first.
        std::string cleaned = codes::ClearBadCharFromFormatCode(raw, FCodeMask);
        std::replace(cleaned.begin(), cleaned.end(), '_', ' ');
        edtCode->SetEditText(cleaned);
        deskpack::RefuseInput(*this, edtCode, SFundSourceBadCode, TRefusal::Exception);
    }
    // A separate check, since a code left blank may still fit the format.
    if (rtl::Trim(edtCode->Text()).empty())
        deskpack::RefuseInput(*this, edtCode, SFundSourceNoCode, TRefusal::Exception);
    const std::string caption = edtCaption->Text();
    if (rtl::Trim(caption).empty())
        deskpack::RefuseInput(*this, edtCaption, SFundSourceNoCaption, TRefusal::Exception);
    // The length is taken untrimmed: 100 passes and 101 is refused. The limit equals the size of
    // the store's CAPTION field.
    if (rtl::Length(caption) > 100)
        deskpack::RefuseInput(*this, edtCaption, SFundSourceLongCaption, TRefusal::Exception);
    // A key that is negative or not a number counts as no choice; 0 is accepted.
    if (edtPermissionType->IsEmpty() || rtl::VarToInt64Def(edtPermissionType->KeyValue(), -1) < 0)
        deskpack::RefuseInput(*this, edtPermissionType, SFundSourceNoPermissionType, TRefusal::Exception);
}

void TFundSourceDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // The code is saved without outer spaces, the caption exactly as typed.
    Element.setAttribute("CODE", rtl::Trim(edtCode->Text()));
    Element.setAttribute("CAPTION", edtCaption->Text());
    Element.setAttribute("PERMISSION_TYPE_ID",
                         edtPermissionType->IsEmpty() ? std::string() : rtl::VarToStr(edtPermissionType->KeyValue()));
}

KADREF_REGISTER_OBJECT_CLASS(TFundSourceDocument);

} // namespace execution
