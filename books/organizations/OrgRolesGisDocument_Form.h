// The card of a GIS GMP participant role of an organization with its
// registration code, kept in a one-row store and handed back to the
// organization card on OK.
#pragma once

#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/vcl/StdCtrls.h"

#include <string_view>

namespace organizations {

inline constexpr const char* SNewOrgRolesGis = "Новый регистрационный номер ГИС ГМП";
inline constexpr const char* SEditOrgRolesGis = "Редактирование регистрационного номера ГИС ГМП";
inline constexpr const char* SViewOrgRolesGis = "Просмотр регистрационного номера ГИС ГМП";
inline constexpr const char* SOnlyLettersOrDigits = "В поле можно вводить только буквы или цифры.";

// A character a registration code may hold: a digit, a Latin letter or a
// Cyrillic letter from А to я (Ё and ё lie outside).
bool IsRolesGisCodeChar(char32_t Ch);
// Raises rtl::Exception (SOnlyLettersOrDigits) at the first character of
// the code that may not be there.
void CheckRolesGisCode(std::string_view Code);

class TfrmOrgRolesGisDocument : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TfrmOrgRolesGisDocument(vcl::TComponent* AOwner = nullptr);

    void Validate() override;

    void edtRolesCodeKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);
    void edtRolesCodeExit(vcl::TObject* Sender);

    vcl::TLabel *lblRolesGis, *lblRolesCode;
    deskpack::TDBReferenceEdit* edtRolesGis;
    controls::TQzDBEdit* edtRolesCode;
};

using TOrgRolesGisDocument = deskpack::TCardDocument<TfrmOrgRolesGisDocument, deskpack::HostObjName>;

} // namespace organizations
