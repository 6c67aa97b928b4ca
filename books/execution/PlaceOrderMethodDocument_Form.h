// The book of supplier-determination methods: its card and its document
// object.
#pragma once

#include "books/execution/PlaceOrderMethodList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Refusals of the card's checks.
inline constexpr const char* SPlaceOrderMethodNoCode = "Введите код";
inline constexpr const char* SPlaceOrderMethodNoCaption = "Введите описание";

class TPlaceOrderMethodDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TPlaceOrderMethodDocumentForm(vcl::TComponent* AOwner = nullptr);

    // The code is the record's ID: shown for a stored record (0 for an ID
    // that is no number), typed for a new one and fixed once stored.
    void XMLToForm(xml::Element& Element) override;
    // The code's text is written back as ID.
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    // Once stored, the code is fixed.
    void Save() override;

    vcl::TLabel* lblCode;
    controls::TQzNumEdit* NumberEdit;
    vcl::TLabel* lblCaption;
    vcl::TEdit* CaptionEdit;
};

using TPlaceOrderMethodDocument = deskpack::TCardDocument<TPlaceOrderMethodDocumentForm, PlaceOrderMethodRefName>;

} // namespace execution
