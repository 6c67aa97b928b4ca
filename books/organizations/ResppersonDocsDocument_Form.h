// The card of a responsible person's identity document, opened by the
// person card and handing its row back to it on OK.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* ResppersonDocsRefName = "RESPPERSONDOCS";

inline constexpr const char* SNewResppersonDoc = "Новый документ";
inline constexpr const char* SEditResppersonDoc = "Редактирование документа";
inline constexpr const char* SNoDocName = "Не указано наименование документа";
inline constexpr const char* SNoDocSerial = "Не указана серия документа";
inline constexpr const char* SNoDocNumber = "Не указан номер документа";
inline constexpr const char* SNoDocGivenOrg = "Не указана организация, выдавшая документ";
inline constexpr const char* SNoDocGivenDate = "Не указана дата выдачи документа";

class TResppersonDocsDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TResppersonDocsDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;

    vcl::TLabel *lblNameDoc, *lblSerialDoc, *lblNumberDoc, *lblGivenOrg, *lblGiven;
    vcl::TEdit *EditNameDoc, *EditSerialDoc, *EditNumberDoc;
    vcl::TMemo* MemoGivenOrg;
    nucpack::TNDateEdit* NDateEditGiven;
};

using TResppersonDocsDocument = deskpack::TSubRecordDocument<TResppersonDocsDocumentForm, ResppersonDocsRefName>;

} // namespace organizations
