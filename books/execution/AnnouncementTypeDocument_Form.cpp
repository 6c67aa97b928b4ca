/*
 * Builds the one-memo card of a notification type and guards its description against being empty
 * or already taken. XMLToForm fills the memo and keeps its text as the old description. Validate
 * compares the memo with that text and scans the shared store only for a new record or a changed
 * text. FormToXML writes the memo back, and Save moves the old description on.
 */
#include "books/execution/AnnouncementTypeDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

TAnnouncementTypeDocumentForm::TAnnouncementTypeDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("AnnouncementTypeDocumentForm");
    SetCaption("Тип уведомления");

    deskpack::TFormBuilder ui(*this, this);
    mDescription = ui.Memo("mDescription", {"lblDescription", "Описание : ", &lblDescription}, 255);
}

void TAnnouncementTypeDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deskpack::ReadTextAttrs(Element, {{"DESCRIPTION", mDescription, true}});
    // Read back from the memo, not from the element, so that Validate compares two texts taken
    // from the same control.
    FOldDescription = mDescription->Text();
}

void TAnnouncementTypeDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(mDescription);
}

std::string TAnnouncementTypeDocumentForm::GetFormCaption()
{
    return ID() <= 0 ? SNewAnnouncementType : SEditAnnouncementType;
}

bool TAnnouncementTypeDocumentForm::DescriptionTaken(const std::string& Description)
{
    nucpack::TNDataStore& store = AnnouncementTypeStore();
    // The card can be used before anything has opened the shared store, so it is opened on demand.
    if (!store.Active())
        store.Open();
    for (int i = 0; i < store.GetRecordCount(); ++i)
        if (rtl::AnsiSameText(store.GetAsString(i, "DESCRIPTION"), Description))
            return true;
    return false;
}

void TAnnouncementTypeDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    // Outer blanks do not count: "Notice  " typed over "Notice" trims to the old text and skips
    // the duplicate scan, and a text of blanks only is refused as empty.
    const std::string description = rtl::Trim(mDescription->Text());
    if (description.empty())
        deskpack::RefuseInput(*this, nullptr, SAnnouncementTypeNoDescription, deskpack::TRefusal::Exception);
    // An existing type is tested only when its description was changed.
    if ((GetIsNew() || description != FOldDescription) && DescriptionTaken(description))
        deskpack::RefuseInput(*this, mDescription, SAnnouncementTypeDuplicate, deskpack::TRefusal::Exception);
}

void TAnnouncementTypeDocumentForm::Save()
{
    // The base saves first: if it throws, the old description stays as it was for the next
    // attempt.
    TStdDocumentForm::Save();
    // Saved again unchanged, the record is not tested against itself.
    FOldDescription = rtl::Trim(mDescription->Text());
}

void TAnnouncementTypeDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    deskpack::WriteTextAttrs(Element, {{"DESCRIPTION", mDescription, true}});
}

KADREF_REGISTER_OBJECT_CLASS(TAnnouncementTypeDocument);

KADREF_REGISTER_REFERENCE_NAME("ANNOUNCEMENT_TYPE", "AnnouncementTypeDocument");

} // namespace execution
