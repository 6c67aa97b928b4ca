// The notification-type book: its card and its document object.
#pragma once

#include "books/execution/AnnouncementTypeList_Form.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Card captions.
inline constexpr const char* SNewAnnouncementType = "Новый тип уведомления";
inline constexpr const char* SEditAnnouncementType = "Редактирование типа уведомления";
// Refusals of the card's checks.
inline constexpr const char* SAnnouncementTypeNoDescription = "Введите описание";
inline constexpr const char* SAnnouncementTypeDuplicate =
    "Тип уведомления с введенным описанием уже присутствует в справочнике";

class TAnnouncementTypeDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TAnnouncementTypeDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    // After a save the stored description is the one the card holds.
    void Save() override;
    // A record whose ID is not above 0 is captioned as new.
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;

    vcl::TLabel* lblDescription;
    vcl::TMemo* mDescription;

private:
    // Whether a row of the book's shared rows has this description (letter
    // case aside).
    bool DescriptionTaken(const std::string& Description);

    // The description shown when the record was opened (or last saved).
    std::string FOldDescription;
};

using TAnnouncementTypeDocument = deskpack::TCardDocument<TAnnouncementTypeDocumentForm, AnnouncementTypeRefName>;

} // namespace execution
