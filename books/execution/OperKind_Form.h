// The book of operation kinds on personal accounts: its card and its
// document object.
#pragma once

#include "books/execution/OperKindList_Form.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Card captions (the document object gives them to the card).
inline constexpr const char* SNewOperKind = "Новый вид операции по ЛС";
inline constexpr const char* SEditOperKind = "Вид операции по ЛС";
// Refusal of the card's check.
inline constexpr const char* SOperKindNoCode = "Введите код вида операции";

class TOperKindForm : public deskpack::TStdDocumentForm {
public:
    explicit TOperKindForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TLabel* lblCode;
    vcl::TEdit* edtCode;
    vcl::TLabel* lblDescription;
    vcl::TMemo* edtDescription;
};

class TOperKindDocument : public deskpack::TCardDocument<TOperKindForm, OperKindRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    // The captions first (new, edit, and view as edit), then the card's Init.
    void InitCard(TOperKindForm& Card) override;
};

} // namespace execution
