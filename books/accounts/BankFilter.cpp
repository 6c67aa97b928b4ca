/*
 * Decides row by row whether a bank passes a set of search criteria. Restore reads the criteria
 * from parameter text, Bind looks up the store's fields once, and Filter then runs its checks in
 * order and stops at the first refusal. Text is compared in upper case on the field's side alone,
 * so the criteria must already be in upper case. FScratch is a shared buffer for converted values,
 * so a view returned by Upper may be overwritten by the next call.
 */
#include "books/accounts/BankFilter.h"

#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace accounts {

using nucpack::TNDataStore;
using nucpack::TNRowHandle;

bool BankBoolOf(std::string_view Text, bool Default)
{
    bool value = Default;
    // The parsed value is used only on success; otherwise Default is returned, whatever the parser
    // left in value.
    return rtl::TryStrToBool(rtl::Trim(Text), value) ? value : Default;
}

TBankFilter::TBankFilter(const std::string& Params, bool TestTypesAndActive_)
{
    Restore(Params);
    TestTypesAndActive = TestTypesAndActive_;
}

TBankFilter::~TBankFilter() = default;

void TBankFilter::Restore(const std::string& Params)
{
    // Read whole first, so that bad text changes nothing.
    const rtl::TCallParams params(Params);
    BicText = params.Value("BIC");
    CorAccountText = params.Value("CORACCOUNT");
    NameText = params.Value("DESCRIPTION");
    CityTypeText = params.Value("CITY_TYPE");
    CityNameText = params.Value("CITY_NAME");
    // A missing or unreadable IS_ACTIVE asks for active banks.
    IsActive = params.Has("IS_ACTIVE") ? BankBoolOf(params.Value("IS_ACTIVE"), true) : true;
}

void TBankFilter::Bind(const TNDataStore& Store)
{
    // The indexes are reused from row to row and looked up again when the store or its number of
    // fields changes.
    if (FBound == &Store && FBoundFieldCount == Store.FieldCount())
        return;
    const auto field = [&](const char* name) {
        TField f;
        f.Index = nucpack::FieldIndexOrRaise(Store, name);
        const nucpack::TNFieldType type = Store.FieldDefs(f.Index).DataType;
        // Remembers whether the field holds text, which decides how IsEmpty and Upper read it.
        f.Text = type == nucpack::ftString || type == nucpack::ftMemo;
        return f;
    };
    FID = field("ID");
    FBic = field("BIC");
    FCorAccount = field("CORACCOUNT");
    FDescription = field("DESCRIPTION");
    FCityType = field("CITY_TYPE");
    FBankType = field("BANK_TYPE");
    FCityName = field("CITY_NAME");
    FIsActive = field("IS_ACTIVE");
    // Recorded last: if a field is missing and the lookup raises, this store is not marked as
    // bound and the next call tries again.
    FBound = &Store;
    FBoundFieldCount = Store.FieldCount();
}

bool TBankFilter::IsEmpty(const TNDataStore& Store, TNRowHandle Row, const TField& Field) const
{
    if (Store.HandleIsNull(Row, Field.Index))
        return true;
    // An empty string counts as empty in text fields; other types are empty only when null.
    return Field.Text && Store.HandleText(Row, Field.Index).empty();
}

std::string_view TBankFilter::Upper(const TNDataStore& Store, TNRowHandle Row, const TField& Field) const
{
    if (Field.Text)
        return Store.HandleUpperText(Row, Field.Index);
    // The view points into FScratch and is valid until the buffer is next written, so use it at
    // once and do not hold two.
    FScratch = nucpack::nd::UpperText(Store.HandleAsString(Row, Field.Index));
    return FScratch;
}

bool TBankFilter::StartsWith(const TNDataStore& Store, TNRowHandle Row, const TField& Field,
                             const std::string& Prefix) const
{
    // A value shorter than the prefix does not match: "BAN" against "BANK" compares unequal.
    // substr cuts at the end of the value, so short values need no test.
    return Upper(Store, Row, Field).substr(0, Prefix.size()) == Prefix;
}

// Accept is only ever set to false here, so the caller must pass it in as true for a row to be
// accepted.
void TBankFilter::Filter(TNDataStore& Store, int Row, bool& Accept)
{
    Bind(Store);
    const TNRowHandle h = Store.HandleOf(Row);
    const auto refuse = [&] { Accept = false; };

    // 1. Records not yet saved.
    std::int64_t id = -1;
    // An id that cannot be read is set back to -1, so the row is refused like one with a negative
    // id.
    if (!nucpack::nd::ParseInt64(Store.HandleAsString(h, FID.Index), id))
        id = -1;
    if (id < 0)
        return refuse();
    // 2. BIC prefix; a bank without a BIC passes.
    if (!IsEmpty(Store, h, FBic) && !BicText.empty() && !StartsWith(Store, h, FBic, BicText))
        return refuse();
    // 3. Correspondent-account prefix; a bank without an account does not pass.
    if (!CorAccountText.empty() &&
        (IsEmpty(Store, h, FCorAccount) || !StartsWith(Store, h, FCorAccount, CorAccountText)))
        return refuse();
    // 4. Name prefix.
    if (!NameText.empty() && (IsEmpty(Store, h, FDescription) || !StartsWith(Store, h, FDescription, NameText)))
        return refuse();
    // 5. Kind of settlement, whole.
    if (!IsEmpty(Store, h, FCityType) && !CityTypeText.empty() && rtl::Trim(Upper(Store, h, FCityType)) != CityTypeText)
        return refuse();
    // 6. The bank's type among the chosen ones.
    if (TestTypesAndActive) {
        // Compared whole and in its stored case, unlike the other texts. If BankTypes is empty,
        // this check refuses every row.
        FScratch = Store.HandleAsString(h, FBankType.Index);
        if (std::find(BankTypes.begin(), BankTypes.end(), FScratch) == BankTypes.end())
            return refuse();
    }
    // 7. Settlement-name prefix.
    if (!IsEmpty(Store, h, FCityName) && !CityNameText.empty() && !StartsWith(Store, h, FCityName, CityNameText))
        return refuse();
    // 8. Active or not; a bank without the mark passes.
    if (!IsEmpty(Store, h, FIsActive) && TestTypesAndActive &&
        BankBoolOf(Store.HandleAsString(h, FIsActive.Index), true) != IsActive)
        return refuse();
}

} // namespace accounts
