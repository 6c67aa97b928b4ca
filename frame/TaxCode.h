// TaxCode: the INN check digits, shared by the organization registers.
#pragma once

#include <string>

namespace frame {

// The INN check digits: an empty text, or 10 or 12 digits whose check
// digits agree. Any other length, and any character but a digit, fails.
// Never raises.
bool IsValidTaxCode(const std::string& Text);

} // namespace frame
