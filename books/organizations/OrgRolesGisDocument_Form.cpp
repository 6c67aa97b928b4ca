/*
 * Edits one participant role and its registration code through data-bound controls over the
 * document's record. One character rule guards the code at three points: each key press, leaving
 * the edit, and Validate. A breach raises the same message at all three.
 */
#include "books/organizations/OrgRolesGisDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

namespace organizations {

namespace {

// Ctrl+C and Ctrl+V reach a key press handler as control characters 3 and 22, the places of C and
// V in the alphabet.
constexpr char32_t CtrlC = 3, CtrlV = 22;

} // namespace

// The Cyrillic range runs from capital А to small я as one unbroken block holding both cases. Ё
// and ё lie outside that block, so they are refused.
bool IsRolesGisCodeChar(char32_t Ch)
{
    return (Ch >= U'0' && Ch <= U'9') || (Ch >= U'A' && Ch <= U'Z') || (Ch >= U'a' && Ch <= U'z') ||
           (Ch >= U'\u0410' && Ch <= U'\u044F');
}

void CheckRolesGisCode(std::string_view Code)
{
    // Steps by whole UTF-8 characters: a Cyrillic letter takes two bytes, and neither byte alone
    // would pass the test. An empty code passes, as the loop never runs.
    for (std::size_t i = 0; i < Code.size(); i = rtl::utf8::Next(Code, i))
        if (!IsRolesGisCodeChar(rtl::utf8::Decode(Code, i).Code))
            throw rtl::Exception(SOnlyLettersOrDigits);
}

TfrmOrgRolesGisDocument::TfrmOrgRolesGisDocument(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("frmOrgRolesGisDocument");
    SetCaption("Роль участника ГИС ГМП");
    // The row goes back to the organization card, never to the server.
    SetSaveToServer(false);
    SetNewCaption(SNewOrgRolesGis);
    SetEditCaption(SEditOrgRolesGis);
    SetViewCaption(SViewOrgRolesGis);

    str_Doc->AddField("ID", nucpack::ftLargeint);
    str_Doc->AddField("VERSION", nucpack::ftLargeint);
    str_Doc->AddField("ORG_ID", nucpack::ftLargeint);
    str_Doc->AddField("ROLEGISGMP_ID", nucpack::ftLargeint, 0, true);
    str_Doc->AddField("ROLEGISGMP_CODE", nucpack::ftString, 6, true);
    cds_Doc_->FieldByName("ROLEGISGMP_ID").SetDisplayLabel("Роль участника");
    cds_Doc_->FieldByName("ROLEGISGMP_CODE").SetDisplayLabel("Регистрационный код ГИС ГМП");

    deskpack::TFormBuilder ui(*this, this);
    edtRolesGis = ui.Add<deskpack::TDBReferenceEdit>("edtRolesGis", {"lblRolesGis", "Роль участника:", &lblRolesGis});
    edtRolesGis->SetRefName("ROLEGISGMP");
    edtRolesGis->SetResultFieldName("NAME");
    edtRolesGis->SetDataSource(cds_Doc_);
    edtRolesGis->SetDataField("ROLEGISGMP_ID");
    edtRolesCode =
        ui.Add<controls::TQzDBEdit>("edtRolesCode", {"lblRolesCode", "Регистрационный код ГИС ГМП:", &lblRolesCode});
    edtRolesCode->SetDataSource(ds_Doc);
    edtRolesCode->SetDataField("ROLEGISGMP_CODE");
    edtRolesCode->SetMaxLength(6);
    edtRolesCode->OnKeyPress = deskpack::Bind(this, &TfrmOrgRolesGisDocument::edtRolesCodeKeyPress);
    edtRolesCode->OnExit = deskpack::Bind(this, &TfrmOrgRolesGisDocument::edtRolesCodeExit);
}

void TfrmOrgRolesGisDocument::edtRolesCodeKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    // The paste key has to get through here. Pasted text does not arrive as typed characters, so
    // the exit handler and Validate test the code as a whole.
    if (IsRolesGisCodeChar(Key) || Key == vcl::VK_BACK || Key == CtrlC || Key == CtrlV)
        return;
    throw rtl::Exception(SOnlyLettersOrDigits);
}

void TfrmOrgRolesGisDocument::edtRolesCodeExit(vcl::TObject*)
{
    CheckRolesGisCode(edtRolesCode->Text());
}

void TfrmOrgRolesGisDocument::Validate()
{
    TStdSimpleDocDBForm::Validate();
    try {
        // Tests the record's field, not the edit's text, so the value checked is the one the
        // record holds. On failure the focus returns to the code and the same exception goes on to
        // the caller.
        CheckRolesGisCode(DocField("ROLEGISGMP_CODE").AsString());
    } catch (const rtl::Exception&) {
        SetActiveControl(edtRolesCode);
        throw;
    }
}

KADREF_REGISTER_OBJECT_CLASS(TOrgRolesGisDocument);

} // namespace organizations
