// The book of heads of legal acts: its card and its document object.
#pragma once

#include "books/execution/DirectionHeadList_Form.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

class TDirectionHeadDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TDirectionHeadDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void FormShow(vcl::TObject* Sender) override;

    vcl::TLabel* lblDescription;
    vcl::TEdit* edtDescription;
};

using TDirectionHeadDocument = deskpack::TCardDocument<TDirectionHeadDocumentForm, DirectionHeadRefName>;

} // namespace execution
