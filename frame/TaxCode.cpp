/*
 * Checks a text against its weighted check digits: each character becomes an int, and the length
 * then picks one test of the last digit or two tests of the last two.
 */
#include "frame/TaxCode.h"

#include <cstddef>
#include <vector>

namespace frame {

bool IsValidTaxCode(const std::string& Text)
{
    static constexpr int Weights10[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr int Weights11[] = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr int Weights12[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (Text.empty())
        return true;
    // Digits are single bytes: a text of other characters cannot pass.
    std::vector<int> d;
    for (const char c : Text) {
        if (c < '0' || c > '9')
            return false;
        d.push_back(c - '0');
    }
    const auto check = [&d](const int* Weights, std::size_t Count) {
        int sum = 0;
        for (std::size_t i = 0; i < Count; ++i)
            sum += Weights[i] * d[i];
        // A remainder of 10 counts as 0: a sum of 43 leaves 10 modulo 11, so the digit after the
        // weighted ones must be 0.
        return sum % 11 % 10 == d[Count];
    };
    if (d.size() == 10)
        return check(Weights10, 9);
    if (d.size() == 12)
        return check(Weights11, 10) && check(Weights12, 11);
    return false;
}

} // namespace frame
