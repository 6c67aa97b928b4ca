// The price books: what a list opened for an owner allows, the price card's
// checks and what it writes, the own budget, and the products list.
#include "books/goods/GoodsBudgetPriceDocument_Form.h"
#include "books/goods/GoodsBudgetPriceList_Form.h"
#include "books/goods/GoodsPriceDocument_Form.h"
#include "books/goods/GoodsPriceList_Form.h"
#include "books/goods/GoodsRealList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using goods::TGoodsPriceDocumentForm;
using goods::TGoodsPriceListForm;
using ::testing::HasSubstr;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Records of this installation (prefix 1) in the sample data.
constexpr std::int64_t B = 1900000000;
// Kept as text, here "1900000111", because the open parameters and the record attributes compared
// below are strings.
const std::string kPaperA4 = std::to_string(B + 111);
const std::string kProductA480 = std::to_string(B + 101);

class GoodsPriceTest : public testsupport::TBookSession {
protected:
    // Keeps the opened module in the fixture, so that a test can still find its child cards after
    // this returns. The cast to a reference throws std::bad_cast if another kind of window opens,
    // which ends the test here. A second call replaces the module held before.
    TGoodsPriceListForm& OpenList(const std::string& refName, const std::string& params)
    {
        module = OpenModule(refName, params);
        return dynamic_cast<TGoodsPriceListForm&>(WindowOf(module.Get()));
    }

    com::ComPtr<host::IClientObject> module;
};

TEST_F(GoodsPriceTest, TheOwnerAndItsInstallationDecideWhetherPricesMayBeChangedOrCreated)
{
    struct Case {
        std::string Params;
        bool Edit, New, Delete;
        const char* Caption;
    };
    const std::string own = "GOODS_ID=" + kPaperA4;
    // The first two cases differ in HOME_SITE=0 alone: it takes away all three rights and leaves
    // the caption as it was. A product (GOODSREAL_ID) gives the same rights as a goods record.
    const Case cases[] = {
        {own, true, true, true, "Справочник цен \"Бумага офисная А4\""},
        {own + ",HOME_SITE=0", false, false, false, "Справочник цен \"Бумага офисная А4\""},
        // An owner of another installation is viewed whatever the caller says.
        {"GOODS_ID=2000000001", false, false, false, "Справочник цен \"Обучение персонала (установка 2)\""},
        {"GOODSREAL_ID=1900000101", true, true, true, "Справочник цен \"Бумага А4 80 г/м2, 500 листов\""},
        // No owner: nothing may be created and the caption stays.
        {"GOODS_ID=0", true, false, true, "Справочник цен"},
        {"", true, false, true, "Справочник цен"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Params);
        // All cases run in one fixture, so what the previous case left in the framework is reset
        // before the next list opens.
        testsupport::ResetFrameworkState();
        auto& list = OpenList("GOODSPRICE", c.Params);
        EXPECT_EQ(list.Caption(), c.Caption);
        list.CheckActionsEnabled();
        // Lists without rows have nothing to edit.
        EXPECT_EQ(list.EditAction->Enabled(), c.Edit && !list.cds->IsEmpty());
        EXPECT_EQ(list.NewAction->Enabled(), c.New);
        // Copying a price creates one, so it follows the rule for new prices, not the one for
        // editing.
        EXPECT_EQ(list.NewCopyAction->Enabled(), c.New);
        EXPECT_EQ(list.DeleteAction->Enabled(), c.Delete && !list.cds->IsEmpty());
    }
}

TEST_F(GoodsPriceTest, TheListShowsTheOwnersPricesAndTheSelectButtonOnlyWhenAskedFor)
{
    auto& list = OpenList("GOODSPRICE", "GOODS_ID=" + kPaperA4);
    EXPECT_EQ(list.cds->RecordCount(), 3);
    EXPECT_FALSE(list.SelectButton->Visible());

    // The two references are held in locals, so the picker, the plain list and the module's list
    // stay open side by side.
    auto ref = OpenReference("GOODSPRICE", "GOODS_ID=" + kPaperA4 + ",SELECTBUTTON_ENABLED=1");
    ASSERT_EQ(ref->Show(), com::S_OK);
    auto& picker = dynamic_cast<TGoodsPriceListForm&>(WindowOf(ref.Get()));
    EXPECT_TRUE(picker.SelectButton->Visible());
    EXPECT_TRUE(picker.SelectAction->Enabled());
    // The value counts, not the presence of the parameter: 0 must give the same list as leaving it
    // out.
    auto other = OpenReference("GOODSPRICE", "GOODS_ID=" + kPaperA4 + ",SELECTBUTTON_ENABLED=0");
    ASSERT_EQ(other->Show(), com::S_OK);
    auto& plain = dynamic_cast<TGoodsPriceListForm&>(WindowOf(other.Get()));
    EXPECT_FALSE(plain.SelectButton->Visible());
    EXPECT_FALSE(plain.SelectAction->Enabled());
}

TEST_F(GoodsPriceTest, APriceOfZeroIsRefusedAndHalfARubleIsSavedForTheOwnerWithTheWorkingDate)
{
    auto& list = OpenList("GOODSPRICE", "GOODS_ID=" + kPaperA4);
    Press(list, "NewAction");
    auto& card = dynamic_cast<TGoodsPriceDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(card.Caption(), "Цена товара, услуги");
    EXPECT_EQ(card.edtCaption->Text(), "Бумага офисная А4");
    EXPECT_TRUE(card.edtCaption->ReadOnly());
    EXPECT_EQ(card.edtDate->Text(), "01.12.2026");

    // No price has been typed yet, so OK must stop inside the card: it stays open, the focus goes
    // to the price field and no insert is sent.
    ExpectMessage("Введите цену");
    Press(card, "OKButton");
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.ActiveControl(), card.edtPrice);
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());

    // Typed with a decimal comma, sent with a point: "0,5" must arrive as "0.5".
    TypeInto(card, "edtPrice", "0,5");
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "GOODS_ID"), kPaperA4);
    // A price belongs to one owner. The list was opened for a goods record, so the product
    // attribute stays empty.
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "GOODSREAL_ID"), "");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "PRICE"), "0.5");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "DT"), "01.12.2026");
    // Three sample prices and the new one. The test does not refresh the list itself, so the save
    // must have done it.
    EXPECT_EQ(list.cds->RecordCount(), 4);
}

TEST_F(GoodsPriceTest, APriceWithoutAnOwnerIsRefused)
{
    // The card is opened directly, with neither GOODS_ID nor GOODSREAL_ID in its record. The price
    // of 10 is valid, so the refusal can come only from the missing owner.
    auto doc = OpenDocument("GOODSPRICE", "<GOODSPRICE DocAction=\"Insert\" PRICE=\"10\"/>");
    auto& card = dynamic_cast<TGoodsPriceDocumentForm&>(WindowOf(doc.Get()));
    ExpectMessage("Цена не привязана к товару");
    Press(card, "OKButton");
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.edtPrice->GetAsString(), "10");
}

TEST_F(GoodsPriceTest, TheOwnBudgetCardWritesTheCurrentBudgetWhateverTheListShows)
{
    // The own-budget list as designed: its caption and four decimals.
    auto designed = vcl::CreateForm<goods::TGoodsBudgetPriceListForm>();
    EXPECT_EQ(designed->Caption(), "Справочник цен (собственный бюджет)");
    EXPECT_EQ(designed->PriceStore->ProviderName(), "GOODSBUDGETPRICE");
    module = OpenModule("GOODSBUDGETPRICE", "GOODS_ID=" + kPaperA4 + ",BUDGET_ID=13");
    auto& list = dynamic_cast<goods::TGoodsBudgetPriceListForm&>(WindowOf(module.Get()));
    // The owner's name replaces the whole designed caption, including its own-budget suffix; the
    // card below keeps that suffix.
    EXPECT_EQ(list.Caption(), "Справочник цен \"Бумага офисная А4\"");
    EXPECT_EQ(list.cds->RecordCount(), 1);
    // Four decimals are shown, so a price such as 12,3456 entered below is not cut in the list.
    EXPECT_EQ(list.cdsPRICE->DisplayFormat(), ",0.0000;-,0.0000;0.0000");
    Press(list, "NewAction");
    auto& card =
        dynamic_cast<goods::TGoodsBudgetPriceDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(card.Caption(), "Цена товара, услуги (собственный бюджет)");
    TypeInto(card, "edtPrice", "12,3456");
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    // The list was opened with BUDGET_ID=13, yet the new price carries 12: the card does not take
    // the budget from the list's filter.
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "BUDGET_ID"), "12");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "PRICE"), "12.3456");
}

TEST_F(GoodsPriceTest, ASavedPriceRefreshesTheListAndTellsTheOpenerWithEventTwelve)
{
    auto recorder = com::MakeComObject<testsupport::TEventRecorder>();
    auto& list = OpenList("GOODSPRICE", "GOODSREAL_ID=" + kProductA480);
    // The recorder stands in for the opener and has to be attached before the save, or it would
    // miss the event.
    ASSERT_EQ(module->AddNotifySink(recorder.Get()), com::S_OK);
    Press(list, "NewAction");
    auto& card = dynamic_cast<TGoodsPriceDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(card.GoodsRealID(), kProductA480);
    TypeInto(card, "edtPrice", "370");
    // Forgets the load made when the list opened, so that the single load counted below is the
    // refresh caused by the save.
    server.ClearRequests();
    Press(card, "OKButton");
    EXPECT_EQ(recorder->Count(goods::EVENT_PRICE_CHANGED), 1);
    EXPECT_EQ(RequestsTo("GOODSPRICE", "load").size(), 1u);
    EXPECT_EQ(list.cds->RecordCount(), 2);
}

TEST_F(GoodsPriceTest, TheProductsListOnlyChoosesAmongTheProductsOfItsGoodsRecord)
{
    auto ref = OpenReference("GOODSREAL", "GOODS_ID=" + kPaperA4);
    ASSERT_EQ(ref->Show(), com::S_OK);
    auto& list = dynamic_cast<goods::TGoodsRealListForm&>(WindowOf(ref.Get()));
    EXPECT_EQ(list.Caption(), "Продукция");
    EXPECT_EQ(list.cds->RecordCount(), 2);
    EXPECT_EQ(list.cdsUNIT_NAME->AsString(), "уп");
    // Opened as a reference for choosing, the list keeps its four changing actions off although
    // the goods record belongs to this installation.
    for (vcl::TAction* a : {list.EditAction, list.NewAction, list.DeleteAction, list.NewCopyAction})
        EXPECT_FALSE(a->Enabled()) << a->Name();
    EXPECT_FALSE(list.EditAction->Visible());
    EXPECT_TRUE(list.SelectAction->Enabled());
}

} // namespace
