/*
 * Checks the modal search form, which runs a supplied routine while shown and turns its outcome
 * into a modal result. The routine walks its items, calls Advance after every full step and stops
 * when the form is cancelled or a match is found. The first test drives the form with a counting
 * routine, the second with the routine that searches a real grid and moves its current row.
 */
#include "platform/nucpack/SearchForm.h"

#include <gtest/gtest.h>

#include "platform/nucpack/NDBGrid.h"
#include "platform/vcl/UserAgent.h"

using namespace nucpack;

namespace {

// A routine over n items that matches item `target` (-1: none).
TSearchForm::TSearchRoutine Scan(int n, int target, int* visited)
{
    // Captures by copy, so the routine can outlive this call; only the counter behind the pointer
    // is shared with the test and must stay alive.
    return [=](TSearchForm& form, bool& found) {
        int since = 0;
        for (int i = 0; i < n && !form.Cancelled(); ++i) {
            ++*visited;
            if (i == target) {
                found = true;
                return;
            }
            // The match is tested first, so a partial step is never reported: with step 25 and
            // target 60 the loop visits 61 items but advances only at 25 and 50.
            if (++since == form.Step()) {
                since = 0;
                form.Advance();
            }
        }
    };
}

} // namespace

TEST(SearchForm, ModalResultTellsFoundExhaustedOrCancelled)
{
    vcl::TScriptedUserAgent agent;
    vcl::TUserAgentScope scope(agent);
    // The scripted answer is mrNone, so the results expected below have to come from the search
    // itself.
    agent.OnModal("SearchForm", [](vcl::TCustomForm&) { return vcl::mrNone; });

    struct Case {
        int Items, Target;
        bool CancelAtFirstStep;
        int Result, Visited, Scanned;
    } cases[] = {
        {100, 60, false, vcl::mrOk, 61, 50},
        {100, -1, false, vcl::mrCancel, 100, 100},
        {100, -1, true, vcl::mrAbort, 25, 25},
        {0, -1, false, vcl::mrCancel, 0, 0},
    };
    for (const Case& c : cases) {
        int visited = 0;
        auto form = vcl::CreateForm<TSearchForm>(nullptr, "Поиск", "Просканировано записей:", 25,
                                                 Scan(c.Items, c.Target, &visited));
        // The click arrives from inside Advance, and the loop condition sees it before item 26,
        // hence 25 visited and 25 scanned.
        if (c.CancelAtFirstStep)
            form->OnProgress = [&](vcl::TObject*) { form->btnCancel->Click(); };
        EXPECT_EQ(form->ShowModal(), c.Result) << c.Items << " " << c.Target;
        EXPECT_EQ(visited, c.Visited);
        EXPECT_EQ(form->Scanned(), c.Scanned);
        EXPECT_EQ(form->lblCounter->Caption(), "Просканировано записей: " + std::to_string(c.Scanned));
        EXPECT_EQ(form->Caption(), "Поиск");
        EXPECT_FALSE(form->Visible());
    }
    agent.Verify();
}

TEST(SearchForm, GridRoutineFindsNextMatchingRow)
{
    auto owner = vcl::CreateForm<vcl::TForm>();
    auto* store = new TNDataStore(owner.get());
    store->AddField("CODE", ftString);
    store->AddField("CAPTION", ftString);
    const char* captions[] = {"Молоко", "Хлеб", "молоко сгущённое", "Сахар", "МОЛОКО топлёное"};
    for (int i = 0; i < 5; ++i)
        store->AddRow({rtl::Variant(std::to_string(i)), captions[i]});
    auto* set = new TNDataSet(owner.get());
    set->SetDataStore(store);
    set->Open();
    auto* grid = new TNDBGrid(owner.get());
    grid->SetDataSet(set);

    auto find = [&](const std::string& text, const std::string& field, bool matchCase) {
        // Step 2 is smaller than the five rows, so progress is reported in the middle of a search.
        auto form = vcl::CreateForm<TSearchForm>(nullptr, "Поиск", "Просканировано записей:", 2,
                                                 TSearchForm::GridSearchRoutine(*grid, text, field, matchCase));
        return form->ShowModal();
    };
    // The search starts after the current row: row 0 also matches without regard to case, yet row
    // 2 is the one found.
    EXPECT_EQ(find("молоко", "CAPTION", false), vcl::mrOk);
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(find("молоко", "CAPTION", false), vcl::mrOk);
    EXPECT_EQ(grid->CurrentRow(), 4);
    EXPECT_EQ(find("молоко", "CAPTION", false), vcl::mrCancel); // no more
    EXPECT_EQ(grid->CurrentRow(), 4);
    set->First();
    // With case respected and any column allowed, rows 0 and 2 no longer match and the search runs
    // on to row 4.
    EXPECT_EQ(find("МОЛОКО", "", true), vcl::mrOk);
    EXPECT_EQ(grid->CurrentRow(), 4);
    set->First();
    EXPECT_EQ(find("3", "", false), vcl::mrOk); // any shown column
    EXPECT_EQ(grid->CurrentRow(), 3);
    EXPECT_THROW(find("x", "NAME", false), grid::EGridError);
}
