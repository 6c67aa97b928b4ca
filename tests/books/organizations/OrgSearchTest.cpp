// The search of the organizations list as the user types it: one filter on
// an ordered view, re-applied after every change of the search text, against
// the plain test (a fresh filter over every row) for the same rows. The fast
// paths (byte search, rows skipped because an earlier text missed them, the
// filter pass in storage order) must never change which rows show or their order.
#include "books/organizations/OrgFilter.h"
#include "tests/books/organizations/OrgTestData.h"

#include "tests/support/BookSession.h"

#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/product/OrgStores.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using nucpack::nd::UpperText;
using organizations::TOrgFilter;

using Ids = std::vector<std::int64_t>;

class OrgSearchTest : public testsupport::TBookSession {
public:
    void SetUp() override
    {
        orgtest::LoadOrgData(server.AppServer());
        store = &product::OrgStore();
        store->Open();
        std::int64_t id = 100;
        for (const char* caption : {"Ёлочка", "ёлочка малая", "ЕЛОЧКА без точек", "школа искусств", "ШКОЛА № 12",
                                    "School Nr. 5", "sCHOOL of arts", "Школа № 121", "Завод «Ёрш»", "ЁЁЁ"})
            AddOrg(id++, caption);
    }

    void AddOrg(std::int64_t id, const std::string& caption)
    {
        nucpack::TNRow row(static_cast<std::size_t>(store->FieldCount()));
        row[static_cast<std::size_t>(store->FieldIndexByName("ID"))] = rtl::Variant(static_cast<long long>(id));
        row[static_cast<std::size_t>(store->FieldIndexByName("NAME"))] = rtl::Variant("k" + std::to_string(id));
        row[static_cast<std::size_t>(store->FieldIndexByName("CAPTION"))] = rtl::Variant(caption);
        row[static_cast<std::size_t>(store->FieldIndexByName("DESCRIPTION"))] = rtl::Variant("Организация " + caption);
        row[static_cast<std::size_t>(store->FieldIndexByName("ROLEMASK"))] = rtl::Variant(1);
        row[static_cast<std::size_t>(store->FieldIndexByName("ACCESS_MODE"))] = rtl::Variant(3);
        store->AddRow(row);
    }

    // The IDs of the view, in its order.
    static Ids Shown(nucpack::TNDataSet& view)
    {
        Ids ids;
        for (view.First(); !view.Eof(); view.Next())
            ids.push_back(rtl::VarToInt64Def(view.FieldByName("ID").Value(), -99));
        return ids;
    }

    // The plain test: a fresh filter with the text over every row, in the
    // order CAPTION;ID of an unfiltered view.
    Ids Plain(const std::string& searchText)
    {
        TOrgFilter fresh("", false, *store);
        fresh.SearchText = searchText;
        nucpack::TNDataSet all;
        all.SetDataStore(store);
        all.SetIndexFields("CAPTION;ID");
        all.Open();
        Ids ids;
        for (all.First(); !all.Eof(); all.Next()) {
            bool accept = true;
            fresh.Filter(*store, all.StoreIndex(), accept);
            if (accept)
                ids.push_back(rtl::VarToInt64Def(all.FieldByName("ID").Value(), -99));
        }
        return ids;
    }

    nucpack::TNDataStore* store = nullptr;
};

TEST_F(OrgSearchTest, TypedTextsShowWhatThePlainTestShows)
{
    struct TStep {
        TStep(const char* typed, std::function<void(OrgSearchTest&)> before = {}, const char* during = nullptr,
              const char* queued = nullptr)
            : Typed(typed), Before(std::move(before)), During(during), Queued(queued)
        {}
        const char* Typed;                          // as typed (upper-cased as the edit does)
        std::function<void(OrgSearchTest&)> Before; // a change of the rows before the re-filter
        const char* During;                         // typed when the re-filter has tested half the rows
        // Typed on the terminal while the re-filter has tested half the rows:
        // it waits in the input queue for the pass's next safe point.
        const char* Queued;
    };
    const auto manyRows = [](OrgSearchTest& t) {
        // Enough rows for the re-filter to look for new values on its way
        // (made once for the cases that need them).
        if (t.store->GetRecordCount() >= 9000)
            return;
        for (std::int64_t i = 0; i < 9000; ++i)
            t.AddOrg(1000 + i, (i % 3 ? "Школа № " : "Детский сад № ") + std::to_string(i));
    };
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
    };
    const std::vector<TCase> cases = {
        {"Cyrillic, extended letter by letter",
         {{"ш"}, {"шк"}, {"шко"}, {"школа"}, {"школа №"}, {"школа № 12"}, {"школа № 121"}}},
        {"Cyrillic case", {{"ШКОЛА"}, {"школа"}, {"ШкОлА и"}}},
        {"Latin case", {{"s"}, {"sc"}, {"SCHOOL"}, {"school o"}, {"school"}, {"arts"}}},
        {"Ё and Е differ", {{"ё"}, {"ёл"}, {"ёлочка"}, {"елочка"}, {"Ё"}, {"ЁЁ"}, {"ЁЁЁЁ"}}},
        {"shortened and extended again", {{"школа № 12"}, {"школа № 1"}, {"школа"}, {"школа № 12"}, {"школа № 121"}}},
        {"empty text between", {{"школа"}, {""}, {"школа №"}, {""}, {""}, {"а"}}},
        {"the same text again", {{"ёлочка"}, {"ёлочка"}, {"ёлочка"}}},
        {"text found inside, not only at the start", {{"очка"}, {"ёлочка"}, {"лочка"}, {"малая"}}},
        {"no row holds it", {{"щщщ"}, {"щщщщ"}, {"щщ"}}},
        {"a row changes between two re-filters",
         {{"ёлоч"},
          {"ёлочк",
           [](OrgSearchTest& t) {
               // A row that missed "ЁЛОЧ" now holds "ЁЛОЧКА".
               t.store->SetValue(t.store->GetRecordCount() - 1, "CAPTION", rtl::Variant("Ёлочка вторая"));
           }},
          {"ёлочка", [](OrgSearchTest& t) { t.AddOrg(200, "Новая ёлочка"); }}}},
        {"a new text typed while the re-filter runs",
         {{"ш", manyRows},
          {"ш", {}, "школа № 121"},
          {"школа № 12", {}, "сад"},
          {"сад", {}, "школа № 1"},
          {"школа № 1", {}, ""},
          {"", {}, "школа № 8999"}}},
        {"a change during a re-filter, queued as typed input",
         {{"ш", manyRows},
          {"школа", {}, nullptr, "школа № 121"},
          {"сад", {}, nullptr, "ш"},
          {"школа № 1", {}, nullptr, ""},
          {"", {}, nullptr, "ёлочка"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOrgFilter filter("", false, *store);
        nucpack::TNDataSet view;
        view.SetDataStore(store);
        view.SetIndexFields("CAPTION;ID");
        filter.InstallOn(view);
        view.Open();
        for (const TStep& step : c.Steps) {
            SCOPED_TRACE(step.Typed);
            if (step.Before)
                step.Before(*this);
            filter.SearchText = UpperText(step.Typed);
            if (step.Queued) {
                // The queued text reaches the filter as the edit's change
                // does; the pass starts over with it from that safe point.
                int seen = 0, takenAt = -1;
                const std::string queued = step.Queued;
                vcl::Application().SetSafePointHandler([&](const std::string& line) {
                    filter.SearchText = UpperText(line);
                    takenAt = seen;
                    return true;
                });
                view.SetOnFilter([&](nucpack::TNDataStore& s, int row, bool& accept) {
                    if (++seen == store->GetRecordCount() / 2)
                        vcl::Application().QueueInput(queued);
                    filter.Filter(s, row, accept);
                });
                view.SoftRefresh();
                vcl::Application().SetSafePointHandler({});
                view.SetOnFilter(filter.AsFilterEvent());
                EXPECT_FALSE(vcl::Application().InputPending());
                EXPECT_GE(takenAt, store->GetRecordCount() / 2) << "taken during the pass";
                EXPECT_LT(takenAt, store->GetRecordCount() / 2 + 4096) << "at the next safe point";
                EXPECT_GT(seen, store->GetRecordCount()) << "the pass started over";
                EXPECT_EQ(Shown(view), Plain(UpperText(queued)));
                continue;
            }
            if (step.During) {
                // The re-filter that runs when the new text comes shows the
                // new text's rows: its pass starts over, nothing of the old
                // text stays.
                int seen = 0;
                const std::string during = UpperText(step.During);
                view.SetOnFilter([&](nucpack::TNDataStore& s, int row, bool& accept) {
                    if (++seen == store->GetRecordCount() / 2)
                        filter.SearchText = during;
                    filter.Filter(s, row, accept);
                });
                view.SoftRefresh();
                view.SetOnFilter(filter.AsFilterEvent());
                EXPECT_GT(seen, store->GetRecordCount()) << "the pass started over";
                EXPECT_LT(seen, store->GetRecordCount() * 2) << "from where the new text came, not after the end";
                EXPECT_EQ(Shown(view), Plain(during));
                continue;
            }
            view.SoftRefresh();
            EXPECT_EQ(Shown(view), Plain(filter.SearchText));
        }
    }
}

TEST_F(OrgSearchTest, TextChangedWhileTheRowsAreFilteredIsAppliedByTheNextRefilter)
{
    // The text changes in the middle of a pass (the rows before it saw the
    // old text, those after it the new one); the next pass shows exactly what
    // the plain test shows for the new text, shorter or longer.
    for (const char* next : {"ш", "школа № 121", "ёлочка", ""}) {
        SCOPED_TRACE(next);
        TOrgFilter filter("", false, *store);
        nucpack::TNDataSet view;
        view.SetDataStore(store);
        view.SetIndexFields("CAPTION;ID");
        filter.InstallOn(view);
        view.Open();
        filter.SearchText = UpperText("школа № 12");
        view.SoftRefresh();
        int seen = 0;
        const std::string changed = UpperText(next);
        view.SetOnFilter([&](nucpack::TNDataStore& s, int row, bool& accept) {
            if (++seen == store->GetRecordCount() / 2)
                filter.SearchText = changed;
            filter.Filter(s, row, accept);
        });
        view.SoftRefresh();
        filter.InstallOn(view);
        EXPECT_EQ(Shown(view), Plain(changed));
    }
}

} // namespace
