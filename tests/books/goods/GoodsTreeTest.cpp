// The goods and services hierarchy as a user works with it: what the tree
// shows and lets be chosen, the actions' rules, the products beside the tree
// kept locally and saved with their goods record, and the refresh that
// keeps the nodes.
#include "books/goods/GoodsDocument_Form.h"
#include "books/goods/GoodsRealDocument_Form.h"
#include "books/goods/GoodsTree_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/ProductDM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using goods::TGoodsRealDocumentForm;
using goods::TGoodsTreeForm;
using goods::TMGoodsNode;
using ::testing::HasSubstr;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Records of this installation (prefix 1) in the sample data.
constexpr std::int64_t B = 1900000000;
// Sample records (host/data/goods.xml, goodsreal.xml).
constexpr std::int64_t kOffice = B + 1;       // category, top level
constexpr std::int64_t kPaper = B + 11;       // category below it
constexpr std::int64_t kPaperA4 = B + 111;    // item with two products
constexpr std::int64_t kCourier = B + 34;     // inactive service
// Written out in full because B is the base for this installation's IDs and this record lies
// outside it.
constexpr std::int64_t kForeign = 2000000001; // a service of installation 2
constexpr std::int64_t kOldGroup = B + 6;     // inactive category

// Holds the opened module and reference as members, because the tests look up product and goods
// cards as children of the module long after the opening call has returned.
class GoodsTreeTest : public testsupport::TBookSession {
protected:
    TGoodsTreeForm& OpenTree(const std::string& params = {})
    {
        module = OpenModule("GOODS", params);
        return dynamic_cast<TGoodsTreeForm&>(WindowOf(module.Get()));
    }
    // Uses EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and
    // this method must return a reference. A failed Show is therefore recorded and the window
    // lookup is still tried.
    TGoodsTreeForm& OpenPicker(const std::string& params = {})
    {
        ref = OpenReference("GOODS", params);
        EXPECT_EQ(ref->Show(), com::S_OK);
        return dynamic_cast<TGoodsTreeForm&>(WindowOf(ref.Get()));
    }
    // Gives null for an ID that is not in the tree, which the tests use to check that a record is
    // not shown. The pointer belongs to the tree and must not be used once its node is deleted or
    // the tree is filled from scratch.
    static TMGoodsNode* Node(TGoodsTreeForm& tree, std::int64_t id)
    {
        return dynamic_cast<TMGoodsNode*>(tree.FindNode(id));
    }
    // New product on the selected node: its card, filled.
    TGoodsRealDocumentForm& NewProductCard(TGoodsTreeForm& tree, const std::string& code, const std::string& name,
                                           const std::string& unit)
    {
        Press(tree, "NewActionGR");
        // The child's name is built from the selected node's ID, so a node has to be selected
        // before this is called. With kPaperA4 selected it is "GoodsRealNew_1900000111".
        auto child = testsupport::Child(module.Get(), "GoodsRealNew_" + std::to_string(tree.GetID()));
        auto& card = dynamic_cast<TGoodsRealDocumentForm&>(WindowOf(child.Get()));
        TypeInto(card, "CodeEdit", code);
        TypeInto(card, "NameEdit", name);
        card.reUnitName->SetKeyValue(rtl::Variant(unit));
        // The card is filled but not confirmed: each test presses OK itself, after it has
        // announced the message it expects.
        return card;
    }
    // Reads the store in row order, not the dataset beside it, so products that are not saved yet
    // are included and the tests can compare the order as well as the content.
    std::vector<std::string> ProductCodes(TGoodsTreeForm& tree)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < tree.GoodsRealStore->GetRecordCount(); ++i)
            codes.push_back(tree.GoodsRealStore->GetAsString(i, "CODE"));
        return codes;
    }

    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IReference> ref;
};

// ---- what is shown and chosen

TEST_F(GoodsTreeTest, TheTreeHangsTheRecordsUnderOneRootInAscendingIDWithCodesInTheirText)
{
    auto& tree = OpenTree();
    EXPECT_EQ(tree.Caption(), "Иерархия товаров и услуг");
    ASSERT_EQ(tree.TreeView->Items().RootCount(), 1);
    auto* root = dynamic_cast<TMGoodsNode*>(tree.TreeView->Items().GetFirstNode());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), "Товары и услуги");
    EXPECT_EQ(root->ID(), 0);
    EXPECT_FALSE(root->CanSelect);

    // Starts below zero so that the first child passes as well. The strict comparison also rules
    // out the same ID appearing twice among the top level records.
    std::int64_t last = -1;
    for (vcl::TTreeNode* n = root->GetFirstChild(); n; n = n->GetNextSibling()) {
        const auto* node = dynamic_cast<TMGoodsNode*>(n);
        EXPECT_GT(node->ID(), last);
        last = node->ID();
    }
    EXPECT_EQ(Node(tree, kOffice)->Text(), "Канцелярские товары (код 01)");
    // A null code shows the caption alone.
    EXPECT_EQ(Node(tree, B + 4)->Text(), "Хозяйственные товары");
    EXPECT_EQ(Node(tree, kPaperA4)->Parent(), Node(tree, kPaper));
    // Active records only at first.
    EXPECT_EQ(Node(tree, kCourier), nullptr);
    EXPECT_EQ(Node(tree, kOldGroup), nullptr);
}

TEST_F(GoodsTreeTest, ParametersAndTheActiveSwitchDecideWhatIsShownAndWhatMayBeChosen)
{
    struct Case {
        const char* Params;
        // True opens the tree as a reference for choosing, false as the module for browsing; the
        // same parameters can give different results in the two.
        bool Select;
        // False presses the active switch once. It is on when the tree opens, so one press brings
        // in the inactive records.
        bool ActiveOnly;
        std::int64_t Id;
        bool Shown;
        // The node's own mark. The window has a further check, CanSelectItem, which can refuse a
        // node marked true here.
        bool CanSelect;
    };
    const Case cases[] = {
        // Browsing: every active record may be chosen, categories too.
        {"", false, true, kOffice, true, true},
        {"", false, true, kPaperA4, true, true},
        {"", false, false, kCourier, true, false},
        {"", false, false, kOldGroup, true, false},
        // Choosing with USE_CATEGORY: categories are grey.
        {"USE_CATEGORY=1", true, true, kOffice, true, false},
        {"USE_CATEGORY=1", true, true, kPaperA4, true, true},
        {"USE_CATEGORY=1", true, false, kCourier, true, false},
        // SELECT_ONLY_PRODUCTS: the window shows categories once it filtered.
        {"SELECT_ONLY_PRODUCTS=1", true, true, kOffice, true, true},
        {"SELECT_ONLY_PRODUCTS=1", true, true, kPaperA4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Params) + (c.Select ? " select" : " browse") + (c.ActiveOnly ? " active" : " all") +
                     " " + std::to_string(c.Id));
        // Each case needs a newly opened tree, since the active switch and the parameters of the
        // previous case would otherwise carry over.
        testsupport::ResetFrameworkState();
        TGoodsTreeForm& tree = c.Select ? OpenPicker(c.Params) : OpenTree(c.Params);
        if (!c.ActiveOnly)
            Press(tree, "chkActive");
        TMGoodsNode* node = Node(tree, c.Id);
        // Stops at a mismatch, so the node is looked at below only when it was found as expected.
        ASSERT_EQ(node != nullptr, c.Shown);
        if (node) {
            EXPECT_EQ(node->CanSelect, c.CanSelect);
        }
    }
}

TEST_F(GoodsTreeTest, OnlyProductsMayBeChosenWithSelectOnlyProductsAndTheReferenceFilterHidesCategories)
{
    auto& tree = OpenPicker("SELECT_ONLY_PRODUCTS=1");
    ASSERT_TRUE(tree.SelectItem(kPaper));
    // The table above expects a category's node to be marked as choosable under this same
    // parameter. The refusal therefore has to come from the window's check on the selected node,
    // and the action follows that check.
    EXPECT_FALSE(tree.CanSelectItem());
    EXPECT_FALSE(tree.SelectAction->Enabled());
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    EXPECT_TRUE(tree.CanSelectItem());
    EXPECT_TRUE(tree.SelectAction->Enabled());

    // The filter is run here straight on the goods store, without a window. The flag it gets
    // starts as true, so a false afterwards is the filter's own doing.
    goods::TGoodsFilter filter("SELECT_ONLY_PRODUCTS=1");
    nucpack::TNDataStore& store = goods::GoodsStore();
    bool sawCategory = false;
    for (int i = 0; i < store.GetRecordCount(); ++i) {
        bool accept = true;
        filter.Filter(store, i, accept);
        if (store.GetAsString(i, "GOODS_FLAG") == "1") {
            EXPECT_FALSE(accept) << store.GetAsString(i, "CAPTION");
        }
        sawCategory = sawCategory || store.GetAsString(i, "GOODS_FLAG") == "1";
    }
    // Without a category in the store the loop would pass without having checked anything.
    EXPECT_TRUE(sawCategory);
}

TEST_F(GoodsTreeTest, TheProductsPickerHandsBackTheChosenProduct)
{
    // Its callers ask for the products panel.
    auto obj = OpenClass("GoodsGRSelectReference", "SHOW_GOODS_REAL=1");
    // The class is asked for its reference interface here because the chosen product is read
    // through it at the end.
    com::ComPtr<host::IReference> picker = obj.As<host::IReference>();
    ASSERT_TRUE(picker);
    auto recorder = com::MakeComObject<testsupport::TEventRecorder>();
    ASSERT_EQ(obj->AddNotifySink(recorder.Get()), com::S_OK);
    ASSERT_EQ(obj->Show(), com::S_OK);
    auto& tree = dynamic_cast<TGoodsTreeForm&>(WindowOf(obj.Get()));
    EXPECT_TRUE(tree.SelectMode());
    EXPECT_TRUE(tree.ShowProducts());
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    // Moves the current row to the second product. The node alone does not say which product is
    // meant, as this goods record has two.
    ASSERT_TRUE(tree.cdsGR_->Locate("CODE", rtl::Variant("A490")));
    // The selection is the product's ID, 1900000102, and not that of the goods record selected in
    // the tree, 1900000111.
    EXPECT_EQ(rtl::VarToStr(tree.GetSelectedRows()), std::to_string(B + 102));
    Press(tree, "SelectAction");
    EXPECT_EQ(recorder->Count(host::EVENT_SAVED), 1);
    rtl::Variant code, id;
    // Read after the choice was made: the fields are those of the chosen product, so a caller can
    // take its code without looking it up.
    ASSERT_EQ(picker->Get_FieldValues("CODE", &code), com::S_OK);
    ASSERT_EQ(picker->Get_FieldValues("ID", &id), com::S_OK);
    EXPECT_EQ(rtl::VarToStr(code), "A490");
    EXPECT_EQ(rtl::VarToStr(id), std::to_string(B + 102));
}

// ---- actions

TEST_F(GoodsTreeTest, TheActionsFollowTheNodeItsInstallationTheProductsStateAndTheReferenceName)
{
    // One row for each state of the tree, with the expected state of each action. The names ending
    // in GR are the actions of the products panel, the others act on the goods records in the
    // tree.
    struct Case {
        const char* What;
        bool GRSelect;
        std::int64_t Id;
        bool Modified;
        bool Edit, New, NewTop, Delete, Refresh, NewGR, EditGR, DeleteGR, SaveGR;
    };
    // For the foreign record both edit actions stay on, because they open a card for viewing;
    // creating and deleting are off. With unsaved products it is the other way round: the goods
    // record's actions are locked, while the product actions work on and saving becomes possible.
    const Case cases[] = {
        {"root", false, 0, false, false, true, true, false, true, false, false, false, false},
        {"own", false, kPaperA4, false, true, true, true, true, true, true, true, true, false},
        {"foreign", false, kForeign, false, true, false, true, false, true, false, true, false, false},
        {"modified", false, kPaperA4, true, false, false, false, false, false, true, true, true, true},
        {"GOODSGRSELECT", true, kPaperA4, false, false, false, false, false, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        testsupport::ResetFrameworkState();
        TGoodsTreeForm* tree = nullptr;
        // Declared outside the branch so that the reference stays held while the tree pointer
        // refers to its window.
        com::ComPtr<host::IClientObject> obj;
        if (c.GRSelect) {
            obj = OpenClass("GoodsGRSelectReference");
            tree = &dynamic_cast<TGoodsTreeForm&>(WindowOf(obj.Get()));
            EXPECT_EQ(tree->Caption(), "Иерархия товаров и услуг (выбор продукции)");
        } else {
            tree = &OpenTree();
        }
        // The root has ID 0 and stands for no record, so it is selected through the tree view and
        // not by a record ID.
        if (c.Id == 0)
            tree->TreeView->SetSelected(tree->TreeView->Items().GetFirstNode());
        else
            ASSERT_TRUE(tree->SelectItem(c.Id));
        if (c.Modified) {
            // Deleting a product is a short way to unsaved changes: the row leaves the local store
            // and nothing is sent yet.
            ExpectMessage("Вы действительно хотите удалить запись?", vcl::IDOK);
            Press(*tree, "DeleteActionGR");
        }
        tree->UpdateActions();
        EXPECT_EQ(tree->EditAction->Enabled(), c.Edit);
        EXPECT_EQ(tree->NewAction->Enabled(), c.New);
        EXPECT_EQ(tree->NewTopAction->Enabled(), c.NewTop && !c.GRSelect);
        EXPECT_EQ(tree->DeleteAction->Enabled(), c.Delete);
        EXPECT_EQ(tree->RefreshAction->Enabled(), c.Refresh);
        EXPECT_EQ(tree->NewActionGR->Enabled(), c.NewGR);
        EXPECT_EQ(tree->EditActionGR->Enabled(), c.EditGR);
        EXPECT_EQ(tree->DeleteActionGR->Enabled(), c.DeleteGR);
        EXPECT_EQ(tree->SaveActionGR->Enabled(), c.SaveGR);
        // The hint tells the user that the edit action will only show the product. It is set for
        // the foreign record and empty for the others.
        EXPECT_EQ(tree->EditActionGR->Hint(), c.Id == kForeign ? "Просмотр" : "");
        // The OK action of a choosing window only.
        EXPECT_FALSE(tree->SelectAction->Enabled() && !c.GRSelect);
        // Leaving a modified node asks whether to save. The answer No drops the deletion, so the
        // sample product is still there and no edits are pending when the next case begins.
        if (c.Modified) {
            ExpectMessage("Изменения в группе товаров и услуг \"Бумага офисная А4\" не сохранены. Сохранить?",
                          vcl::IDNO);
            ASSERT_TRUE(tree->SelectItem(kPaper));
        }
    }
}

TEST_F(GoodsTreeTest, SelectingTheRootReadsNoProductsAndTheProductsAreReadEachTimeANodeIsSelected)
{
    auto& tree = OpenTree();
    // Drops the requests made while the tree opened, so the reads counted below come from the
    // selections alone.
    server.ClearRequests();
    tree.TreeView->SetSelected(tree.TreeView->Items().GetFirstNode());
    EXPECT_TRUE(RequestsTo("GOODS", "read_goodsreal").empty());
    EXPECT_TRUE(tree.cdsGR_->IsEmpty());

    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    ASSERT_TRUE(tree.SelectItem(kPaper));
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    const auto reads = RequestsTo("GOODS", "read_goodsreal");
    // Three selections give three reads, although kPaperA4 was read before: products are not
    // remembered from an earlier visit to the node.
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0], "<GOODS action=\"read_goodsreal\" ID=\"" + std::to_string(kPaperA4) + "\"/>");
    EXPECT_EQ(ProductCodes(tree), (std::vector<std::string>{"A480", "A490"}));
    // The check prices come with the products.
    ASSERT_TRUE(tree.cdsGR_->Locate("CODE", rtl::Variant("A480")));
    EXPECT_EQ(tree.cdsGR_CHECK_PRICE->AsCurrency(), rtl::StrToCurr("360"));
    EXPECT_EQ(tree.cdsGR_UNIT_NAME->AsString(), "уп");
}

TEST_F(GoodsTreeTest, AFailedProductsReadLeavesNoProductsAndTheProductActionsOff)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    // Makes sure there were products before, so that their absence below is the effect of the
    // failed read.
    ASSERT_FALSE(tree.cdsGR_->IsEmpty());
    server.Fail("GOODS", "read_goodsreal", "Сервер недоступен");
    ExpectMessage("Сервер недоступен");
    // The node changes even though the read of its products fails; a failed read does not hold the
    // user on the old node.
    ASSERT_TRUE(tree.SelectItem(B + 112));
    // The dataset is closed, not left with the rows of the node selected before, which could be
    // taken for products of this one.
    EXPECT_FALSE(tree.cdsGR_->Active());
    tree.UpdateActions();
    for (vcl::TAction* a : {tree.NewActionGR, tree.NewCopyActionGR, tree.EditActionGR, tree.DeleteActionGR})
        EXPECT_FALSE(a->Enabled()) << a->Name();
}

// ---- products

TEST_F(GoodsTreeTest, ANewProductJoinsTheStoreAndIsSavedWithItsGoodsRecord)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    // The unit is given by its key, as a string, because that is what the unit field stores.
    auto& card = NewProductCard(tree, "A4-Э", "Бумага А4 эконом", std::to_string(B + 5));
    EXPECT_EQ(card.Caption(), "Новая продукция");
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    EXPECT_TRUE(tree.ProductsModified());
    EXPECT_EQ(ProductCodes(tree), (std::vector<std::string>{"A480", "A490", "A4-Э"}));
    // Nothing is sent until the products are saved.
    EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty());
    // While products are unsaved the goods record itself cannot be edited, because both would be
    // saved as the same record.
    EXPECT_FALSE(tree.EditAction->Enabled());

    Press(tree, "SaveActionGR");
    const auto updates = RequestsTo("REFERENCE", "update");
    // The product has no request of its own: one update of the goods record carries it inside.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(updates[0], "ref_name"), "GOODS");
    EXPECT_EQ(testsupport::RequestAttr(updates[0], "ID"), std::to_string(kPaperA4));
    EXPECT_THAT(updates[0], HasSubstr("CODE=\"A4-Э\""));
    EXPECT_FALSE(tree.ProductsModified());

    // Stored as a product of the record, read back with a stored ID.
    int stored = 0;
    // Counted in the server's own data, so the result does not depend on what the window shows.
    server.AppServer().ForEachRow("GOODSREAL", [&](pugi::xml_node row) {
        if (std::string(row.attribute("GOODS_ID").value()) == std::to_string(kPaperA4))
            ++stored;
        return true;
    });
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(ProductCodes(tree), (std::vector<std::string>{"A480", "A490", "A4-Э"}));
    // A new product carries a negative ID until it is stored. Positive IDs in all rows show that
    // the products were read back after the save; the default of 0 makes a null ID fail too.
    for (int i = 0; i < tree.GoodsRealStore->GetRecordCount(); ++i)
        EXPECT_GT(rtl::VarToInt64Def(tree.GoodsRealStore->GetValue(i, "ID"), 0), 0);
}

TEST_F(GoodsTreeTest, ADuplicateCodeOrNameWithUnitIsRefusedBackToTheCardAndTheStoreIsUnchanged)
{
    struct Case {
        const char* Code;
        const char* Name;
        // Key of a measurement unit. Units and goods records are numbered separately, so B + 1
        // here has nothing to do with kOffice.
        std::int64_t Unit;
        const char* Message;
    };
    const Case cases[] = {
        {"A480", "Другое имя", B + 5, "Код должен быть уникален в пределах группы."},
        // Row by row, the code test first on each row: the first row's name
        // and unit match before the second row's code.
        {"A490", "Бумага А4 80 г/м2, 500 листов", B + 5,
         "Наименование + ед.измерения должны быть уникальны в пределах группы."},
        {"НОВ", "Бумага А4 80 г/м2, 500 листов", B + 5,
         "Наименование + ед.измерения должны быть уникальны в пределах группы."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        testsupport::ResetFrameworkState();
        auto& tree = OpenTree();
        ASSERT_TRUE(tree.SelectItem(kPaperA4));
        auto& card = NewProductCard(tree, c.Code, c.Name, std::to_string(c.Unit));
        ExpectMessage(c.Message);
        Press(card, "OKButton");
        // The refused card stays open with what was typed, and the store still has its two rows:
        // the test for duplicates runs before anything is added.
        EXPECT_TRUE(card.Visible());
        EXPECT_EQ(tree.GoodsRealStore->GetRecordCount(), 2);
        EXPECT_FALSE(tree.ProductsModified());
    }
    // The same name with another unit is a new product.
    auto& tree = dynamic_cast<TGoodsTreeForm&>(WindowOf(module.Get()));
    // This is the card the last case left open after the refusal, so it still holds the name
    // "Бумага А4 80 г/м2, 500 листов". Neither the module nor the card is opened again.
    auto& card = dynamic_cast<TGoodsRealDocumentForm&>(
        WindowOf(testsupport::Child(module.Get(), "GoodsRealNew_" + std::to_string(kPaperA4)).Get()));
    TypeInto(card, "CodeEdit", "НОВ");
    // The name still matches the first product, but the unit is now B + 1 and not B + 5, so the
    // pair is new and the third row is accepted.
    card.reUnitName->SetKeyValue(rtl::Variant(std::to_string(B + 1)));
    Press(card, "OKButton");
    EXPECT_EQ(tree.GoodsRealStore->GetRecordCount(), 3);
}

TEST_F(GoodsTreeTest, ACopiedProductStartsFromTheCurrentRowWithAFreshIDAndTheGoodsRecord)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    // The copy is taken from the current row, so the row has to be located before the action is
    // pressed.
    ASSERT_TRUE(tree.cdsGR_->Locate("CODE", rtl::Variant("A490")));
    Press(tree, "NewCopyActionGR");
    auto child = testsupport::Child(module.Get(), "GoodsRealNew_" + std::to_string(kPaperA4));
    auto& card = dynamic_cast<TGoodsRealDocumentForm&>(WindowOf(child.Get()));
    // The copy takes over the name and the unit but not the ID. A negative ID marks it as not
    // stored yet, so saving cannot overwrite the original.
    EXPECT_LT(card.ID(), 0);
    EXPECT_EQ(card.NameEdit->Text(), "Бумага А4 90 г/м2, 500 листов");
    EXPECT_EQ(card.GoodsID(), std::to_string(kPaperA4));
    EXPECT_EQ(rtl::VarToStr(card.reUnitName->KeyValue()), std::to_string(B + 5));
    // The code was copied as well and collides with the original's A490. The card stays open after
    // the refusal, and the same card is corrected and accepted below.
    ExpectMessage("Код должен быть уникален в пределах группы.");
    Press(card, "OKButton");
    TypeInto(card, "CodeEdit", "A4-K");
    TypeInto(card, "NameEdit", "Бумага А4 90 г/м2, копия");
    Press(card, "OKButton");
    EXPECT_EQ(ProductCodes(tree), (std::vector<std::string>{"A480", "A490", "A4-K"}));
}

TEST_F(GoodsTreeTest, EditingAProductOverwritesItsRowAndDeletingOneNeedsConfirmation)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    ASSERT_TRUE(tree.cdsGR_->Locate("CODE", rtl::Variant("A490")));
    // Remembered before editing, as the card's name, the lookup after the edit and the check on
    // the server all need it.
    const std::int64_t productId = tree.cdsGR_ID->AsLargeInt();
    Press(tree, "EditActionGR");
    // An edit card is named after the goods record and the product, here
    // "GoodsRealEdit_1900000111;1900000102". With the product's ID in the name, cards for two
    // products of one goods record can be told apart.
    const std::string name = "GoodsRealEdit_" + std::to_string(kPaperA4) + ";" + std::to_string(productId);
    auto& card = dynamic_cast<TGoodsRealDocumentForm&>(WindowOf(testsupport::Child(module.Get(), name).Get()));
    EXPECT_EQ(card.Caption(), "Редактирование продукции \"Бумага А4 90 г/м2, 500 листов\"");
    TypeInto(card, "NameEdit", "Бумага А4 плотная");
    Press(card, "OKButton");
    // Found again by its ID: editing changes the fields of the row and keeps its identity.
    ASSERT_TRUE(tree.cdsGR_->Locate("ID", rtl::Variant(static_cast<long long>(productId))));
    EXPECT_EQ(tree.cdsGR_CAPTION->AsString(), "Бумага А4 плотная");
    EXPECT_TRUE(tree.ProductsModified());

    // The first answer refuses the deletion and both rows stay; the second confirms it and one is
    // left.
    ExpectMessage("Вы действительно хотите удалить запись?", vcl::IDCANCEL);
    Press(tree, "DeleteActionGR");
    EXPECT_EQ(tree.GoodsRealStore->GetRecordCount(), 2);
    ExpectMessage("Вы действительно хотите удалить запись?", vcl::IDOK);
    Press(tree, "DeleteActionGR");
    EXPECT_EQ(tree.GoodsRealStore->GetRecordCount(), 1);

    Press(tree, "SaveActionGR");
    // The deletion reaches the server with the save of the goods record, which no longer lists
    // this product.
    auto stored = server.AppServer().FindRecord("GOODSREAL", productId);
    EXPECT_FALSE(stored.has_value());
    EXPECT_EQ(ProductCodes(tree).size(), 1u);
}

TEST_F(GoodsTreeTest, AnEditCardsAnswerForAProductThatLeftTheStoreNamesTheProduct)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    ASSERT_TRUE(tree.cdsGR_->Locate("CODE", rtl::Variant("A490")));
    const std::int64_t productId = tree.cdsGR_ID->AsLargeInt();
    Press(tree, "EditActionGR");
    const std::string name = "GoodsRealEdit_" + std::to_string(kPaperA4) + ";" + std::to_string(productId);
    auto& card = dynamic_cast<TGoodsRealDocumentForm&>(WindowOf(testsupport::Child(module.Get(), name).Get()));
    // The row goes meanwhile (the products were read again).
    int index = -1;
    // Finds the store index of the dataset's current row. The row is then deleted directly in the
    // store, past the delete action, so there is no question and the products do not count as
    // modified.
    ASSERT_TRUE(tree.GoodsRealStore->GetByRowID(tree.cdsGR_->GetRowID(), index));
    tree.GoodsRealStore->DeleteRow(index);
    ExpectMessage("Запись для продукции не найдена: " + std::to_string(productId));
    Press(card, "OKButton");
    // The card stays open with the user's input, and its product is not added again as a new row:
    // the store keeps the one product left and nothing becomes modified.
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(ProductCodes(tree), (std::vector<std::string>{"A480"}));
    EXPECT_FALSE(tree.ProductsModified());
}

TEST_F(GoodsTreeTest, AFailedSaveKeepsTheEditsTheModifiedStateAndTheNode)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    auto& card = NewProductCard(tree, "A4-Ф", "Бумага А4 фото", std::to_string(B + 5));
    Press(card, "OKButton");
    ASSERT_TRUE(tree.ProductsModified());

    // Leaving the node: Yes saves; the save fails; the node and edits stay.
    server.Fail("REFERENCE", "update", "Запись была изменена другим пользователем. Обновите данные.");
    ExpectMessage("Изменения в группе товаров и услуг \"Бумага офисная А4\" не сохранены. Сохранить?", vcl::IDYES);
    ExpectMessage("Запись была изменена другим пользователем");
    // The result is ignored on purpose; whether the node was left is checked by the selected ID on
    // the next line.
    tree.SelectItem(kPaper);
    EXPECT_EQ(tree.GetID(), kPaperA4);
    EXPECT_TRUE(tree.ProductsModified());
    // The two stored products and the new one, which would be lost if the node changed or the
    // products were read again.
    EXPECT_EQ(tree.GoodsRealStore->GetRecordCount(), 3);

    // Closing is refused the same way.
    server.Fail("REFERENCE", "update", "Нет связи");
    ExpectMessage("не сохранены. Сохранить?", vcl::IDYES);
    ExpectMessage("Нет связи");
    // Closing asks the same question, and a failed save must answer false here, or the window
    // would close and take the edits with it.
    EXPECT_FALSE(tree.CloseQuery());
    EXPECT_TRUE(tree.ProductsModified());

    // Then No drops the edits and reads the products again.
    ExpectMessage("не сохранены. Сохранить?", vcl::IDNO);
    // With No the node may be left. Coming back reads the products from the server, so the count
    // drops from three to the two stored ones.
    ASSERT_TRUE(tree.SelectItem(kPaper));
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    EXPECT_EQ(tree.GoodsRealStore->GetRecordCount(), 2);
    EXPECT_FALSE(tree.ProductsModified());
}

TEST_F(GoodsTreeTest, WithoutTheProductsRightTheCardOnlyViewsAndTheTreeRefusesTheMergeAndTheServerTheChange)
{
    // This lowers the right on the client side only. The server has its own setting, changed
    // separately further down, so the two refusals are tested independently.
    deskpack::SysDM().SetObjectAccessLevel("GOODSREAL", 2);
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    EXPECT_FALSE(tree.NewActionGR->Enabled());
    Press(tree, "EditActionGR");
    ASSERT_TRUE(tree.cdsGR_->Active());
    const std::string name =
        "GoodsRealEdit_" + std::to_string(kPaperA4) + ";" + std::to_string(tree.cdsGR_ID->AsLargeInt());
    auto& card = dynamic_cast<TGoodsRealDocumentForm&>(WindowOf(testsupport::Child(module.Get(), name).Get()));
    // The edit action still works without the right to change products, but the card it opens is
    // for viewing.
    EXPECT_EQ(card.CurMode(), deskpack::cmView);
    // An answer of the card anyway is refused and changes nothing.
    bool handled = false;
    // The event is sent by hand, as if the card had saved. Here the tree throws, unlike for a
    // product of another installation, where it takes the event and does nothing.
    EXPECT_THROW(
        tree.NotifyEvent(testsupport::Child(module.Get(), name).Get(), host::EVENT_SAVED, rtl::Variant(), handled),
        nucpack::ENError);
    EXPECT_FALSE(tree.ProductsModified());

    // The server refuses a changed container too.
    server.AppServer().SetAccess("GOODSREAL", 2);
    // Sent to the server directly, past the window and its checks. The empty product container
    // asks for a goods record without products, which would remove both stored ones.
    const std::string request = "<REFERENCE action=\"update\" ref_name=\"GOODS\" ID=\"" + std::to_string(kPaperA4) +
                                "\" VERSION=\"1\" CAPTION=\"Бумага офисная А4\"><GOODSREAL/></REFERENCE>";
    EXPECT_THAT(server.Handle(request), HasSubstr("Недостаточно прав для изменения продукции"));
    int stored = 0;
    server.AppServer().ForEachRow("GOODSREAL", [&](pugi::xml_node row) {
        // The comparison adds 1 for a product of this goods record and 0 for any other. Two at the
        // end means that the refused request removed nothing.
        stored += std::string(row.attribute("GOODS_ID").value()) == std::to_string(kPaperA4);
        return true;
    });
    EXPECT_EQ(stored, 2);
}

TEST_F(GoodsTreeTest, ProductsOfAnotherInstallationAreViewedAndTheirEditCardChangesNothing)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kForeign));
    ASSERT_FALSE(tree.cdsGR_->IsEmpty());
    EXPECT_FALSE(tree.NewActionGR->Enabled());
    EXPECT_FALSE(tree.DeleteActionGR->Enabled());
    Press(tree, "EditActionGR");
    const std::string name =
        "GoodsRealEdit_" + std::to_string(kForeign) + ";" + std::to_string(tree.cdsGR_ID->AsLargeInt());
    auto& card = dynamic_cast<TGoodsRealDocumentForm&>(WindowOf(testsupport::Child(module.Get(), name).Get()));
    EXPECT_EQ(card.CurMode(), deskpack::cmView);
    // The product card passes the restriction on to the price book. A price list opened with
    // HOME_SITE=0 allows no editing, creating or deleting.
    EXPECT_THAT(card.edtCheckPriceGZ->RefParams(), HasSubstr(",HOME_SITE=0"));
    // Its answer (as if it saved) leaves the row and the state alone.
    card.NameEdit->SetText("Чужое");
    bool handled = false;
    tree.NotifyEvent(testsupport::Child(module.Get(), name).Get(), host::EVENT_SAVED, rtl::Variant(), handled);
    // Handled means that the event was meant for this tree and is dealt with, not that anything
    // was merged; the caption and the modified state below show that it was not.
    EXPECT_TRUE(handled);
    EXPECT_EQ(tree.cdsGR_CAPTION->AsString(), "Курс по охране труда");
    EXPECT_FALSE(tree.ProductsModified());
}

TEST_F(GoodsTreeTest, AProductCardForAGoodsIDTheTreeCannotSelectIsLeftUnhandled)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaperA4));
    auto& card = NewProductCard(tree, "X1", "Изделие", std::to_string(B + 1));
    (void)card;
    // Taken while the card is open and kept in a local, so the event can be sent in its name
    // later.
    auto child = testsupport::Child(module.Get(), "GoodsRealNew_" + std::to_string(kPaperA4));
    // No question is asked here: the card has not handed anything back, so the products are not
    // modified.
    ASSERT_TRUE(tree.SelectItem(kPaper));
    // The card names kPaperA4; selecting it makes it current again: handled.
    // A name with an ID that is not in the tree is not.
    bool handled = false;
    const int before = tree.GoodsRealStore->GetRecordCount();
    // Removes the node from the tree view alone. The card's name still carries 1900000111, and the
    // tree now has no node to select for it.
    tree.TreeView->Items().Delete(tree.FindNode(kPaperA4));
    tree.NotifyEvent(child.Get(), host::EVENT_SAVED, rtl::Variant(), handled);
    // An unhandled event leaves the card's product out: it must not land among the products of
    // kPaper, which is the selected node.
    EXPECT_FALSE(handled);
    EXPECT_EQ(tree.GoodsRealStore->GetRecordCount(), before);
    EXPECT_FALSE(tree.ProductsModified());
}

TEST_F(GoodsTreeTest, TheProductCardChecksNameUnitAndCodeInOrderAndTakesBlanksAsContent)
{
    struct Case {
        const char* Name;
        bool Unit;
        const char* Code;
        const char* Message; // nullptr: handed back
    };
    // Each case fills one field more than the one before, so each message shows which check comes
    // first. The first case breaks all three rules, yet only the name is reported.
    const Case cases[] = {
        {"", false, "", "Наименование должно быть заполнено!"},
        {"Изделие", false, "", "Единица измерения должна быть заполнена!"},
        {"Изделие", true, "", "Необходимо заполнить поле \"Код\""},
        {"Изделие", true, "    ", nullptr},
    };
    auto& tree = OpenTree();
    // This goods record has no products of its own, so the single code expected at the end is the
    // one saved by the last case.
    ASSERT_TRUE(tree.SelectItem(B + 112));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message ? c.Message : "saved");
        Press(tree, "NewActionGR");
        auto& card = dynamic_cast<TGoodsRealDocumentForm&>(
            WindowOf(testsupport::Child(module.Get(), "GoodsRealNew_" + std::to_string(B + 112)).Get()));
        // A product not stored yet opens its price books for its negative ID.
        EXPECT_EQ(card.edtCheckPriceGZ->RefParams(), "GOODSREAL_ID=" + std::to_string(card.ID()));
        EXPECT_LT(card.ID(), 0);
        // All three fields are set in every round, so nothing left from a refused card can decide
        // the result.
        card.NameEdit->SetText(c.Name);
        card.CodeEdit->SetText(c.Code);
        card.reUnitName->SetKeyValue(c.Unit ? rtl::Variant(std::to_string(B + 1)) : rtl::Variant::Null());
        if (c.Message)
            ExpectMessage(c.Message);
        Press(card, "OKButton");
        // A refused card stays open; an accepted one closes.
        EXPECT_EQ(card.Visible(), c.Message != nullptr);
    }
    // Four blanks count as a filled code and are kept as typed, without trimming. The three
    // refused rounds left no rows.
    EXPECT_EQ(ProductCodes(tree), (std::vector<std::string>{"    "}));
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
}

// ---- the tree's own records

TEST_F(GoodsTreeTest, ARefreshUpdatesNodesInPlaceAddsBeforeAndDropsVanishedOnes)
{
    auto& tree = OpenTree();
    // The node pointers are kept to compare identity later: the refresh must update these very
    // nodes, not replace them with equal ones.
    TMGoodsNode* office = Node(tree, kOffice);
    TMGoodsNode* paper = Node(tree, kPaper);
    nucpack::TNDataStore& store = goods::GoodsStore();
    // Renamed, a new record before paper (lower ID), and one gone.
    const int paperRow = deskpack::FindStoreRow(store, "ID", rtl::Variant(static_cast<long long>(kPaper)));
    // The changes are made straight in the shared goods store, so the test controls what the
    // refresh finds without going through cards or the server.
    store.SetValue(paperRow, "CAPTION", rtl::Variant("Бумага и картон"));
    int added = store.AddRow();
    store.SetValue(added, "ID", rtl::Variant(static_cast<long long>(B + 10)));
    store.SetValue(added, "PARENT_ID", rtl::Variant(static_cast<long long>(kOffice)));
    store.SetValue(added, "CAPTION", rtl::Variant("Картон"));
    store.SetValue(added, "GOODS_FLAG", rtl::Variant(0LL));
    // The tree shows active records only when it opens, so without this flag the new record would
    // not appear.
    store.SetValue(added, "IS_ACTUAL", rtl::Variant(1LL));
    store.DeleteRow(deskpack::FindStoreRow(store, "ID", rtl::Variant(static_cast<long long>(B + 14))));
    // The dataset takes over the changed store first; the tree is refreshed after it.
    tree.cds->SoftRefresh();
    tree.RefreshTree();

    EXPECT_EQ(Node(tree, kOffice), office);
    EXPECT_EQ(Node(tree, kPaper), paper);
    // Only the caption was changed, so the code 0101 stays in the node's text.
    EXPECT_EQ(paper->Text(), "Бумага и картон (код 0101)");
    ASSERT_NE(Node(tree, B + 10), nullptr);
    // Siblings are ordered by ID, so B + 10 has to be inserted in front of B + 11 and not appended
    // at the end.
    EXPECT_EQ(Node(tree, B + 10)->GetNextSibling(), paper);
    EXPECT_EQ(Node(tree, B + 10)->Text(), "Картон");
    EXPECT_EQ(Node(tree, B + 14), nullptr);
}

TEST_F(GoodsTreeTest, NewRecordsGoBelowTheSelectedNodeOrAtTheTopLevelAndAppearInTheTree)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaper));
    Press(tree, "NewAction");
    auto& below = dynamic_cast<goods::TGoodsDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(below.ParentID(), kPaper);
    EXPECT_EQ(below.ParentEdit->Text(), "Бумага");
    // Closed before the next card is opened, because both are looked up under the same child name,
    // "Insert".
    Press(below, "CancelButton");

    // kPaper is still selected, so the parent of 0 below shows that this action ignores the
    // selected node.
    Press(tree, "NewTopAction");
    auto& top = dynamic_cast<goods::TGoodsDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(top.ParentID(), 0);
    top.NameEdit->SetText("Мебель");
    top.cbFlag->SetChecked(true);
    Press(top, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    // A parent of 0 in the card means the top level and is sent as an empty attribute, not as "0".
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "PARENT_ID"), "");
    // Read after the save, when the card holds the ID under which the record appears in the tree.
    const std::int64_t id = top.ID();
    ASSERT_NE(Node(tree, id), nullptr);
    EXPECT_EQ(Node(tree, id)->Parent(), tree.TreeView->Items().GetFirstNode());
    EXPECT_TRUE(Node(tree, id)->IsCategory);
}

TEST_F(GoodsTreeTest, TwoTopLevelNodesBeforeAFillMakeTheTreeStartAgain)
{
    auto& tree = OpenTree();
    TMGoodsNode* office = Node(tree, kOffice);
    // A node added without a parent becomes a second root, which breaks the rule that all records
    // hang under one.
    tree.TreeView->Items().Add(nullptr, "лишний");
    tree.RefreshTree();
    EXPECT_EQ(tree.TreeView->Items().RootCount(), 1);
    EXPECT_NE(Node(tree, kOffice), nullptr);
    // A different pointer shows that the nodes were built again. The old pointer serves for this
    // comparison alone and must not be dereferenced after the refresh.
    EXPECT_NE(Node(tree, kOffice), office);
}

TEST_F(GoodsTreeTest, DeletingAGoodsRecordAsksAndRemovesItWithEverythingBelowIt)
{
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kPaper));
    // The question quotes the node's text with its code and warns that the records below go too.
    // Cancel must leave the record on the server.
    ExpectMessage("Удалить товар или услугу \"Бумага (код 0101)\" и все нижестоящие ?", vcl::IDCANCEL);
    Press(tree, "DeleteAction");
    EXPECT_TRUE(server.AppServer().FindRecord("GOODS", kPaper).has_value());

    ExpectMessage("Удалить товар или услугу \"Бумага (код 0101)\" и все нижестоящие ?", vcl::IDOK);
    Press(tree, "DeleteAction");
    // The deletion goes down from the category through the goods records below it, and on to their
    // products and prices, checked next.
    for (std::int64_t id : {kPaper, kPaperA4, B + 112, B + 113})
        EXPECT_FALSE(server.AppServer().FindRecord("GOODS", id).has_value()) << id;
    EXPECT_FALSE(server.AppServer().FindRecord("GOODSREAL", B + 101).has_value());
    EXPECT_FALSE(server.AppServer().FindRecord("GOODSPRICE", B + 1001).has_value());
    EXPECT_FALSE(server.AppServer().FindRecord("GOODSPRICE", B + 1004).has_value());
    EXPECT_EQ(Node(tree, kPaper), nullptr);
    EXPECT_EQ(Node(tree, kPaperA4), nullptr);
    // The parent category is not touched by deleting something below it.
    EXPECT_NE(Node(tree, kOffice), nullptr);
}

TEST_F(GoodsTreeTest, TheRecalculationButtonAsksForTheGoodsFactTables)
{
    auto& tree = OpenTree();
    // Leaves only the requests caused by the button, so exactly one recalculation is expected.
    server.ClearRequests();
    Press(tree, "tbCCRecalc");
    const auto requests = RequestsTo("SPREADSHEET", "recalc_fact_table");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(requests[0], "TABLE"), "GOODS");
}

TEST_F(GoodsTreeTest, ThePanelsFollowTheProductsButtonAndItsStateIsKeptForTheUser)
{
    auto& tree = OpenTree();
    EXPECT_TRUE(tree.pnlGoodsRealGoup->Visible());
    // The minimum width follows the panel: 776 with the products shown, 324 once they are hidden,
    // so the narrower window becomes possible only without them.
    EXPECT_EQ(tree.Constraints().MinWidth, 776);
    Press(tree, "ShowGoodsRealButton");
    EXPECT_FALSE(tree.pnlGoodsRealGoup->Visible());
    EXPECT_FALSE(tree.splVert->Visible());
    EXPECT_EQ(tree.Constraints().MinWidth, 324);
    rtl::TStringList params;
    // The button's state travels through the form parameters as "0" or "1". Writing "1" back must
    // bring the panel up again without a press of the button.
    tree.GetFormParams(params);
    EXPECT_EQ(params.Values("ShowGoodsReal"), "0");
    params.SetValues("ShowGoodsReal", "1");
    tree.SetFormParams(params);
    EXPECT_TRUE(tree.pnlGoodsRealGoup->Visible());
    // A picker shows no products unless asked for them.
    auto& picker = OpenPicker();
    EXPECT_FALSE(picker.ShowGoodsRealButton->Visible());
    EXPECT_FALSE(picker.pnlGoodsRealGoup->Visible());
}

TEST_F(GoodsTreeTest, FindSelectsTheNextNodeWhoseTextHoldsTheTextIgnoringCase)
{
    // Answers the modal search form in place of the user, so that no dialog waits during the test.
    user.OnModal("SearchForm", [](vcl::TCustomForm&) { return vcl::mrNone; });
    auto& tree = OpenTree();
    ASSERT_TRUE(tree.SelectItem(kOffice));
    // The search goes on from the selected node, so the same text gives kPaper first and kPaperA4
    // on the second call. The lower-case text matches names that begin with a capital.
    EXPECT_TRUE(tree.FindNext("бумага", false));
    EXPECT_EQ(tree.GetID(), kPaper);
    EXPECT_TRUE(tree.FindNext("бумага", false));
    EXPECT_EQ(tree.GetID(), kPaperA4);
    // When no further node matches, the search reports its end and returns false; the same happens
    // for a text found nowhere.
    ExpectMessage("Поиск в списке завершен");
    EXPECT_FALSE(tree.FindNext("бумага а4", true));
    ExpectMessage("Поиск в списке завершен");
    EXPECT_FALSE(tree.FindNext("нет такого", false));
}

} // namespace
