/*
 * Turns named budget profiles, kept as rows of the BudgetProfiles store, into field lists and
 * applies them. GetProfile parses the FIELDS and CAPTIONS texts of each row, and the other profile
 * functions go through it, so they agree on field order and on which duplicates are dropped. The
 * Apply functions extend stores, data sets and grids; GetProfileValues and GetProfileKey read the
 * fields back as text. The SetValues overloads work on plain name lists or pairs without a
 * profile.
 */
#include "platform/product/Budget_dm.h"

#include "platform/com/SafeCall.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/Classes.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

#include <optional>
#include <set>

namespace product::Budget_dm {

namespace {

std::string Join(const std::vector<std::string>& items, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += separator;
        out += items[i];
    }
    return out;
}

// Type names match in any case; an unknown one gives no value, and GetProfile raises the error
// because it knows the profile's name.
std::optional<nucpack::TNFieldType> TypeOf(const std::string& name)
{
    static const std::pair<const char*, nucpack::TNFieldType> types[] = {
        {"string", nucpack::ftString}, {"integer", nucpack::ftInteger},   {"largeint", nucpack::ftLargeint},
        {"float", nucpack::ftFloat},   {"currency", nucpack::ftCurrency}, {"boolean", nucpack::ftBoolean},
        {"date", nucpack::ftDate},     {"datetime", nucpack::ftDateTime}, {"memo", nucpack::ftMemo},
    };
    for (const auto& [text, type] : types)
        if (rtl::SameText(name, text))
            return type;
    return std::nullopt;
}

// The row of the profile, or -1.
int ProfileRow(nucpack::TNDataStore& profiles, const std::string& name)
{
    int index = -1;
    // The name is tried as written first, so a profile whose stored name begins with '#' is found
    // before the fallback below drops the sign.
    if (profiles.FindKey("NAME", {rtl::Variant(name)}, index))
        return index;
    // The size test keeps a lone "#" from being looked up as an empty name.
    if (name.size() > 1 && name[0] == '#' && profiles.FindKey("NAME", {rtl::Variant(name.substr(1))}, index))
        return index;
    return -1;
}

std::string ValueText(const rtl::Variant& v)
{
    return rtl::VarToStr(v);
}

} // namespace

// FIELDS "A:string:20;B" with CAPTIONS "First;" gives A as a string of 20 captioned "First", and B
// with the length of its code mask and its own name as caption. An unknown profile or type raises
// ENError and nothing is returned.
std::vector<TProfileField> GetProfile(const std::string& profileNames)
{
    nucpack::TNDataStore& store = BudgetDM().BudgetProfiles();
    if (!store.Active())
        store.Open();
    std::vector<TProfileField> out;
    // Shared by all the profiles of the call: a field named by two of them, in any case, is kept
    // once, as the first one describes it.
    std::set<std::string> seen;
    for (const std::string& name : rtl::SplitList(profileNames, ';')) {
        const int row = ProfileRow(store, name);
        if (row < 0)
            throw nucpack::ENError("Неизвестный профиль бюджета: " + name, nucpack::NERR_INPUT);
        // Empty items are kept because captions are paired with fields by index; dropping one
        // would shift every later caption.
        const std::vector<std::string> items = rtl::SplitList(store.GetAsString(row, "FIELDS"), ';', rtl::soKeepAll);
        const std::vector<std::string> captions =
            rtl::SplitList(store.GetAsString(row, "CAPTIONS"), ';', rtl::soKeepAll);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::vector<std::string> parts = rtl::SplitList(rtl::Trim(items[i]), ':', rtl::soKeepAll);
            TProfileField field;
            field.Name = rtl::Trim(parts[0]);
            if (field.Name.empty() || !seen.insert(rtl::UpperCase(field.Name)).second)
                continue;
            if (parts.size() > 1) {
                const auto type = TypeOf(rtl::Trim(parts[1]));
                if (!type)
                    throw nucpack::ENError("Профиль бюджета " + name + ": неизвестный тип поля " + items[i],
                                           nucpack::NERR_INPUT);
                field.DataType = *type;
                // A size that is not a number or is negative becomes 0.
                if (parts.size() > 2)
                    field.Size = std::max(0, rtl::StrToIntDef(rtl::Trim(parts[2]), 0));
            } else {
                // Without a type, DataType keeps the default of TProfileField and only the size is
                // worked out.
                field.Size = Budgetcodeutils::CodeLength(Budgetcodeutils::GetCodeMask(field.Name));
            }
            field.Caption =
                i < captions.size() && !rtl::Trim(captions[i]).empty() ? rtl::Trim(captions[i]) : field.Name;
            out.push_back(std::move(field));
        }
    }
    return out;
}

std::string GetProfileFields(const std::string& profiles, const std::string& separator)
{
    std::vector<std::string> names;
    for (const TProfileField& f : GetProfile(profiles))
        names.push_back(f.Name);
    return Join(names, separator);
}

void ApplyProfileToDataStoreFields(nucpack::TNDataStore& store, const std::string& profiles)
{
    ApplyProfileToDataStoreFields(store, profiles, TProfileCopy{});
}

void ApplyProfileToDataStoreFields(nucpack::TNDataStore& store, const std::string& profiles, const TProfileCopy& copy)
{
    // A field the store already has keeps its type and size, so applying overlapping profiles one
    // after another adds only what is missing.
    for (const TProfileField& f : GetProfile(profiles))
        if (store.GetFieldIndex(copy.Prefix + f.Name) < 0)
            store.AddField(copy.Prefix + f.Name, f.DataType, f.Size);
}

void ApplyProfileToDataStoreParamsAsList(nucpack::TNDataStore& store, const std::string& profiles)
{
    // Parameters are strings whatever the type of the profile field.
    for (const TProfileField& f : GetProfile(profiles))
        store.Params().CreateParam(f.Name, nucpack::ftString);
}

void ApplyProfileToDataSet(nucpack::TNDataSet& dataSet, const std::string& profiles, bool visible)
{
    ApplyProfileToDataSet(dataSet, profiles, visible, TProfileCopy{});
}

void ApplyProfileToDataSet(nucpack::TNDataSet& dataSet, const std::string& profiles, bool visible,
                           const TProfileCopy& copy)
{
    nucpack::TNDataStore* store = dataSet.DataStore();
    for (const TProfileField& f : GetProfile(profiles)) {
        const std::string name = copy.Prefix + f.Name;
        // The store gets the field before the data set does. A store that has no fields at all is
        // left as it is.
        if (store && store->FieldCount() > 0 && store->GetFieldIndex(name) < 0)
            store->AddField(name, f.DataType, f.Size);
        nucpack::TNField* field = nullptr;
        for (int i = 0; i < dataSet.FieldCount() && !field; ++i)
            if (rtl::SameText(dataSet.Fields(i)->FieldName(), name))
                field = dataSet.Fields(i);
        if (!field)
            field = &dataSet.AddField(name, nucpack::fkData, f.DataType);
        // Label and visibility are set on fields that existed before too, so a second call can
        // show or hide the same profile.
        field->SetDisplayLabel(copy.TitleGroup + f.Caption + copy.TitleSuffix);
        field->SetVisible(visible);
    }
}

void ApplyProfileToGrid(nucpack::TNDBGrid& grid, const std::string& profiles)
{
    ApplyProfileToGrid(grid, profiles, TProfileCopy{});
}

void ApplyProfileToGrid(nucpack::TNDBGrid& grid, const std::string& profiles, const TProfileCopy& copy)
{
    // Unlike the data set form, this leaves an existing column alone, its title included.
    for (const TProfileField& f : GetProfile(profiles))
        if (!grid.Columns().FindColumn(copy.Prefix + f.Name))
            grid.Columns().Add(copy.Prefix + f.Name, copy.TitleGroup + f.Caption + copy.TitleSuffix);
}

std::string GetProfileValues(const std::string& profiles, nucpack::TNDataSet& dataSet, const std::string& separator)
{
    std::vector<std::string> values;
    for (const TProfileField& f : GetProfile(profiles)) {
        nucpack::TNField* field = dataSet.FindField(f.Name);
        // A missing field or an empty data set gives an empty item instead of none, so the values
        // line up with GetProfileFields for the same profiles: with ";" and no field B, A=1 and
        // C=3 give "1;;3".
        values.push_back(field && dataSet.RecordCount() > 0 ? field->AsString() : std::string());
    }
    return Join(values, separator);
}

std::string GetProfileValues(const std::string& profiles, const xml::Element& element, const std::string& separator)
{
    std::vector<std::string> values;
    for (const TProfileField& f : GetProfile(profiles))
        values.push_back(element.getAttribute(f.Name));
    return Join(values, separator);
}

namespace {
// The GetProfileKey overloads differ only in get, which reads one field as text. An empty text is
// replaced by defaultValue: with "0" as default, A = "12" and an empty B are stored as 12 and 0.
template <class Get>
std::string KeyOf(const std::string& profiles, const std::string& defaultValue, Get get)
{
    controls::Qzutils::TStringValueList pairs;
    for (const TProfileField& f : GetProfile(profiles)) {
        const std::string v = get(f.Name);
        pairs.SetValue(f.Name, v.empty() ? defaultValue : v);
    }
    return pairs.CommaText();
}
} // namespace

std::string GetProfileKey(const std::string& profiles, nucpack::TNDataSet& dataSet, const std::string& defaultValue)
{
    return KeyOf(profiles, defaultValue, [&](const std::string& name) {
        nucpack::TNField* field = dataSet.FindField(name);
        // With no record every field takes the default, so the key still names the whole profile.
        return field && dataSet.RecordCount() > 0 ? field->AsString() : std::string();
    });
}

std::string GetProfileKey(const std::string& profiles, const xml::Element& element, const std::string& defaultValue)
{
    return KeyOf(profiles, defaultValue, [&](const std::string& name) { return element.getAttribute(name); });
}

std::string GetProfileKey(const std::string& profiles, host::IReference& reference, const std::string& defaultValue)
{
    return KeyOf(profiles, defaultValue, [&](const std::string& name) {
        rtl::Variant v;
        // A failed read raises here, whereas the data set form treats a missing field as empty.
        com::OleCheck(reference.Get_FieldValues(name, &v));
        return ValueText(v);
    });
}

void SetValues(const std::string& fields, host::IReference& source, nucpack::TNDataSet& target,
               const std::string& separator)
{
    // Each name must exist in both source and target. Fields are written one by one, so a failure
    // part way leaves the earlier ones changed.
    for (const std::string& name : rtl::SplitList(fields, separator)) {
        rtl::Variant v;
        com::OleCheck(source.Get_FieldValues(name, &v));
        nucpack::TNField& field = target.FieldByName(name);
        // An empty string clears the field just as a null does, so the target does not tell the
        // two apart.
        if (rtl::VarIsClear(v) || (v.Type() == rtl::VarType::String && v.AsString().empty()))
            field.Clear();
        else
            field.SetAsString(ValueText(v));
    }
}

void SetValues(nucpack::TNDataSet& target, const std::string& fields, const std::string& value,
               const std::string& separator)
{
    for (const std::string& name : rtl::SplitList(fields, separator))
        target.FieldByName(name).SetAsString(value);
}

void SetValues(xml::Element& target, const controls::Qzutils::TStringValueList& pairs)
{
    for (int i = 0; i < pairs.Count(); ++i) {
        const std::string name = pairs.Names(i);
        // A line without a name cannot become an attribute and is skipped.
        if (!name.empty())
            target.setAttribute(name, pairs.ValueFromIndex(i));
    }
}

// Overwrites the profile's fields in the current record, whatever they hold; fields the data set
// lacks are passed over.
void SetDefaultCodes(const std::string& profiles, nucpack::TNDataSet& dataSet)
{
    for (const TProfileField& f : GetProfile(profiles)) {
        nucpack::TNField* field = dataSet.FindField(f.Name);
        if (!field)
            continue;
        if (f.DataType != nucpack::ftString) {
            // Only string fields carry a code; numbers, dates and the rest are emptied.
            field->Clear();
            continue;
        }
        const std::string zero = Budgetcodeutils::GetZeroCode(Budgetcodeutils::GetCodeMask(f.Name));
        // A field whose mask yields no zero code gets a plain "0".
        field->SetAsString(zero.empty() ? std::string("0") : zero);
    }
}

std::string BudgetLineInfoText(const std::string& title, const std::string& profile, const std::string& lineKey)
{
    std::string text = title;
    std::vector<std::pair<std::string, std::string>> pairs;
    // The pairs are copied inside the try, so a key that fails to parse is returned raw under the
    // title, without any partly read lines.
    try {
        const rtl::TCallParams params(lineKey);
        const rtl::TStringList& list = params.List();
        for (int i = 0; i < list.Count(); ++i)
            pairs.emplace_back(list.Names(i), list.ValueFromIndex(i));
    } catch (const rtl::Exception&) {
        return text + "\n" + lineKey; // not a key: shown as it came
    }
    // Outside the try: an unknown profile raises to the caller instead of being shown as a raw
    // key.
    const std::vector<TProfileField> fields = GetProfile(profile);
    // Lines follow the order of the key, not of the profile. A name the profile lacks is shown
    // under that name, and a value without a mask is shown unformatted.
    for (const auto& [name, value] : pairs) {
        std::string caption = name;
        for (const TProfileField& f : fields)
            if (rtl::SameText(f.Name, name) && !f.Caption.empty())
                caption = f.Caption;
        const std::string mask = Budgetcodeutils::GetCodeMask(name);
        text += "\n" + caption + ": " + (mask.empty() ? value : Budgetcodeutils::FormatCode(value, mask));
    }
    return text;
}

// The profile is read only after lineKey has parsed, so an unreadable key is still shown even if
// EXPENSE_LINE is not in the store.
void ShowZuzIziduvLineInfo(const std::string& lineKey)
{
    nucpack::ShowMessage(BudgetLineInfoText("Строка бюджета по расходам", "EXPENSE_LINE", lineKey),
                         nucpack::NMB_ICONINFORMATION);
}

void ShowSrcBudgetLineInfo(const std::string& lineKey)
{
    nucpack::ShowMessage(BudgetLineInfoText("Строка бюджета по источникам", "SOURCE_LINE", lineKey),
                         nucpack::NMB_ICONINFORMATION);
}

} // namespace product::Budget_dm
