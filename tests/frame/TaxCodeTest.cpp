// The INN check digits: valid numbers of both lengths made from their
// weights, each check digit off by one, and texts of other shapes.
#include "frame/TaxCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- the INN check digits ---------------------------------------------------------------

const int W10[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
// Each table lines up with the digits in front of the check digit it yields: ten weights here,
// eleven in W12, whose last weight falls on the first check digit.
const int W11[] = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
const int W12[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};

// Both arrays are read with the same index, so weights must hold at least as many entries as
// digits has characters.
char CheckDigit(const std::string& digits, const int* weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += weights[i] * (digits[i] - '0');
    // Modulo 11 can leave 10, and the second modulo turns that into 0 to keep the result one
    // digit. For 352501234 the sum is 128 and 128 % 11 is 7, giving 3525012347.
    return static_cast<char>('0' + sum % 11 % 10);
}

std::string Inn10(const std::string& nine)
{
    return nine + CheckDigit(nine, W10);
}
std::string Inn12(const std::string& ten)
{
    // The second check digit also covers the first, so the order is fixed: 3525098765 gives 310 %
    // 11 = 2, then 35250987652 gives 268 % 11 = 4.
    const std::string eleven = ten + CheckDigit(ten, W11);
    return eleven + CheckDigit(eleven, W12);
}
// The same text with the digit at pos off by one.
std::string Bump(std::string inn, std::size_t pos)
{
    // A 9 wraps to 0, so the text keeps its length and stays all digits.
    inn[pos] = static_cast<char>('0' + (inn[pos] - '0' + 1) % 10);
    return inn;
}

TEST(IsValidTaxCodeTest, FollowsTheCheckDigitRule)
{
    struct TCase {
        std::string Inn;
        bool Valid;
    };
    std::vector<TCase> cases = {{"", true},
                                {"12345", false},
                                {"3525012347", true},   // a stored organization's
                                {"352509876524", true}, // an individual's
                                {"35250123471", false},
                                {"3525012347123", false},
                                {"352501234a", false},
                                {"35250 2347", false},
                                {" 3525012347", false},
                                {"35250123б", false},
                                {"0", false}};
    for (const char* nine : {"352501234", "770708389", "000000000", "999999999", "123456789"}) {
        const std::string inn = Inn10(nine);
        cases.push_back({inn, true});
        cases.push_back({Bump(inn, 9), false});
    }
    // 5001002003 reaches the remainder 10: 35 + 10 + 18 + 24 = 87, 87 % 11 is 10, and the first
    // check digit becomes 0.
    for (const char* ten : {"3525098765", "7707083893", "0000000000", "9999999999", "5001002003"}) {
        const std::string inn = Inn12(ten);
        cases.push_back({inn, true});
        cases.push_back({Bump(inn, 10), false});
        cases.push_back({Bump(inn, 11), false});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE("\"" + c.Inn + "\"");
        EXPECT_EQ(frame::IsValidTaxCode(c.Inn), c.Valid);
    }
}

} // namespace
