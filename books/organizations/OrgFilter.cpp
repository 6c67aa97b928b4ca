/*
 * Decides, row by row, which organizations a list shows. The constructor resolves the store's
 * field indexes once and takes the starting criteria from the call parameters; the list may then
 * change the public members, and Filter reads them afresh for each row. Filter reads cells through
 * small readers that choose between typed and text access by the kind noted in TField. Some of
 * those readers share the buffer FScratch, so text taken from it holds only until the next read.
 * Rows that miss the search text are remembered as bits, which spares them the other steps while
 * the user types on.
 */
#include "books/organizations/OrgFilter.h"

#include "platform/deskpack/Filter.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/ProductDM.h"
#include "platform/product/OrgStores.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <functional>
#include <cmath>

namespace organizations {

using nucpack::FieldIndexOrRaise;
using nucpack::ParseIdList;
using nucpack::TNDataStore;
using nucpack::TNRowHandle;

namespace {

bool IsIntegerType(nucpack::TNFieldType type)
{
    return type == nucpack::ftInteger || type == nucpack::ftLargeint;
}

bool IsTextType(nucpack::TNFieldType type)
{
    return type == nucpack::ftString || type == nucpack::ftMemo;
}

// A decimal 64-bit number, or def.
std::int64_t Int64Or(std::string_view text, std::int64_t def)
{
    std::int64_t value = 0;
    return nucpack::nd::ParseInt64(text, value) ? value : def;
}

} // namespace

// Framed and CommaItems share From and Valid, and each clears the other's result. One object must
// therefore serve one form only: CommaItems called after Framed with the same text would return
// the emptied Items. The filter keeps to this with Framed for the view and except lists and
// CommaItems for the codes.
const std::string& detail::TPreparedList::Framed(const std::string& list)
{
    // Valid tells an object that was never filled from one prepared for an empty list, since From
    // starts out empty as well.
    if (!Valid || From != list) {
        From = list;
        FramedText = deskpack::FrameCommaList(list);
        Items.clear();
        Valid = true;
    }
    return FramedText;
}

const std::vector<std::string>& detail::TPreparedList::CommaItems(const std::string& list)
{
    if (!Valid || From != list) {
        rtl::TStringList items;
        items.SetCommaText(list);
        From = list;
        Items = items.ToVector();
        FramedText.clear();
        Valid = true;
    }
    return Items;
}

// The kind of a field is settled here once, so that the row readers need not ask the store's
// definitions for each cell. A field that is neither integer nor text is read through its string
// form.
TOrgFilter::TField TOrgFilter::FieldOf(const TNDataStore& Store, std::string_view Name) const
{
    TField f;
    f.Index = FieldIndexOrRaise(Store, Name);
    const nucpack::TNFieldType type = Store.FieldDefs(f.Index).DataType;
    f.Numeric = IsIntegerType(type);
    f.Text = IsTextType(type);
    f.Date = type == nucpack::ftDate || type == nucpack::ftDateTime;
    return f;
}

TOrgFilter::TOrgFilter(const std::string& Params, bool SelectMode_, const TNDataStore& Store)
{
    // Has to come before ParseOrgRefParams, which picks the starting ClosedState from it.
    SelectMode = SelectMode_;
    ParseOrgRefParams(Params);
    InnRequired = deskpack::SysDM().GetSysParamValue("org.require_taxcode", false, "1") == "1";
    FID = FieldOf(Store, "ID");
    FTerritory = FieldOf(Store, "TERRITORY_ID");
    FDomen = FieldOf(Store, "DOMEN_ID");
    FPpo = FieldOf(Store, "PPO_ID");
    FMainAdmin = FieldOf(Store, "MAIN_ADMIN_ID");
    FManager = FieldOf(Store, "MANAGER_ID");
    FRoleMask = FieldOf(Store, "ROLEMASK");
    FTaxCode = FieldOf(Store, "TAXCODE");
    FKpp = FieldOf(Store, "KPP");
    FOkato = FieldOf(Store, "OKATO");
    FPersonage = FieldOf(Store, "PERSONAGE");
    FNubp = FieldOf(Store, "NUBP");
    FKadm = FieldOf(Store, "KADM_CODE");
    FCloseDate = FieldOf(Store, "CLOSE_DATE");
    FInspector = FieldOf(Store, "INSPECTOR_ID");
    FPrimary = FieldOf(Store, "PRIMARY_ID");
    FDescription = FieldOf(Store, "DESCRIPTION");
    FCaption = FieldOf(Store, "CAPTION");
    FName = FieldOf(Store, "NAME");
    FAccessMode = FieldOf(Store, "ACCESS_MODE");
}

TOrgFilter::~TOrgFilter() = default;

// A repeated call also resets the criteria whose names are absent from Params to their defaults.
// SearchText, OktmoText, the ID sets, PersonageIndex, NubpIndex, PrimaryState and AllKadmExcept
// are not touched.
void TOrgFilter::ParseOrgRefParams(const std::string& Params)
{
    // Everything is read first, so that bad text changes nothing.
    rtl::TStringList list = rtl::ParseCallParams(Params);
    list.SetCaseSensitive(true);
    const auto has = [&](const char* name) { return list.IndexOfName(name) >= 0; };
    const auto value = [&](const char* name) { return has(name) ? list.Values(name) : std::string(); };
    // Only missing or unreadable text means all roles. A plain "0" is a valid mask with no roles,
    // and with it step 4 of Filter rejects each row.
    const auto mask = [&](const char* name) { return Int64Or(rtl::Trim(value(name)), AllRoles); };

    const std::string roleGisGmp = value("ROLEGISGMP");
    std::vector<std::int64_t> roleGisGmpIds = ParseIdList(roleGisGmp, "ROLEGISGMP");
    const std::string viewList = value("LIST_VIEW_ID");
    const std::string exceptList = value("LIST_EXCEPT");
    // Called only to raise on a bad item; the numbers are dropped because Filter tests the list
    // text itself.
    ParseIdList(viewList, "LIST_VIEW_ID");
    ParseIdList(exceptList, "LIST_EXCEPT");

    deskpack::TSysDM& sys = deskpack::SysDM();
    // Both "All" abilities are needed together; either one alone leaves the access test on.
    // IGNORE_ORG_ACCESS also depends on an ability, while the FORCE form does not.
    const bool accessIgnored = (sys.HasAbility("Orgs.All") && sys.HasAbility("Ppo.All")) ||
                               (value("IGNORE_ORG_ACCESS") == "1" && sys.HasAbility("Contractors.All")) ||
                               value("FORCE_IGNORE_ORG_ACCESS") == "1";

    // A selection starts with open organizations only, a plain list with all of them.
    ClosedState = SelectMode ? 2 : 0;
    RoleGisGmp = roleGisGmp;
    RoleGisGmpIds = std::move(roleGisGmpIds);
    AllowedRoleMask = mask("ROLEMASK");
    DefaultRoleMask = mask("DEFAULTROLEMASK");
    // Missing or unreadable text gives 0, which step 13 takes as nobody left out.
    ExcludedOrg = Int64Or(rtl::Trim(value("SEC_ORG_ID")), 0);
    ChosenRoleMask = DefaultRoleMask;
    ShowZeroLine = value("SHOW_ZERO_LINE") == "1";
    ActualityState = static_cast<int>(Int64Or(rtl::Trim(value("CONTRACTOR")), 0));
    ViewList = viewList;
    ExceptList = exceptList;
    // As the caller wrote them; the list's edits upper-case what they take.
    InnText = value("TAXCODE");
    KppText = value("KPP");
    KadmText = value("KADM_CODE");
    UseAdditionalKpp = value("USE_ADDITIONAL_KPP") == "1";
    AccessIgnored = accessIgnored;
}

// ---- reading the row

std::int64_t TOrgFilter::Number(const TNDataStore& Store, TNRowHandle Row, const TField& Field, std::int64_t Bad) const
{
    // Bad stands for both null and unreadable values, so the caller decides what such a row means:
    // -1 for an ID, which is then refused, or 0 for a role mask, which means no roles.
    if (Field.Numeric)
        return Store.HandleIsNull(Row, Field.Index) ? Bad : Store.HandleInt(Row, Field.Index);
    FScratch = Store.HandleAsString(Row, Field.Index);
    return Int64Or(FScratch, Bad);
}

// Only null and zero-length text count as empty. A stored 0 in a numeric field counts as filled.
bool TOrgFilter::IsEmpty(const TNDataStore& Store, TNRowHandle Row, const TField& Field) const
{
    if (Store.HandleIsNull(Row, Field.Index))
        return true;
    if (Field.Text)
        return Store.HandleText(Row, Field.Index).empty();
    return false;
}

// The view points either into the store or into FScratch, so it must be used up before the next
// call that reads a field.
std::string_view TOrgFilter::Upper(const TNDataStore& Store, TNRowHandle Row, const TField& Field) const
{
    if (Field.Text)
        return Store.HandleUpperText(Row, Field.Index);
    FScratch = nucpack::nd::UpperText(Store.HandleAsString(Row, Field.Index));
    return FScratch;
}

bool TOrgFilter::StartsWith(const TNDataStore& Store, TNRowHandle Row, const TField& Field,
                            const std::string& Prefix) const
{
    if (IsEmpty(Store, Row, Field))
        return false;
    const std::string_view text = Upper(Store, Row, Field);
    // substr cuts at the end of the text, so a short value simply compares unequal: "77" does not
    // start with "7701".
    return text.substr(0, Prefix.size()) == Prefix;
}

// Filter rules out an empty date first; the typed branch here has no null test of its own. Date
// text that cannot be read counts as not closed.
bool TOrgFilter::ClosedByWorkingDate(const TNDataStore& Store, TNRowHandle Row) const
{
    double closeDate = 0;
    if (FCloseDate.Date) {
        closeDate = Store.HandleFloat(Row, FCloseDate.Index);
    } else {
        rtl::TDateTime value = 0;
        if (!nucpack::TryNStringToDateTime(Store.HandleAsString(Row, FCloseDate.Index), value))
            return false;
        closeDate = value;
    }
    const double workDate = deskpack::SysDM().WorkingDate();
    // Whole days are compared, so an organization is closed from its closing day on: 45000.75
    // against a working date of 45000.25 gives 45000 <= 45000.
    return std::floor(closeDate) <= std::floor(workDate);
}

// One matching role is enough. The role store is opened by the first row that needs it, and the
// key must keep the order organization, then role.
bool TOrgFilter::HasGisGmpRole(std::int64_t ID) const
{
    TNDataStore& roles = product::OrgRoleGisGmpStore();
    if (!roles.Active())
        roles.Open();
    const nucpack::TNIndex* index = roles.FindIndex("ORG_ROLE");
    if (!index)
        return false;
    for (std::int64_t role : RoleGisGmpIds) {
        const nucpack::TNRow key{rtl::Variant(static_cast<long long>(ID)), rtl::Variant(static_cast<long long>(role))};
        if (index->FindFirst(key) != nucpack::NoRowHandle)
            return true;
    }
    return false;
}

bool TOrgFilter::HasAdditionalKpp(std::int64_t ID) const
{
    const std::string list = product::QEL2StdDM().GetOrgKPPList(ID, false);
    // The commas on both sides make this a whole-item match, unlike the prefix test on the row's
    // own KPP: "7701" finds nothing in ",770101001,".
    return deskpack::FrameCommaList(list).find("," + KppText + ",") != std::string::npos;
}

bool TOrgFilter::KnownSearchMiss(const TNDataStore& Store, TNRowHandle Row)
{
    // Another store or any counted change voids the bits, since they speak of row texts as they
    // were at that count.
    if (&Store != FMissStore || Store.ChangeCount() != FMissCount) {
        FMiss.clear();
        FMissStore = &Store;
        FMissCount = Store.ChangeCount();
        FMissText = SearchText;
    } else if (SearchText != FMissText) {
        // A row without the old text cannot hold a text that contains it.
        if (FMissText.empty() || SearchText.find(FMissText) == std::string::npos)
            FMiss.clear();
        // Going from "IVA" to "IVAN" keeps the bits and adds new misses to them. Going back to
        // "IVA" clears them, because a row without "IVAN" may still hold "IVA".
        FMissText = SearchText;
    }
    // Each word holds 64 rows: handle 130 is bit 2 of word 2.
    const std::size_t word = Row >> 6;
    return word < FMiss.size() && ((FMiss[word] >> (Row & 63)) & 1) != 0;
}

// Relies on KnownSearchMiss having run for the same row, as it ties the bits to the current store
// and text.
void TOrgFilter::NoteSearchMiss(TNRowHandle Row)
{
    const std::size_t word = Row >> 6;
    // Grows at least twofold, so that rising handles do not resize on each miss: with 4 words,
    // word 4 makes it 8.
    if (word >= FMiss.size())
        FMiss.resize(std::max<std::size_t>(word + 1, FMiss.size() * 2), 0);
    FMiss[word] |= std::uint64_t(1) << (Row & 63);
}

bool TOrgFilter::SearchHits(const TNDataStore& Store, TNRowHandle Row) const
{
    using nucpack::nd::FindBytes;
    // SearchText must already be upper case, as the row texts are. Each view is searched before
    // the next Upper call can overwrite FScratch.
    return FindBytes(Upper(Store, Row, FDescription), SearchText) != std::string_view::npos ||
           FindBytes(Upper(Store, Row, FCaption), SearchText) != std::string_view::npos ||
           FindBytes(Upper(Store, Row, FName), SearchText) != std::string_view::npos;
}

std::uint64_t TOrgFilter::Version() const
{
    std::uint64_t v = 14695981039346656037ull;
    // The multiplication makes the order count, so the same text moved from one criterion to
    // another alters the result too.
    const auto mix = [&v](std::uint64_t x) { v = (v ^ x) * 1099511628211ull; };
    for (const std::string* text : {&SearchText, &KadmText, &InnText, &KppText, &OktmoText, &ViewList, &ExceptList})
        mix(std::hash<std::string>{}(*text));
    for (std::int64_t x : {std::int64_t(PersonageIndex), std::int64_t(NubpIndex), ChosenRoleMask, AllowedRoleMask,
                           ExcludedOrg, std::int64_t(ActualityState), std::int64_t(ClosedState),
                           std::int64_t(PrimaryState), std::int64_t(AllKadmExcept)})
        mix(static_cast<std::uint64_t>(x));
    return v;
}

// ---- the test

void TOrgFilter::Filter(TNDataStore& Store, int Row, bool& Accept)
{
    // Accept is only ever set to false here; a row passes by leaving the caller's value alone.
    const TNRowHandle h = Store.HandleOf(Row);
    // Every step only rejects: a row that misses the search text (step 17)
    // is rejected whatever the steps before it say.
    if (!SearchText.empty() && KnownSearchMiss(Store, h)) {
        Accept = false;
        return;
    }
    // A null or unreadable ID becomes -1 and falls to step 1.
    const std::int64_t id = Number(Store, h, FID, -1);

    // 1. Negative IDs never; the zero line only on demand.
    if (id < 0 || (id == 0 && !ShowZeroLine)) {
        Accept = false;
        return;
    }
    // 2. The user's access to the organization.
    if (!AccessIgnored && Number(Store, h, FAccessMode, -1) <= 0) {
        Accept = false;
        return;
    }
    // 3. The ID sets of the filter panel.
    const auto inSet = [&](const std::unique_ptr<nucpack::TInt64List>& set, const TField& field) {
        // A null pointer means no test, but an existing set without entries rejects each row.
        return !set || set->Find(Number(Store, h, field, -1));
    };
    if (!inSet(TerritorySet, FTerritory) || !inSet(DomainSet, FDomen) || !inSet(PpoSet, FPpo) ||
        !inSet(MainAdminSet, FMainAdmin) || !inSet(GrbsSet, FManager)) {
        Accept = false;
        return;
    }
    // 4. Roles: a shared role, or every allowed role chosen (then rows
    // without roles pass too).
    const std::int64_t roles = Number(Store, h, FRoleMask, 0);
    // With 6 chosen and 3 allowed, a row with role 2 passes (6 & 2 & 3 = 2) and a row with role 4
    // does not (0). The second half lets role-less rows through only when both masks are AllRoles.
    if ((ChosenRoleMask & roles & AllowedRoleMask) == 0 && (ChosenRoleMask & AllowedRoleMask) != AllRoles) {
        Accept = false;
        return;
    }
    // 5. INN prefix; a selection may require an INN.
    if (!InnText.empty() && !StartsWith(Store, h, FTaxCode, InnText)) {
        Accept = false;
        return;
    }
    if (SelectMode && InnRequired && IsEmpty(Store, h, FTaxCode)) {
        Accept = false;
        return;
    }
    // 6. KPP prefix, or one of the organization's additional KPPs.
    if (!KppText.empty() && !StartsWith(Store, h, FKpp, KppText) && !(UseAdditionalKpp && HasAdditionalKpp(id))) {
        Accept = false;
        return;
    }
    // 7. OKTMO prefix (kept in OKATO).
    if (!OktmoText.empty() && !StartsWith(Store, h, FOkato, OktmoText)) {
        Accept = false;
        return;
    }
    // 8. Kind and NUBP sign.
    if ((PersonageIndex > 0 && Number(Store, h, FPersonage, 0) != PersonageIndex) ||
        (NubpIndex > 0 && Number(Store, h, FNubp, 0) != NubpIndex)) {
        Accept = false;
        return;
    }
    // 9. Administrative codes: one of them, or with WO_KADM none of them;
    // either way a code is required.
    if (!KadmText.empty()) {
        if (IsEmpty(Store, h, FKadm)) {
            Accept = false;
            return;
        }
        FScratch = Store.HandleAsString(h, FKadm.Index);
        bool listed = false;
        for (const std::string& item : FKadmPrepared.CommaItems(KadmText))
            if (item == FScratch) {
                listed = true;
                break;
            }
        // A listed code is kept when AllKadmExcept is false and dropped when it is true; an
        // unlisted one the other way round.
        if (listed == AllKadmExcept) {
            Accept = false;
            return;
        }
    }
    // 10. Closed by the working date, or open.
    if (ClosedState == 1 || ClosedState == 2) {
        // The emptiness test must stay first: it makes a row without a date open and keeps
        // ClosedByWorkingDate from reading a null.
        const bool closed = !IsEmpty(Store, h, FCloseDate) && ClosedByWorkingDate(Store, h);
        if (closed != (ClosedState == 1)) {
            Accept = false;
            return;
        }
    }
    // 11. Actuality: an inspector set or not.
    if ((ActualityState == 1 && !IsEmpty(Store, h, FInspector)) ||
        (ActualityState == 2 && IsEmpty(Store, h, FInspector))) {
        Accept = false;
        return;
    }
    // 12. Primary organizations have no PRIMARY_ID.
    if ((PrimaryState == 1 && IsEmpty(Store, h, FPrimary)) || (PrimaryState == 2 && !IsEmpty(Store, h, FPrimary))) {
        Accept = false;
        return;
    }
    // 13. The organization the caller leaves out.
    if (ExcludedOrg > 0 && id == ExcludedOrg) {
        Accept = false;
        return;
    }
    // 14. GIS GMP roles.
    if (!RoleGisGmp.empty() && !HasGisGmpRole(id)) {
        Accept = false;
        return;
    }
    // 15, 16. The view and except lists.
    if (!ViewList.empty() && !deskpack::IsInFramedList(FViewPrepared.Framed(ViewList), id)) {
        Accept = false;
        return;
    }
    // The except list has its own prepared object; sharing one with the view list would frame both
    // texts again for each row.
    if (!ExceptList.empty() && deskpack::IsInFramedList(FExceptPrepared.Framed(ExceptList), id)) {
        Accept = false;
        return;
    }
    // 17. The search text in the full name, the short name or the code.
    if (!SearchText.empty() && !SearchHits(Store, h)) {
        // The bit depends on the row's texts alone, so it stays valid when other criteria change.
        // Rows refused by an earlier step get no bit.
        NoteSearchMiss(h);
        Accept = false;
        return;
    }
}

} // namespace organizations
