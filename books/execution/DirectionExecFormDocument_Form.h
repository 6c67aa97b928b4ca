// The book of forms of execution of expense obligations: its card and its document object.
#pragma once

#include "books/execution/DirectionExecFormList_Form.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

class TDirectionExecFormDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TDirectionExecFormDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;

    vcl::TLabel* lblDescription;
    vcl::TMemo* eDescription;
    vcl::TLabel* lblCode;
    vcl::TEdit* edtCode;
};

using TDirectionExecFormDocument = deskpack::TCardDocument<TDirectionExecFormDocumentForm, DirectionExecFormRefName>;

} // namespace execution
