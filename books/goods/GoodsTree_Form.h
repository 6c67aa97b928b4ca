// The goods and services hierarchy: its tree window with the products of the
// selected record beside it, the row filter, and the module and reference
// objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/SearchForm.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include <string>

namespace goods {

// The book's reference names.
inline constexpr const char* GoodsRefName = "GOODS";
inline constexpr const char* GoodsGRSelectRefName = "GOODSGRSELECT";
inline constexpr const char* GoodsRealRefName = "GOODSREAL";
// The goods store of the client data module.
nucpack::TNDataStore& GoodsStore();

// The window's texts.
inline constexpr const char* SGoodsTreeCaption = "Иерархия товаров и услуг";
inline constexpr const char* SGoodsGRSelectCaption = "Иерархия товаров и услуг (выбор продукции)";
inline constexpr const char* SGoodsRootCaption = "Товары и услуги";
inline constexpr const char* SGoodsViewHint = "Просмотр";
inline constexpr const char* SGoodsProductsNotSaved = "Изменения в группе товаров и услуг \"%s\" не сохранены.";
inline constexpr const char* SGoodsSaveQuestion = " Сохранить?";
inline constexpr const char* SGoodsDeleteQuestion = "Удалить товар или услугу ";
inline constexpr const char* SGoodsDeleteQuestionTail = " и все нижестоящие ?";
inline constexpr const char* SGoodsProductDeleteQuestion = "Вы действительно хотите удалить запись?";
inline constexpr const char* SGoodsCodeNotUnique = "Код должен быть уникален в пределах группы.";
inline constexpr const char* SGoodsNameUnitNotUnique =
    "Наименование + ед.измерения должны быть уникальны в пределах группы.";
inline constexpr const char* SGoodsProductNotFound = "Запись для продукции не найдена: %d";
inline constexpr const char* SGoodsRecordNotFound = "Запись для товара или услуги не найдена: %d";
inline constexpr const char* SGoodsNoProductsRight = "Недостаточно прав для изменения продукции";
inline constexpr const char* SGoodsSearchDone = "Поиск в списке завершен";
// The children that hold product cards.
inline constexpr const char* GoodsRealNewChild = "GoodsRealNew_";
inline constexpr const char* GoodsRealEditChild = "GoodsRealEdit_";

// Whether the record of the ID belongs to this installation (its ID divided
// by 10^9 is the installation prefix).
bool IsHomeSiteID(std::int64_t ID);

// The row filter of the hierarchy, made from call parameters.
class TGoodsFilter : public deskpack::TFilter {
public:
    explicit TGoodsFilter(const std::string& Params);

    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    bool CategoryRuleOff = false;
    bool ActualOnly = true;
    bool OnlyProducts = false;
};

// A node of the hierarchy with its row's selection flags.
class TMGoodsNode : public deskpack::TStdRefTreeNode {
public:
    using TStdRefTreeNode::TStdRefTreeNode;

    std::int64_t ParentID = 0;
    bool CanSelect = false;
    bool IsCategory = false;
    bool IsActual = false;
};

class TGoodsTreeForm : public deskpack::TStdItemsTreeReferenceForm {
public:
    explicit TGoodsTreeForm(vcl::TComponent* AOwner = nullptr);
    ~TGoodsTreeForm() override;

    void GetFormParams(rtl::TStringList& List) override;
    void SetFormParams(const rtl::TStringList& List) override;
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TStdItemsTreeReferenceForm::Init;
    bool SelectRows(const rtl::Variant& Keys) override;
    rtl::Variant GetSelectedRows() override;
    bool DeleteRecordQuery() override;
    void FillTree() override;
    bool CanSelectItem() override;
    bool CanSelectItem(vcl::TTreeNode* Node) override;
    void ApplyFilter() override;
    std::string GetFieldNames() override;
    rtl::Variant GetFieldValues(const std::string& FieldName) override;

    // ---- state
    bool SelectOnlyProducts() const { return FSelectOnlyProducts; }
    bool AnyActualSelectable() const { return FAnyActualSelectable; }
    bool ShowProducts() const { return FShowProducts; }
    bool ProductsModified() const { return FProductsModified; }
    // Whether the products may be changed (access level of "GOODSREAL" above 2).
    static bool ProductsEditable();
    // The selected node below the root that is a record of this installation.
    bool SelectedIsOwnRecord() const;
    TGoodsFilter* WindowFilter() const { return FFilter.get(); }

    // ---- operations
    // Loads the products of the node (none for the root or no node).
    void LoadProducts(vcl::TTreeNode* Node);
    // The node change: OK action, products.
    void NodeChanged(vcl::TTreeNode* Node);
    // Sends the goods record with its products; raises on failure, keeping
    // the products and their modified state.
    void SaveProducts();
    // Drops the local changes and reads the products again.
    void DiscardProducts();
    // The unsaved-products question; false when the node must stay (a save
    // that failed).
    bool AskSaveProducts();
    // Checks a product record against the other products of the store
    // (ExcludeRowID: that row is skipped; 0 none).
    void CheckProductUnique(const xml::Element& Record, std::int64_t ExcludeRowID);
    // Recomputes the states of the product and tree actions.
    void UpdateActions();
    // The search routine of the find dialog from the node after the
    // selected one; true when a node matched.
    bool FindNext(const std::string& Text, bool MatchCase);
    // Arranges the panels after ShowGoodsRealButton.
    void ArrangePanels();

    void NewProduct(bool Copy);
    void EditProduct();
    void DeleteProduct();
    void ShowFind();

    // ---- parts of the window
    nucpack::TNDataStore* GoodsRealStore;
    nucpack::TNDataSet* cdsGR_;
    nucpack::TNDBGrid* GridGR;
    vcl::TPanel* pnlGoodsRealGoup;
    vcl::TToolBar* tbGoodsReal;
    vcl::TSplitter* splVert;
    vcl::TCheckBox* chkActive;
    vcl::TToolBar* ToolBar;
    vcl::TToolButton* ShowGoodsRealButton;
    vcl::TToolButton* tbCCRecalc;
    vcl::TAction* actShowGoodsReal;
    vcl::TAction* actCCRecalc;
    vcl::TAction* NewTopAction;
    vcl::TAction* NewActionGR;
    vcl::TAction* NewCopyActionGR;
    vcl::TAction* EditActionGR;
    vcl::TAction* DeleteActionGR;
    vcl::TAction* SaveActionGR;
    vcl::TAction* CancelActionGR;
    vcl::TFindDialog* FindDialog = nullptr;

    nucpack::TNField* cdsFieldID;
    nucpack::TNField* cdsFieldVERSION;
    nucpack::TNField* cdsFieldPARENT_ID;
    nucpack::TNField* cdsFieldCAPTION;
    nucpack::TNField* cdsFieldCODE;
    nucpack::TNField* cdsFieldDESCRIPTION;
    nucpack::TNField* cdsFieldUNIT_ID;
    nucpack::TNField* cdsFieldGOODS_FLAG;
    nucpack::TNField* cdsFieldIS_ACTUAL;

    nucpack::TNField* cdsGR_ID;
    nucpack::TNField* cdsGR_VERSION;
    nucpack::TNField* cdsGR_CODE;
    nucpack::TNField* cdsGR_UNIT_ID;
    nucpack::TNField* cdsGR_UNIT_NAME;
    nucpack::TNField* cdsGR_CAPTION;
    nucpack::TNField* cdsGR_DESCRIPTION;
    nucpack::TNField* cdsGR_GOODS_ID;
    nucpack::TNField* cdsGR_CHECK_PRICE;
    nucpack::TNField* cdsGR_CHECK_BUDGET_PRICE;

protected:
    std::int64_t NewRecordParentID() override;

private:
    // A row of the tree data set as FillTree places it.
    struct TTreeRow {
        std::int64_t Parent; // 0 for a top-level record
        std::int64_t ID;
        int Position;
    };
    // Makes the node's children those of the rows [First, Last) (ascending ID).
    void SyncChildren(vcl::TTreeNode* Node, const TTreeRow* First, const TTreeRow* Last);
    void FillNode(TMGoodsNode& Node, const TTreeRow& Row);
    void FormKeyDown(vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState Shift);
    void SetProductsModified(bool Value);

    std::unique_ptr<TGoodsFilter> FFilter;
    bool FSelectOnlyProducts = false;
    bool FAnyActualSelectable = true;
    bool FShowProducts = true;
    bool FProductsModified = false;
    bool FNewTop = false;
    // While FillTree runs (node changes are not the user's).
    bool FFilling = false;
};

using TMGoodsModule = deskpack::TListModule<TGoodsTreeForm, GoodsRefName>;

class TMGoodsReference : public deskpack::TListReference<TGoodsTreeForm, GoodsRefName, GoodsStore> {
public:
    using TListReference::TListReference;

protected:
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

// Chooses products: the window's own products store is the reference's store.
class TMGoodsGRSelectReference : public deskpack::TStdReference {
public:
    using TStdReference::TStdReference;

protected:
    void InternalInit() override;
};

} // namespace goods
