// The countries: their list and the module and reference objects. A
// country's ID is its three-digit numeric code.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

#include <string>

namespace organizations {

inline constexpr const char* CountryRefName = "COUNTRY";
nucpack::TNDataStore& CountryBookStore();

// The width of a country code.
inline constexpr int CountryCodeWidth = 3;
// The code left-padded with "0" to three characters ("4" gives "004"); a
// longer code is left as it is.
std::string CountryCodeText(const std::string& Code);

class TCountryListForm : public deskpack::TStdListForm {
public:
    explicit TCountryListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCAPTION;
};

using TCountryModule = deskpack::TListModule<TCountryListForm, CountryRefName>;

// Sets its store after the base's InternalInit.
class TCountryReference : public deskpack::TListReference<TCountryListForm, CountryRefName> {
public:
    using TListReference::TListReference;

protected:
    void InternalInit() override;
};

} // namespace organizations
