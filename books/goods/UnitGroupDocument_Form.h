// The card of a group of units of measure and its document object.
#pragma once

#include "books/goods/UnitGroupTree_Form.h"
#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"

namespace goods {

inline constexpr const char* SUnitGroupCardCaption = "Группа единиц измерения";
inline constexpr const char* SNewUnitGroup = "Новая группа единиц измерения";
// Complete as it stands: unlike the unit card's caption, no name is appended.
inline constexpr const char* SEditUnitGroup = "Редактирование группы единиц измерения";

// The card of one unit group. The name and description edits are bound to the document data set,
// while the parent editor is filled separately. The pointers are first set in the constructor.
class TfrmUnitGroupDocumentForm : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TfrmUnitGroupDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    // Gives the new-group caption also while there is no record.
    std::string GetFormCaption() override;
    void SetDefaultValues() override;

    controls::TQzFieldLabel* lblCaption;
    controls::TQzDBEdit* edtCaption;
    vcl::TLabel* lblParent;
    // Shows the parent's CAPTION for its ID; the user cannot change it, and FormToXML does not
    // read it.
    deskpack::TReferenceEdit* edtParent;
    controls::TQzFieldLabel* lblDescr;
    controls::TQzDBEdit* edtDescr;
};

using TUnitGroupDocument = deskpack::TCardDocument<TfrmUnitGroupDocumentForm, UnitGroupRefName>;

} // namespace goods
