// The territory card and its document object. The card keeps the parent
// it was opened under; a territory changes its parent only in the tree.
#pragma once

#include "books/organizations/TerritoryList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

namespace organizations {

inline constexpr const char* SNewTerritory = "Новая территория";
// Followed by the name and a closing double quote.
inline constexpr const char* SEditTerritory = "Редактирование территории \"";
inline constexpr const char* STerritoryNoName = "Название должно быть заполнено";
inline constexpr const char* SBadOktmo = "Неверный формат ввода ОКТМО";
inline constexpr const char* SOktmoLength = "Поле «ОКТМО» должно быть пустым или иметь длину 8 или 11 символов.";
inline constexpr const char* SOkatoLength = "Поле «ОКАТО» должно быть пустым или строго равно 11 символам.";
inline constexpr const char* SPlanningNeedsBudgLevel =
    "Для бюджета с типом \"Планирование\" поле \"Уровень бюджета\" должно быть заполнено";

class TTerritoryDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TTerritoryDocumentForm(vcl::TComponent* AOwner = nullptr);

    // The record's attributes OKATO and OKTMO carry each other's codes:
    // edtOkato edits the ОКТМО code kept in OKATO, edtOKTMO the ОКАТО code
    // kept in OKTMO.
    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    // A pasted territory lands under the card's parent.
    void Paste(xml::Element& Element) override;
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;
    std::string GetFormCaption() override;

    void NameEditExit(vcl::TObject* Sender);
    // Only digits and the minus sign are typed into the code.
    void CodeEditKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);

    // The parent the card was opened under (0: the top level).
    std::int64_t ParentID() const { return FParentID; }

    vcl::TEdit* ParentEdit;
    vcl::TEdit* NameEdit;
    deskpack::TReferenceEdit* edtIMNS;
    vcl::TEdit* edtOkato;
    vcl::TEdit* edtOKTMO;
    vcl::TEdit* CodeEdit;
    deskpack::TReferenceEdit* edtBudgLevel;
    // The territories, read for the parent's name.
    nucpack::TNDataSet* cdsTerritory;

private:
    std::int64_t FParentID = 0;
};

using TTerritoryDocument = deskpack::TCardDocument<TTerritoryDocumentForm, TerritoryRefName>;

} // namespace organizations
