// The organization-role card and its document object. A role's number is
// its ID and its bit in an organization's role mask; users add the roles
// 31 to 60.
#pragma once

#include "books/organizations/OrgRoleList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SNewOrgRole = "Новая роль организации";
// Followed by the role's number.
inline constexpr const char* SEditOrgRole = "Редактирование роли организации ";
inline constexpr const char* SOrgRoleRange =
    "Пользовательские роли организаций лежат в интервале с 31 до 60, до 31 зарезервировано под системные роли";
// The functional category the card writes.
inline constexpr const char* OrgRoleFuncatName = "OrgRoles";
inline constexpr int FirstUserOrgRole = 31;
inline constexpr int LastUserOrgRole = 60;

class TOrgRoleDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgRoleDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    std::string GetFormCaption() override;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    // The record's ID becomes the number; a new role is inserted, a stored
    // one updated.
    void Save() override;

    // Whether the card holds a role not stored yet.
    bool IsNewRole() const { return FIsNewRole; }

    controls::TQzNumEdit* NumberEdit;
    vcl::TEdit* NameEdit;

private:
    bool FIsNewRole = true;
};

using TOrgRoleDocument = deskpack::TCardDocument<TOrgRoleDocumentForm, OrgRoleRefName>;

} // namespace organizations
