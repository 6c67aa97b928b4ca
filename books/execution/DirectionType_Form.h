// The book of expense-obligation types: the type's card and its document
// object.
#pragma once

#include "books/execution/DirectionTypeList_Form.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Refusal of the card's check.
inline constexpr const char* SDirectionTypeNoDescription = "Поле \"Тип документа\" должно быть заполнено";

// The card of one type. Its control pointers are set by the constructor, and each edit stands for
// one attribute of the record.
class TDirectionTypeForm : public deskpack::TStdDocumentForm {
public:
    explicit TDirectionTypeForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // Runs the base checks first, then raises if the description is blank.
    void Validate() override;

    vcl::TLabel* lblCode;
    vcl::TMaskEdit* edtCode;
    vcl::TLabel* lblOrgName;
    vcl::TEdit* edtOrgName;
    vcl::TLabel* lblDescription;
    vcl::TEdit* edtDescription;
    vcl::TLabel* lblParentType;
    // Read-only. Its key is the parent's ID and its text the parent's DESCRIPTION; the key is Null
    // for a top-level type.
    deskpack::TReferenceEdit* edtParentType;
};

using TDirectionTypeDocument = deskpack::TCardDocument<TDirectionTypeForm, DirectionTypeRefName>;

} // namespace execution
