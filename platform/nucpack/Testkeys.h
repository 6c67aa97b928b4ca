// The control key of a bank account number: the ninth digit of the twenty,
// checked against the bank's BIC by the published rule.
//
// The three digits of the bank (the BIC's last three; for a bank without a
// correspondent account, a settlement centre, "0" and the BIC's fifth and
// sixth digits) followed by the twenty of the account are weighted 7, 1, 3,
// 7, 1, 3, ... from the left; the last digits of the products add up to a
// multiple of ten when the key is right.
#pragma once

#include <string>
#include <string_view>

namespace nucpack {

// What stopped the check. A wrong key is a hard failure; the other kinds
// say that the input could not be checked at all (the caller may let the
// user go on).
namespace account_key {
inline constexpr char16_t kWrongKey = u'K';
inline constexpr char16_t kNoInput = u'\u0000';   // no BIC or no number
inline constexpr char16_t kBadBic = u'\u0001';    // a BIC not of nine digits
inline constexpr char16_t kBadLength = u'\u044E'; // a number not of twenty characters
inline constexpr char16_t kNotDigit = u'\u044F';  // a letter where a digit belongs
} // namespace account_key

// Whether a failure kind only says the input could not be checked.
bool IsSoftAccountKeyKind(char16_t Kind);

// The digit the key of the account must be for the BIC (the account's ninth
// character ignored); -1 when the input cannot be checked.
int AccountKeyDigit(std::string_view Bic, std::string_view Account, bool CorrAccountEmpty);

// True when the key of the account agrees with the BIC. Otherwise Kind says
// why and Message says it to the user (in Russian, without final
// punctuation). The texts are compared as given (callers trim them).
bool CheckForAccountKey(const std::string& Bic, const std::string& Account, bool CorrAccountEmpty, char16_t& Kind,
                        std::string& Message);

} // namespace nucpack
