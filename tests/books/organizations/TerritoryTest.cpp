// The territories as a user works with them: the tree in the order of the
// territories' codes, kept in step with the rows in place, the budget-level
// filter that lifts matching territories to their nearest kept ancestor,
// cut and paste under another parent, deleting a territory with all below
// it, and the card's checks of its codes.
#include "books/organizations/TerritoryDocument_Form.h"
#include "books/organizations/TerritoryList_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/TreeOutline.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/product/ProductDM.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using organizations::TTerritoryDocumentForm;
using organizations::TTerritoryTreeForm;
using organizations::TTerrRefTreeNode;
using testsupport::Find;
using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TreeOutline;
using testsupport::TypeInto;
using testsupport::WindowOf;

// A region with a city and a district, a territory on the top level by
// PARENT_ID 0, and one without a budget level.
const char* const kTerritories = R"(<DATA book="TERRITORY">
  <ROW ID="1" VERSION="1" CAPTION="Область" CODE="35" BUDGLEVEL_ID="2"/>
  <ROW ID="2" VERSION="1" PARENT_ID="1" CAPTION="Вологда" CODE="01" BUDGLEVEL_ID="3"/>
  <ROW ID="3" VERSION="1" PARENT_ID="1" CAPTION="Район" CODE="02" BUDGLEVEL_ID="4"/>
  <ROW ID="4" VERSION="1" PARENT_ID="3" CAPTION="Посёлок" CODE="01" BUDGLEVEL_ID="5"/>
  <ROW ID="5" VERSION="1" PARENT_ID="3" CAPTION="Село" CODE="02" BUDGLEVEL_ID="5"/>
  <ROW ID="6" VERSION="1" PARENT_ID="0" CAPTION="Округ" CODE="50" BUDGLEVEL_ID="3"/>
  <ROW ID="7" VERSION="1" PARENT_ID="2" CAPTION="Микрорайон" CODE="03" BUDGLEVEL_ID="5"/>
  <ROW ID="8" VERSION="1" PARENT_ID="1" CAPTION="Без уровня" CODE="09"/>
</DATA>)";
// The outline of the whole tree: children stand in brackets after their parent and a space parts
// neighbours, so "Без уровня" is one territory. Codes give the order: 35 before 50 at the top, and
// 01, 02, 09 under "Область".
const char* const kWhole = "Область(Вологда(Микрорайон) Район(Посёлок Село) Без уровня) Округ";

// Gives the tests a tree window over territories they choose themselves, with short ways to set
// the filter and to paste.
class TerritoryTest : public testsupport::TBookSession {
protected:
    // The rows are loaded before the module opens, so the first tree is already built from them.
    // Null skips the load and opens the window over whatever the server holds.
    TTerritoryTreeForm& OpenTree(const char* data = kTerritories, const std::string& params = {})
    {
        if (data)
            server.AppServer().LoadDataText(data, "territories");
        module = OpenModule("TERRITORY", params);
        return dynamic_cast<TTerritoryTreeForm&>(WindowOf(module.Get()));
    }
    static void Filter(TTerritoryTreeForm& tree, const std::string& levels)
    {
        // The edit gets the levels as one text, such as "2,4,5", both as its value and as the text
        // it shows. An empty text becomes Null, which stands for no choice.
        tree.edtBudgLevel->SetValue(levels.empty() ? rtl::Variant::Null() : rtl::Variant(levels), levels);
    }
    static void Paste(TTerritoryTreeForm& tree, std::int64_t onto, const std::string& clipboard)
    {
        // A failed ASSERT returns from this helper only, and the calling test goes on. Selecting
        // comes first because the selected node is the target of the paste.
        ASSERT_TRUE(tree.SelectItem(onto));
        // The text is set here on every call, so a paste does not depend on an earlier cut.
        vcl::Application().SetClipboardText(clipboard);
        Press(tree, "actClipboardPaste");
    }

    com::ComPtr<host::IClientObject> module;
};

TEST_F(TerritoryTest, TheTreeShowsTheTerritoriesInTheOrderOfTheirCodesAndAParentOfZeroIsTheTopLevel)
{
    auto& tree = OpenTree();
    EXPECT_EQ(tree.Caption(), "Иерархия территорий");
    EXPECT_EQ(TreeOutline(*tree.TreeView), kWhole);
    // Nodes below the top level show image 1; nodes keep their budget level.
    auto* town = dynamic_cast<TTerrRefTreeNode*>(tree.FindNode(2));
    // The cast gives null both for a missing node and for a node of another type, and the lines
    // below dereference it.
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->ImageIndex(), 1);
    EXPECT_EQ(town->SelectedIndex(), 1);
    EXPECT_EQ(town->BudgLevelID(), 3);
    EXPECT_EQ(town->Version(), 1);
    // Territory 8 has no BUDGLEVEL_ID in the data, and its node reads that as level 0. The filter
    // test relies on the same rule.
    EXPECT_EQ(dynamic_cast<TTerrRefTreeNode*>(tree.FindNode(8))->BudgLevelID(), 0);
    EXPECT_NE(tree.FindNode(1)->ImageIndex(), 1);

    // A row with ID 0 is never shown.
    auto& store = *tree.cds->DataStore();
    // The document owns the element, so it has to outlive the AddXMLRow call. The row goes
    // straight into the window's store and does not pass through the server.
    xml::Document doc;
    xml::Element zero = doc.appendChild(doc.createElement("ROW"));
    zero.setAttribute("ID", "0");
    zero.setAttribute("CAPTION", "Нулевая");
    store.AddXMLRow(zero);
    tree.RefreshTree();
    EXPECT_EQ(TreeOutline(*tree.TreeView), kWhole);
}

TEST_F(TerritoryTest, CodesSortZeroPaddedSoTwelveComesBefore101AndEqualSortCodesGoByName)
{
    // The sort code is filled with zeros to 20 characters: 2 characters take 18 zeros, and the 5
    // of "35-01" take 15, as the minus sign counts too. A code of 21 characters comes back
    // unchanged.
    EXPECT_EQ(organizations::TerritorySortCode("12"), std::string(18, '0') + "12");
    EXPECT_EQ(organizations::TerritorySortCode("35-01"), std::string(15, '0') + "35-01");
    const std::string long21(21, '7');
    EXPECT_EQ(organizations::TerritorySortCode(long21), long21);

    auto& tree = OpenTree(R"(<DATA book="TERRITORY">
  <ROW ID="1" VERSION="1" CAPTION="Корень" CODE="1"/>
  <ROW ID="2" VERSION="1" PARENT_ID="1" CAPTION="Сто один" CODE="101"/>
  <ROW ID="3" VERSION="1" PARENT_ID="1" CAPTION="Бэ" CODE="012"/>
  <ROW ID="4" VERSION="1" PARENT_ID="1" CAPTION="А" CODE="12"/>
  <ROW ID="5" VERSION="1" PARENT_ID="1" CAPTION="Ве" CODE="12"/>
</DATA>)");
    // Codes 12 and 012 have the same sort code, so these three go by name: А, Бэ, Ве. Code 101
    // comes last, though as a plain text it would stand before 12.
    EXPECT_EQ(TreeOutline(*tree.TreeView), "Корень(А Бэ Ве Сто один)");
    ASSERT_TRUE(tree.cds->Locate("ID", rtl::Variant(3LL)));
    EXPECT_EQ(tree.cdsSORT_CODE->AsString(), std::string(17, '0') + "012");
}

// The children the rows give each parent, in index order (ID order here:
// the codes are the IDs).
std::string ExpectedOutline(const std::map<std::int64_t, std::pair<std::int64_t, std::string>>& rows,
                            std::int64_t parent)
{
    std::string out;
    // The map is walked in ID order, and each row of this parent is followed by its own children
    // through recursion. It ends only if no territory lies below itself, which the move step in
    // the test below takes care of.
    for (const auto& [id, row] : rows) {
        if (row.first != parent)
            continue;
        if (!out.empty())
            out += ' ';
        out += row.second;
        const std::string below = ExpectedOutline(rows, id);
        if (!below.empty())
            out += "(" + below + ")";
    }
    return out;
}

// Makes random changes to the store and to a simple map side by side, rebuilds the tree after each
// step, and compares the outline with the one worked out from the map. It also checks that the
// rebuild reuses nodes and does not make them anew.
TEST_F(TerritoryTest, ARebuildKeepsTheNodesOfKeptTerritoriesAndGivesEveryParentExactlyItsRows)
{
    auto& tree = OpenTree(R"(<DATA book="TERRITORY"><ROW ID="1" VERSION="1" CAPTION="t1" CODE="1"/></DATA>)");
    // This is the store the window reads, so changes made here reach the tree on the next
    // RefreshTree without a request.
    nucpack::TNDataStore& store = *tree.cds->DataStore();
    // ID -> (parent, caption); the root 1 stays.
    std::map<std::int64_t, std::pair<std::int64_t, std::string>> rows{{1, {0, "t1"}}};
    // A fixed seed repeats the same steps on every run, so a failing step number can be
    // reproduced. Values are taken by remainder, because the standard distributions may differ
    // between libraries.
    std::mt19937 random(20261229);
    std::int64_t nextId = 2;
    // Looked up before each change, since inserts and deletes shift the row positions.
    const auto indexOf = [&](std::int64_t id) {
        for (int i = 0; i < store.GetRecordCount(); ++i)
            if (store.GetAsString(i, "ID") == std::to_string(id))
                return i;
        return -1;
    };
    // Root 1 is the first key of the map, so when it is drawn but not wanted the next key is
    // taken. With the root alone there is no next key, and 0 means none.
    const auto anyId = [&](bool withRoot) {
        auto it = rows.begin();
        std::advance(it, random() % rows.size());
        if (!withRoot && it->first == 1)
            ++it;
        return it == rows.end() ? std::int64_t{0} : it->first;
    };
    // Climbs from the node through its parents and says whether it meets the other territory. A
    // territory counts as below itself; the climb stops at 0, above the top level.
    const auto below = [&](std::int64_t node, std::int64_t of) {
        for (std::int64_t p = node; p != 0; p = rows.count(p) ? rows[p].first : 0)
            if (p == of)
                return true;
        return false;
    };
    for (int step = 0; step < 300; ++step) {
        // The nodes there are now, marked.
        std::set<std::int64_t> before;
        for (int i = 0; i < tree.TreeView->Items().Count(); ++i) {
            vcl::TTreeNode* n = tree.TreeView->Items().Item(i);
            // Bold serves as a mark on the node object: a node made again by the rebuild would
            // come without it.
            n->SetBold(true);
            before.insert(dynamic_cast<TTerrRefTreeNode*>(n)->ID());
        }
        std::set<std::int64_t> moved;
        // Below eight rows each step inserts, so the tree has some depth before deletes and moves
        // begin.
        const int kind = rows.size() < 8 ? 0 : static_cast<int>(random() % 4);
        if (kind == 0) { // insert under any territory
            const std::int64_t id = nextId++;
            const std::int64_t parent = anyId(true);
            xml::Document doc;
            xml::Element row = doc.appendChild(doc.createElement("ROW"));
            row.setAttribute("ID", id);
            row.setAttribute("VERSION", "1");
            row.setAttribute("PARENT_ID", parent);
            row.setAttribute("CAPTION", "t" + std::to_string(id));
            row.setAttribute("CODE", std::to_string(id));
            store.AddXMLRow(row);
            rows[id] = {parent, "t" + std::to_string(id)};
        } else if (kind == 1) { // delete a leaf
            std::int64_t id = anyId(false);
            // Draws again until the territory has no children, as deleting a parent would leave
            // rows pointing to a missing one. With at least eight rows there is a leaf other than
            // the root, so the loop can end.
            while (id && std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.second.first == id; }))
                id = anyId(false);
            if (id) {
                store.DeleteRow(indexOf(id));
                rows.erase(id);
            }
        } else if (kind == 2) { // rename
            const std::int64_t id = anyId(true);
            // The ID and the code stay, so a rename must change the text but neither the order nor
            // the node.
            rows[id].second += "'";
            store.SetValue(indexOf(id), "CAPTION", rtl::Variant(rows[id].second));
        } else { // move under another territory, never below itself
            const std::int64_t id = anyId(false);
            const std::int64_t parent = anyId(true);
            // Moving a territory under itself or under one of its descendants would close a loop,
            // and the recursion that builds the expected outline would not end. If the draw is
            // unsuitable, the step changes nothing.
            if (id && parent != id && !below(parent, id)) {
                rows[id].first = parent;
                store.SetValue(indexOf(id), "PARENT_ID", rtl::Variant(static_cast<long long>(parent)));
                moved.insert(id);
            }
        }
        tree.RefreshTree();
        SCOPED_TRACE("step " + std::to_string(step));
        // Stops at the first difference, because the later steps build on this state.
        ASSERT_EQ(TreeOutline(*tree.TreeView), ExpectedOutline(rows, 0));
        for (const std::int64_t id : before) {
            // Deleted territories have no node any more, and the node of a moved one may be made
            // again, so both are left out.
            if (!rows.count(id) || moved.count(id))
                continue;
            vcl::TTreeNode* now = tree.FindNode(id);
            ASSERT_NE(now, nullptr);
            // Under an unchanged parent, a territory keeps its node.
            bool parentKept = true;
            // Climbs to the top level: if a parent at any height was moved in this step, the nodes
            // below it may be new as well, and the mark is not required.
            for (std::int64_t p = rows[id].first; p != 0; p = rows[p].first)
                parentKept = parentKept && !moved.count(p);
            if (parentKept) {
                EXPECT_TRUE(now->Bold()) << "the node of " << id << " was made again";
            }
        }
    }
}

TEST_F(TerritoryTest, TheBudgetLevelFilterLiftsMatchingTerritoriesToTheNearestKeptAncestor)
{
    auto& tree = OpenTree();
    EXPECT_EQ(tree.edtBudgLevel->RefParams(), "MULTISELECT=1");
    EXPECT_TRUE(tree.pnl_StdListFilter->Visible());
    EXPECT_TRUE(tree.act_RestoreFilter->Visible());
    EXPECT_TRUE(tree.FilterPnlAction->Visible());
    struct Case {
        const char* Levels;
        const char* Outline;
    };
    // For "2,5", levels 3, 4 and 0 drop out, which removes "Вологда", "Район", "Округ" and "Без
    // уровня". The three territories of level 5 then hang on "Область", the nearest ancestor that
    // is kept.
    const Case cases[] = {
        // The grandchild comes after the grandparent's remaining children.
        {"2,4,5", "Область(Район(Посёлок Село) Микрорайон)"},
        {"2,5", "Область(Микрорайон Посёлок Село)"},
        // Nothing kept at the top: the matching territories are the top level.
        {"5", "Микрорайон Посёлок Село"},
        // A removed top-level territory's matching children follow the other top-level ones.
        {"3", "Округ Вологда"},
        // A territory without a level has level 0.
        {"0", "Без уровня"},
        {"7", ""},
        {"", kWhole},
        {" 2 , 3 ", "Область(Вологда) Округ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Levels);
        // The filter is replaced without being cleared in between, so each case also shows that
        // territories removed by the previous one return.
        Filter(tree, c.Levels);
        EXPECT_EQ(TreeOutline(*tree.TreeView), c.Outline);
        // Holds for the empty choice too, when the whole tree is shown.
        EXPECT_TRUE(tree.Filtered());
    }
    // Emptying the filter by its restore action brings every territory back.
    Filter(tree, "5");
    Press(tree, "act_RestoreFilter");
    EXPECT_TRUE(tree.edtBudgLevel->IsEmpty());
    EXPECT_EQ(TreeOutline(*tree.TreeView), kWhole);
    // All eight rows stay in the dataset under a filter, so a row count says nothing about what
    // the tree shows.
    EXPECT_EQ(tree.cds->RecordCount(), 8) << "the filter prunes the tree, not the rows";
}

TEST_F(TerritoryTest, CutAndPasteMovesATerritoryUnderTheSelectedOneThroughTheServer)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(5));
    Press(tree, "actClipboardCut");
    // Cutting only writes this text; the paste reads the ID back from it, and nothing moves until
    // then.
    EXPECT_EQ(vcl::Application().ClipboardText(), "ID=5");
    EXPECT_EQ(TreeOutline(*tree.TreeView), kWhole) << "cutting leaves the tree as it is";
    // Forgets the requests made while opening, so those found below come from the paste.
    server.ClearRequests();
    Paste(tree, 2, "ID=5");
    const auto moves = RequestsTo("REFERENCE", "change_parent");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(moves[0], "ID"), "5");
    EXPECT_EQ(testsupport::RequestAttr(moves[0], "PARENT_ID"), "2");
    // Moved as the last child; the next rebuild puts it in its place by its code.
    EXPECT_EQ(TreeOutline(*tree.TreeView), "Область(Вологда(Микрорайон Село) Район(Посёлок) Без уровня) Округ");
    // Looks at the server's own record, so the move is known to be stored and not only drawn in
    // the window.
    EXPECT_NE(server.AppServer().FindRecord("TERRITORY", 5)->Attrs.find("PARENT_ID=\"2\""), std::string::npos);
    // The tree rebuilt from the store keeps the move.
    tree.RefreshTree();
    // After the rebuild "Село" with code 02 stands before "Микрорайон" with code 03.
    EXPECT_EQ(TreeOutline(*tree.TreeView), "Область(Вологда(Село Микрорайон) Район(Посёлок) Без уровня) Округ");

    // The pop-up menu offers the five actions first, then a separator.
    vcl::TMenuItem& menu = tree.deskpack::TStdRefWindowParts::PopupMenu->Items();
    const char* captions[] = {
        "Выделить все", "Выделить подчиненные территории", "Снять все выделения", "Вырезать", "Вставить", "-"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(menu.Items(i)->Caption(), captions[i]);
    EXPECT_EQ(tree.actClipboardCut->ShortCut(), vcl::TextToShortCut("Ctrl+X"));
    EXPECT_EQ(tree.actClipboardPaste->ShortCut(), vcl::TextToShortCut("Ctrl+V"));
}

TEST_F(TerritoryTest, APasteThatNamesNoTerritoryOrOneBelowTheTargetChangesNothing)
{
    auto& tree = OpenTree();
    struct Case {
        const char* Name;
        const char* Filter;
        std::int64_t Onto;
        const char* Clipboard;
        const char* Message;
    };
    // The first two texts do not begin with the exact "ID=" and are refused as holding no
    // territory; "ID=abc" passes that check and fails in the search. Territory 3 under the filter
    // "2,5" still has its row but no node, and is reported as not found. In the last case 4 lies
    // under 3 and 3 under 1, so 1 would land below itself.
    const Case cases[] = {
        {"a copied name", "", 2, "Вологда", "Буфер обмена не содержит территорию для вставки"},
        {"lower-case prefix", "", 2, "id=5", "Буфер обмена не содержит территорию для вставки"},
        {"letters after the prefix", "", 2, "ID=abc", "Территория с ID=abc не найдена"},
        {"an unknown territory", "", 2, "ID=999", "Территория с ID=999 не найдена"},
        {"a territory the filter removed", "2,5", 1, "ID=3", "Территория с ID=3 не найдена"},
        {"onto itself", "", 3, "ID=3", "Нельзя переместить территорию в саму себя или в подчиненную"},
        {"onto its own grandchild", "", 4, "ID=1", "Нельзя переместить территорию в саму себя или в подчиненную"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Filter(tree, c.Filter);
        // Taken after the filter is set, since the paste is compared with the filtered tree.
        const std::string outline = TreeOutline(*tree.TreeView);
        server.ClearRequests();
        // The message appears while the paste runs, so it has to be expected beforehand.
        ExpectMessage(c.Message);
        Paste(tree, c.Onto, c.Clipboard);
        EXPECT_TRUE(user.AllDone());
        // The refusal is decided in the window, before anything is sent.
        EXPECT_TRUE(Requests().empty());
        EXPECT_EQ(TreeOutline(*tree.TreeView), outline);
        EXPECT_EQ(tree.GetID(), c.Onto) << "the target stays selected";
    }
    // With nothing on the clipboard there is nothing to paste.
    vcl::Application().SetClipboardText("");
    // The action's state is worked out on Update, which reads the clipboard emptied just before.
    tree.actClipboardPaste->Update();
    EXPECT_FALSE(tree.actClipboardPaste->Enabled());
}

TEST_F(TerritoryTest, DeletingATerritoryAsksAndRemovesItWithEverythingBelow)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(3));
    // The second argument is the button the user answers with; on Cancel the request is not sent.
    ExpectMessage("Удалить территорию \"Район\" и все нижестоящие ?", vcl::IDCANCEL);
    Press(tree, "DeleteAction");
    EXPECT_TRUE(RequestsTo("REFERENCE", "delete").empty());
    EXPECT_EQ(TreeOutline(*tree.TreeView), kWhole);

    ExpectMessage("Удалить территорию \"Район\" и все нижестоящие ?", vcl::IDOK);
    Press(tree, "DeleteAction");
    // One request covers the whole branch: the server removes territories 4 and 5 together with 3,
    // which leaves five of the eight records.
    ASSERT_EQ(RequestsTo("REFERENCE", "delete").size(), 1u);
    EXPECT_EQ(TreeOutline(*tree.TreeView), "Область(Вологда(Микрорайон) Без уровня) Округ");
    for (std::int64_t id : {3, 4, 5})
        EXPECT_FALSE(server.AppServer().FindRecord("TERRITORY", id).has_value()) << id;
    EXPECT_EQ(server.AppServer().RecordCount("TERRITORY"), 5);

    // A stale version refuses the whole delete.
    ASSERT_TRUE(tree.SelectItem(2));
    ASSERT_TRUE(server.AppServer().FindRecord("TERRITORY", 2).has_value());
    // The server's record keeps version 1 while the node now claims 7, as if another user had
    // saved in between. The delete takes the version from the node, so the server refuses it.
    dynamic_cast<TTerrRefTreeNode*>(tree.FindNode(2))->SetVersion(7);
    ExpectMessage("Удалить территорию \"Вологда\" и все нижестоящие ?", vcl::IDOK);
    ExpectMessage("Запись была изменена другим пользователем");
    Press(tree, "DeleteAction");
    // Territory 7 lies below 2 and must survive as well; nothing of the branch may be removed.
    EXPECT_TRUE(server.AppServer().FindRecord("TERRITORY", 7).has_value());
    EXPECT_EQ(server.AppServer().RecordCount("TERRITORY"), 5);
}

TEST_F(TerritoryTest, TerritoriesAreDraggedOnlyInAWindowNotOpenedForChoosingAndChosenByCheckBoxes)
{
    auto& tree = OpenTree();
    EXPECT_TRUE(tree.AllowDrag());
    // Dropping 7 on 3 puts it behind 4 and 5, which also matches its code 03 after 01 and 02.
    EXPECT_TRUE(tree.DragDropNode(tree.FindNode(7), tree.FindNode(3)));
    EXPECT_EQ(TreeOutline(*tree.TreeView), "Область(Вологда Район(Посёлок Село Микрорайон) Без уровня) Округ");

    auto ref = OpenReference("TERRITORY", "MULTISELECT=1");
    ASSERT_EQ(ref->Show(), com::S_OK);
    auto& chooser = dynamic_cast<TTerritoryTreeForm&>(WindowOf(ref.Get()));
    // Opened as a reference the window serves for choosing, so dragging is off and a direct drop
    // is refused too.
    EXPECT_FALSE(chooser.AllowDrag());
    EXPECT_FALSE(chooser.DragDropNode(chooser.FindNode(4), chooser.FindNode(2)));
    ASSERT_TRUE(chooser.SelectItem(3));
    Press(chooser, "actSelectChild");
    std::vector<std::int64_t> checked;
    for (int i = 0; i < chooser.TreeView->Items().Count(); ++i)
        if (chooser.TreeView->Items().Item(i)->Checked())
            checked.push_back(dynamic_cast<TTerrRefTreeNode*>(chooser.TreeView->Items().Item(i))->ID());
    // The territories below 3 are ticked, but not 3 itself. Territory 7 is among them because the
    // drag above put it there.
    EXPECT_EQ(checked, (std::vector<std::int64_t>{4, 5, 7}));
    // Ticks everything first, so that clearing has something to undo for the nodes checked below.
    Press(chooser, "actSelectAll");
    Press(chooser, "actClearAll");
    for (int i = 0; i < chooser.TreeView->Items().Count(); ++i)
        EXPECT_FALSE(chooser.TreeView->Items().Item(i)->Checked());
    // A window choosing one territory offers no ticking.
    tree.actSelectAll->Update();
    EXPECT_FALSE(tree.actSelectAll->Enabled());
    EXPECT_FALSE(tree.actClearAll->Enabled());
}

// ---- the card

class TerritoryCardTest : public TerritoryTest {
protected:
    // The record text decides the mode by its DocAction, Insert or Edit, and carries the starting
    // attributes. Each call replaces the kept document, so a loop works with a new card every
    // time.
    TTerritoryDocumentForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("TERRITORY", record);
        return dynamic_cast<TTerritoryDocumentForm&>(WindowOf(doc.Get()));
    }
    com::ComPtr<host::IDocument> doc;
};

TEST_F(TerritoryCardTest, TheCardChecksTheCodesAsTheyAreAndSendsNothingOnARefusal)
{
    server.AppServer().LoadDataText(kTerritories, "territories");
    // A null Message means that the card must save. Focus names the edit that should take the
    // cursor after a refusal.
    struct Case {
        const char* Name;
        const char* Oktmo; // edtOkato
        const char* Okato; // edtOKTMO
        const char* Message;
        const char* Focus;
    };
    // The format is checked before the length: "-1" is too short as well, but the format message
    // is the one shown. "1970100A" has a permitted length of 8 and fails on its letter alone,
    // while 9 and 10 digits fail on length.
    const Case cases[] = {
        {"ОКТМО of 8 digits", "19701000", "", nullptr, nullptr},
        {"ОКТМО of 11 digits, ОКАТО of 11", "19701000001", "19401000000", nullptr, nullptr},
        {"ОКТМО of 9 digits", "197010001", "", "Поле «ОКТМО» должно быть пустым или иметь длину 8 или 11 символов.",
         "edtOkato"},
        {"ОКТМО of 10 digits", "1970100011", "", "Поле «ОКТМО» должно быть пустым или иметь длину 8 или 11 символов.",
         "edtOkato"},
        {"ОКТМО of letters", "1970100A", "", "Неверный формат ввода ОКТМО", "edtOkato"},
        {"ОКТМО -1", "-1", "", "Неверный формат ввода ОКТМО", "edtOkato"},
        {"ОКАТО of 8 digits", "", "19401000", "Поле «ОКАТО» должно быть пустым или строго равно 11 символам.",
         "edtOKTMO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& card = OpenCard(R"(<TERRITORY DocAction="Insert" PARENT_ID="1"/>)");
        TypeInto(card, "NameEdit", "Новая");
        TypeInto(card, "edtOkato", c.Oktmo);
        TypeInto(card, "edtOKTMO", c.Okato);
        server.ClearRequests();
        // Expected only for a refusal, so a message shown on a good code is not covered by an
        // expectation.
        if (c.Message)
            ExpectMessage(c.Message);
        Press(card, "OKButton");
        EXPECT_TRUE(user.AllDone());
        if (!c.Message) {
            const auto inserts = RequestsTo("REFERENCE", "insert");
            ASSERT_EQ(inserts.size(), 1u);
            // The attributes carry each other's codes.
            EXPECT_EQ(RecordAttr(inserts[0], "OKATO"), c.Oktmo);
            EXPECT_EQ(RecordAttr(inserts[0], "OKTMO"), c.Okato);
            EXPECT_EQ(RecordAttr(inserts[0], "PARENT_ID"), "1");
            // A saved card needs no cancelling, so the checks for a refusal and the closing press
            // are skipped.
            continue;
        }
        EXPECT_TRUE(Requests().empty());
        // After a refusal the card stays open with the cursor in the edit at fault, so the user
        // can correct it there.
        EXPECT_TRUE(card.Visible());
        EXPECT_EQ(card.ActiveControl(), &Find<vcl::TWinControl>(card, c.Focus));
        Press(card, "actCancel");
    }

    // No name; a blank name is trimmed away on leaving the edit.
    auto& card = OpenCard(R"(<TERRITORY DocAction="Insert"/>)");
    TypeInto(card, "NameEdit", "   ");
    EXPECT_EQ(card.NameEdit->Text(), "");
    ExpectMessage("Название должно быть заполнено");
    Press(card, "OKButton");
    EXPECT_EQ(card.ActiveControl(), card.NameEdit);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(TerritoryCardTest, APlanningBudgetNeedsTheBudgetLevelAndAnotherBudgetDoesNot)
{
    server.AppServer().LoadDataText(kTerritories, "territories");
    // The first half needs an ordinary budget; in a planning one the save below would be refused.
    ASSERT_FALSE(product::ExpenseDM().IsPlanningBudget());
    auto& card = OpenCard(R"(<TERRITORY DocAction="Insert"/>)");
    TypeInto(card, "NameEdit", "Без уровня бюджета");
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(RecordAttr(inserts[0], "PARENT_ID"), "") << "a top-level territory has no parent";
    // Searches the raw request text, because a missing attribute and an empty one may read alike.
    // A top-level territory sends no PARENT_ID at all.
    EXPECT_EQ(inserts[0].find("PARENT_ID"), std::string::npos);

    server.AppServer().SetBudget(15);
    // The budget was changed on the server, and the client's data is refreshed before the kind of
    // budget is asked for again.
    deskpack::SysDM().Refresh();
    ASSERT_TRUE(product::ExpenseDM().IsPlanningBudget());
    auto& planned = OpenCard(R"(<TERRITORY DocAction="Insert"/>)");
    TypeInto(planned, "NameEdit", "Плановая");
    // Drops the insert of the first card, which the checks for an empty list and for a single
    // request would otherwise count.
    server.ClearRequests();
    ExpectMessage("Для бюджета с типом \"Планирование\" поле \"Уровень бюджета\" должно быть заполнено");
    Press(planned, "OKButton");
    EXPECT_EQ(planned.ActiveControl(), planned.edtBudgLevel);
    EXPECT_TRUE(Requests().empty());
    // Only the key is set; the edit finds the name of the level by itself. The same card, refused
    // a moment ago, then saves.
    planned.edtBudgLevel->SetKeyValue(rtl::Variant(4LL));
    EXPECT_EQ(planned.edtBudgLevel->Text(), "Бюджет муниципального района (округа)");
    Press(planned, "OKButton");
    ASSERT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
    EXPECT_EQ(RecordAttr(RequestsTo("REFERENCE", "insert")[0], "BUDGLEVEL_ID"), "4");
}

TEST_F(TerritoryCardTest, TheCardKeepsItsParentShowsItsNameAndLandsAPastedTerritoryUnderIt)
{
    server.AppServer().LoadDataText(kTerritories, "territories");
    auto& card = OpenCard(
        R"(<TERRITORY DocAction="Edit" ID="3" VERSION="1" PARENT_ID="1" CAPTION="Район" CODE="02" BUDGLEVEL_ID="4" IMNS_ID="2"/>)");
    EXPECT_EQ(card.Caption(), "Редактирование территории \"Район\"");
    // The record carries only PARENT_ID 1, so the name shown here was looked up by that key.
    EXPECT_EQ(card.ParentEdit->Text(), "Область");
    EXPECT_FALSE(card.ParentEdit->Enabled());
    EXPECT_EQ(card.ActiveControl(), card.NameEdit);
    EXPECT_EQ(card.edtIMNS->Text(), "Инспекция Федеральной налоговой службы по г. Вологде");
    EXPECT_EQ(card.ParentID(), 1);

    // The code takes digits and the minus sign only; Ctrl+V pastes nothing.
    vcl::Application().SetClipboardText("12abc");
    TypeInto(card, "CodeEdit", "35-a1 b");
    // The letters and the space are dropped one by one, and "35-1" remains of the seven characters
    // typed.
    EXPECT_EQ(card.CodeEdit->Text(), "35-1");
    vcl::user::Type(*card.CodeEdit, "\x16");
    // The clipboard begins with the digits 12, so a paste that merely filtered out letters would
    // have changed the text. The unchanged code shows that the key is refused altogether.
    EXPECT_EQ(card.CodeEdit->Text(), "35-1");

    // A pasted territory of another parent lands under the card's own parent.
    xml::Document doc;
    xml::Element pasted = doc.appendChild(doc.createElement("TERRITORY"));
    pasted.setAttribute("PARENT_ID", "6");
    pasted.setAttribute("CAPTION", "Вставленная");
    pasted.setAttribute("CODE", "77");
    pasted.setAttribute("IMNS_ID", "3");
    card.Paste(pasted);
    EXPECT_EQ(card.NameEdit->Text(), "Вставленная");
    // The pasted record names parent 6, but the card stays under 1. Name and other attributes are
    // taken over.
    EXPECT_EQ(card.ParentID(), 1);
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(RecordAttr(updates[0], "PARENT_ID"), "1");
    EXPECT_EQ(RecordAttr(updates[0], "CAPTION"), "Вставленная");
    EXPECT_EQ(RecordAttr(updates[0], "IMNS_ID"), "3");
    // The pasted record had no ID, and the update still goes to territory 3.
    EXPECT_EQ(RecordAttr(updates[0], "ID"), "3") << "the card's own record is changed";

    // New under a parent: the parent's name is shown, the record keeps it.
    auto& fresh = OpenCard(R"(<TERRITORY DocAction="Insert" PARENT_ID="6"/>)");
    EXPECT_EQ(fresh.Caption(), "Новая территория");
    // Only PARENT_ID 6 was given, and the name comes from the loaded territories.
    EXPECT_EQ(fresh.ParentEdit->Text(), "Округ");
}

} // namespace
