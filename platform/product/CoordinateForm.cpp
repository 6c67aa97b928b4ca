#include "platform/product/CoordinateForm.h"

#include "platform/product/Budget_dm.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/rtl/StrUtils.h"

namespace product {

namespace {

// The code book a coordinate field picks from: "KCSR_CODE" -> "KCSR".
std::string CodeBookOf(const std::string& fieldName)
{
    constexpr std::string_view suffix = "_CODE";
    if (fieldName.size() > suffix.size() &&
        rtl::SameText(std::string_view(fieldName).substr(fieldName.size() - suffix.size()), suffix))
        return fieldName.substr(0, fieldName.size() - suffix.size());
    return fieldName;
}

} // namespace

TCoordinateEdit::TCoordinateEdit(vcl::TComponent* AOwner) : TDBReferenceEdit(AOwner)
{
    SetKeyFieldName("CODE");
    SetResultFieldName("CODE");
}

bool TCoordinateEdit::CanType() const
{
    return !ReadOnly() && !vcl::TEdit::ReadOnly() && Field();
}

bool TCoordinateEdit::UserInsert(const std::u32string& Text)
{
    if (!CanType())
        return false;
    FTyped = true;
    return vcl::TEdit::UserInsert(Text);
}

void TCoordinateEdit::UserBackspace()
{
    if (!CanType())
        return;
    FTyped = true;
    vcl::TEdit::UserBackspace();
}

void TCoordinateEdit::UserDelete()
{
    if (!CanType())
        return;
    FTyped = true;
    vcl::TEdit::UserDelete();
}

void TCoordinateEdit::DoExit()
{
    if (FTyped) {
        FTyped = false;
        const std::string typed = rtl::Trim(Text());
        if (typed.empty()) {
            Clear();
        } else {
            const std::string code = FCodeMask.empty() ? typed : Budgetcodeutils::NormalizeCode(FCodeMask, typed);
            SetValue(rtl::Variant(code), code);
        }
    }
    TDBReferenceEdit::DoExit();
}

TCoordinateForm::TCoordinateForm(vcl::TComponent* AOwner) : vcl::TFrame(AOwner)
{
    SetName("CoordinateForm");
}

void TCoordinateForm::SetDataSource(nucpack::TNDataSet* DataSet)
{
    FDataSource = DataSet;
    for (const TCoordinate& c : FCoordinates)
        c.Edit->SetDataSource(DataSet);
}

void TCoordinateForm::SetProfile(const std::string& Profiles)
{
    const std::vector<Budget_dm::TProfileField> fields =
        Profiles.empty() ? std::vector<Budget_dm::TProfileField>{} : Budget_dm::GetProfile(Profiles);
    for (const TCoordinate& c : FCoordinates) {
        delete c.Edit;
        delete c.Label;
    }
    FCoordinates.clear();
    FProfile = Profiles;
    vcl::TComponent* owner = Owner() ? Owner() : this;
    for (const Budget_dm::TProfileField& f : fields) {
        auto* edit = new TCoordinateEdit(owner);
        edit->SetName("edt" + f.Name);
        edit->SetParent(this);
        edit->SetText("");
        edit->SetRefName(CodeBookOf(f.Name));
        edit->SetCodeMask(Budgetcodeutils::GetCodeMask(f.Name));
        edit->SetDataField(f.Name);
        edit->SetDataSource(FDataSource);
        edit->SetReadOnly(FReadOnly);
        auto* label = new vcl::TLabel(owner);
        label->SetName("lbl" + f.Name);
        label->SetParent(this);
        label->SetCaption((f.Caption.empty() ? f.Name : f.Caption) + ":");
        label->SetFocusControl(edit);
        FCoordinates.push_back({label, edit});
    }
}

std::vector<deskpack::TDBReferenceEdit*> TCoordinateForm::GetRefEditComponents() const
{
    std::vector<deskpack::TDBReferenceEdit*> edits;
    for (const TCoordinate& c : FCoordinates)
        edits.push_back(c.Edit);
    return edits;
}

TCoordinateEdit* TCoordinateForm::EditOf(const std::string& FieldName) const
{
    for (const TCoordinate& c : FCoordinates)
        if (rtl::SameText(c.Edit->DataField(), FieldName))
            return c.Edit;
    return nullptr;
}

void TCoordinateForm::SetReadOnlyForReference(const std::string& FieldName, bool ReadOnly)
{
    if (TCoordinateEdit* edit = EditOf(FieldName))
        edit->SetReadOnly(ReadOnly);
}

void TCoordinateForm::SetReadOnly(bool ReadOnly)
{
    FReadOnly = ReadOnly;
    for (const TCoordinate& c : FCoordinates)
        c.Edit->SetReadOnly(ReadOnly);
}

} // namespace product
