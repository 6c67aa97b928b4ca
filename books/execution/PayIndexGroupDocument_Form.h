// The book of payment-identifier groups: its card and its document object.
#pragma once

#include "books/execution/PayIndexGroupList_Form.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Card captions (the existing one with the group's name).
inline constexpr const char* SNewPayIndexGroup = "Новая группа идентификаторов платежа";
inline constexpr const char* SEditPayIndexGroup = "Редактирование группы идентификаторов платежа \"%s\"";
// Refusal of the card's check.
inline constexpr const char* SPayIndexGroupNoCaption = "Пустое наименование, повторите ввод !";

class TPayIndexGroupDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TPayIndexGroupDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;
    // OK: the name without its blanks, checked, then saved and closed.
    void OkActionExecute(vcl::TObject* Sender);

    vcl::TLabel* lblCaption;
    vcl::TMemo* mCaption;
};

using TPayIndexGroupDocument = deskpack::TCardDocument<TPayIndexGroupDocumentForm, PayIndexGroupRefName>;

} // namespace execution
