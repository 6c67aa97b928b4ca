// The goods card: captions, the category and period switches, the purchase
// control block, the code rule with its abilities, pasting and the check
// prices.
#include "books/goods/GoodsDocument_Form.h"
#include "books/goods/GoodsPriceDocument_Form.h"
#include "books/goods/GoodsPriceList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using goods::TGoodsDocumentForm;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::Press;
using testsupport::WindowOf;

// Records of this installation (prefix 1) in the sample data.
constexpr std::int64_t B = 1900000000;

// Opens goods cards on the sample data, works their controls and reads the record they send. A
// card starts from a record text with DocAction "Insert" or from a stored record turned into an
// edit, and OKButton then leads to an insert or update request to REFERENCE unless a check refuses
// it. Requests stay recorded on the server object, so tests clear them before an action whose
// requests they count. The fixture holds one document at a time, and the tests finish with a card
// before they open the next.
class GoodsDocumentTest : public testsupport::TBookSession {
protected:
    // Keeps the document in doc while the caller works with its window. The cast to a reference
    // throws std::bad_cast for a window of another class, so a wrong form fails the test here and
    // not later.
    TGoodsDocumentForm& Open(const std::string& record)
    {
        doc = OpenDocument("GOODS", record);
        return dynamic_cast<TGoodsDocumentForm&>(WindowOf(doc.Get()));
    }
    TGoodsDocumentForm& OpenStored(std::int64_t id)
    {
        auto stored = server.AppServer().FindRecord("GOODS", id);
        // ASSERT_TRUE cannot be used in a function that returns a value, hence the EXPECT form.
        EXPECT_TRUE(stored.has_value());
        std::string xml = stored->Xml();
        // The first blank ends the element name, so a record beginning "<GOODS ID=" becomes
        // "<GOODS DocAction="Edit" ID=". The record must have at least one attribute: without a
        // blank, find gives npos and insert throws std::out_of_range.
        xml.insert(xml.find(' '), " DocAction=\"Edit\"");
        return Open(xml);
    }
    // Gives the last update if there is one, otherwise the last insert, otherwise an empty string.
    // An update wins even over a later insert, so requests of an earlier save have to be cleared
    // when both kinds can occur.
    std::string SavedRecord()
    {
        const auto updates = RequestsTo("REFERENCE", "update");
        const auto inserts = RequestsTo("REFERENCE", "insert");
        return !updates.empty() ? updates.back() : inserts.empty() ? std::string() : inserts.back();
    }

    com::ComPtr<host::IDocument> doc;
};

TEST_F(GoodsDocumentTest, CaptionsAndTheActiveSwitchOfNewAndStoredRecords)
{
    auto& created = Open("<GOODS DocAction=\"Insert\" PARENT_ID=\"" + std::to_string(B + 11) + "\"/>");
    EXPECT_EQ(created.Caption(), "Новые товар или услуга");
    // No IS_ACTUAL: active.
    EXPECT_TRUE(created.chkIsActual->Checked());
    // The record carries just the parent's ID; the card finds the name for it.
    EXPECT_EQ(created.ParentEdit->Text(), "Бумага");

    auto& stored = OpenStored(B + 111);
    EXPECT_EQ(stored.Caption(), "Редактирование товара или услуги \"Бумага офисная А4\"");
    EXPECT_EQ(stored.cmbGoodsKind->ItemIndex(), 1);
    // The price fields pass the card's record on to the books they open. The budget price also
    // needs the budget, so its parameters have a second part.
    EXPECT_EQ(stored.edtCheckPriceGZ->RefParams(), "GOODS_ID=" + std::to_string(B + 111));
    EXPECT_EQ(stored.edtCheckBudgetPrice->RefParams(), "GOODS_ID=" + std::to_string(B + 111) + ",BUDGET_ID=12");
    EXPECT_EQ(stored.CurMode(), deskpack::cmEdit);

    // Another installation's record is only viewed.
    auto& foreign = OpenStored(2000000001);
    // The record was opened with DocAction "Edit", yet its ID lies outside the range that starts
    // at B, so the card falls back to viewing. HOME_SITE=0 hands the same limit on to the price
    // book.
    EXPECT_EQ(foreign.CurMode(), deskpack::cmView);
    EXPECT_THAT(foreign.edtCheckPriceGZ->RefParams(), HasSubstr(",HOME_SITE=0"));
}

TEST_F(GoodsDocumentTest, TickingTheCategoryEmptiesTermsAndKindAndSavesAnEmptyKind)
{
    auto& card = OpenStored(B + 111);
    // Filled first, so that the tick has something to empty.
    card.mShippingRule->SetText("Самовывоз");
    Press(card, "cbFlag");
    EXPECT_TRUE(card.cbFlag->Checked());
    EXPECT_EQ(card.mShippingRule->Text(), "");
    EXPECT_FALSE(card.mShippingRule->Enabled());
    // Index 0 is the empty entry of the kind list; it is what the save below sends as an empty
    // GOODS_KIND.
    EXPECT_EQ(card.cmbGoodsKind->ItemIndex(), 0);
    EXPECT_FALSE(card.cmbGoodsKind->Enabled());
    EXPECT_TRUE(card.reUnitName->ReadOnly());
    Press(card, "OKButton");
    const std::string saved = SavedRecord();
    EXPECT_EQ(testsupport::RecordAttr(saved, "GOODS_KIND"), "");
    // Looks at the raw text as well, to show that the attribute is there with an empty value and
    // not left out.
    EXPECT_THAT(saved, HasSubstr("GOODS_KIND=\"\""));
    EXPECT_EQ(testsupport::RecordAttr(saved, "GOODS_FLAG"), "1");
}

TEST_F(GoodsDocumentTest, ACategoryWithRecordsBelowCannotBeUnticked)
{
    auto& withChildren = OpenStored(B + 11);
    EXPECT_TRUE(withChildren.cbFlag->Checked());
    // The box is ticked and locked, since records lie under this one. The second record is an
    // ordinary item, unticked and free to change.
    EXPECT_FALSE(withChildren.cbFlag->Enabled());
    auto& item = OpenStored(B + 422);
    EXPECT_FALSE(item.cbFlag->Checked());
    EXPECT_TRUE(item.cbFlag->Enabled());
}

TEST_F(GoodsDocumentTest, KindAndUnitChecksComeInOrderAndAServiceNeedsNoUnit)
{
    struct Case {
        int Kind;
        bool Unit;
        const char* Message; // nullptr: saved
    };
    // Kind is the index in the list. Index 0 is refused even with a unit given; 1 needs a unit,
    // and 2 and 3 are saved without one.
    const Case cases[] = {
        {0, true, "Категория должна быть заполнена!"},
        {1, false, "Единица измерения должна быть заполнена!"},
        {2, false, nullptr},
        {3, false, nullptr},
        {1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        auto& card = Open("<GOODS DocAction=\"Insert\" CAPTION=\"Новое\"/>");
        card.cmbGoodsKind->SetItemIndex(c.Kind);
        if (c.Unit)
            card.reUnitName->SetKeyValue(rtl::Variant(std::to_string(B + 1)));
        // Drops the insert of the previous case, so the count below belongs to this save alone.
        server.ClearRequests();
        if (c.Message)
            ExpectMessage(c.Message);
        Press(card, "OKButton");
        // A saved card closes; a refused one stays open for the user to correct.
        EXPECT_EQ(card.Visible(), c.Message != nullptr);
        EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), c.Message ? 0u : 1u);
    }
    // Kind and unit are missing here as well, but the message is about the name, so the name is
    // checked before both.
    auto& nameless = Open("<GOODS DocAction=\"Insert\"/>");
    ExpectMessage("Наименование должно быть заполнено!");
    Press(nameless, "OKButton");
}

TEST_F(GoodsDocumentTest, APeriodOtherThanOneThreeOrTwelveOpensAsNoneAndSavesAsZero)
{
    // A stored period of 6 is none of the three the card offers. It is shown as no choice with the
    // box unticked, and the count of 4 is dropped with it, while the price control tick stays.
    auto& card =
        Open("<GOODS DocAction=\"Insert\" CAPTION=\"Уборка\" GOODS_KIND=\"2\"><GOODSCONTROL>"
             "<GOODSCONTROL PRICE_CONTROL=\"1\" CONTROL_PERIOD=\"6\" PERIOD_COUNT=\"4\"/></GOODSCONTROL></GOODS>");
    EXPECT_EQ(card.cmbControlPeriod->ItemIndex(), -1);
    EXPECT_FALSE(card.cbControlPeriod->Checked());
    EXPECT_EQ(card.edtPeriodCount->Text(), "");
    EXPECT_TRUE(card.cbControlPrice->Checked());
    Press(card, "OKButton");
    const std::string saved = SavedRecord();
    // The 6 and the 4 are both written back as 0. The inner element is still sent because
    // PRICE_CONTROL is 1.
    EXPECT_THAT(saved, HasSubstr("<GOODSCONTROL PRICE_CONTROL=\"1\" CONTROL_PERIOD=\"0\" PERIOD_COUNT=\"0\"/>"));
    EXPECT_THAT(saved, HasSubstr("<PRICES/>"));

    // Without price control nothing is due: the container stays empty.
    auto& plain = Open("<GOODS DocAction=\"Insert\" CAPTION=\"Охрана\" GOODS_KIND=\"2\"><GOODSCONTROL>"
                       "<GOODSCONTROL PRICE_CONTROL=\"0\" CONTROL_PERIOD=\"0\"/></GOODSCONTROL></GOODS>");
    server.ClearRequests();
    Press(plain, "OKButton");
    EXPECT_THAT(SavedRecord(), HasSubstr("<GOODSCONTROL/>"));
}

TEST_F(GoodsDocumentTest, TickingPeriodicityChoosesAQuarterAndOnePurchase)
{
    auto& card = Open("<GOODS DocAction=\"Insert\" CAPTION=\"Ремонт\" GOODS_KIND=\"3\"/>");
    EXPECT_FALSE(card.edtPeriodCount->Enabled());
    Press(card, "cbControlPeriod");
    // Index 1 is the quarter. The tick fills in both the period and a count of 1, so the block is
    // complete without further input.
    EXPECT_EQ(card.cmbControlPeriod->ItemIndex(), 1);
    EXPECT_EQ(card.edtPeriodCount->GetAsString(), "1");
    EXPECT_TRUE(card.edtPeriodCount->Enabled());
    // The second press undoes the first: the period goes back to no choice and the count is locked
    // again.
    Press(card, "cbControlPeriod");
    EXPECT_EQ(card.cmbControlPeriod->ItemIndex(), -1);
    EXPECT_FALSE(card.edtPeriodCount->Enabled());
}

TEST_F(GoodsDocumentTest, HidingTheControlBlockShortensTheCardAndKeepsTheSettings)
{
    // Set before the card is opened, so that the card is laid out with the setting in force.
    deskpack::SysDM().SetSysParam("planning.hide_price_control_block", "1");
    auto& card = OpenStored(B + 211);
    EXPECT_FALSE(card.gbControl->Visible());
    // The card loses exactly the height of the hidden block, so no gap is left in its place.
    EXPECT_EQ(card.Height(), card.DesignedHeight() - card.gbControl->Height());
    Press(card, "OKButton");
    // The values 1, 3 and 2 come from the stored record. Hiding the block must not turn them into
    // zeros on saving.
    EXPECT_THAT(SavedRecord(), HasSubstr("PRICE_CONTROL=\"1\" CONTROL_PERIOD=\"3\" PERIOD_COUNT=\"2\""));
}

TEST_F(GoodsDocumentTest, ARequiredCodeIsAskedForByAbilityAndRefusedWithoutOne)
{
    struct Case {
        const char* Ability; // nullptr: none
        int Answer;
        bool Saved;
    };
    // Either ability turns the refusal into a question, and the answer then decides about the
    // save. With neither there is no question, so the 0 in the last case answers nothing.
    const Case cases[] = {
        {"IgnoreAllException", vcl::IDYES, true},
        {"IgnoreException.GoodsCode", vcl::IDNO, false},
        {nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ability ? c.Ability : "none");
        // The setting and the abilities live in the shared SysDM(), so each case starts from a
        // reset state and sets both abilities itself.
        testsupport::ResetFrameworkState();
        deskpack::SysDM().SetSysParam("planning.expense.plan_goods_codes", "1");
        // The null check must come first: building a std::string from a null pointer is undefined,
        // and && stops before it.
        deskpack::SysDM().SetAbility("IgnoreAllException", c.Ability && std::string(c.Ability) == "IgnoreAllException");
        deskpack::SysDM().SetAbility("IgnoreException.GoodsCode",
                                     c.Ability && std::string(c.Ability) == "IgnoreException.GoodsCode");
        auto& card = Open("<GOODS DocAction=\"Insert\" CAPTION=\"Связь\" GOODS_KIND=\"2\"/>");
        server.ClearRequests();
        if (c.Ability)
            ExpectMessage("Не заполнено поле \"Код\". Продолжить?", c.Answer);
        else
            ExpectMessage("Необходимо заполнить поле \"Код\"");
        Press(card, "OKButton");
        EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), c.Saved ? 1u : 0u);
        if (!c.Saved) {
            // After a refusal or a No the focus goes to the code field, where the user has to
            // type.
            EXPECT_EQ(card.ActiveControl(), card.CodeEdit);
        }
    }
}

TEST_F(GoodsDocumentTest, ARequiredCodeSettingThatIsNoBooleanStopsTheSave)
{
    deskpack::SysDM().SetSysParam("planning.expense.plan_goods_codes", "да");
    auto& card = Open("<GOODS DocAction=\"Insert\" CAPTION=\"Связь\" GOODS_KIND=\"2\"/>");
    // A setting that cannot be read is reported and ends the save; it is not taken as "no code
    // required".
    ExpectMessage("is not a valid boolean value");
    Press(card, "OKButton");
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
}

TEST_F(GoodsDocumentTest, PastingKeepsTheCardsOwnParent)
{
    auto& card = Open("<GOODS DocAction=\"Insert\" PARENT_ID=\"" + std::to_string(B + 12) + "\"/>");
    // The pasted record names parent 21 while the card was opened under 12, so a parent taken over
    // by mistake would show in both checks below.
    xml::Document other = xml::LoadXMLDocument("<GOODS ID=\"5\" CAPTION=\"Маркер\" PARENT_ID=\"" +
                                               std::to_string(B + 21) + "\" GOODS_KIND=\"1\"/>");
    xml::Element pasted = other.documentElement();
    card.Paste(pasted);
    EXPECT_EQ(card.ParentID(), B + 12);
    EXPECT_EQ(card.NameEdit->Text(), "Маркер");
    // The pasted kind 1 needs a unit and the pasted record has none, so one is set to let the save
    // through.
    card.reUnitName->SetKeyValue(rtl::Variant(std::to_string(B + 1)));
    Press(card, "OKButton");
    EXPECT_EQ(testsupport::RecordAttr(SavedRecord(), "PARENT_ID"), std::to_string(B + 12));
}

TEST_F(GoodsDocumentTest, APriceSavedInThePriceBookOpenedFromTheCardShowsInTheCard)
{
    auto& card = OpenStored(B + 112);
    EXPECT_EQ(card.edtCheckPriceGZ->Text(), "");
    // The button opens the price book as a child object of the card, named after the field. That
    // name is how the book is found on the next line.
    card.edtCheckPriceGZ->ButtonClick();
    auto book = testsupport::Child(card.GetObj(), "edtCheckPriceGZ");
    auto& list = dynamic_cast<goods::TGoodsPriceListForm&>(WindowOf(book.Get()));
    EXPECT_EQ(list.GoodsID(), std::to_string(B + 112));
    EXPECT_TRUE(list.cds->IsEmpty());
    Press(list, "NewAction");
    // The new price is in turn a child of the book, under the name "Insert".
    auto& price =
        dynamic_cast<goods::TGoodsPriceDocumentForm&>(WindowOf(testsupport::Child(book.Get(), "Insert").Get()));
    testsupport::TypeInto(price, "edtPrice", "410,25");
    Press(price, "OKButton");
    // Typed with a comma and shown with a point. The card was not reopened: saving the price was
    // enough to refresh its field.
    EXPECT_EQ(card.edtCheckPriceGZ->Text(), "410.25");
    // A book of another installation's record opens for viewing only.
    auto& foreign = OpenStored(2000000001);
    foreign.edtCheckPriceGZ->ButtonClick();
    auto& viewed = dynamic_cast<goods::TGoodsPriceListForm&>(
        WindowOf(testsupport::Child(foreign.GetObj(), "edtCheckPriceGZ").Get()));
    // The foreign card's HOME_SITE=0 arrives in the book, which then does not let a price be
    // added.
    EXPECT_FALSE(viewed.HomeSite());
    EXPECT_FALSE(viewed.NewAction->Enabled());
}

TEST_F(GoodsDocumentTest, EventTwelveFromAPriceEditsChildReadsThatPriceAgain)
{
    auto& card = OpenStored(B + 111);
    EXPECT_EQ(card.edtCheckPriceGZ->Text(), "");
    struct Case {
        const char* Child;
        std::uint32_t Event;
        const char* Action; // nullptr: no request
    };
    // A request needs both event 12 and the name of one of the two price children. The last two
    // cases break one condition each and send nothing.
    const Case cases[] = {
        {"edtCheckPriceGZ_ref", 12, "read_price"},
        {"edtCheckBudgetPrice_ref", 12, "read_budget_price"},
        {"edtCheckPriceGZ_ref", 0, nullptr},
        {"other", 12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Child);
        server.ClearRequests();
        auto child = com::MakeComObject<testsupport::TEventRecorder>();
        child->Name = c.Child;
        bool handled = false;
        card.NotifyEvent(child.Get(), c.Event, rtl::Variant(), handled);
        EXPECT_EQ(RequestsTo("GOODS").size(), c.Action ? 1u : 0u);
        if (c.Action) {
            EXPECT_EQ(testsupport::RequestAttr(RequestsTo("GOODS")[0], "action"), c.Action);
        }
    }
    // Compared after the loop, so the prices read in the first two cases must also survive the two
    // notifications that are ignored.
    EXPECT_EQ(card.edtCheckPriceGZ->Text(), "365.50");
    EXPECT_EQ(card.edtCheckBudgetPrice->Text(), "340.1250");
}

} // namespace
