// The refinancing-rate book: its card and its document object.
#pragma once

#include "books/execution/RefinRateList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Card captions.
inline constexpr const char* SNewRefinRate = "Новая ставка рефинансирования";
inline constexpr const char* SEditRefinRate = "Редактирование ставки рефинансирования";
// Refusals of the card's checks.
inline constexpr const char* SRefinRateNoDate = "Заполните дату";
inline constexpr const char* SRefinRateNoRate = "Укажите ставку";

// Controls are created in the constructor through TFormBuilder, with the form as owner, so these
// pointers are not to be deleted by hand.
class TRefinRateDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TRefinRateDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // Checks run in order: empty date, text that is no date, empty rate. The first failure ends
    // the check, with the focus on the control concerned.
    void Validate() override;

    vcl::TLabel* lblDate;
    // Can hold text that is no date, hence separate IsEmpty and IsValid checks.
    nucpack::TNDateEdit* deDateId;
    vcl::TLabel* lblRate;
    controls::TQzNumEdit* neRate;
    vcl::TLabel* lblDescription;
    vcl::TEdit* eDescription;
};

using TRefinRateDocument = deskpack::TCardDocument<TRefinRateDocumentForm, RefinRateRefName>;

} // namespace execution
