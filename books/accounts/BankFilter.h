// The row filter of the bank list and of the bank reference: which loaded
// banks a window shows, from the caller's parameters and the list's filter
// panel.
//
// Call parameters (comma text of name=value pairs), read by Restore:
//   BIC, CORACCOUNT, DESCRIPTION   prefixes of the BIC, the correspondent
//                                  account and the name
//   CITY_TYPE                      the kind of settlement
//   CITY_NAME                      a prefix of the settlement's name
//   IS_ACTIVE                      "1" active banks (the default), "0" the
//                                  inactive ones
// The row values are compared upper-cased; the texts as they were given
// (the list's panel upper-cases what it puts in).
#pragma once

#include "platform/deskpack/Filter.h"
#include "platform/nucpack/NDataStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace accounts {

class TBankFilter : public deskpack::TFilter {
public:
    // Restore(Params); TestTypesAndActive switches the type and the active
    // tests on. Text that is not call parameters raises.
    TBankFilter(const std::string& Params, bool TestTypesAndActive);
    ~TBankFilter() override;

    // Reads the five texts (unchanged) and IS_ACTIVE (true when absent or
    // unreadable). Text that is not call parameters raises EConvertError
    // and leaves the filter as it was.
    void Restore(const std::string& Params);

    // The row test: eight steps in order, refusing at the first failure.
    // A store without one of the fields read raises (FieldIndexOrRaise).
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    std::string BicText;
    std::string CorAccountText;
    std::string NameText;
    std::string CityTypeText;
    std::string CityNameText;
    // The bank types whose banks are shown (exact texts).
    std::vector<std::string> BankTypes;
    bool IsActive = true;
    // Off: neither the type list nor the active flag is tested.
    bool TestTypesAndActive = true;

private:
    struct TField {
        int Index = -1;
        bool Text = false;
    };
    void Bind(const nucpack::TNDataStore& Store);
    bool IsEmpty(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field) const;
    std::string_view Upper(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field) const;
    bool StartsWith(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field,
                    const std::string& Prefix) const;

    const nucpack::TNDataStore* FBound = nullptr;
    int FBoundFieldCount = 0;
    TField FID, FBic, FCorAccount, FDescription, FCityType, FBankType, FCityName, FIsActive;
    mutable std::string FScratch;
};

// A switch's text as a Boolean: "0"/"1" and other whole numbers (non-zero
// is true), "True"/"False" in any case; Default for anything else.
bool BankBoolOf(std::string_view Text, bool Default);

} // namespace accounts
