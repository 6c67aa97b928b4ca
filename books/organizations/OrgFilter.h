// The row filter of the organizations list and of the organizations
// reference: which loaded organizations a window or a finder shows, from the
// call parameters of whoever opened it and from the list's filter panel.
//
// Call parameters (comma text of name=value pairs, names by exact case):
//   ROLEMASK                 allowed roles (decimal 64-bit mask; missing or
//                            not a number: all roles)
//   DEFAULTROLEMASK          roles ticked at start (missing: all roles)
//   SHOW_ZERO_LINE           "1": the row with ID 0 is shown
//   SEC_ORG_ID               an organization left out (when above 0)
//   CONTRACTOR               actuality state 0 all, 1 not actual, 2 actual
//   LIST_VIEW_ID             comma list of IDs: only these
//   LIST_EXCEPT              comma list of IDs: not these
//   TAXCODE, KPP             INN and KPP prefixes
//   KADM_CODE                comma list of administrative codes
//   USE_ADDITIONAL_KPP       "1": the additional KPPs count for the KPP test
//   ROLEGISGMP               comma list of GIS GMP role IDs
//   IGNORE_ORG_ACCESS        "1" with the ability "Contractors.All": no
//                            access test
//   FORCE_IGNORE_ORG_ACCESS  "1": no access test
// (PERSONAGE, MANAGER_ID and ContractorReadOnly are read by the list.)
#pragma once

#include "platform/deskpack/Filter.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NucUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace organizations {

// Every role of a role mask: every bit but the sign bit.
inline constexpr std::int64_t AllRoles = 0x7FFFFFFFFFFFFFFF;

namespace detail {
// A comma list the row test reads, prepared once for the text it came from.
struct TPreparedList {
    // Framed by commas, blanks around items removed (",5,15,").
    const std::string& Framed(const std::string& list);
    // The items as comma text reads them.
    const std::vector<std::string>& CommaItems(const std::string& list);

    std::string From;
    std::string FramedText;
    std::vector<std::string> Items;
    bool Valid = false;
};
} // namespace detail

class TOrgFilter : public deskpack::TFilter {
public:
    // Runs ParseOrgRefParams, reads "org.require_taxcode" and finds the
    // fields the test reads (FieldIndexOrRaise: a missing one raises, and no
    // filter is made).
    TOrgFilter(const std::string& Params, bool SelectMode, const nucpack::TNDataStore& Store);
    ~TOrgFilter() override;

    // The row test: the seventeen steps in their order, each only while the
    // row is still accepted.
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;
    // Of the texts, indexes and masks below (the ID sets change only between
    // loads): a text typed while the rows are tested starts the pass over.
    std::uint64_t Version() const override;

    // Reads the call parameters into the filter. Text that is not call
    // parameters, or an ID list with an item that is not a number, raises
    // and leaves the filter as it was.
    void ParseOrgRefParams(const std::string& Params);

    // ---- what the test compares with (the list writes these)
    // Upper-case search text: looked for in DESCRIPTION, CAPTION and NAME.
    std::string SearchText;
    // Accepted TERRITORY_ID, DOMEN_ID, PPO_ID, MAIN_ADMIN_ID, MANAGER_ID;
    // null: no test.
    std::unique_ptr<nucpack::TInt64List> TerritorySet, DomainSet, PpoSet, MainAdminSet, GrbsSet;
    // Comma list of administrative codes, and whether the rows holding them
    // are the ones left out (WO_KADM).
    std::string KadmText;
    bool AllKadmExcept = false;
    // Prefixes: a key's text as given, an edit's upper-cased.
    std::string InnText, KppText, OktmoText;
    // 0: no test.
    int PersonageIndex = 0;
    int NubpIndex = 0;
    std::int64_t ChosenRoleMask = AllRoles;
    std::int64_t AllowedRoleMask = AllRoles;
    std::int64_t DefaultRoleMask = AllRoles;
    std::int64_t ExcludedOrg = 0;
    std::string ViewList, ExceptList;
    // 0 all, 1 not actual (no INSPECTOR_ID), 2 actual.
    int ActualityState = 0;
    // 0 all, 1 closed by the working date, 2 open.
    int ClosedState = 0;
    // 0 all, 1 not primary (PRIMARY_ID set), 2 primary.
    int PrimaryState = 0;
    bool SelectMode = false;
    bool ShowZeroLine = false;
    bool InnRequired = false;
    bool AccessIgnored = false;
    bool UseAdditionalKpp = false;
    // GIS GMP role IDs of ROLEGISGMP, and the list as given.
    std::string RoleGisGmp;
    std::vector<std::int64_t> RoleGisGmpIds;

private:
    // How a field of the store is read.
    struct TField {
        int Index = -1;
        bool Numeric = false; // integer field: read without text
        bool Text = false;    // text field: upper case from the store
        bool Date = false;
    };
    TField FieldOf(const nucpack::TNDataStore& Store, std::string_view Name) const;

    std::int64_t Number(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field,
                        std::int64_t Bad) const;
    bool IsEmpty(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field) const;
    std::string_view Upper(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field) const;
    bool StartsWith(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field,
                    const std::string& Prefix) const;
    bool ClosedByWorkingDate(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row) const;
    bool HasGisGmpRole(std::int64_t ID) const;
    bool HasAdditionalKpp(std::int64_t ID) const;

    TField FID, FTerritory, FDomen, FPpo, FMainAdmin, FManager, FRoleMask, FTaxCode, FKpp, FOkato, FPersonage, FNubp,
        FKadm, FCloseDate, FInspector, FPrimary, FDescription, FCaption, FName, FAccessMode;
    // Whether the row is known not to hold the search text: rows that missed
    // an earlier search text which the current one contains, while the store
    // has not changed since.
    bool KnownSearchMiss(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row);
    void NoteSearchMiss(nucpack::TNRowHandle Row);
    bool SearchHits(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row) const;

    // Scratch text for fields read through their wire text.
    mutable std::string FScratch;
    // Rows (bit per row handle) that do not hold FMissText, for the store
    // FMissStore at its change count FMissCount.
    std::vector<std::uint64_t> FMiss;
    std::string FMissText;
    const nucpack::TNDataStore* FMissStore = nullptr;
    std::uint64_t FMissCount = 0;
    detail::TPreparedList FViewPrepared, FExceptPrepared, FKadmPrepared;
};

} // namespace organizations
