// The domain and public-law entity trees (filter by name, the user's own
// part, grey domains outside it) and their cards' checks.
#include "books/classification/PpoDocument_Form.h"
#include "books/classification/Ppo_Form.h"
#include "books/classification/QelDomenDocument_Form.h"
#include "books/classification/QelDomen_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/TreeOutline.h"

#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TreeOutline;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Shares one module pointer between the two trees and one document pointer between the two kinds
// of card. The form references are only borrowed, so the loops close a form, handle the pending
// messages and then clear the pointer before opening the next one.
class DomenPpoTest : public testsupport::TBookSession {
protected:
    // The parameter string is passed to the module as it is. An empty one opens the tree without
    // the restriction that ONLYOWN brings.
    classification::TQelDomenForm& OpenDomains(const std::string& params = {})
    {
        module = OpenModule("DOMEN", params);
        return dynamic_cast<classification::TQelDomenForm&>(WindowOf(module.Get()));
    }
    classification::TPpoForm& OpenPpos(const std::string& params = {})
    {
        module = OpenModule("PPO", params);
        return dynamic_cast<classification::TPpoForm&>(WindowOf(module.Get()));
    }
    // The caller names the form class and the reference separately, and the two must agree: a
    // mismatch makes the reference cast throw std::bad_cast.
    template <class TCard>
    TCard& OpenCard(const std::string& refName, const std::string& record)
    {
        doc = OpenDocument(refName, record);
        return dynamic_cast<TCard&>(WindowOf(doc.Get()));
    }
    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IDocument> doc;
};

// A domain tree of three levels and a second branch:
//   Область(Город(Район(Улица Центральная) Район заречный(Квартал Центральный))) Край центральный
constexpr const char* kDomains = R"(<DATA book="DOMEN">
    <ROW ID="0" VERSION="1" CAPTION="Область"/>
    <ROW ID="10" VERSION="1" PARENT_ID="0" CAPTION="Город"/>
    <ROW ID="11" VERSION="1" PARENT_ID="10" CAPTION="Район"/>
    <ROW ID="12" VERSION="1" PARENT_ID="11" CAPTION="Улица Центральная"/>
    <ROW ID="13" VERSION="1" PARENT_ID="10" CAPTION="Район заречный"/>
    <ROW ID="14" VERSION="1" PARENT_ID="13" CAPTION="Квартал Центральный"/>
    <ROW ID="20" VERSION="1" CAPTION="Край центральный"/>
    </DATA>)";

TEST_F(DomenPpoTest, TheNameFilterKeepsTheMatchingDomainsUnderTheirNearestMatchingAncestor)
{
    // The rows replace the sample data before the tree is opened, because the tree is compared as
    // soon as it is up.
    server.AppServer().LoadDataText(kDomains, "domains");
    auto& tree = OpenDomains();
    EXPECT_EQ(tree.Caption(), "Домены");
    EXPECT_EQ(TreeOutline(*tree.TreeView),
              "Область(Город(Район(Улица Центральная) Район заречный(Квартал Центральный))) Край центральный");
    // The match is a case-sensitive search anywhere in the caption. "Централь" finds 12 and 14 but
    // not 20, whose word starts with a small letter, and "центральн" finds only 20. "Район" finds
    // 11 and 13; their parent 10 does not match, so both become top nodes.
    const struct {
        const char* Text;
        const char* Outline;
    } cases[] = {
        // Only third-level and lower nodes match: they come to the top, in order.
        {"Централь", "Улица Центральная Квартал Центральный"},
        // A matching parent, a non-matching child, a matching grandchild.
        {"Город", "Город"},
        {"ород", "Город"},
        {"Район", "Район Район заречный"},
        // Blanks around the text do not count; case does.
        {"  Квартал ", "Квартал Центральный"},
        {"квартал", ""},
        {"центральн", "Край центральный"},
        {"", "Область(Город(Район(Улица Центральная) Район заречный(Квартал Центральный))) Край центральный"},
    };
    for (const auto& c : cases) {
        // Typing alone must rebuild the tree, as nothing else is called. The cases run on one
        // tree, so each also shows that the previous filter left nothing behind.
        TypeInto(tree, "edtCaption", c.Text);
        EXPECT_EQ(TreeOutline(*tree.TreeView), c.Outline) << '"' << c.Text << '"';
        // This holds for the empty text of the last case too, where the whole tree is shown again.
        EXPECT_TRUE(tree.TreeFiltered());
    }
}

TEST_F(DomenPpoTest, ANonMatchingNodeHandsItsMatchingDescendantsToItsParentInOrder)
{
    // With "x", node 2 fails and passes 3 and 4 up to 1; node 5 fails and passes 6 to 1 as well,
    // after them. Node 7 fails below 6, so 8 ends up under 6 and not under 1.
    server.AppServer().LoadDataText(R"(<DATA book="DOMEN">
        <ROW ID="1" VERSION="1" CAPTION="x верх"/>
        <ROW ID="2" VERSION="1" PARENT_ID="1" CAPTION="a"/>
        <ROW ID="3" VERSION="1" PARENT_ID="2" CAPTION="x a1"/>
        <ROW ID="4" VERSION="1" PARENT_ID="2" CAPTION="x a2"/>
        <ROW ID="5" VERSION="1" PARENT_ID="1" CAPTION="b"/>
        <ROW ID="6" VERSION="1" PARENT_ID="5" CAPTION="x b1"/>
        <ROW ID="7" VERSION="1" PARENT_ID="6" CAPTION="c"/>
        <ROW ID="8" VERSION="1" PARENT_ID="7" CAPTION="x c1"/>
        </DATA>)",
                                    "domains");
    auto& tree = OpenDomains();
    TypeInto(tree, "edtCaption", "x");
    EXPECT_EQ(TreeOutline(*tree.TreeView), "x верх(x a1 x a2 x b1(x c1))");
    // The filter is applied to the whole tree again, not to what is left.
    TypeInto(tree, "edtCaption", "a");
    EXPECT_EQ(TreeOutline(*tree.TreeView), "a(x a1 x a2)");
    // Restoring empties the edit as well as the tree's filter, and all 8 loaded nodes are back.
    tree.RestoreFilter();
    EXPECT_EQ(tree.edtCaption->Text(), "");
    EXPECT_EQ(tree.TreeView->Items().Count(), 8);
}

TEST_F(DomenPpoTest, OnlyOwnKeepsTheDomainsOutsideTheUsersDomainGreyAndNotChosen)
{
    // The user's domain is 1 (Вологодская область); 0 and 23001 lie outside it.
    for (const bool onlyOwn : {false, true}) {
        auto& tree = OpenDomains(onlyOwn ? "ONLYOWN" : "");
        // The outline is the same in both passes: domains outside the user's own stay in the tree
        // and lose only the ability to be chosen.
        EXPECT_EQ(TreeOutline(*tree.TreeView),
                  "Все домены(Вологодская область(Город Вологда Город Череповец) Архангельская область)");
        // Inside covers the user's domain 1 and its children 2 and 3. The root 0 is outside
        // although it is an ancestor, since access goes downwards only.
        const struct {
            std::int64_t ID;
            bool Inside;
        } nodes[] = {{0, false}, {1, true}, {2, true}, {3, true}, {23001, false}};
        for (const auto& n : nodes) {
            vcl::TTreeNode* node = tree.FindNode(n.ID);
            ASSERT_NE(node, nullptr) << n.ID;
            // Without ONLYOWN the position of a node does not matter and each listed one can be
            // chosen.
            const bool choosable = !onlyOwn || n.Inside;
            EXPECT_EQ(tree.CanSelectItem(node), choosable) << n.ID << " only own " << onlyOwn;
            // A grey node can still become the current one in the tree. It is then drawn in
            // 0xC0C0C0 and otherwise in 0x808080, so both states are checked.
            tree.SelectItem(n.ID);
            EXPECT_EQ(tree.TreeView->NodeFontColor(node), choosable ? tree.TreeView->Font().Color : 0xC0C0C0) << n.ID;
            // Moves the selection to some other node, so the colour is read for an unselected
            // node. Node 1 needs 2 as its substitute.
            tree.SelectItem(n.ID == 1 ? 2 : 1);
            EXPECT_EQ(tree.TreeView->NodeFontColor(node), choosable ? tree.TreeView->Font().Color : 0x808080) << n.ID;
        }
        // The form is closed and its messages handled before the pointer is released, so the
        // second pass starts with a new tree.
        tree.Close();
        ProcessMessages();
        module = nullptr;
    }
}

TEST_F(DomenPpoTest, AGreyDomainIsNotHandedBackToTheCaller)
{
    // Opened as a reference, the way a caller picks a value, and kept in a local pointer instead
    // of the fixture's module.
    com::ComPtr<host::IReference> ref = OpenReference("DOMEN", "ONLYOWN");
    auto& tree = dynamic_cast<classification::TQelDomenForm&>(WindowOf(ref.Get()));
    tree.SelectItem(0);
    // Either a disabled action or a refusal by CanSelectItem is enough to keep the grey node from
    // being chosen.
    EXPECT_FALSE(tree.SelectAction->Enabled() && tree.CanSelectItem());
    // Called directly, so the refusal must also hold inside SelectRecord and not depend on the
    // state of the action.
    tree.SelectRecord();
    EXPECT_TRUE(tree.Visible()) << "nothing chosen, the tree stays";
    // Domain 2 lies inside the user's domain, so the same call now succeeds and its caption is
    // handed back.
    tree.SelectItem(2);
    tree.SelectRecord();
    EXPECT_EQ(rtl::VarToStr(tree.GetFieldValues("CAPTION")), "Город Вологда");
}

TEST_F(DomenPpoTest, ThePpoTreeShowsTheEntitiesAboveTheMinimumAccess)
{
    // Access levels of the sample: 3 by default, 2 for 3, 1 for 23001 and
    // 23003, 0 for 23004.
    const struct {
        const char* Params;
        int MinAccess;
        const char* Outline;
    } cases[] = {
        {"", 0,
         "Российская Федерация(Вологодская область(Городской округ город Вологда Городской округ город "
         "Череповец(Зашекснинский район Череповца) Вологодский муниципальный округ(Сельское поселение Майское "
         "Сельское поселение Сосновское)))"},
        {"ONLYOWN", 2,
         "Российская Федерация(Вологодская область(Городской округ город Вологда Вологодский муниципальный "
         "округ(Сельское поселение Сосновское)))"},
        {"MULTISELECT=1,ONLYOWN=1", 2,
         "Российская Федерация(Вологодская область(Городской округ город Вологда Вологодский муниципальный "
         "округ(Сельское поселение Сосновское)))"},
    };
    for (const auto& c : cases) {
        auto& tree = OpenPpos(c.Params);
        EXPECT_EQ(tree.Caption(), "Публично - правовые образования");
        EXPECT_EQ(tree.MinAccess(), c.MinAccess) << c.Params;
        EXPECT_EQ(TreeOutline(*tree.TreeView), c.Outline) << c.Params;
        // The pointer cast gives null both for a missing node and for one of another class, so the
        // assertion below covers the two.
        const auto* node = dynamic_cast<classification::TPpoTreeNode*>(tree.FindNode(2));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->AccessMode(), 3);
        // The name filter and the access test together.
        TypeInto(tree, "edtCaption", "Сельское");
        EXPECT_EQ(TreeOutline(*tree.TreeView),
                  std::string(c.MinAccess ? "" : "Сельское поселение Майское ") + "Сельское поселение Сосновское")
            << c.Params;
        tree.Close();
        ProcessMessages();
        module = nullptr;
    }
}

// ---- the cards

TEST_F(DomenPpoTest, TheDomainCardRefusesAMissingParentAnEmptyNameAndALoop)
{
    // A null Name leaves the caption from the record alone, while a string of blanks is typed in
    // and has to count as empty.
    struct Case {
        const char* Record;
        std::int64_t Parent; // chosen after opening; -2 keeps it, -3 clears it
        const char* Name;
        const char* Message; // nullptr: saved
    };
    // Only the root, ID 0, may be saved with its parent cleared. Domain 1 may not go under itself
    // or under 2, which is below it, but may move to 23001 in another branch. The blank-name row
    // keeps the parent a new card starts with, so the name is all that is wrong.
    const Case cases[] = {
        {R"(<DOMEN DocAction="Edit" ID="0" VERSION="1" CAPTION="Все домены"/>)", -3, nullptr, nullptr},
        {R"(<DOMEN DocAction="Insert"/>)", -3, "Новый", classification::SDomenNoParent},
        {R"(<DOMEN DocAction="Insert"/>)", -2, "   ", classification::SDomenNoName},
        {R"(<DOMEN DocAction="Edit" ID="1" VERSION="1" PARENT_ID="0" CAPTION="Вологодская область"/>)", 1, nullptr,
         classification::SDomenSelfParent},
        {R"(<DOMEN DocAction="Edit" ID="1" VERSION="1" PARENT_ID="0" CAPTION="Вологодская область"/>)", 2, nullptr,
         classification::SDomenLowerParent},
        {R"(<DOMEN DocAction="Edit" ID="1" VERSION="1" PARENT_ID="0" CAPTION="Вологодская область"/>)", 23001, nullptr,
         nullptr},
        // A record read without a parent keeps -1 and passes.
        {R"(<DOMEN DocAction="Edit" ID="2" VERSION="1" CAPTION="Город Вологда"/>)", -2, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        auto& card = OpenCard<classification::TQelDomenDocumentForm>("DOMEN", c.Record);
        // The value -2 falls through both branches, so the card keeps the parent it opened with.
        if (c.Parent == -3)
            card.DomenEdit->Clear();
        else if (c.Parent >= 0)
            card.DomenEdit->SetKeyValue(rtl::Variant(static_cast<long long>(c.Parent)));
        if (c.Name)
            TypeInto(card, "NameEdit", c.Name);
        // Opening the card and choosing a parent may send requests of their own. Clearing them
        // here makes the check below speak only of ApplyClick.
        server.ClearRequests();
        if (c.Message)
            ExpectMessage(c.Message);
        EXPECT_EQ(card.ApplyClick(), c.Message == nullptr) << c.Record;
        EXPECT_EQ(Requests().empty(), c.Message != nullptr) << c.Record;
        card.CancelClick();
        ProcessMessages();
        doc = nullptr;
    }
}

TEST_F(DomenPpoTest, TheDomainCardOpensANewDomainUnderTheRootAndWritesItsParent)
{
    // The record proposes parent 2, but a new domain opens under the root 0 all the same, and 0 is
    // what gets written.
    auto& card =
        OpenCard<classification::TQelDomenDocumentForm>("DOMEN", R"(<DOMEN DocAction="Insert" PARENT_ID="2"/>)");
    EXPECT_EQ(card.Caption(), "Новый домен");
    EXPECT_EQ(rtl::VarToStr(card.DomenEdit->KeyValue()), "0");
    EXPECT_EQ(card.DomenEdit->Text(), "Все домены");
    EXPECT_EQ(card.ActiveControl(), card.NameEdit);
    TypeInto(card, "NameEdit", "Город Сокол");
    ASSERT_TRUE(card.ApplyClick());
    const std::string insert = RequestsTo("REFERENCE", "insert").back();
    EXPECT_EQ(testsupport::RequestAttr(insert, "ref_name"), "DOMEN");
    EXPECT_EQ(testsupport::RecordAttr(insert, "CAPTION"), "Город Сокол");
    EXPECT_EQ(testsupport::RecordAttr(insert, "PARENT_ID"), "0");
    // The card stays open after a successful insert and has switched to edit mode.
    EXPECT_EQ(card.Caption(), "Редактирование домена");

    // A parent that cannot be read as a number gives -1, the same key as a missing one, instead of
    // an error on opening.
    auto& read = OpenCard<classification::TQelDomenDocumentForm>(
        "DOMEN", R"(<DOMEN DocAction="Edit" ID="3" VERSION="1" PARENT_ID="x" CAPTION="Город Череповец"/>)");
    EXPECT_EQ(rtl::VarToStr(read.DomenEdit->KeyValue()), "-1") << "not a number";
}

TEST_F(DomenPpoTest, ThePpoCardRefusesAMissingParentNameOrTerritoryAndALoop)
{
    struct Case {
        const char* Record;
        std::int64_t Parent; // chosen after opening; -2 keeps it, -3 clears it
        bool ClearTerritory;
        const char* Message; // nullptr: saved
    };
    // Each refused record has one thing wrong, so the message does not depend on the order of the
    // checks. Entity 1 may not go under 23002, which lies below it. Entity 4 read without a parent
    // still saves, as in the domain card, but a missing territory is refused even when it was
    // missing from the start.
    const Case cases[] = {
        {R"(<PPO DocAction="Edit" ID="0" VERSION="1" CAPTION="Российская Федерация" TERRITORY_ID="1"/>)", -3, false,
         nullptr},
        {R"(<PPO DocAction="Insert" CAPTION="Новое" TERRITORY_ID="1"/>)", -3, false, classification::SPpoNoParent},
        {R"(<PPO DocAction="Insert" CAPTION=" " TERRITORY_ID="1"/>)", -2, false, classification::SPpoNoName},
        {R"(<PPO DocAction="Edit" ID="4" VERSION="1" PARENT_ID="1" CAPTION="Округ" TERRITORY_ID="4"/>)", 4, false,
         classification::SPpoSelfParent},
        {R"(<PPO DocAction="Edit" ID="1" VERSION="1" PARENT_ID="0" CAPTION="Область" TERRITORY_ID="1"/>)", 23002, false,
         classification::SPpoLowerParent},
        {R"(<PPO DocAction="Edit" ID="4" VERSION="1" PARENT_ID="1" CAPTION="Округ" TERRITORY_ID="4"/>)", -2, true,
         classification::SPpoNoTerritory},
        {R"(<PPO DocAction="Edit" ID="4" VERSION="1" CAPTION="Округ" TERRITORY_ID="4"/>)", -2, false, nullptr},
        // A record read without a territory has none.
        {R"(<PPO DocAction="Insert" CAPTION="Новое"/>)", -2, false, classification::SPpoNoTerritory},
    };
    for (const Case& c : cases) {
        auto& card = OpenCard<classification::TPpoDocumentForm>("PPO", c.Record);
        if (c.Parent == -3)
            card.PpoEdit->Clear();
        else if (c.Parent >= 0)
            card.PpoEdit->SetKeyValue(rtl::Variant(static_cast<long long>(c.Parent)));
        if (c.ClearTerritory)
            card.edtTerritory->Clear();
        server.ClearRequests();
        if (c.Message)
            ExpectMessage(c.Message);
        EXPECT_EQ(card.ApplyClick(), c.Message == nullptr) << c.Record;
        // Only REFERENCE requests are counted, so others that the card may send while checking do
        // not matter.
        EXPECT_EQ(RequestsTo("REFERENCE").empty(), c.Message != nullptr) << c.Record;
        card.CancelClick();
        ProcessMessages();
        doc = nullptr;
    }
}

TEST_F(DomenPpoTest, ThePpoCardShowsTheTerritorysCodesAndWritesTheRecord)
{
    auto& card = OpenCard<classification::TPpoDocumentForm>(
        "PPO", R"(<PPO DocAction="Edit" ID="2" VERSION="1" PARENT_ID="1" CODE="19701000000" )"
               R"(CAPTION="Городской округ город Вологда" TERRITORY_ID="2"/>)");
    EXPECT_EQ(card.Caption(), "Редактирование публично - правового образования Городской округ город Вологда");
    EXPECT_EQ(card.PpoEdit->Text(), "Вологодская область");
    // edtOKATO ("ОКТМО:") shows OKATO, which keeps the ОКТМО code.
    EXPECT_EQ(card.lblOKATO->Caption(), "ОКТМО:");
    // Both codes belong to the chosen territory and not to the record: the edit is read-only,
    // follows a new choice at once and goes blank when the territory is cleared.
    EXPECT_EQ(card.edtOKATO->Text(), "19701000");
    EXPECT_EQ(card.edtOKTMO->Text(), "19401000000");
    EXPECT_TRUE(card.edtOKATO->ReadOnly());
    card.edtTerritory->SetKeyValue(rtl::Variant(3LL));
    EXPECT_EQ(card.edtOKATO->Text(), "19730000");
    card.edtTerritory->Clear();
    EXPECT_EQ(card.edtOKATO->Text(), "");
    EXPECT_EQ(card.edtOKTMO->Text(), "");
    // A territory is chosen again before saving, since the card refuses to save without one. The
    // parent is left alone and must be written back as it was read.
    card.edtTerritory->SetKeyValue(rtl::Variant(4LL));
    TypeInto(card, "edtCode", "19620000001");
    ASSERT_TRUE(card.ApplyClick());
    const std::string update = RequestsTo("REFERENCE", "update").back();
    EXPECT_EQ(testsupport::RecordAttr(update, "TERRITORY_ID"), "4");
    EXPECT_EQ(testsupport::RecordAttr(update, "PARENT_ID"), "1");
    EXPECT_EQ(testsupport::RecordAttr(update, "CODE"), "19620000001");

    // A new entity starts under the root, but its territory is -1, meaning none, and the code
    // stays blank until one is chosen.
    auto& fresh = OpenCard<classification::TPpoDocumentForm>("PPO", R"(<PPO DocAction="Insert"/>)");
    EXPECT_EQ(fresh.Caption(), "Новое публично - правовое образование");
    EXPECT_EQ(fresh.PpoEdit->Text(), "Российская Федерация");
    EXPECT_EQ(rtl::VarToStr(fresh.edtTerritory->KeyValue()), "-1");
    EXPECT_EQ(fresh.edtOKATO->Text(), "");
}

} // namespace
