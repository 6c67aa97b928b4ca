// The tax-inspectorate card and its document object.
#pragma once

#include "books/organizations/IMNSList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SNewIMNS = "Новый ИМНС";
inline constexpr const char* SEditIMNS = "Редактирование ИМНС";
inline constexpr const char* SIMNSNoCode = "Поле \"Код ИМНС\" должно быть заполнено";
inline constexpr const char* SIMNSNoName = "Поле \"Наименование ИМНС\" должно быть заполнено";

class TIMNSDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TIMNSDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    void XMLToForm(xml::Element& Element) override;
    // The texts as typed (the checks trim them, the record does not).
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TEdit* edtCode;
    vcl::TMemo* edtDescription;
};

using TIMNSDocument = deskpack::TCardDocument<TIMNSDocumentForm, IMNSRefName>;

} // namespace organizations
