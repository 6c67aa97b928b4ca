// The card of a legal act of an organization, kept in a one-row store and
// handed back to the organization card on OK.
#pragma once

#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SNewOrgLawact = "Новое НПА";
inline constexpr const char* SEditOrgLawact = "Редактирование НПА";
inline constexpr const char* SViewOrgLawact = "Просмотр НПА";
inline constexpr const char* SNoReorgType = "Форма реорганизации не заполнена";

// Kinds of document (TYPE_DOC).
inline constexpr int TypeDocOther = 5;          // "прочие документы"
inline constexpr int TypeDocReorganization = 7; // "реорганизация"

class TfrmOrgLawactDocument : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TfrmOrgLawactDocument(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    // A new act is of the kind "прочие документы".
    void SetDefaultValues() override;

    vcl::TLabel *lblTypeDoc, *lblLAWACTTYPE, *lblActDate, *lblActNumber, *lblCaption, *lblLAWWRITER, *lblUrlDownloadDoc,
        *lblReorgType;
    vcl::TComboBox* cbTypeDoc;
    deskpack::TReferenceEdit* edtLAWACTTYPE;
    nucpack::TNDBDateEdit* edtActDate;
    controls::TQzDBEdit *edtActNumber, *edtCaption, *edtUrlDownloadDoc;
    deskpack::TReferenceEdit* edtLAWWRITER;
    vcl::TComboBox* cmbReorgType;
};

// The card serves the name the host created it under ("ORG_LAWACT").
using TOrgLawactDocument = deskpack::TCardDocument<TfrmOrgLawactDocument, deskpack::HostObjName>;

} // namespace organizations
