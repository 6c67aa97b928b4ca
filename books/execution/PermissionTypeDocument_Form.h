// The book of permission types: its card and its document object.
#pragma once

#include "books/execution/PermissionTypeList_Form.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Captions the constructor gives the base form for a new record and for an edited one.
inline constexpr const char* SNewPermissionType = "Новый тип разрешения";
inline constexpr const char* SEditPermissionType = "Редактирование типа разрешения";
// Refusals of the card's checks.
inline constexpr const char* SPermissionTypeNoCaption = "Введите наименование";
inline constexpr const char* SPermissionTypeNoEstkind = "Введите тип бланка расходов";
inline constexpr const char* SPermissionTypeNoAccountType = "Выберите вид счета";

// The container of the chosen expense-form kinds, and each of its rows.
inline constexpr const char* PermissionEstimateTag = "PERMISSIONESTIMATE";

// Card of one permission type. Its kinds live in a single reference edit and are turned into rows
// only when the record is written.
class TPermissionTypeDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TPermissionTypeDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void FormShow(vcl::TObject* Sender) override;
    void Validate() override;

    vcl::TLabel* lblCaption;
    vcl::TEdit* edtCaption;
    vcl::TLabel* lblDescription;
    vcl::TMemo* edtDescription;
    vcl::TLabel* lblEstkind;
    // The key is a comma-separated list of kind IDs, such as "3,7", so it must be split before one
    // kind is used.
    deskpack::TReferenceEdit* edtEstkind;
    vcl::TLabel* lblAccountType;
    // The item index is the stored ACCOUNT_TYPE; reordering the items would change the meaning of
    // saved records.
    vcl::TComboBox* cmbAccountType;
    vcl::TLabel* lblRemark;
    vcl::TMemo* edtRemark;

private:
    // True only while XMLToForm is loading the stored record. It keeps that load from starting
    // another one and is reset on success and on failure alike.
    bool FReadingStored = false;
};

using TPermissionTypeDocument = deskpack::TCardDocument<TPermissionTypeDocumentForm, PermissionTypeRefName>;

} // namespace execution
