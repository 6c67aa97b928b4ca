// The organization account type card and its document object: the type's
// number, which becomes the record's ID, and its name.
#pragma once

#include "books/accounts/OrgAccTypeList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace accounts {

inline constexpr const char* SNewOrgAccType = "Новый тип счета";
// Followed by the type's number.
inline constexpr const char* SEditOrgAccType = "Редактирование типа счета ";
inline constexpr const char* SOrgAccTypeNumberPositive = "Номер типа счета должен быть целым числом больше 0";

class TOrgAccTypeDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgAccTypeDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    std::string GetFormCaption() override;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // A number of 0 or less is refused: the server would store the type
    // under an ID of its own making.
    void Validate() override;
    // The record's ID becomes the number entered; a new type is inserted, a
    // stored one updated.
    void Save() override;

    bool IsNewType() const { return FIsNewType; }

    controls::TQzNumEdit* NumberEdit;
    vcl::TEdit* NameEdit;

private:
    bool FIsNewType = true;
};

using TOrgAccTypeDocument = deskpack::TCardDocument<TOrgAccTypeDocumentForm, OrgAccTypeRefName>;

} // namespace accounts
