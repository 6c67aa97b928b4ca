// The card of a credential of an organization (its own, or handed over by
// another organization), kept in a one-row store and handed back to the
// organization card on OK.
#pragma once

#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

namespace organizations {

inline constexpr const char* SNewOrgCredential = "Новое полномочие";
inline constexpr const char* SEditOrgCredential = "Редактирование полномочия";
inline constexpr const char* SViewOrgCredential = "Просмотр полномочия";
inline constexpr const char* SCredentialEndBeforeBegin = "Дата окончания должна быть больше даты начала";
inline constexpr const char* SCredentialOwnOrg = "Запрещено выбирать текущую организацию";

class TOrgCredentialsDocumentForm : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TOrgCredentialsDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    void SetDefaultValues() override;
    void FormShow(vcl::TObject* Sender) override;

    void chkAcceptedClick(vcl::TObject* Sender);
    void cds_Doc_CalcFields(nucpack::TNDataSet* DataSet);

    // What the element said: the organization holding the credential and
    // the organization card's row number of the row.
    std::int64_t OrgID() const { return FOrgID; }
    std::int64_t LineRowId() const { return FLineRowId; }

    vcl::TLabel *lblCredentials, *lblCredentialsCaption, *lblCredentialsOrg, *lblBeginDate, *lblEndDate;
    vcl::TCheckBox* chkAccepted;
    deskpack::TDBReferenceEdit* edtCredentials;
    controls::TQzDBEdit* edtCredentialsCaption;
    deskpack::TDBReferenceEdit* edtCredentialsOrg;
    nucpack::TNDBDateEdit *edtBeginDate, *edtEndDate;

private:
    // The counterpart may be chosen only for a credential handed over.
    void ShowCounterpartState();

    std::int64_t FOrgID = 0;
    std::int64_t FLineRowId = 0;
    bool FReading = false;
};

// The card serves the name the host created it under ("ORG_CREDENTIALS").
using TOrgCredentialsDocument = deskpack::TCardDocument<TOrgCredentialsDocumentForm, deskpack::HostObjName>;

} // namespace organizations
