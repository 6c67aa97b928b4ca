/*
 * Checks or computes the key digit of an account number against a BIC. Both texts are decoded to
 * code points and pass UncheckableInput first, so the arithmetic in WeightedSum only meets digits
 * of the right count. AccountKeyDigit solves for the key, and CheckForAccountKey compares it with
 * the digit present and words the failure.
 */
#include "platform/nucpack/Testkeys.h"

#include "platform/rtl/Utf8.h"

#include <array>
#include <cstddef>

namespace nucpack {

namespace {

constexpr std::size_t kBicLength = 9;
constexpr std::size_t kAccountLength = 20;
// The key is the ninth character of the number.
constexpr std::size_t kKeyIndex = 8;
// The weights repeat by position modulo 3, starting at the bank's first digit.
constexpr std::array<int, 3> kWeights = {7, 1, 3};

// Lengths are counted in characters, not bytes: a Cyrillic letter takes two bytes in UTF-8 but
// counts as one.
std::u32string Chars(std::string_view Text)
{
    std::u32string chars;
    for (std::size_t i = 0; i < Text.size();) {
        const rtl::utf8::TChar c = rtl::utf8::Decode(Text, i);
        chars.push_back(c.Code);
        i = c.End;
    }
    return chars;
}

// Only ASCII digits pass, because WeightedSum subtracts '0' from the code.
bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool AllDigits(const std::u32string& Text)
{
    for (char32_t c : Text)
        if (!IsDigit(c))
            return false;
    return true;
}

struct TFailure {
    char16_t Kind;
    const char* Message;
};

// The reason the input cannot be checked, in the order the checks run.
const TFailure* UncheckableInput(const std::u32string& Bic, const std::u32string& Account)
{
    // Static, since the caller gets a pointer to the entry after the function has returned.
    static constexpr TFailure kNoBic = {account_key::kNoInput, "Не указан БИК банка, ключ счета не проверен"};
    static constexpr TFailure kNoAccount = {account_key::kNoInput, "Не указан номер счета, ключ счета не проверен"};
    static constexpr TFailure kBadBic = {account_key::kBadBic,
                                         "БИК банка должен состоять из 9 цифр, ключ счета не проверен"};
    static constexpr TFailure kBadLength = {account_key::kBadLength,
                                            "Номер счета должен состоять из 20 символов, ключ счета не проверен"};
    static constexpr TFailure kNotDigit = {account_key::kNotDigit,
                                           "В номере счета есть знаки, отличные от цифр, ключ счета не проверен"};
    // Empty texts are tested before lengths, so they report kNoInput and not a bad length; with
    // both empty the BIC is named.
    if (Bic.empty())
        return &kNoBic;
    if (Account.empty())
        return &kNoAccount;
    if (Bic.size() != kBicLength || !AllDigits(Bic))
        return &kBadBic;
    if (Account.size() != kAccountLength)
        return &kBadLength;
    if (!AllDigits(Account))
        return &kNotDigit;
    return nullptr;
}

// The 23 digits the rule weighs, the key taken as 0.
int WeightedSum(const std::u32string& Bic, const std::u32string& Account, bool CorrAccountEmpty)
{
    // For BIC 123456789 the bank's digits are 789, or 056 when CorrAccountEmpty is set.
    std::u32string digits = CorrAccountEmpty ? std::u32string(U"0") + Bic.substr(4, 2) : Bic.substr(6, 3);
    std::u32string account = Account;
    account[kKeyIndex] = U'0';
    digits += account;
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (static_cast<int>(digits[i] - U'0') * kWeights[i % kWeights.size()]) % 10;
    return sum;
}

} // namespace

bool IsSoftAccountKeyKind(char16_t Kind)
{
    return Kind == account_key::kNoInput || Kind == account_key::kBadBic || Kind == account_key::kBadLength ||
           Kind == account_key::kNotDigit;
}

int AccountKeyDigit(std::string_view Bic, std::string_view Account, bool CorrAccountEmpty)
{
    const std::u32string bic = Chars(Bic), account = Chars(Account);
    if (UncheckableInput(bic, account))
        return -1;
    // The key's weight is 3 (its place, 3 + 8, is the third of its group):
    // 3 * key must bring the sum to a multiple of ten; 7 is 3's inverse.
    const int rest = (10 - WeightedSum(bic, account, CorrAccountEmpty) % 10) % 10;
    return rest * 7 % 10;
}

bool CheckForAccountKey(const std::string& Bic, const std::string& Account, bool CorrAccountEmpty, char16_t& Kind,
                        std::string& Message)
{
    const std::u32string bic = Chars(Bic), account = Chars(Account);
    if (const TFailure* failure = UncheckableInput(bic, account)) {
        Kind = failure->Kind;
        Message = failure->Message;
        return false;
    }
    // Cannot be -1 here, as the same input has just passed the same checks. On success Kind and
    // Message are left untouched.
    const int expected = AccountKeyDigit(Bic, Account, CorrAccountEmpty);
    if (static_cast<int>(account[kKeyIndex] - U'0') == expected)
        return true;
    Kind = account_key::kWrongKey;
    Message = "Неверный ключ счета " + Account + " для БИК " + Bic + ": ключ (9-й разряд) должен быть " +
              std::to_string(expected);
    return false;
}

} // namespace nucpack
