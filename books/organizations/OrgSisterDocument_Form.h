// The card of a separate subdivision of an organization (a branch, a
// representative office or another subdivision), kept in a one-row store and
// handed back to the organization card on OK.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SNewOrgSister = "Новое обособленное подразделение";
inline constexpr const char* SEditOrgSister = "Редактирование обособленного подразделения";
inline constexpr const char* SViewOrgSister = "Просмотр обособленного подразделения";

class TfrmOrgSisterDocument : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TfrmOrgSisterDocument(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;

    vcl::TLabel *lblSister, *lblTypeSister;
    deskpack::TDBReferenceEdit* edtSister;
    vcl::TComboBox* cbTypeSister;
};

// The card serves the name the host created it under ("ORG_SISTER").
using TOrgSisterDocument = deskpack::TCardDocument<TfrmOrgSisterDocument, deskpack::HostObjName>;

} // namespace organizations
