// The book of bank offices: the card of an additional office of a bank and
// its document object.
#pragma once

#include "books/accounts/FilialList_Form.h"
#include "platform/controls/QzCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace accounts {

// The correspondent account of the office's bank, as shown.
inline constexpr const char* FilialCorAccountMask = "!>99999\\.AAA\\.9\\.9999\\.9999999;0;_";
// A required field left empty (%s: the field's caption).
inline constexpr const char* SFillField = "Заполните поле \"%s\"";

class TFilialDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TFilialDocumentForm(vcl::TComponent* AOwner = nullptr);

    // An office whose BANK_ID is absent or not a number opens with no bank
    // (saving then asks for one).
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // The bank, the name and the code are required, in that order.
    void Validate() override;

    // The name and the correspondent account of the bank now in BicEdit.
    void BicEditClick(vcl::TObject* Sender);

    deskpack::TReferenceEdit* BicEdit;
    vcl::TEdit* BankNameEdit;
    controls::TQzMaskEdit* CorrAccEdit;
    vcl::TEdit* edtName;
    vcl::TEdit* edtCode;

private:
    void Require(vcl::TWinControl* Control, bool Empty, const char* Caption);
};

using TFilialDocument = deskpack::TCardDocument<TFilialDocumentForm, FilialRefName>;

} // namespace accounts
