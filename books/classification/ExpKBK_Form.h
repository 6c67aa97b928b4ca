// The pair of a target article (KCSR) and an expense kind (KVR) that the
// earmarked transfer cards keep as rows of their expense codes: the card of
// one such row.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace classification {

inline constexpr const char* ExpKbkRefName = "EXPKBK";
inline constexpr const char* SExpKbkEmpty = "Не заполнено ни одно из полей!";

class TExpKBKForm : public deskpack::TStdDocumentForm {
public:
    explicit TExpKBKForm(vcl::TComponent* AOwner = nullptr);

    // ---- overrides, in slot order
    // The two codes and the current budget.
    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    // One of the two codes is enough.
    void Validate() override;

    // A chosen code: shown by its book's mask, its description as the hint.
    void edtKVRRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    // The edit shows the code (laid out by its mask) with its description.
    static void ShowCode(deskpack::TReferenceEdit& Edit, const std::string& Code);

    vcl::TPanel* pnlCodes;
    deskpack::TReferenceEdit* edtKCSR;
    deskpack::TReferenceEdit* edtKVR;
};

class TExpKBKDocument final : public deskpack::TCardDocument<TExpKBKForm, ExpKbkRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    // The card's copy flag is cleared: a row card is opened afresh.
    void InitCard(TExpKBKForm& Card) override;
};

} // namespace classification
