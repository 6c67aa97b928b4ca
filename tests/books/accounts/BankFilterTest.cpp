// The row tests of the bank and office filters, as tables of what the
// filter holds against the row it looks at; and how they read their call
// parameters.
#include "books/accounts/BankFilter.h"
#include "books/accounts/FilialFilter.h"

#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using accounts::TBankFilter;
using accounts::TFilialFilter;

// A store of one row. Switches and identifiers are texts here, as a store
// whose fields came from the rows would hold them; typed is the bank store's
// own shape.
struct TOneRow {
    // Builds the store's fields first and then adds one row through XML. The row gets ID 5 unless
    // Values brings its own. With Typed set, the identifiers and the active mark become 64-bit
    // integers, otherwise they are texts of up to 20 characters.
    explicit TOneRow(const std::map<std::string, std::string>& Values, bool Typed = false)
    {
        const auto number = [&](const char* name) {
            Store.AddField(name, Typed ? nucpack::ftLargeint : nucpack::ftString, Typed ? 0 : 20);
        };
        number("ID");
        for (const char* name : {"BIC", "CORACCOUNT", "DESCRIPTION", "CITY_TYPE", "BANK_TYPE", "CITY_NAME"})
            Store.AddField(name, nucpack::ftString, 255);
        number("IS_ACTIVE");
        number("BANK_ID");
        xml::Document doc;
        xml::Element row = doc.appendChild(doc.createElement("ROW"));
        row.setAttribute("ID", "5");
        // An empty value writes no attribute, so "" in a case means a row without that field's
        // value. Values are set after the default ID, so {"ID", "-3"} replaces the 5.
        for (const auto& [name, value] : Values)
            if (!value.empty())
                row.setAttribute(name, value);
        Store.AddXMLRow(row, false);
    }
    bool Shown(nucpack::TNDataStore& store, deskpack::TFilter& filter)
    {
        // The answer starts as true and the filter takes it back to hide the row. A filter that
        // leaves it alone shows the row.
        bool accept = true;
        filter.Filter(store, 0, accept);
        return accept;
    }
    nucpack::TNDataStore Store;
};

// What the list's panel puts into the filter (upper-cased as it does).
struct TPanel {
    // These must be given in upper case: the filter folds the row's text but compares the panel's
    // text as it stands. An empty text switches its test off.
    std::string Bic, Account, Name, CityType, CityName;
    // НКО is left out on purpose of the cases below, which use it as the type not chosen.
    std::vector<std::string> Types{"АКБ", "БАНК", "КБ", "РКЦ"};
    bool Active = true;
    bool TypesAndActive = true;
};

TEST(BankFilterTest, TheEightRowTestsShowOrHideARowAsThePanelSays)
{
    struct Case {
        const char* What;
        TPanel Panel;
        std::map<std::string, std::string> Row;
        bool Shown;
    };
    // This row passes the default panel. A case changes the row, the panel or both from here, so a
    // wrong result points to the test named in its heading.
    const std::map<std::string, std::string> bank = {
        {"BIC", "044525101"},
        {"CORACCOUNT", "30101810800000025101"},
        {"DESCRIPTION", "Банк «Невский»"},
        {"CITY_TYPE", "г"},
        {"BANK_TYPE", "БАНК"},
        {"CITY_NAME", "Казань"},
        {"IS_ACTIVE", "1"},
    };
    // Copies the bank and overwrites the named fields. A change to "" ends up as a missing value,
    // because TOneRow skips empty texts.
    const auto with = [&](std::initializer_list<std::pair<const std::string, std::string>> changes) {
        std::map<std::string, std::string> row = bank;
        for (const auto& [name, value] : changes)
            row[name] = value;
        return row;
    };
    // Starts from the default panel and lets the callback change only what the case is about.
    const auto panel = [](std::function<void(TPanel&)> set) {
        TPanel p;
        set(p);
        return p;
    };
    // Missing values are not treated alike. A row without BIC, settlement kind or settlement name
    // passes those tests, but one without account or type is hidden. A missing active mark is
    // shown under either flag, while the unreadable "да" counts as active. Kinds are compared
    // whole, so П does not take пгт, and types are compared with their case, so "банк" is not
    // БАНК.
    const Case cases[] = {
        {"a plain active bank", {}, bank, true},
        // 1. records not yet saved
        {"a negative ID", {}, with({{"ID", "-3"}}), false},
        {"an ID that is no number", {}, with({{"ID", "новый"}}), false},
        // 2. BIC prefix
        {"BIC 0445 on 044525101", panel([](TPanel& p) { p.Bic = "0445"; }), bank, true},
        {"BIC 0445 on 045004641", panel([](TPanel& p) { p.Bic = "0445"; }), with({{"BIC", "045004641"}}), false},
        {"BIC 0445 on a bank without BIC", panel([](TPanel& p) { p.Bic = "0445"; }), with({{"BIC", ""}}), true},
        // 3. correspondent-account prefix
        {"account 30101810 on its bank", panel([](TPanel& p) { p.Account = "30101810"; }), bank, true},
        {"account 30102 on another", panel([](TPanel& p) { p.Account = "30102"; }), bank, false},
        {"account on a bank without one", panel([](TPanel& p) { p.Account = "30101"; }), with({{"CORACCOUNT", ""}}),
         false},
        // 4. name prefix, typed in lower case (the panel upper-cases it)
        {"name \"банк\" on \"Банк «Невский»\"", panel([](TPanel& p) { p.Name = "БАНК"; }), bank, true},
        {"name \"банк\" on \"банк Волжский\"", panel([](TPanel& p) { p.Name = "БАНК"; }),
         with({{"DESCRIPTION", "банк Волжский"}}), true},
        {"name \"банк\" on \"АКБ Банк\"", panel([](TPanel& p) { p.Name = "БАНК"; }),
         with({{"DESCRIPTION", "АКБ Банк"}}), false},
        // 5. settlement kind, whole and trimmed
        {"kind Г on \" г \"", panel([](TPanel& p) { p.CityType = "Г"; }), with({{"CITY_TYPE", " г "}}), true},
        {"kind Г on пгт", panel([](TPanel& p) { p.CityType = "Г"; }), with({{"CITY_TYPE", "пгт"}}), false},
        {"kind П on пгт", panel([](TPanel& p) { p.CityType = "П"; }), with({{"CITY_TYPE", "пгт"}}), false},
        {"kind Г on a bank without one", panel([](TPanel& p) { p.CityType = "Г"; }), with({{"CITY_TYPE", ""}}), true},
        // 6. the chosen types, exactly
        {"a type not chosen", {}, with({{"BANK_TYPE", "НКО"}}), false},
        {"a chosen type in another case", {}, with({{"BANK_TYPE", "банк"}}), false},
        {"no type", {}, with({{"BANK_TYPE", ""}}), false},
        {"no types chosen", panel([](TPanel& p) { p.Types.clear(); }), bank, false},
        {"a type not chosen, types not tested", panel([](TPanel& p) { p.TypesAndActive = false; }),
         with({{"BANK_TYPE", "НКО"}}), true},
        // 7. settlement-name prefix
        {"settlement КАЗ on Казань", panel([](TPanel& p) { p.CityName = "КАЗ"; }), bank, true},
        {"settlement КАЗ on Москва", panel([](TPanel& p) { p.CityName = "КАЗ"; }), with({{"CITY_NAME", "Москва"}}),
         false},
        {"settlement КАЗ without one", panel([](TPanel& p) { p.CityName = "КАЗ"; }), with({{"CITY_NAME", ""}}), true},
        // 8. active flag × IS_ACTIVE
        {"active on an inactive bank", {}, with({{"IS_ACTIVE", "0"}}), false},
        {"active on a bank without the mark", {}, with({{"IS_ACTIVE", ""}}), true},
        {"active on an unreadable mark", {}, with({{"IS_ACTIVE", "да"}}), true},
        {"active on \"False\"", {}, with({{"IS_ACTIVE", "False"}}), false},
        {"inactive on an active bank", panel([](TPanel& p) { p.Active = false; }), bank, false},
        {"inactive on an inactive bank", panel([](TPanel& p) { p.Active = false; }), with({{"IS_ACTIVE", "0"}}), true},
        {"inactive on a bank without the mark", panel([](TPanel& p) { p.Active = false; }), with({{"IS_ACTIVE", ""}}),
         true},
        {"inactive on an unreadable mark", panel([](TPanel& p) { p.Active = false; }), with({{"IS_ACTIVE", "да"}}),
         false},
        {"inactive, not tested", panel([](TPanel& p) {
             p.Active = false;
             // With this off the flag above has no effect: the bank is active, the panel asks for
             // inactive ones, and the row is still shown.
             p.TypesAndActive = false;
         }),
         bank, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TOneRow row(c.Row);
        // Empty parameters leave the texts empty. The second argument sets whether types and the
        // active flag are tested, which the case then overrides.
        TBankFilter filter("", true);
        // The fields are set directly rather than through Restore, so no parameter parsing comes
        // between the panel's values and the row tests.
        filter.BicText = c.Panel.Bic;
        filter.CorAccountText = c.Panel.Account;
        filter.NameText = c.Panel.Name;
        filter.CityTypeText = c.Panel.CityType;
        filter.CityNameText = c.Panel.CityName;
        filter.BankTypes = c.Panel.Types;
        filter.IsActive = c.Panel.Active;
        filter.TestTypesAndActive = c.Panel.TypesAndActive;
        EXPECT_EQ(row.Shown(row.Store, filter), c.Shown);
    }
}

TEST(BankFilterTest, TheTypedBankStoreIsFilteredAlike)
{
    struct Case {
        const char* Active;
        bool Flag;
        bool Shown;
    };
    // In a numeric field the mark is active for anything but 0, so 7 is hidden when inactive banks
    // are asked for. A missing number is shown under both flags and is not taken for 0.
    const Case cases[] = {{"1", true, true}, {"0", true, false}, {"", true, true},
                          {"", false, true}, {"0", false, true}, {"7", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("IS_ACTIVE \"") + c.Active + "\", flag " + (c.Flag ? "on" : "off"));
        TOneRow row({{"BIC", "044525101"}, {"BANK_TYPE", "КБ"}, {"IS_ACTIVE", c.Active}}, true);
        TBankFilter filter("", true);
        filter.BankTypes = {"КБ"};
        filter.IsActive = c.Flag;
        // A prefix of the row's BIC, and the type matches as well, so the outcome rests on the
        // active mark alone.
        filter.BicText = "04452";
        EXPECT_EQ(row.Shown(row.Store, filter), c.Shown);
    }
}

TEST(BankFilterTest, RestoreTakesTheTextsAsGivenAndTheActiveFlagTrueUnlessReadAsFalse)
{
    // The quotes around the whole CITY_TYPE pair keep the spaces on both sides of its value, which
    // Restore passes on untrimmed.
    TBankFilter filter("BIC=0445,CORACCOUNT=30101,DESCRIPTION=банк,\"CITY_TYPE= г \",CITY_NAME=каз,IS_ACTIVE=0", false);
    EXPECT_EQ(filter.BicText, "0445");
    EXPECT_EQ(filter.CorAccountText, "30101");
    EXPECT_EQ(filter.NameText, "банк") << "the parameter's case is kept";
    EXPECT_EQ(filter.CityTypeText, " г ");
    EXPECT_EQ(filter.CityNameText, "каз");
    EXPECT_FALSE(filter.IsActive);
    // The constructor's second argument, false here, turns off the tests of type and active flag.
    EXPECT_FALSE(filter.TestTypesAndActive);

    struct Case {
        const char* Params;
        bool Active;
    };
    // Only a value that reads as false, such as 0 or "false", clears the flag. "нет", an empty
    // value and a missing one all give true.
    const Case cases[] = {{"", true},           {"IS_ACTIVE=1", true},      {"IS_ACTIVE=нет", true},
                          {"IS_ACTIVE=", true}, {"IS_ACTIVE=false", false}, {"BIC=1", true}};
    for (const Case& c : cases) {
        // The same filter is used throughout, so the flag has to be set anew by each call: the
        // first case gives true although the constructor had read 0.
        filter.Restore(c.Params);
        EXPECT_EQ(filter.IsActive, c.Active) << c.Params;
    }

    // Text that is not call parameters: refused, the filter as it was.
    filter.Restore("BIC=0445,IS_ACTIVE=0");
    // The opening quote is never closed. The refused text holds 04 and 1 where the filter holds
    // 0445 and 0, so a half-done reading would show in the two checks below.
    EXPECT_THROW(filter.Restore("\"BIC=04,IS_ACTIVE=1"), rtl::EConvertError);
    EXPECT_EQ(filter.BicText, "0445");
    EXPECT_FALSE(filter.IsActive);
}

TEST(BankFilterTest, AStoreWithoutAFieldTheTestReadsIsRefusedByName)
{
    nucpack::TNDataStore store;
    // Only ID and BIC exist. The filter's account text is empty, yet CORACCOUNT is still looked
    // up, and as the first field missing it is the one named in the error.
    store.AddField("ID", nucpack::ftLargeint);
    store.AddField("BIC", nucpack::ftString, 9);
    xml::Document doc;
    xml::Element row = doc.appendChild(doc.createElement("ROW"));
    row.setAttribute("ID", "1");
    store.AddXMLRow(row, false);
    TBankFilter filter("", true);
    bool accept = true;
    try {
        filter.Filter(store, 0, accept);
        // Leaves the test if the filter raised nothing. The error is caught by hand because its
        // text is compared, not just its type.
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Не найдено поле \"CORACCOUNT\"");
    }
}

TEST(FilialFilterTest, RestoreReadsTheBankFromBankIdOrTheBareText)
{
    struct Case {
        const char* Params;
        std::int64_t Bank;
    };
    // A bare number counts only when it is the whole text, with spaces around it allowed. In
    // "4,BANK_ID=5" the mixture gives no bank at all, not 4 or 5. -1 stands for no bank chosen.
    const Case cases[] = {
        {"BANK_ID=2", 2},     {"9", 9},
        {" 12 ", 12},         {"", -1},
        {"BANK_ID=x", -1},    {"OTHER=3", -1},
        {"BANK_ID=", -1},     {"банк", -1},
        {"A=1,BANK_ID=4", 4}, {"4,BANK_ID=5", -1},
    };
    // No fields are needed, because only the reading of the parameters is looked at and no row is
    // tested.
    nucpack::TNDataStore store;
    for (const Case& c : cases) {
        TFilialFilter filter(c.Params, false, store);
        EXPECT_EQ(filter.BankID, c.Bank) << "\"" << c.Params << "\"";
    }
}

TEST(FilialFilterTest, RowsAreTestedByBankAndABankIdThatIsNoNumberCountsAsZero)
{
    struct Case {
        std::int64_t Bank;
        const char* RowBank;
        bool Shown;
    };
    // A bank of -1 shows every row here. A missing or unreadable BANK_ID counts as 0, so such rows
    // match bank 0 and are hidden from bank 2.
    const Case cases[] = {
        {-1, "2", true}, {-1, "", true}, {2, "2", true},   {2, "9", false},
        {2, "", false},  {0, "", true},  {0, "abc", true}, {2, "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Bank) + " against \"" + c.RowBank + "\"");
        TOneRow row(std::map<std::string, std::string>{{"BANK_ID", c.RowBank}});
        TFilialFilter filter("", false, row.Store);
        // Set after construction, since the empty parameters have left it at -1.
        filter.BankID = c.Bank;
        EXPECT_EQ(row.Shown(row.Store, filter), c.Shown);
    }
}

} // namespace
