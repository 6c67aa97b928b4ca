// The account-number-mask picker of the spawn rules: one token of a number
// mask at a time (the organization account's number, the balance account,
// the balance type, a string the user types when the account is spawned, or
// the next number of a number generator).
#pragma once

#include "platform/deskpack/Reference.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdReferenceForm.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace accounts {

inline constexpr const char* AccountMaskRefName = "ACCOUNTMASK";
inline constexpr const char* STokenAccountNumber = "%ACC_NUM%";
inline constexpr const char* STokenBalance = "%BALANCE%";
inline constexpr const char* STokenBalanceType = "%BALANCE_TYPE%";
inline constexpr const char* STokenUserString = "%USER_STRING%";

class Tfrm_AccountMaskReference : public deskpack::TStdReferenceForm {
public:
    explicit Tfrm_AccountMaskReference(vcl::TComponent* AOwner = nullptr);

    // The field name is not looked at: a token chooses its button, other
    // text a generator of that name (without its "%").
    bool Select(const std::string& FieldName, const rtl::Variant& Value) override;
    std::string GetFieldNames() override;
    // The token of the current choice, whatever names are asked.
    rtl::Variant GetFieldValues(const std::string& FieldNames) override;

    // "%" + the generator's name + "%" for a generator ("" when none is
    // chosen), else the button's token.
    std::string Token() const;
    // The generator picker follows the choice of "Генератор номеров".
    void rbtnNumgeneratorClick(vcl::TObject* Sender);

    vcl::TRadioButton* rbtnAccountNumber;
    vcl::TRadioButton* rbtnBalanceAccount;
    vcl::TRadioButton* rbtnAcctype;
    vcl::TRadioButton* rbtnUserString;
    vcl::TRadioButton* rbtnNumgenerator;
    deskpack::TReferenceEdit* cmb_Numgenerator;

private:
    void Choose(vcl::TRadioButton* Button);
};

class TAccountMaskReference final : public deskpack::TStdReference {
public:
    using TStdReference::TStdReference;

protected:
    void InternalInit() override;
};

} // namespace accounts
