#include "platform/deskpack/Filter.h"

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NRowHelper.h"

#include <gtest/gtest.h>

using namespace deskpack;

namespace {

TEST(FilterHelpers, MembershipByFramingWithCommas)
{
    struct Case {
        const char* List;
        const char* Key;
        bool In;
    } cases[] = {
        {"3,7,12", "7", true},  {"3,7,12", "1", false}, {"3,7,12", "2", false}, {"3,7,12", "3", true},
        {"3,7,12", "12", true}, {"11,12", "1", false},  {"11,12", "12", true},  {"3, 7 ,12", "7", true},
        {"", "7", false},       {"7", "7", true},       {"3,7,12", "", false},  {"17", "7", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInCommaList(c.List, c.Key), c.In) << c.List << " / " << c.Key;
    EXPECT_TRUE(IsInCommaList("3,7,12", std::int64_t{7}));
    EXPECT_FALSE(IsInCommaList("11,12", std::int64_t{1}));
}

TEST(FilterHelpers, RestoreReadsTheKeyOrABareNumber)
{
    struct Case {
        const char* Params;
        std::int64_t Expected;
    } cases[] = {
        {"PERMISSION_TYPE_ID=5", 5},
        {"permission_type_id=5,OTHER=1", 5}, // keys without regard to case
        {"OTHER=1,PERMISSION_TYPE_ID=17", 17},
        {"5", 5}, // bare number: as if under the key
        {" 42 ", 42},
        {"OTHER=1", -1},                // key absent: no limit
        {"PERMISSION_TYPE_ID=abc", -1}, // not a number: no limit
        {"PERMISSION_TYPE_ID=", -1},
        {"abc", -1},
        {"", -1},
        {"-1", -1},
        {"9000000000", 9000000000},     // 64-bit
        {"5,PERMISSION_TYPE_ID=7", -1}, // first item unnamed: the whole text, no number
        {",PERMISSION_TYPE_ID=7", 7},   // empty items do not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoreFilterKey(c.Params, "PERMISSION_TYPE_ID"), c.Expected) << '"' << c.Params << '"';
}

TEST(FilterHelpers, RestoreTextTakesAKeyListOrTheWholeText)
{
    EXPECT_EQ(RestoreFilterText(R"("DIRECTIONTYPE_LIST=3,7,12",X=1)", "DIRECTIONTYPE_LIST"), "3,7,12");
    EXPECT_EQ(RestoreFilterText("X=1", "DIRECTIONTYPE_LIST"), "");
    EXPECT_EQ(RestoreFilterText("3,7,12", "DIRECTIONTYPE_LIST"), "3,7,12");
    // Read by name only when the first item is a pair.
    EXPECT_EQ(RestoreFilterText("3,DIRECTIONTYPE_LIST=7", "DIRECTIONTYPE_LIST"), "3,DIRECTIONTYPE_LIST=7");
    EXPECT_EQ(RestoreFilterText("", "DIRECTIONTYPE_LIST"), "");
}

// A book's filter: rows whose TYPE_ID is the restored key, every row for -1.
class TTypeFilter : public TFilter {
public:
    void Restore(const std::string& params) { FTypeID = RestoreFilterKey(params, "TYPE_ID"); }
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        if (FTypeID != -1)
            Accept = Store.GetAsString(Row, "TYPE_ID") == std::to_string(FTypeID);
    }

private:
    std::int64_t FTypeID = -1;
};

TEST(FilterObject, InstalledOnADataSetLimitsItsRows)
{
    nucpack::TNDataStore store;
    store.AddField("ID", nucpack::ftLargeint);
    store.AddField("TYPE_ID", nucpack::ftLargeint);
    for (int i = 1; i <= 6; ++i)
        store.AddRow({rtl::Variant(i), rtl::Variant(i % 3)});
    store.SetActive(true);
    nucpack::TNDataSet ds;
    ds.SetDataStore(&store);
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 6);

    TTypeFilter filter;
    filter.Restore("2");
    filter.InstallOn(ds);
    EXPECT_EQ(ds.RecordCount(), 2); // IDs 2 and 5

    filter.Restore("TYPE_ID=x");
    ds.SoftRefresh();
    EXPECT_EQ(ds.RecordCount(), 6);
}

} // namespace
