// The credential card and its document object. A new credential's ID is
// its code.
#pragma once

#include "books/organizations/CredentialsList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SNewCredentials = "Новое полномочие";
inline constexpr const char* SEditCredentials = "Редактирование полномочия";

class TCredentialsDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TCredentialsDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    std::string GetFormCaption() override;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // A new credential takes its code as its ID and is inserted; a stored
    // one is updated.
    void Save() override;

    bool IsNewCredential() const { return FIsNewCredential; }

    controls::TQzNumEdit* edtNumberEdit;
    vcl::TEdit* edtNameEdit;
    deskpack::TReferenceEdit* edtCredentialsKind;

private:
    bool FIsNewCredential = true;
};

using TCredentialsDocument = deskpack::TCardDocument<TCredentialsDocumentForm, CredentialsRefName>;

} // namespace organizations
