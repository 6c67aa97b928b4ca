// The unit of measure card and its document object.
#pragma once

#include "books/goods/UnitList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace goods {

inline constexpr const char* SUnitCardCaption = "Единица измерения";
inline constexpr const char* SNewUnit = "Новая единица измерения";
// Ends in a space because GetFormCaption appends the unit's name directly.
inline constexpr const char* SEditUnit = "Редактирование единицы измерения ";
inline constexpr const char* SUnitNameRequired = "Наименование должно быть заполнено !";
inline constexpr const char* SUnitGroupRequired = "Группа должна быть заполнена !";

// The card of one unit. The control pointers have no initial values and are first set in the
// constructor, so nothing may read them earlier.
class TUnitDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TUnitDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    // Throws ENError with NERR_INPUT at the first empty field, the name before the group, after
    // focusing it.
    void Validate() override;
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;

    // Whether the card showed the group (full planning when it was shown).
    bool PlanningFull() const { return FPlanningFull; }

    vcl::TLabel* lblUnitName;
    vcl::TEdit* eUnitName;
    vcl::TLabel* lblDescription;
    vcl::TMemo* mDescription;
    vcl::TLabel* GroupLabel;
    // Its key is the group's ID and its text the group's CAPTION.
    deskpack::TReferenceEdit* eGroup;
    vcl::TLabel* lblOkei;
    vcl::TEdit* edtOkei;

private:
    // False until FormShow has run; while it is false, Validate does not ask for a group.
    bool FPlanningFull = false;
};

using TUnitDocument = deskpack::TCardDocument<TUnitDocumentForm, UnitRefName>;

} // namespace goods
