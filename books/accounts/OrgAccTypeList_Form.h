// The organization account types: their list (which can hide types and
// refuse their choice for a caller), its module and its reference object.
// A type's number is its record ID; the account card and the accounts list
// behave by these numbers.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/StdListForm.h"

#include <memory>
#include <string>

namespace accounts {

inline constexpr const char* OrgAccTypeRefName = "ORGACCTYPE";
// The account-type store of the standard data module.
nucpack::TNDataStore& OrgAccTypeStore();

// The refusal of a disabled type: the text, the types that may be chosen,
// then "!".
inline constexpr const char* SOrgAccTypeOnly = "Можно выбирать типы счетов только ";

class TOrgAccTypeListForm : public deskpack::TStdListForm {
public:
    explicit TOrgAccTypeListForm(vcl::TComponent* AOwner = nullptr);
    ~TOrgAccTypeListForm() override;

    // Keeps DISABLED_LIST of the call parameters, then the framework's Init.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;

    // The disabled types as the caller gave them ("" for none).
    const std::string& DisabledList() const { return FDisabledList; }
    // Whether the type number is one of the disabled types (item by item).
    bool IsDisabled(std::int64_t TypeID) const;
    // The types that may be chosen, as the refusal names them: "2,3,5" for
    // the finance-organ list "1,4,6,7", "1 и/или 5" for the treasury and bank
    // list "2,3,4,6,7,8,9", else the numbers of the shown types.
    std::string AllowedTypesText() const;

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCAPTION;

    // ---- handlers
    void cdsFilter(nucpack::TNDataStore& Store, int Row, bool& Accept);
    void cdsAfterScroll(nucpack::TNDataSet* DataSet);
    void SelectActionExecute(vcl::TObject* Sender);

private:
    std::unique_ptr<deskpack::TMethodFilter<TOrgAccTypeListForm>> FRowFilter;
    std::string FDisabledList;
    std::string FDisabledFramed;
};

using TOrgAccTypeModule = deskpack::TListModule<TOrgAccTypeListForm, OrgAccTypeRefName>;
using TOrgAccTypeReference = deskpack::TListReference<TOrgAccTypeListForm, OrgAccTypeRefName, OrgAccTypeStore>;

} // namespace accounts
