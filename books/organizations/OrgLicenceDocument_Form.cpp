/*
 * Shows one licence row in unbound controls, checks it and writes it back to XML. XMLToForm fills
 * the edits and remembers the ID and name of the organization; these then shape the caption and
 * the list of issuers, so both depend on the row having been read. Choosing a licence type also
 * fills in its issuer. Validate asks only for the type and the number, and leaves the dates and
 * the issuer unchecked.
 */
#include "books/organizations/OrgLicenceDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

namespace {

// The attribute as a 64-bit number; absent or not a number gives the default.
std::int64_t IdAttr(const xml::Element& Element, const char* Name, std::int64_t Default)
{
    // Blanks around the number are cut first, so " 15 " reads as 15.
    return rtl::StrToInt64Def(rtl::Trim(Element.getAttribute(Name)), Default);
}

std::string Quoted(const std::string& Text)
{
    return "\"" + Text + "\"";
}

} // namespace

TOrgLicenceDocumentForm::TOrgLicenceDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgLicenceDocumentForm");
    SetCaption("Лицензия организации");

    deskpack::TFormBuilder ui(*this, this);
    LicTypeEdit = ui.RefEdit("LicTypeEdit", {"lblLicType", "Тип лицензии:", &lblLicType},
                             {"LICTYPE", "ID", "CAPTION", {}, &deskpack::StdDM().LicType()});
    NumberEdit = ui.Edit("NumberEdit", {"lblNumber", "Номер:", &lblNumber}, 30);
    IssueDateEdit = ui.Add<nucpack::TNDateEdit>("IssueDateEdit", {"lblIssueDate", "Дата выдачи:", &lblIssueDate});
    ExpireDateEdit =
        ui.Add<nucpack::TNDateEdit>("ExpireDateEdit", {"lblExpireDate", "Действительна до:", &lblExpireDate});
    // The issuer is kept as a name: chosen among the organizations or typed.
    IssuerEdit =
        ui.RefEdit("IssuerEdit", {"lblIssuer", "Кем выдана:", &lblIssuer}, {"ORG", "CAPTION", "CAPTION", {}, nullptr});
    // Key and text of this edit are both CAPTION, so typed and chosen issuers are stored alike.
    IssuerEdit->SetTypedText(true);
    IssuerEdit->SetMaxLength(2000);

    LicTypeEdit->OnCloseOK = deskpack::Bind(this, &TOrgLicenceDocumentForm::LicTypeEditClick);
    // Errors thrown by Validate are shown to the user by this binding, and the card stays open for
    // correction.
    actOK->OnExecute = deskpack::BindShowingErrors(this, &TOrgLicenceDocumentForm::OKActionExecute);
}

void TOrgLicenceDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    LicTypeEdit->SetClientObject(Obj);
    IssuerEdit->SetClientObject(Obj);
    // The row goes back to the organization card, never to the server.
    SetSaveToServer(false);
}

void TOrgLicenceDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    FOrgID = IdAttr(Element, "Org_ID", -1);
    FOrgName = Element.getAttribute("Org_Name");
    // A type the book does not hold leaves the edit without a key.
    const std::int64_t licType = IdAttr(Element, "LICTYPE_ID", -1);
    // A missing or non-numeric LICTYPE_ID becomes -1 and goes through the same lookup. Once the
    // edit is cleared, Validate refuses the card until a type is chosen.
    if (!deskpack::StdDM().LookupText(deskpack::StdDM().LicType(), licType, "ID").empty())
        LicTypeEdit->SetKeyValue(rtl::Variant(static_cast<long long>(licType)));
    else
        LicTypeEdit->Clear();
    NumberEdit->SetText(Element.getAttribute("LICENCE_NUMBER"));
    IssueDateEdit->SetDate(nucpack::NStringToDateTime(Element.getAttribute("ISSUE_DATE")));
    ExpireDateEdit->SetDate(nucpack::NStringToDateTime(Element.getAttribute("EXPIRE_DATE")));
    IssuerEdit->SetValue(rtl::Trim(Element.getAttribute("ISSUER_NAME")),
                         rtl::Trim(Element.getAttribute("ISSUER_NAME")));
}

void TOrgLicenceDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("ORG_ID", FOrgID);
    // An empty edit is written as an empty attribute, so no made-up key gets into the row.
    Element.setAttribute("LICTYPE_ID", LicTypeEdit->IsEmpty() ? std::string() : rtl::VarToStr(LicTypeEdit->KeyValue()));
    Element.setAttribute("LICENCE_NUMBER", NumberEdit->Text());
    Element.setAttribute("ISSUE_DATE", nucpack::DateTimeToNString(IssueDateEdit->Date()));
    Element.setAttribute("EXPIRE_DATE", nucpack::DateTimeToNString(ExpireDateEdit->Date()));
    Element.setAttribute("ISSUER_NAME", rtl::Trim(IssuerEdit->Text()));
}

void TOrgLicenceDocumentForm::Validate()
{
    // Type before number: the first missing value gets the focus and ends the check, so the user
    // is told of one thing at a time.
    if (LicTypeEdit->IsEmpty()) {
        SetActiveControl(LicTypeEdit);
        throw nucpack::ENError(SNoLicenceType, nucpack::NERR_INPUT);
    }
    // A number of blanks is a number.
    if (NumberEdit->Text().empty()) {
        SetActiveControl(NumberEdit);
        throw nucpack::ENError(SNoLicenceNumber, nucpack::NERR_INPUT);
    }
}

// For a type ABC and an organization Alfa the result is: Лицензия типа "ABC" организации "Alfa". A
// new card gives: Новая лицензия организации "Alfa". Without an organization name the last quoted
// part is left off.
std::string TOrgLicenceDocumentForm::GetFormCaption()
{
    std::string caption;
    if (GetIsNew()) {
        caption = SNewOrgLicence;
    } else {
        caption = std::string(SOrgLicenceOfType) + " " + Quoted(LicTypeEdit->Text()) + " организации";
    }
    if (!FOrgName.empty())
        caption += " " + Quoted(FOrgName);
    return caption;
}

void TOrgLicenceDocumentForm::FormShow(vcl::TObject* Sender)
{
    // The issuer list's parameter needs FOrgID, which XMLToForm sets, so it is passed on showing
    // and not in the constructor. Without a usable ID it is -1.
    TStdDocumentForm::FormShow(Sender);
    // The organizations list leaves out the organization itself.
    IssuerEdit->SetRefParams(rtl::CallParamsText({{"SEC_ORG_ID", std::to_string(FOrgID)}}));
    SetActiveControl(LicTypeEdit);
}

void TOrgLicenceDocumentForm::LicTypeEditClick(vcl::TObject*)
{
    // Clearing the type leaves the issuer as it is.
    if (LicTypeEdit->IsEmpty())
        return;
    const std::string issuer = deskpack::StdDM().LookupText(deskpack::StdDM().LicType(),
                                                            rtl::VarToInt64Def(LicTypeEdit->KeyValue(), -1), "ISSUER");
    // This replaces an issuer entered before, even when the ISSUER of the type is blank; the user
    // can still type another one afterwards.
    IssuerEdit->SetValue(rtl::Trim(issuer), rtl::Trim(issuer));
}

void TOrgLicenceDocumentForm::OKActionExecute(vcl::TObject*)
{
    // Validate, hand the row back (no server save), close.
    OKClick();
}

KADREF_REGISTER_OBJECT_CLASS(TOrgLicenceDocument);

} // namespace organizations
