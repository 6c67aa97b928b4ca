// The list of a transfer's paying and receiving lines: what it lists under
// each name and kind, its caption, the filters a caller locks, the panel
// filter and the full-rights action by the line's side.
#include "books/transfers/AimList_Form.h"
#include "books/transfers/TransferText.h"

#include "tests/support/BookSession.h"

#include "platform/product/Budgetcodeutils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using testsupport::Press;
using testsupport::TObjectKind;
using testsupport::TypeInto;
using testsupport::WindowOf;
using transfers::TAimListForm;

// The sample lines (host/data/purposefulgrantaims.xml) the current budget 12
// lists: receiving lines of 24001 (25116, 25117, 25125), paying lines of
// 24001 (25101, 25102, 25110).
class AimListTest : public testsupport::TBookSession {
protected:
    // Both names are bound to the module and the reference classes before anything is opened,
    // since the tests open the list either way. The test framework builds a new fixture for each
    // test, so the binding is repeated every time.
    AimListTest()
    {
        for (const char* name : {transfers::AimRecLineRefName, transfers::AimPayLineRefName}) {
            kernel->OverrideClass(TObjectKind::Module, name, "AimListModule");
            kernel->OverrideClass(TObjectKind::Reference, name, "AimListReference");
        }
    }

    // Opens the list as a module under the given name and returns its window. The cast is to a
    // reference, so a window of another class throws instead of giving null. Another call replaces
    // the object held in the list member, so callers that open several lists take the returned
    // form anew each time.
    TAimListForm& Open(const std::string& name, const std::string& params = {})
    {
        list = OpenModule(name, params);
        return dynamic_cast<TAimListForm&>(WindowOf(list.Get()));
    }

    // Collects the IDs by walking the data set, so it sees just the rows that pass the filters in
    // force. The walk leaves the cursor at the end; a test that needs a certain current row has to
    // locate it afterwards. Being a set, the result does not depend on the sort order.
    static std::set<long long> Lines(TAimListForm& form)
    {
        std::set<long long> ids;
        for (form.cds->First(); !form.cds->Eof(); form.cds->Next())
            ids.insert(form.cdsID->AsLargeInt());
        return ids;
    }

    // Holds a reference to the module opened last, so the object outlives the call to Open.
    com::ComPtr<host::IClientObject> list;
};

TEST_F(AimListTest, AListShowsTheLinesOfItsKindAndTransferWithTheFiltersLocked)
{
    struct TCase {
        const char* Name;
        const char* Params;
        std::set<long long> Lines;
    };
    // The kind comes from LINE_TYPE and not from the name: the third case opens the paying name
    // without a kind and gets the same three receiving lines as the first.
    const TCase cases[] = {
        {transfers::AimRecLineRefName, "PURPOSEFULGRANT_ID=24001", {25116, 25117, 25125}},
        // A paying line whose paying side is budget 16 (25114) is not listed.
        {transfers::AimPayLineRefName, "LINE_TYPE=1,PURPOSEFULGRANT_ID=24001", {25101, 25102, 25110}},
        // Without a kind the list shows receiving lines, under either name.
        {transfers::AimPayLineRefName, "PURPOSEFULGRANT_ID=24001", {25116, 25117, 25125}},
        // A side without access (25121: receiver 19) is never listed.
        {transfers::AimRecLineRefName, "PURPOSEFULGRANT_ID=24005", {}},
        {transfers::AimPayLineRefName, "LINE_TYPE=1,PURPOSEFULGRANT_ID=24007", {}},
    };
    for (const TCase& c : cases) {
        // The caption is appended after a comma, which works because every case here has at least
        // one parameter of its own.
        TAimListForm& form = Open(c.Name, std::string(c.Params) + ",PURPOSEFULGRANT_CAPTION=Субсидии");
        EXPECT_EQ(Lines(form), c.Lines) << c.Name << " " << c.Params;
        EXPECT_EQ(form.RefName(), c.Name);
        // A transfer given by the caller fixes the code, its comparison mode and the name
        // together. The mode is set to 0, the exact comparison, so that the locked code cannot
        // match other transfers.
        EXPECT_TRUE(form.cmb_PURPOSEFULGRANT->ReadOnly()) << c.Params;
        EXPECT_FALSE(form.cbbCode->Enabled()) << c.Params;
        EXPECT_EQ(form.cbbCode->ItemIndex(), 0) << c.Params;
        EXPECT_EQ(form.edtDescrFlt->Text(), "Субсидии") << c.Params;
        EXPECT_TRUE(form.edtDescrFlt->ReadOnly()) << c.Params;
        // The window is closed and the pending messages are handled before the next case, so that
        // each case starts with a newly opened list.
        kernel->CloseAll();
        ProcessMessages();
    }
}

TEST_F(AimListTest, ARestoredFilterKeepsTheTransferItWasOpenedFor)
{
    TAimListForm& form = Open(transfers::AimRecLineRefName, "PURPOSEFULGRANT_ID=24001");
    // The caller passes the key 24001, but the field shows the transfer's code, 100. The check
    // stops the test early if the transfer was not taken over at all.
    ASSERT_EQ(form.cmb_PURPOSEFULGRANT->Text(), "100");
    // The lock is lifted by hand and another transfer chosen, so that restoring has to bring back
    // both the key and the read-only state.
    form.cmb_PURPOSEFULGRANT->SetReadOnly(false);
    form.cmb_PURPOSEFULGRANT->SetKeyValue(rtl::Variant(static_cast<long long>(24002)));
    Press(form, "act_RestoreFilter");
    EXPECT_EQ(rtl::VarToStr(form.cmb_PURPOSEFULGRANT->KeyValue()), "24001");
    EXPECT_TRUE(form.cmb_PURPOSEFULGRANT->ReadOnly());
    EXPECT_EQ(form.edtDescrFlt->Text(), "") << "the name the filter fixes, also when empty";
    EXPECT_TRUE(form.edtDescrFlt->ReadOnly());
    EXPECT_EQ(Lines(form), (std::set<long long>{25116, 25117, 25125}));
}

// The list of one transfer leaves the user's own filter of the lists as it
// was: the next list opened without a transfer shows every line.
TEST_F(AimListTest, AFilterTheCallerFixedIsNotKeptForTheNextList)
{
    TAimListForm& mine = Open(transfers::AimRecLineRefName);
    TypeInto(mine, "edtDescrFlt", "Субсидии");
    mine.Close(); // the window keeps its filter when it closes
    kernel->CloseAll();
    ProcessMessages();
    TAimListForm& locked =
        Open(transfers::AimRecLineRefName, "PURPOSEFULGRANT_ID=24001,PURPOSEFULGRANT_CAPTION=здравоохранения");
    // The locked list must really show a different name from the user's; otherwise the checks on
    // the next list could pass without proving anything.
    ASSERT_EQ(locked.edtDescrFlt->Text(), "здравоохранения");
    // This close is the critical step: a window keeps its filter when closing, and here the
    // caller's transfer and name must not replace the text kept from the first list.
    locked.Close();
    kernel->CloseAll();
    ProcessMessages();
    TAimListForm& next = Open(transfers::AimRecLineRefName);
    EXPECT_TRUE(next.cmb_PURPOSEFULGRANT->IsEmpty());
    EXPECT_EQ(next.cmb_PURPOSEFULGRANT->Text(), "");
    EXPECT_EQ(next.edtDescrFlt->Text(), "Субсидии") << "the user's own filter is kept";
    EXPECT_FALSE(next.edtDescrFlt->ReadOnly());
    // Nine lines and not the ten that an unfiltered receiving list has in the tests below, because
    // the kept name still narrows the list.
    EXPECT_EQ(Lines(next).size(), 9u);
}

TEST_F(AimListTest, TheCaptionNamesTheListsKindUnlessTheCallerGivesOne)
{
    struct TCase {
        const char* Name;
        const char* Params;
        const char* Caption;
    };
    // The last case passes an empty CAPTION, which counts as none given. It also has no LINE_TYPE
    // and still gets the paying caption, so the default caption follows the list's name, not the
    // kind of its lines.
    const TCase cases[] = {
        {transfers::AimRecLineRefName, "", "Получение МБТ"},
        {transfers::AimPayLineRefName, "LINE_TYPE=1", "Предоставление МБТ"},
        {transfers::AimRecLineRefName, "\"CAPTION=Получение МБТ по коду 100\"", "Получение МБТ по коду 100"},
        {transfers::AimPayLineRefName, "CAPTION=", "Предоставление МБТ"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Open(c.Name, c.Params).Caption(), c.Caption) << c.Name << " " << c.Params;
        kernel->CloseAll();
        ProcessMessages();
    }
    // The lookup ignores letter case, and a name that is neither of the two, such as AIMLIST,
    // falls back to the receiving list.
    const std::pair<const char*, const char*> names[] = {
        {"PURPOSEFULGRANTPAYLINE", transfers::AimPayLineRefName},
        {"purposefulgrantPayLine", transfers::AimPayLineRefName},
        {"PURPOSEFULGRANTRECLINE", transfers::AimRecLineRefName},
        {"AIMLIST", transfers::AimRecLineRefName},
    };
    for (const auto& [host, refName] : names)
        EXPECT_EQ(transfers::AimListRefNameOf(host), refName) << host;
}

TEST_F(AimListTest, TheCodeFilterComparesByItsMode)
{
    // Opened without a transfer, so the code, its mode and the name are free to be changed.
    TAimListForm& form = Open(transfers::AimRecLineRefName);
    // Receiving lines of budget 12 by their codes (25121 has no access).
    ASSERT_EQ(Lines(form), (std::set<long long>{25116, 25117, 25118, 25119, 25120, 25122, 25123, 25124, 25125, 25130}));
    struct TCase {
        const char* Text;
        int Mode;
        std::set<long long> Lines;
    };
    const TCase cases[] = {
        {"10", 0, {}},
        {"101", 0, {25118}},
        {"10", 1, {25116, 25117, 25118, 25119, 25125, 25130}},
        {"01", 2, {25118, 25123}},
        {"1000", 2, {}}, // longer than every code
        {"00", 3, {25116, 25117, 25120, 25122, 25124, 25125}},
        {"", 0, {25116, 25117, 25118, 25119, 25120, 25122, 25123, 25124, 25125, 25130}},
    };
    for (const TCase& c : cases) {
        // The mode is chosen before the text, so that the text typed is compared by the mode of
        // this case.
        form.cbbCode->SetItemIndex(c.Mode);
        TypeInto(form, "cmb_PURPOSEFULGRANT", c.Text);
        EXPECT_EQ(Lines(form), c.Lines) << c.Text << " mode " << c.Mode;
    }
    // The name, letter case counting.
    TypeInto(form, "edtDescrFlt", "здравоохранения");
    EXPECT_EQ(Lines(form), (std::set<long long>{25116, 25117, 25125}));
    TypeInto(form, "edtDescrFlt", "Здравоохранения");
    EXPECT_EQ(Lines(form), (std::set<long long>{}));
    // The name is emptied first, since the filters add up and the capitalised word would keep the
    // list empty.
    TypeInto(form, "edtDescrFlt", "");
    // The paying side's budget and sender, each a list of keys.
    form.edtPayBudget->SetKeyValue(rtl::Variant("14,16"));
    EXPECT_EQ(Lines(form), (std::set<long long>{25117, 25122, 25125, 25130}));
    // The sender is added to the budgets already set, and a line must meet both: of the four lines
    // of budgets 14 and 16 only 25125 has sender 5.
    form.edtPay->SetKeyValue(rtl::Variant("5"));
    EXPECT_EQ(Lines(form), (std::set<long long>{25125}));
    // Both paying filters are cleared before the receivers are tried. None of the three lines
    // expected next belongs to budgets 14 or 16, so a leftover budget filter would hide them all.
    form.edtPayBudget->Clear();
    form.edtPay->Clear();
    form.edtRec->SetKeyValue(rtl::Variant("4,6"));
    EXPECT_EQ(Lines(form), (std::set<long long>{25119, 25120, 25123}));
}

// The sides' classification frames filter by their codes, several to an
// edit; their return codes are not offered.
TEST_F(AimListTest, TheSidesCodesFilterTheLines)
{
    TAimListForm& form = Open(transfers::AimRecLineRefName);
    EXPECT_FALSE(form.frPayClassification->edtFROMRETKD->Visible());
    EXPECT_FALSE(form.frRecClassification->edtTORETKESD->Visible());
    EXPECT_TRUE(form.frPayClassification->Multiselect());
    EXPECT_TRUE(form.frRecClassification->Multiselect());
    struct TCase {
        vcl::TComponent* Frame;
        const char* Edit;
        const char* Text;
        std::set<long long> Lines;
    };
    // The cases share one form, and a code typed stays until it is replaced. The third case
    // therefore empties the paying edit before the receiving codes are tried alone.
    const TCase cases[] = {
        {form.frPayClassification, "edtKFSR", "09.01", {25116, 25117, 25118, 25125}},
        {form.frPayClassification, "edtKFSR", "09.01,09.02", {25116, 25117, 25118, 25119, 25125, 25130}},
        {form.frPayClassification,
         "edtKFSR",
         "",
         {25116, 25117, 25118, 25119, 25120, 25122, 25123, 25124, 25125, 25130}},
        {form.frRecClassification, "edtKADMD", "813", {25116, 25117, 25118, 25125, 25130}},
        {form.frRecClassification, "edtKADMD", "813,803", {25116, 25117, 25118, 25122, 25124, 25125, 25130}},
    };
    for (const TCase& c : cases) {
        // The two frames sit on separate pages, so the page of the frame is brought forward before
        // its edit is typed into.
        form.pcCoordinates->SetActivePage(c.Frame == form.frPayClassification ? form.tsPay : form.tsRec);
        TypeInto(*c.Frame, c.Edit, c.Text);
        EXPECT_EQ(Lines(form), c.Lines) << c.Edit << " " << c.Text;
    }
    // Both sides at once.
    form.pcCoordinates->SetActivePage(form.tsPay);
    // The receiving frame still holds 813,803 from the last case, which removes none of the four
    // lines with paying code 09.01.
    TypeInto(*form.frPayClassification, "edtKFSR", "09.01");
    EXPECT_EQ(Lines(form), (std::set<long long>{25116, 25117, 25118, 25125}));
    form.pcCoordinates->SetActivePage(form.tsRec);
    // The lines that 803 adds to those of 813 are 25122 and 25124, and neither has paying code
    // 09.01, so the two sides together leave nothing.
    TypeInto(*form.frRecClassification, "edtKADMD", "803");
    EXPECT_EQ(Lines(form), (std::set<long long>{}));
    TypeInto(*form.frRecClassification, "edtKADMD", "813");
    EXPECT_EQ(Lines(form), (std::set<long long>{25116, 25117, 25118, 25125}));
    // Restoring the filter empties the frames.
    Press(form, "act_RestoreFilter");
    EXPECT_TRUE(form.frPayClassification->isReferencesClear());
    EXPECT_TRUE(form.frRecClassification->isReferencesClear());
    EXPECT_EQ(Lines(form).size(), 10u);
}

TEST(AimCodeMatches, ATypedCodeMatchesAsKeptOrLaidOutByItsMask)
{
    struct TCase {
        const char* Row;
        const char* Typed;
        const char* Mask;
        bool Match;
    };
    // The mask lets a short code match its padded form: 7 laid out by 999 becomes 007, while
    // without a mask 7 and 007 differ. A list matches when one of its codes does, and a code is
    // compared whole, so 9 does not find 90.
    const TCase cases[] = {
        {"011", "01.1", "", true}, // the dots typed are dropped
        {"0110170010", "01.1.01.70010", "99.9.99.99999", true},
        {"0901", "07.02,09.01", "99.99", true}, // one of a list
        {"0901", "0702", "99.99", false},
        {"7", "007", "999", true}, // the row's code laid out by the mask
        {"7", "007", "", false},
        {"90", "9", "", false},  // whole codes only
        {"", "", "99.99", true}, // an empty edit passes every code
        {"0901", "", "99.99", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(transfers::AimCodeMatches(c.Row, c.Typed, c.Mask), c.Match)
            << c.Row << " / " << c.Typed << " / " << c.Mask;
}

TEST(CodeMatches, EachModeComparesTheWholeTextWithLetterCase)
{
    struct TCase {
        const char* Code;
        const char* Text;
        int Mode;
        bool Match;
    };
    // A text longer than the code must fail cleanly in the beginning and end modes, as 1000 does
    // against 100. An empty text matches, and mode 7, outside the four known ones, still accepts
    // equal texts.
    const TCase cases[] = {
        {"100", "100", 0, true}, {"100", "10", 0, false},   {"100", "10", 1, true},  {"100", "1000", 1, false},
        {"100", "00", 2, true},  {"100", "1000", 2, false}, {"0101", "01", 3, true}, {"0101", "11", 3, false},
        {"АБ1", "аб", 1, false}, {"100", "", 3, true},      {"100", "100", 7, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(transfers::CodeMatches(c.Code, c.Text, c.Mode), c.Match) << c.Code << " " << c.Text << " " << c.Mode;
}

// The full-rights action follows the access to the line's own side: the
// receiver of a receiving line, the sender of a paying line.
TEST_F(AimListTest, TheFullRightsActionFollowsTheAccessToTheLinesOwnSide)
{
    struct TCase {
        const char* Name;
        const char* Params;
        long long Line;
        bool Enabled;
    };
    const TCase cases[] = {
        {transfers::AimRecLineRefName, "", 25116, true},             // receiver 5: 3
        {transfers::AimRecLineRefName, "", 25118, false},            // receiver 9: 2 (sender 10: 3)
        {transfers::AimRecLineRefName, "", 25119, false},            // receiver 4: 1
        {transfers::AimPayLineRefName, "LINE_TYPE=1", 25101, true},  // sender 5: 3
        {transfers::AimPayLineRefName, "LINE_TYPE=1", 25104, false}, // sender 9: 2
        {transfers::AimPayLineRefName, "LINE_TYPE=1", 25107, false}, // sender 4: 1 (receiver 10: 3)
    };
    // All cases run twice: with the empty string the line is located from where the list opens,
    // with x from the last row. The action's state must not depend on where the cursor came from.
    for (const char* first : {"", "x"}) {
        for (const TCase& c : cases) {
            TAimListForm& form = Open(c.Name, c.Params);
            // Scrolled to from another row and from the first.
            if (*first)
                form.cds->Last();
            // The action is judged for the current row, so the test stops if the line is not
            // found, before it reads the state of some other row.
            ASSERT_TRUE(form.cds->Locate("ID", rtl::Variant(c.Line))) << c.Line;
            EXPECT_EQ(form.FullRightsAction()->Enabled(), c.Enabled) << c.Line;
            kernel->CloseAll();
            ProcessMessages();
        }
    }
}

TEST_F(AimListTest, TheReferenceChoosesFromTheListOfItsName)
{
    auto ref = OpenReference(transfers::AimPayLineRefName, "LINE_TYPE=1,PURPOSEFULGRANT_ID=24001");
    auto& form = dynamic_cast<TAimListForm&>(WindowOf(ref.Get()));
    EXPECT_EQ(form.RefName(), transfers::AimPayLineRefName);
    EXPECT_EQ(Lines(form), (std::set<long long>{25101, 25102, 25110}));
    ASSERT_NE(form.Filter(), nullptr);
    EXPECT_EQ(form.Filter()->LineType, transfers::PayingLine);
    // The reference's own filter reads the same call parameters.
    auto* object = dynamic_cast<transfers::TAimListReference*>(
        deskpack::TClientObjectCore::FromInterface(ref.As<host::IClientObject>().Get()));
    ASSERT_NE(object, nullptr);
    auto* filter = dynamic_cast<transfers::TAimFilter*>(object->EnsureFilter());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->LineType, transfers::PayingLine);
    EXPECT_EQ(filter->PurposefulGrantID, 24001);
    // The handler is called directly, while the form object still exists, so that its released
    // filter can be seen as null afterwards.
    form.FormDestroy(&form);
    EXPECT_EQ(form.Filter(), nullptr);
}

} // namespace
