// The card of a responsible person with the identity document: an ordinary
// book card when opened from the persons list, a sub-record card of the
// organization card when opened from it (FROM_ORG), whose OK only checks
// the person and hands it back.
#pragma once

#include "books/organizations/ResppersonList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace organizations {

inline constexpr const char* SNewRespperson = "Создание нового ответственного лица";
inline constexpr const char* SEditRespperson = "Редактирование ответственного лица";
inline constexpr const char* SNoResppersonOrg = "Не указана организация";
inline constexpr const char* SNoResppersonAppointment = "Не указана должность";
inline constexpr const char* SNoResppersonFio = "Не указано ФИО";
inline constexpr const char* SResppersonDocNotFound = "Запись для ответственного лица не найдена";
inline constexpr const char* SDeleteResppersonDoc = "Удалить запись ?";
// The child names of the identity document cards.
inline constexpr const char* ResppersonDocsChild = "ResppersonDocs";

class TfrmResppersonDocument : public deskpack::TStdDocumentForm {
public:
    explicit TfrmResppersonDocument(vcl::TComponent* AOwner = nullptr);

    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    void Validate() override;
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;

    void OKActionExecute(vcl::TObject* Sender);
    void ApplyActionExecute(vcl::TObject* Sender);
    void ResppersonDocsNewActionExecute(vcl::TObject* Sender);
    void ResppersonDocsEditActionExecute(vcl::TObject* Sender);
    void ResppersonDocsDeleteActionExecute(vcl::TObject* Sender);
    void AppointmentEditChange(vcl::TObject* Sender);
    void CompanyEditChange(vcl::TObject* Sender);

    // ---- state
    bool FromMenu() const { return FFromMenu; }
    bool FromOrg() const { return FFromOrg; }
    bool DocsChanged() const { return FDocsChanged; }
    // The documents' actions follow the sub-list (one document at most).
    void UpdateDocActions();

    vcl::TPageControl* PageControl;
    vcl::TTabSheet *tsPerson, *tsDocs;
    deskpack::TReferenceEdit *CompanyEdit, *AppointmentEdit;
    vcl::TEdit *edtAppName, *FIOEdit, *edtFamilyName, *edtFirstName, *edtPatronymic, *PhoneEdit, *EmailEdit, *edtNote;
    vcl::TCheckBox* cbxActualFlag;
    nucpack::TNDataStore* ResppersonDocs;
    nucpack::TNDataSet* cdsDocs;
    nucpack::TNDBGrid* ResppersonDocsGrid;
    vcl::TActionList* DocActions;
    vcl::TAction *ResppersonDocsNewAction, *ResppersonDocsEditAction, *ResppersonDocsDeleteAction;

private:
    // The documents of a stored person that the element did not carry (a
    // row of the persons list), from the server.
    void ReadStoredDocs();

    bool FFromMenu = false;
    bool FFromOrg = false;
    bool FShown = false;
    bool FDocsChanged = false;
    std::string FCaption;
};

using TResppersonDocument = deskpack::TCardDocument<TfrmResppersonDocument, ResppersonRefName>;

} // namespace organizations
