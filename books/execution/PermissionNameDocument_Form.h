// The book of names of powers: its card and its document object.
#pragma once

#include "books/execution/PermissionNameList_Form.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

class TPermissionNameDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TPermissionNameDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void FormShow(vcl::TObject* Sender) override;

    vcl::TLabel* lblDescription;
    vcl::TEdit* edtDescription;
};

using TPermissionNameDocument = deskpack::TCardDocument<TPermissionNameDocumentForm, PermissionNameRefName>;

} // namespace execution
