// The units of measure as a user works with them: which units the list
// shows (the hidden group, the group filter, the group column with full
// planning), the actions' rules for records of other installations and for
// ID 0, and the card's group, checks and view mode.
#include "books/goods/UnitDocument_Form.h"
#include "books/goods/UnitList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdDocumentForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/grid/GridColumns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using goods::TUnitDocumentForm;
using goods::TUnitListForm;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// The leading part of an ID tells its installation by whole division: 1900000001 / 10^9 is 1, the
// prefix of this one, and 2000000001 / 10^9 is 2, another one. The group numbers noted here are
// what the filter tests below rely on.
constexpr std::int64_t kPiece = 1900000001;   // шт, group 11
constexpr std::int64_t kKilo = 1900000002;    // кг, group 2
constexpr std::int64_t kPack = 1900000005;    // уп, group 12
constexpr std::int64_t kService = 1900031001; // group 1
constexpr std::int64_t kTonne = 2000000001;   // installation 2

// The module member keeps the list's owner alive while a test uses the window, and NewCard looks
// for the card among that module's children. OpenList must therefore come before NewCard.
class UnitTest : public testsupport::TBookSession {
protected:
    TUnitListForm& OpenList()
    {
        module = OpenModule("UNIT");
        return dynamic_cast<TUnitListForm&>(WindowOf(module.Get()));
    }
    // Reads the list's own dataset, so it sees what the current filter lets through. It leaves the
    // cursor at the end, and a test that needs a current record must call Current afterwards.
    static std::set<std::int64_t> Listed(TUnitListForm& list)
    {
        std::set<std::int64_t> ids;
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            ids.insert(list.cdsID->AsLargeInt());
        return ids;
    }
    // Stops with the cursor on the wanted record and updates the two actions there, so their state
    // belongs to that record. When the ID is not listed it returns false with the cursor at the
    // end and the actions not updated.
    static bool Current(TUnitListForm& list, std::int64_t id)
    {
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            if (list.cdsID->AsLargeInt() == id) {
                list.EditAction->Update();
                list.DeleteAction->Update();
                return true;
            }
        return false;
    }
    TUnitDocumentForm& NewCard(TUnitListForm& list)
    {
        Press(list, "NewAction");
        return dynamic_cast<TUnitDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    }
    // Sets the parameter on the server first and refreshes the client's system data after it; in
    // the other order the refresh would still read the old value.
    void PlanningFull(bool on)
    {
        server.AppServer().SetParam("planning.full", on ? "1" : "0");
        deskpack::SysDM().Refresh();
    }

    com::ComPtr<host::IClientObject> module;
};

TEST_F(UnitTest, TheHiddenGroupIsNeverListedAndTheGroupFilterKeepsItsGroups)
{
    auto& list = OpenList();
    EXPECT_EQ(list.Caption(), "Единицы измерения товаров и услуг");
    // Kept as the measure for the end of the test, where clearing the filter must bring back
    // exactly this set.
    const std::set<std::int64_t> all = Listed(list);
    EXPECT_EQ(all.count(kService), 0u);
    EXPECT_EQ(all.count(kPiece), 1u);
    EXPECT_EQ(all.count(kTonne), 1u);
    struct Case {
        const char* Groups;
        std::set<std::int64_t> Shown;
    };
    // The shown sets are compared whole, so a further unit in one of these groups in the test data
    // would fail the case. In "1,11" the hidden group adds nothing and group 11 gives its one
    // unit.
    const Case cases[] = {
        {"11,12", {kPiece, kPack}},
        {"2", {kKilo, kTonne}},
        // Group 1 chosen in the filter: still none of its units.
        {"1", {}},
        {"1,11", {kPiece}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Groups);
        // Several groups are given as one string of IDs with commas. Each case replaces the filter
        // of the one before, with no clearing in between.
        list.edtGroup->SetKeyValue(rtl::Variant(std::string(c.Groups)));
        EXPECT_EQ(Listed(list), c.Shown);
    }
    list.edtGroup->Clear();
    EXPECT_EQ(Listed(list), all);
}

TEST_F(UnitTest, TheGroupFilterIsSavedWithTheWindowAndSetBackOnTheNextOpening)
{
    {
        auto& list = OpenList();
        list.edtGroup->SetKeyValue(rtl::Variant(std::string("11,12")));
        // The window is closed, its owner released and the pending messages run before the list is
        // opened again, so the second opening builds a new window. The inner block ends the old
        // reference's scope along with it.
        list.Close();
        module = nullptr;
        ProcessMessages();
    }
    auto& list = OpenList();
    EXPECT_EQ(rtl::VarToStr(list.edtGroup->KeyValue()), "11,12");
    // The restored filter must also be applied: the records are already narrowed, though nobody
    // touched the filter in this window.
    EXPECT_EQ(Listed(list), (std::set<std::int64_t>{kPiece, kPack}));
}

TEST_F(UnitTest, FullPlanningShowsTheGroupColumnTheFilterAndTheCardsGroup)
{
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full planning" : "no full planning");
        // Resets what the previous pass left behind. The parameter is set after the reset and
        // before the list opens, so the new window is built under the mode being tested.
        testsupport::ResetFrameworkState();
        PlanningFull(full);
        auto& list = OpenList();
        EXPECT_EQ(list.Grid->Columns().FindColumn("UnitGroupName")->Visible(), full);
        EXPECT_EQ(list.pnl_StdListFilter->Visible(), full);
        EXPECT_EQ(list.FilterPnlAction->Visible(), full);
        EXPECT_EQ(list.act_RestoreFilter->Visible(), full);
        auto& card = NewCard(list);
        EXPECT_EQ(card.eGroup->Visible(), full);
        EXPECT_EQ(card.GroupLabel->Visible(), full);
        EXPECT_EQ(card.Caption(), "Новая единица измерения");
        // Each pass uses its own name, so the second insert does not repeat the unit sent by the
        // first.
        TypeInto(card, "eUnitName", full ? "рул" : "пач");
        // Without this the second pass would also count the insert of the first, and the size
        // check of 1 would fail.
        server.ClearRequests();
        Press(card, "OKButton");
        const auto inserts = RequestsTo("REFERENCE", "insert");
        ASSERT_EQ(inserts.size(), 1u);
        // A new unit is of the group 0 unless another one is chosen.
        EXPECT_EQ(testsupport::RecordAttr(inserts[0], "UNITGROUP_ID"), "0");
        EXPECT_EQ(testsupport::RecordAttr(inserts[0], "NAME"), full ? "рул" : "пач");
        module = nullptr;
    }
}

TEST_F(UnitTest, TheCardRefusesABlankNameAndWithFullPlanningAGroupWithoutText)
{
    auto& list = OpenList();
    struct Case {
        const char* Name;
        bool ClearGroup;
        bool Full;
        const char* Message;
        const char* Focus;
    };
    // A name of spaces counts as blank just like an empty one, and the name is required in both
    // planning modes. The third case has a name, so only the cleared group can stop it.
    const Case cases[] = {
        {"", false, true, "Наименование должно быть заполнено !", "eUnitName"},
        {"   ", false, false, "Наименование должно быть заполнено !", "eUnitName"},
        {"бут", true, true, "Группа должна быть заполнена !", "eGroup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.ClearGroup ? " no group" : ""));
        // The mode changes while the list stays open, so each card must follow the value in force
        // when it is used, not the one from the list's opening.
        PlanningFull(c.Full);
        auto& card = NewCard(list);
        TypeInto(card, "eUnitName", c.Name);
        if (c.ClearGroup)
            card.eGroup->Clear();
        server.ClearRequests();
        ExpectMessage(c.Message);
        Press(card, "OKButton");
        EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
        // ASSERT guards the next line, which asks the control for its name.
        ASSERT_NE(card.ActiveControl(), nullptr);
        EXPECT_EQ(card.ActiveControl()->Name(), c.Focus);
        // The refusal leaves the text as typed: the three spaces are still there, not trimmed.
        EXPECT_EQ(card.eUnitName->Text(), c.Name);
        // Every new card has the same key, "Insert", so the refused one is cancelled and its
        // messages run before the next pass asks for a new card.
        Press(card, "CancelButton");
        ProcessMessages();
    }
    // Without full planning the group is not asked for.
    PlanningFull(false);
    auto& card = NewCard(list);
    TypeInto(card, "eUnitName", "бут");
    card.eGroup->Clear();
    Press(card, "OKButton");
    // The last clearing was in the final pass of the loop, which sent no insert, so the one
    // request counted here is from this card.
    EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
}

TEST_F(UnitTest, OtherInstallationsUnitsAreOnlyViewedAndUnitZeroIsNotOpened)
{
    // The three records are loaded before the list is opened, so that the list reads them, the
    // unit with ID 0 included.
    server.AppServer().LoadDataText("<DATA book=\"UNIT\"><ROW ID=\"0\" VERSION=\"1\" NAME=\"нул\" UNITGROUP_ID=\"0\"/>"
                                    "<ROW ID=\"1900000001\" VERSION=\"1\" NAME=\"шт\" UNITGROUP_ID=\"11\"/>"
                                    "<ROW ID=\"2000000001\" VERSION=\"1\" NAME=\"т\" UNITGROUP_ID=\"2\"/></DATA>",
                                    "units.xml");
    auto& list = OpenList();
    struct Case {
        std::int64_t Id;
        bool Edit;
        bool Delete;
        const char* Hint;
    };
    // Editing stays enabled for the foreign unit because the same action opens it for viewing,
    // which the hint tells the user. For ID 0 the hint is the same but both actions are off.
    const Case cases[] = {
        {kPiece, true, true, ""},
        {kTonne, true, false, "Просмотр"},
        // ID 0 is of no installation here (0 / 10^9 is 0, the prefix is 1).
        {0, false, false, "Просмотр"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        ASSERT_TRUE(Current(list, c.Id));
        EXPECT_EQ(list.EditAction->Enabled(), c.Edit);
        EXPECT_EQ(list.DeleteAction->Enabled(), c.Delete);
        EXPECT_EQ(list.EditAction->Hint(), c.Hint);
    }
    // The foreign unit's card opens in view mode.
    ASSERT_TRUE(Current(list, kTonne));
    Press(list, "EditAction");
    auto& card = dynamic_cast<TUnitDocumentForm&>(
        WindowOf(testsupport::Child(module.Get(), "Edit_" + std::to_string(kTonne)).Get()));
    EXPECT_EQ(card.CurMode(), deskpack::cmView);
    // rfind with position 0 can match only at the start, so this checks how the caption begins and
    // lets more text follow the unit's name.
    EXPECT_EQ(card.Caption().rfind("Редактирование единицы измерения т", 0), 0u) << card.Caption();
}

TEST_F(UnitTest, AnEditedUnitKeepsItsFieldsAndWritesThemBack)
{
    auto& list = OpenList();
    ASSERT_TRUE(Current(list, kPack));
    Press(list, "EditAction");
    auto& card = dynamic_cast<TUnitDocumentForm&>(
        WindowOf(testsupport::Child(module.Get(), "Edit_" + std::to_string(kPack)).Get()));
    EXPECT_EQ(card.CurMode(), deskpack::cmEdit);
    // Compared whole, unlike in view mode: an editable card's caption ends with the unit's name.
    EXPECT_EQ(card.Caption(), "Редактирование единицы измерения уп");
    EXPECT_EQ(card.eGroup->Text(), "Упаковочные единицы");
    EXPECT_EQ(card.edtOkei->Text(), "778");
    // Only this field is changed. It is stored as CAPTION, while the short name goes out
    // separately as NAME.
    TypeInto(card, "mDescription", "Упаковка (пачка)");
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "CAPTION"), "Упаковка (пачка)");
    // The card shows the group by its name, but the record carries its ID. The untouched fields
    // are sent with the update too, so a field the card failed to load would show up here.
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "UNITGROUP_ID"), "12");
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "OKEI"), "778");
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "NAME"), "уп");
}

} // namespace
