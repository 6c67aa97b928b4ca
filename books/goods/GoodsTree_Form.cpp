/*
 * Shows the goods as a tree with the products of the selected node beside it, for editing or for
 * choosing. A selection change passes through AskSaveProducts and then NodeChanged, which loads
 * that node's products into GoodsRealStore. Product cards report back through NotifyEvent and
 * change only this local store. FProductsModified marks such edits and blocks the tree's own
 * editing until SaveProducts sends them or DiscardProducts reloads the node. FFilling mutes the
 * tree's events while FillTree works, and UpdateActions derives the action states from all of
 * this.
 */
#include "books/goods/GoodsTree_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/spreadsheet/Ssutils.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace goods {

nucpack::TNDataStore& GoodsStore()
{
    return product::ClientDM().Goods();
}

bool IsHomeSiteID(std::int64_t ID)
{
    // Integer division leaves the part of the id above the last nine digits: 7000000123 gives 7,
    // so the record is local only where the installation prefix is 7.
    return ID / 1000000000 == deskpack::SysDM().InstallationPrefix();
}

namespace {

std::int64_t Int64Of(const rtl::Variant& Value)
{
    // A value that does not convert counts as 0, so a missing GOODS_FLAG does not make a category
    // and a missing IS_ACTUAL does not make an active record.
    return rtl::VarToInt64Def(Value, 0);
}

bool Contains(const std::string& Text, std::string_view Part)
{
    return Text.find(Part) != std::string::npos;
}

// The 64-bit number of the text, -1 when it does not read as one.
std::int64_t IDOfText(const std::string& Text)
{
    return rtl::StrToInt64Def(Text, -1);
}

} // namespace

// ---- TGoodsFilter

TGoodsFilter::TGoodsFilter(const std::string& Params) : OnlyProducts(Contains(Params, "SELECT_ONLY_PRODUCTS=1")) {}

void TGoodsFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    const std::int64_t actual = Int64Of(Store.GetValue(Row, "IS_ACTUAL"));
    const std::int64_t flag = Int64Of(Store.GetValue(Row, "GOODS_FLAG"));
    // A row must pass both tests. With ActualOnly and OnlyProducts set, a row with IS_ACTUAL 1 and
    // GOODS_FLAG 1 is hidden as a category, but is shown once CategoryRuleOff is set; a row with
    // IS_ACTUAL 0 is hidden either way.
    Accept = (!ActualOnly || actual == 1) && (CategoryRuleOff || !OnlyProducts || flag != 1);
}

// ---- TGoodsTreeForm

TGoodsTreeForm::TGoodsTreeForm(vcl::TComponent* AOwner) : TStdItemsTreeReferenceForm(AOwner)
{
    SetName("GoodsTreeForm");
    SetCaption(SGoodsTreeCaption);
    // The minimum width for the tree alone; ArrangePanels raises it when the products are shown.
    Constraints().MinWidth = 324;
    Constraints().MinHeight = 266;
    SetKeyPreview(true);
    cds->SetDataStore(&GoodsStore());
    AddFields({
        deskpack::Field(cdsFieldID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsFieldVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsFieldPARENT_ID, "PARENT_ID", "Вышестоящий").Hidden(),
        deskpack::Field(cdsFieldCAPTION, "CAPTION", "Наименование"),
        deskpack::Field(cdsFieldCODE, "CODE", "Код"),
        deskpack::Field(cdsFieldDESCRIPTION, "DESCRIPTION", "Описание"),
        deskpack::Field(cdsFieldUNIT_ID, "UNIT_ID", "Ед. измерения").Hidden(),
        deskpack::Field(cdsFieldGOODS_FLAG, "GOODS_FLAG", "Категория").Hidden(),
        deskpack::Field(cdsFieldIS_ACTUAL, "IS_ACTUAL", "Активный").Hidden(),
    });
    // SyncChildren and FillTree cast nodes to TMGoodsNode without a check, so the tree must create
    // this class and no other.
    TreeView->OnCreateNodeClass = [](vcl::TTreeNodes* Owner) -> std::unique_ptr<vcl::TTreeNode> {
        return std::make_unique<TMGoodsNode>(Owner);
    };
    TreeView->SetAlign(vcl::TAlign::alLeft);

    // The tool bar with the products switch and the recalculation.
    ToolBar = new vcl::TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(vcl::TAlign::alTop);
    actShowGoodsReal = ActionList->AddAction("actShowGoodsReal", "Показать продукцию");
    actShowGoodsReal->SetHint("Показать продукцию");
    actShowGoodsReal->OnExecute = deskpack::ShowingErrors([this] { ArrangePanels(); });
    ShowGoodsRealButton = new vcl::TToolButton(this);
    ShowGoodsRealButton->SetName("ShowGoodsRealButton");
    ShowGoodsRealButton->SetParent(ToolBar);
    ShowGoodsRealButton->SetStyle(vcl::TToolButtonStyle::tbsCheck);
    ShowGoodsRealButton->SetCaption("Показать продукцию");
    // The check button turns itself down or up, then the panels follow.
    ShowGoodsRealButton->OnClick = deskpack::ShowingErrors([this] { actShowGoodsReal->Execute(); });
    actCCRecalc = ActionList->AddAction("actCCRecalc", "Запустить пересчет зависимых данных");
    actCCRecalc->SetHint("Запустить пересчет зависимых данных");
    actCCRecalc->OnExecute = deskpack::ShowingErrors([] { Ssutils::RecalcFactTable("GOODS"); });
    tbCCRecalc = new vcl::TToolButton(this);
    tbCCRecalc->SetName("tbCCRecalc");
    tbCCRecalc->SetParent(ToolBar);
    tbCCRecalc->SetAction(actCCRecalc);

    NewTopAction = ActionList->AddAction("NewTopAction", "Создать на верхнем уровне");
    NewTopAction->OnExecute = deskpack::ShowingErrors([this] {
        // While the flag is set, NewRecordParentID answers 0, which means the top level. It is
        // cleared on success and on failure; left set, it would send the next ordinary new record
        // to the top level too.
        FNewTop = true;
        try {
            NewRecord();
        } catch (...) {
            FNewTop = false;
            throw;
        }
        FNewTop = false;
    });

    // The framework's filter panel with the active switch.
    ShowFilterPanel();
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    chkActive = ui.CheckBox("chkActive", "Показывать активные группы");
    chkActive->SetChecked(true);
    chkActive->OnClick = deskpack::ShowingErrors([this] {
        // Before the data set is open there is nothing to filter, and the switch just keeps its
        // state for the next ApplyFilter.
        if (cds->Active()) {
            ApplyFilter();
            RefreshTree();
            UpdateActions();
        }
    });
    // Restoring the filter ticks the switch again.
    act_RestoreFilter->OnExecute = deskpack::ShowingErrors([this] {
        chkActive->SetChecked(true);
        ApplyFilter();
        RefreshTree();
    });

    // The products panel.
    splVert = new vcl::TSplitter(this);
    splVert->SetName("splVert");
    splVert->SetParent(this);
    pnlGoodsRealGoup = new vcl::TPanel(this);
    pnlGoodsRealGoup->SetName("pnlGoodsRealGoup");
    pnlGoodsRealGoup->SetParent(this);
    pnlGoodsRealGoup->SetAlign(vcl::TAlign::alClient);
    tbGoodsReal = new vcl::TToolBar(this);
    tbGoodsReal->SetName("tbGoodsReal");
    tbGoodsReal->SetParent(pnlGoodsRealGoup);
    tbGoodsReal->SetAlign(vcl::TAlign::alTop);

    GoodsRealStore = new nucpack::TNDataStore(this);
    GoodsRealStore->SetName("GoodsRealStore");
    GoodsRealStore->SetPacketSize(-1);
    GoodsRealStore->AddField("ID", nucpack::ftLargeint);
    GoodsRealStore->AddField("VERSION", nucpack::ftLargeint);
    GoodsRealStore->AddField("CODE", nucpack::ftString, 50);
    GoodsRealStore->AddField("UNIT_ID", nucpack::ftLargeint);
    GoodsRealStore->AddField("CAPTION", nucpack::ftString, 512);
    GoodsRealStore->AddField("DESCRIPTION", nucpack::ftString, 255);
    GoodsRealStore->AddField("GOODS_ID", nucpack::ftLargeint);
    GoodsRealStore->AddField("CHECK_PRICE", nucpack::ftCurrency);
    GoodsRealStore->AddField("CHECK_BUDGET_PRICE", nucpack::ftCurrency);
    GoodsRealStore->SetKeyFields("ID");
    // GetSelectedRows finds the chosen product through this index.
    GoodsRealStore->AddIndex("CODE", "CODE");
    // The products come with their goods record, not from a load of their own.
    GoodsRealStore->SetRequestHandler([](const std::string&) { return std::string("<DATA RECORD_COUNT=\"0\"/>"); });

    cdsGR_ = deskpack::AddDataSet(*this, "cdsGR_", *GoodsRealStore);
    GridGR = new nucpack::TNDBGrid(this);
    GridGR->SetName("GridGR");
    GridGR->SetParent(pnlGoodsRealGoup);
    GridGR->SetAlign(vcl::TAlign::alClient);
    GridGR->SetDataSet(cdsGR_);
    deskpack::AddFields(
        *cdsGR_, GridGR,
        {
            deskpack::Field(cdsGR_CODE, "CODE", "Код"),
            deskpack::Field(cdsGR_CAPTION, "CAPTION", "Наименование"),
            deskpack::Lookup(cdsGR_UNIT_NAME, "UNIT_NAME", "Ед. Измерения", "UNIT_ID", nullptr, "NAME"),
            deskpack::Field(cdsGR_CHECK_PRICE, "CHECK_PRICE", "Цена с налогом (ГЗ)"),
            deskpack::Field(cdsGR_CHECK_BUDGET_PRICE, "CHECK_BUDGET_PRICE", "Цена с налогом (собственный бюджет)"),
            deskpack::Field(cdsGR_DESCRIPTION, "DESCRIPTION", "Описание"),
            deskpack::Field(cdsGR_ID, "ID", "Ключ").Hidden(),
            deskpack::Field(cdsGR_VERSION, "VERSION", "Версия").Hidden(),
            deskpack::Field(cdsGR_UNIT_ID, "UNIT_ID", "Ед. измерения").Hidden(),
            deskpack::Field(cdsGR_GOODS_ID, "GOODS_ID", "Товар").Hidden(),
        });
    cdsGR_CODE->SetDisplayWidth(81);
    cdsGR_UNIT_NAME->SetDisplayWidth(103);
    cdsGR_CAPTION->SetDisplayWidth(243);
    cdsGR_DESCRIPTION->SetDisplayWidth(255);
    cdsGR_CHECK_PRICE->SetDisplayFormat(",0.00;-,0.00;0.00");
    cdsGR_CHECK_BUDGET_PRICE->SetDisplayFormat(",0.0000;-,0.0000;0.0000");

    // Makes an action together with its tool button. Exceptions from the body are shown to the
    // user, and the update event goes to UpdateActions, so the state rules stay in one place.
    // "NewActionGR" gets a button named "tbNewActionGR".
    auto productAction = [this](const char* Name, const char* Caption, const char* ShortCut, auto Body) {
        vcl::TAction* a = ActionList->AddAction(Name, Caption, ShortCut);
        a->OnExecute = deskpack::ShowingErrors(Body);
        a->OnUpdate = [this](vcl::TObject*) { UpdateActions(); };
        auto* button = new vcl::TToolButton(this);
        button->SetName(std::string("tb") + Name);
        button->SetParent(tbGoodsReal);
        button->SetAction(a);
        return a;
    };
    NewActionGR = productAction("NewActionGR", "&Создать", "Ctrl+F9", [this] { NewProduct(false); });
    NewCopyActionGR = productAction("NewCopyActionGR", "Создать с &копированием", "", [this] { NewProduct(true); });
    EditActionGR = productAction("EditActionGR", "&Редактировать", "Ctrl+F4", [this] { EditProduct(); });
    DeleteActionGR = productAction("DeleteActionGR", "&Удалить", "Ctrl+F8", [this] { DeleteProduct(); });
    SaveActionGR = productAction("SaveActionGR", "&Сохранить", "Ctrl+S", [this] {
        // Saving reads the goods store again, so the tree is brought in line with it and the
        // node's products are then loaded afresh. If saving throws, neither step runs and the
        // edits stay in the grid.
        SaveProducts();
        RefreshTree();
        NodeChanged(TreeView->Selected());
    });
    CancelActionGR = productAction("CancelActionGR", "О&тменить изменения", "Ctrl+Z", [this] { DiscardProducts(); });

    // The tree's actions follow this window's rules.
    for (vcl::TAction* a : {NewAction, EditAction, DeleteAction, RefreshAction, NewTopAction})
        a->OnUpdate = [this](vcl::TObject*) { UpdateActions(); };
    DeleteAction->OnExecute = deskpack::ShowingErrors([this] {
        // The id is taken first because the selection may move during the deletion. If the node is
        // still there afterwards, as when the user declines, nothing is reloaded.
        const std::int64_t id = GetID();
        DeleteRecord();
        if (!FindNode(id)) {
            RefreshData();
            NodeChanged(TreeView->Selected());
        }
    });
    RefreshAction->OnExecute = deskpack::ShowingErrors([this] {
        // A reload would replace products that are not saved yet, so the refresh does nothing
        // while there are any.
        if (FProductsModified)
            return;
        RefreshData();
        NodeChanged(TreeView->Selected());
    });

    TreeView->OnChanging = [this](vcl::TObject*, vcl::TTreeNode*, bool& AllowChange) {
        // FillTree can move the selection by itself; the user must not be asked to save because of
        // that.
        if (FFilling)
            return;
        // A false answer keeps the selection on the old node. If the question itself fails, the
        // error is shown and AllowChange keeps the value it came with.
        deskpack::RunShowingErrors([&] { AllowChange = AskSaveProducts(); });
    };
    TreeView->OnChange = [this](vcl::TObject*, vcl::TTreeNode* Node) {
        if (FFilling)
            return;
        deskpack::RunShowingErrors([&] { NodeChanged(Node); });
    };
    OnCloseQuery = [this](vcl::TObject*, bool& CanClose) {
        // Closing the window puts the same question as leaving a node, and a failed save keeps the
        // window open.
        deskpack::RunShowingErrors([&] { CanClose = AskSaveProducts(); });
    };
    // The handler installed by the base is kept and called from the new one. The modified flag is
    // cleared before it, and the products are loaded after it, for the node selected by then.
    vcl::TNotifyEvent baseShow = OnShow;
    OnShow = [this, baseShow](vcl::TObject* Sender) {
        SetProductsModified(false);
        if (baseShow)
            baseShow(Sender);
        deskpack::RunShowingErrors([this] { NodeChanged(TreeView->Selected()); });
    };
    OnKeyDown = [this](vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
}

TGoodsTreeForm::~TGoodsTreeForm()
{
    // The data set goes before the filter it uses.
    SetOwnRowFilter(nullptr);
}

bool TGoodsTreeForm::ProductsEditable()
{
    // The right is asked for the products reference and not for the goods book; a level of 2 or
    // lower lets the user view products but not change them.
    return deskpack::SysDM().ObjectAccessLevel(GoodsRealRefName) > 2;
}

bool TGoodsTreeForm::SelectedIsOwnRecord() const
{
    const vcl::TTreeNode* node = TreeView->Selected();
    // The root stands for no record and has no parent, so it does not count as an own record.
    return node && node->Parent() && IsHomeSiteID(GetID());
}

void TGoodsTreeForm::SetProductsModified(bool Value)
{
    FProductsModified = Value;
    // The flag can be set before the product actions are built; there are no states to update
    // then.
    if (SaveActionGR)
        UpdateActions();
}

void TGoodsTreeForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                          bool SelectMode)
{
    FFilter = std::make_unique<TGoodsFilter>(Params);
    // The base gets a bare pointer while FFilter keeps ownership, so the filter has to live as
    // long as the data set uses it. The destructor detaches it for that reason.
    SetOwnRowFilter(FFilter.get());
    cdsGR_UNIT_NAME->SetLookupDataSet(&product::ClientDM().cds_Unit_());
    TStdItemsTreeReferenceForm::Init(RefName, Obj, Params, SelectMode);
    // These three flags look for the parameter's name and accept any value after it. Outside
    // selection mode the first is off and the other two are on, whatever the parameters say.
    FSelectOnlyProducts = SelectMode && Contains(Params, "SELECT_ONLY_PRODUCTS=");
    FAnyActualSelectable = !(SelectMode && Contains(Params, "USE_CATEGORY="));
    FShowProducts = !SelectMode || Contains(Params, "SHOW_GOODS_REAL=");
    ShowGoodsRealButton->SetDown(FShowProducts);
    ShowGoodsRealButton->SetVisible(FShowProducts);
    ArrangePanels();
    // Opening asks the store's request handler, which answers with no records, so the grid starts
    // empty until a node is loaded.
    GoodsRealStore->Open();
    if (!cdsGR_->Active())
        cdsGR_->Open();
    // The flags of the nodes follow the selection rules now known.
    RefreshTree();
    UpdateActions();
}

void TGoodsTreeForm::GetFormParams(rtl::TStringList& List)
{
    TStdItemsTreeReferenceForm::GetFormParams(List);
    List.SetValues("ShowGoodsReal", ShowGoodsRealButton->Down() ? "1" : "0");
}

void TGoodsTreeForm::SetFormParams(const rtl::TStringList& List)
{
    TStdItemsTreeReferenceForm::SetFormParams(List);
    // A setting that is missing does not equal "1", so the products panel is then hidden.
    ShowGoodsRealButton->SetDown(List.Values("ShowGoodsReal") == "1");
    ArrangePanels();
}

void TGoodsTreeForm::ArrangePanels()
{
    const bool down = ShowGoodsRealButton->Down();
    Constraints().MinWidth = down ? 776 : 324;
    if (down) {
        // In both branches the side that gives up alClient is changed first, so the tree and the
        // panel do not claim the remaining space at the same time.
        TreeView->SetAlign(vcl::TAlign::alLeft);
        pnlGoodsRealGoup->SetAlign(vcl::TAlign::alClient);
    } else {
        pnlGoodsRealGoup->SetAlign(vcl::TAlign::alRight);
        TreeView->SetAlign(vcl::TAlign::alClient);
    }
    // Going through alRight makes alLeft a real change, so the splitter is docked anew after the
    // tree has moved.
    splVert->SetAlign(vcl::TAlign::alRight);
    splVert->SetAlign(vcl::TAlign::alLeft);
    splVert->SetVisible(down);
    pnlGoodsRealGoup->SetVisible(down);
}

// ---- the tree

void TGoodsTreeForm::FillNode(TMGoodsNode& Node, const TTreeRow& Row)
{
    const int position = Row.Position;
    const rtl::Variant code = cds->FieldValueAt(position, *cdsFieldCODE);
    std::string text = rtl::VarToStr(cds->FieldValueAt(position, *cdsFieldCAPTION));
    // The code becomes part of the node's text: caption "Bolt" with code 17 reads "Bolt (код 17)".
    // A null or unset code adds nothing.
    if (!rtl::VarIsNull(code) && !rtl::VarIsClear(code)) {
        text += " (код ";
        text += rtl::VarToStr(code);
        text += ")";
    }
    // Text and id are written only when they differ, so a refresh does not disturb these
    // properties on unchanged nodes.
    if (Node.Text() != text)
        Node.SetText(text);
    if (Node.ID() != Row.ID)
        Node.SetID(Row.ID);
    Node.SetVersion(Int64Of(cds->FieldValueAt(position, *cdsFieldVERSION)));
    Node.ParentID = Row.Parent;
    Node.SetImageIndex(1);
    Node.SetSelectedIndex(1);
    const std::int64_t flag = Int64Of(cds->FieldValueAt(position, *cdsFieldGOODS_FLAG));
    const std::int64_t actual = Int64Of(cds->FieldValueAt(position, *cdsFieldIS_ACTUAL));
    Node.IsCategory = flag == 1;
    Node.IsActual = actual == 1;
    // An inactive record cannot be selected. An active one with flag 1 can be selected only if
    // FAnyActualSelectable is true, that is, unless USE_CATEGORY was given in selection mode; with
    // flag 0 it can be selected in both cases.
    Node.CanSelect = actual == 1 && (FAnyActualSelectable || flag == 0);
}

void TGoodsTreeForm::SyncChildren(vcl::TTreeNode* Node, const TTreeRow* First, const TTreeRow* Last)
{
    // Merges the sorted rows into the existing children, which must also be in ascending id, so
    // that nodes still wanted survive instead of being rebuilt. Children 3, 5, 9 against rows 3,
    // 7, 9: 3 is updated, 5 is deleted, 7 is inserted before 9, and 9 is updated.
    vcl::TTreeNodes& items = TreeView->Items();
    vcl::TTreeNode* child = Node->GetFirstChild();
    const TTreeRow* row = First;
    while (row != Last || child) {
        if (row == Last) {
            // The rows are used up, so the remaining children go. The sibling is read first
            // because the child does not exist after the deletion.
            vcl::TTreeNode* next = child->GetNextSibling();
            items.Delete(child);
            child = next;
            continue;
        }
        // The children are used up, so each remaining row is added at the end, which keeps the
        // ascending order.
        if (!child) {
            FillNode(static_cast<TMGoodsNode&>(*items.AddChild(Node, "")), *row);
            ++row;
            continue;
        }
        // Every node of the tree is made by this window's node class.
        auto* childNode = static_cast<TMGoodsNode*>(child);
        const std::int64_t childId = childNode->ID();
        // The row's id is missing among the children, and inserting before the first larger id
        // keeps the order the next merge relies on.
        if (row->ID < childId) {
            FillNode(static_cast<TMGoodsNode&>(*items.Insert(child, "")), *row);
            ++row;
        } else if (row->ID == childId) {
            FillNode(*childNode, *row);
            child = child->GetNextSibling();
            ++row;
        } else {
            // The child's id has been passed without a matching row, so its record is gone or
            // filtered out. The row is not advanced and is compared with the next child.
            vcl::TTreeNode* next = child->GetNextSibling();
            items.Delete(child);
            child = next;
        }
    }
}

void TGoodsTreeForm::FillTree()
{
    vcl::TTreeNodes& items = TreeView->Items();
    // The rows by parent (a null parent as 0), each level in ascending ID.
    // The data set's index (PARENT_ID;ID) gives them in that order already
    // unless another order was asked for.
    std::vector<TTreeRow> rows;
    if (cds->Active()) {
        rows.reserve(static_cast<std::size_t>(cds->RecordCount()));
        for (int i = 0; i < cds->RecordCount(); ++i) {
            const rtl::Variant parent = cds->FieldValueAt(i, *cdsFieldPARENT_ID);
            rows.push_back({rtl::VarIsNull(parent) || rtl::VarIsClear(parent) ? 0 : Int64Of(parent),
                            Int64Of(cds->FieldValueAt(i, *cdsFieldID)), i});
        }
    }
    const auto before = [](const TTreeRow& a, const TTreeRow& b) {
        return a.Parent != b.Parent ? a.Parent < b.Parent : a.ID < b.ID;
    };
    // One pass finds out whether the index order already holds, which saves the sort in that case.
    if (!std::is_sorted(rows.begin(), rows.end(), before))
        std::stable_sort(rows.begin(), rows.end(), before);
    // Maps each parent id to its span in rows, the end not included. Parents 0, 0, 5 give 0 the
    // span from 0 to 2 and 5 the span from 2 to 3. SyncChildren receives pointers into rows, so
    // the vector must not change after this point.
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> levels;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end].Parent == rows[i].Parent)
            ++end;
        levels.emplace(rows[i].Parent, std::make_pair(i, end));
        i = end;
    }
    const auto syncLevel = [&](vcl::TTreeNode* Node, std::int64_t ID) {
        const auto found = levels.find(ID);
        // A node without rows of its own gets an empty range, which makes SyncChildren delete the
        // children it still has.
        if (found == levels.end())
            SyncChildren(Node, nullptr, nullptr);
        else
            SyncChildren(Node, rows.data() + found->second.first, rows.data() + found->second.second);
    };

    items.BeginUpdate();
    // Keeps the selection handlers from asking about unsaved products or loading them for every
    // node the filling passes. It is reset on both ways out; left set, the tree would stop
    // reacting to the user.
    FFilling = true;
    try {
        // The tree has a single root that carries the caption; with more than one root node it is
        // built again from nothing.
        if (items.RootCount() > 1)
            items.Clear();
        vcl::TTreeNode* root = items.GetFirstNode();
        if (!root)
            root = items.AddChild(nullptr, "");
        root->SetText(SGoodsRootCaption);
        if (auto* node = dynamic_cast<TMGoodsNode*>(root)) {
            // 0 is also the parent id under which rows without a parent were grouped, so those
            // rows become children of the root.
            node->SetID(0);
            node->CanSelect = false;
            node->IsCategory = false;
            node->IsActual = false;
        }
        // Level by level, without recursion: each node's children once its
        // own level is done.
        std::vector<vcl::TTreeNode*> pending{root};
        while (!pending.empty()) {
            vcl::TTreeNode* node = pending.back();
            pending.pop_back();
            // The children are synchronized before they are queued, so new nodes are visited and
            // deleted ones are not. A row whose parent has no node is not reached from the root
            // and gets no node either.
            syncLevel(node, static_cast<const TMGoodsNode*>(node)->ID());
            for (vcl::TTreeNode* c = node->GetFirstChild(); c; c = c->GetNextSibling())
                pending.push_back(c);
        }
        root->SetExpanded(true);
    } catch (...) {
        FFilling = false;
        items.EndUpdate();
        throw;
    }
    FFilling = false;
    items.EndUpdate();
}

void TGoodsTreeForm::ApplyFilter()
{
    if (FFilter) {
        // From here on categories are not filtered out, even when only products may be chosen.
        // Hiding a category would cut the goods below it off from the tree, so CanSelectItem
        // refuses the choice instead.
        FFilter->CategoryRuleOff = true;
        FFilter->ActualOnly = chkActive->Checked();
    }
    TStdItemsTreeReferenceForm::ApplyFilter();
}

bool TGoodsTreeForm::DeleteRecordQuery()
{
    vcl::TTreeNode* node = TreeView->Selected();
    if (!node)
        return false;
    // Any answer other than OK stops the deletion.
    return nucpack::ShowMessage(SGoodsDeleteQuestion + ("\"" + node->Text() + "\"") + SGoodsDeleteQuestionTail, 0x31) ==
           nucpack::NID_OK;
}

bool TGoodsTreeForm::CanSelectItem()
{
    bool can = TStdItemsTreeReferenceForm::CanSelectItem();
    // Narrows the base's answer and does not widen it: when only products may be chosen, the
    // selected node must be active and not a category.
    if (can && FSelectOnlyProducts) {
        const auto* node = dynamic_cast<const TMGoodsNode*>(TreeView->Selected());
        can = node && !node->IsCategory && node->IsActual;
    }
    return can;
}

bool TGoodsTreeForm::CanSelectItem(vcl::TTreeNode* Node)
{
    if (!TStdItemsTreeReferenceForm::CanSelectItem(Node))
        return false;
    const auto* node = dynamic_cast<const TMGoodsNode*>(Node);
    const bool product = node && !node->IsCategory && node->IsActual;
    // Once the base agrees, one of these conditions is enough. A node in state 2 or 4 passes even
    // if it is a category or not active.
    return Node->StateIndex() == 2 || Node->StateIndex() == 4 || product || !FSelectOnlyProducts;
}

bool TGoodsTreeForm::SelectRows(const rtl::Variant& Keys)
{
    // The handler is taken off while the base moves the selection, so that the products are loaded
    // once at the end and not for each step. It is put back after a failure as well, since without
    // it the tree would no longer load products.
    auto onChange = TreeView->OnChange;
    TreeView->OnChange = nullptr;
    bool found = false;
    try {
        found = TStdItemsTreeReferenceForm::SelectRows(Keys);
    } catch (...) {
        TreeView->OnChange = onChange;
        throw;
    }
    TreeView->OnChange = onChange;
    NodeChanged(TreeView->Selected());
    return found;
}

rtl::Variant TGoodsTreeForm::GetSelectedRows()
{
    // Without the products panel the answer is the base's choice of goods nodes. With it, the
    // answer is the id of the current product, or Null when the grid is closed or empty.
    if (!FShowProducts)
        return TStdItemsTreeReferenceForm::GetSelectedRows();
    if (!cdsGR_->Active() || cdsGR_->IsEmpty())
        return rtl::Variant::Null();
    int index = -1;
    if (!GoodsRealStore->FindKey("CODE", nucpack::TNRow{cdsGR_CODE->Value()}, index))
        return rtl::Variant::Null();
    return GoodsRealStore->GetValue(index, "ID");
}

std::string TGoodsTreeForm::GetFieldNames()
{
    // A caller that opened the window to choose a product is offered the product grid's fields,
    // and other callers the fields of the goods.
    if (RefName() == GoodsGRSelectRefName)
        return deskpack::TStdRefWindowParts::FieldNamesOf(*cdsGR_);
    return TStdItemsTreeReferenceForm::GetFieldNames();
}

rtl::Variant TGoodsTreeForm::GetFieldValues(const std::string& FieldName)
{
    if (RefName() != GoodsGRSelectRefName)
        return TStdItemsTreeReferenceForm::GetFieldValues(FieldName);
    if (!cdsGR_->Active() || cdsGR_->IsEmpty())
        return rtl::Variant::Null();
    nucpack::TNField* field = cdsGR_->FindField(FieldName);
    // An unknown field name gives Null and not an error.
    return field ? field->Value() : rtl::Variant::Null();
}

std::int64_t TGoodsTreeForm::NewRecordParentID()
{
    // The new record goes below the selected node, except while NewTopAction is running.
    return FNewTop ? 0 : GetID();
}

// ---- actions

void TGoodsTreeForm::UpdateActions()
{
    const vcl::TTreeNode* selected = TreeView->Selected();
    // The root has no parent, so this is true only when a goods node is selected.
    const bool belowRoot = selected && selected->Parent();
    const bool own = SelectedIsOwnRecord();
    // Goods are edited only in the goods book itself; under another reference name, such as the
    // product chooser's, editing, creating and deleting goods stay off.
    const bool goods = RefName() == GoodsRefName;
    const bool editable = ProductsEditable();
    const bool productsOpen = cdsGR_->Active();
    const bool hasProducts = productsOpen && !cdsGR_->IsEmpty();
    const bool canModify = !RefReadOnly() && (Access() & deskpack::laCreate) != 0;
    const bool canDelete = !RefReadOnly() && (Access() & deskpack::laDelete) != 0;

    // Product actions: off while no products are loaded.
    const bool canNew = productsOpen && editable && TreeView->Items().Count() > 0 && belowRoot && own;
    NewActionGR->SetEnabled(canNew);
    NewCopyActionGR->SetEnabled(canNew && hasProducts);
    // Needs neither the right to change products nor a record of this installation, because the
    // product card switches itself to view mode in those cases.
    EditActionGR->SetEnabled(hasProducts);
    EditActionGR->SetHint(belowRoot && !own ? SGoodsViewHint : "");
    DeleteActionGR->SetEnabled(editable && hasProducts && belowRoot && own);
    SaveActionGR->SetEnabled(FProductsModified);
    CancelActionGR->SetEnabled(FProductsModified);

    // The tree's actions.
    EditAction->SetEnabled(belowRoot && !FProductsModified && goods);
    EditAction->SetHint(belowRoot && !own ? SGoodsViewHint : "");
    // With the root selected no ownership is needed, while below a goods record that record must
    // belong to this installation. Unsaved products block this action, as they block editing,
    // deleting and refreshing, until they are saved or discarded.
    NewAction->SetEnabled(canModify && !FProductsModified && goods && selected && (!belowRoot || own));
    NewTopAction->SetEnabled(canModify && !FProductsModified && goods);
    DeleteAction->SetEnabled(canDelete && !FProductsModified && belowRoot && own && goods);
    RefreshAction->SetEnabled(!FProductsModified);
    // CanSelect alone is not enough: without USE_CATEGORY it is also true for an active category,
    // which the last condition excludes when only products may be chosen.
    SelectAction->SetEnabled(SelectMode() && !RefReadOnly() && belowRoot && selected &&
                             dynamic_cast<const TMGoodsNode*>(selected) &&
                             dynamic_cast<const TMGoodsNode*>(selected)->CanSelect &&
                             (!FSelectOnlyProducts || !dynamic_cast<const TMGoodsNode*>(selected)->IsCategory));
    RefCancelAction->SetEnabled(SelectMode());
}

void TGoodsTreeForm::NodeChanged(vcl::TTreeNode* Node)
{
    // The products of the node first, so that a failed load leaves the
    // product actions off.
    try {
        LoadProducts(Node);
    } catch (...) {
        UpdateActions();
        throw;
    }
    UpdateActions();
}

void TGoodsTreeForm::LoadProducts(vcl::TTreeNode* Node)
{
    // Emptied before the request, so a failed load cannot leave the previous node's products under
    // the new one. The closed data set is also what UpdateActions takes as no products loaded.
    if (GoodsRealStore->Active())
        GoodsRealStore->Clear();
    cdsGR_->Close();
    const auto* node = dynamic_cast<const TMGoodsNode*>(Node);
    // The root has id 0 and no products, so no request is made and the grid opens empty.
    if (node && node->ID() != 0) {
        xml::Element request = nucpack::NewRequest("GOODS", "read_goodsreal");
        request.setAttribute("ID", std::to_string(node->ID()));
        const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(WindowKernel(*this), request));
        const std::vector<xml::Element> containers = reply.documentElement().getElementsByTagName("GOODSREAL");
        if (!GoodsRealStore->Active())
            GoodsRealStore->Open();
        // A reply without a GOODSREAL element means there are no products, and the store stays
        // empty.
        if (!containers.empty())
            GoodsRealStore->PutXMLData(containers.front());
    }
    cdsGR_->Open();
}

bool TGoodsTreeForm::AskSaveProducts()
{
    if (!FProductsModified)
        return true;
    // During OnChanging the old node is still selected, so this is the goods record the unsaved
    // products belong to.
    const std::int64_t id = GetID();
    const std::string caption = product::ClientDM().LookupText("Goods", id, "CAPTION");
    const std::string text = rtl::Format(SGoodsProductsNotSaved, caption);
    // The result tells the caller whether it may go on. Yes saves, and a failed save returns
    // false, so the node and the window stay. Any other answer just drops the flag; the edited
    // rows vanish when the next load clears the store.
    if (nucpack::ShowMessage(text + SGoodsSaveQuestion, 0x34) == nucpack::NID_YES) {
        try {
            SaveProducts();
        } catch (const std::exception& e) {
            // The products stay as they are and so does the node.
            deskpack::ShowException(e);
            return false;
        }
    } else {
        SetProductsModified(false);
    }
    return true;
}

void TGoodsTreeForm::SaveProducts()
{
    const std::int64_t id = GetID();
    nucpack::TNDataStore& goodsStore = GoodsStore();
    cds->CancelRange();
    // The record is sought in the goods store itself, so a row hidden by the window's filter can
    // still be found.
    int index = deskpack::FindStoreRow(goodsStore, "ID", rtl::Variant(static_cast<long long>(id)));
    if (index < 0)
        throw nucpack::ENError(rtl::Format(SGoodsRecordNotFound, id), -1);
    xml::Document doc;
    xml::Element request = doc.appendChild(doc.createElement("REFERENCE"));
    // The complete goods row is sent as an update with the product rows inside a GOODSREAL
    // element, so the goods record and its products travel in one request.
    goodsStore.GetXMLRow(index, request);
    request.setAttribute("action", "update");
    request.setAttribute("ref_name", GoodsRefName);
    xml::Element container = request.appendChild(doc.createElement("GOODSREAL"));
    GoodsRealStore->GetXMLData(container, "GOODSREAL");
    // If this throws, the modified flag stays set and the edits remain in the grid for another
    // try.
    nucpack::ParseResult(nucpack::ExecXML(WindowKernel(*this), doc.xml()));

    // The goods store is read again first and the data set on top of it second. The data module's
    // product store follows, but only if it is already open.
    deskpack::RefreshDataModuleStore("ClientDM", "Goods");
    if (cds->Active())
        cds->Refresh();
    if (auto* products = deskpack::TDataModuleStores::Instance().FindStore("ClientDM", "GoodsReal"))
        if (products->Active())
            products->Refresh();
    SetProductsModified(false);
}

void TGoodsTreeForm::DiscardProducts()
{
    // The flag is dropped first, and NodeChanged then replaces the edited rows with the products
    // read from the server.
    SetProductsModified(false);
    NodeChanged(TreeView->Selected());
}

// Refuses a product whose code, or whose unit and caption together, already occur in the store.
// Beside a stored code 12, unit 5, "Bolt", a record with 13, 5, "Bolt" is refused and one with 13,
// 6, "Bolt" passes. ExcludeRowID names the row being edited, which would otherwise clash with
// itself; 0 leaves no row out, as a new product needs.
void TGoodsTreeForm::CheckProductUnique(const xml::Element& Record, std::int64_t ExcludeRowID)
{
    const auto attr = [&](const char* Name) -> rtl::Variant {
        return Record.hasAttribute(Name) ? rtl::Variant(Record.getAttribute(Name)) : rtl::Variant();
    };
    const rtl::Variant code = attr("CODE");
    const rtl::Variant unit = attr("UNIT_ID");
    const rtl::Variant caption = attr("CAPTION");
    // Values are compared as text. An attribute missing from the record, or a null in the store,
    // equals nothing and so causes no clash.
    const auto same = [](const rtl::Variant& Stored, const rtl::Variant& Value) {
        return !rtl::VarIsClear(Value) && !rtl::VarIsNull(Stored) && rtl::VarToStr(Stored) == rtl::VarToStr(Value);
    };
    for (int i = 0; i < GoodsRealStore->GetRecordCount(); ++i) {
        if (ExcludeRowID != 0 && GoodsRealStore->GetRowID(i) == ExcludeRowID)
            continue;
        if (same(GoodsRealStore->GetValue(i, "CODE"), code))
            throw nucpack::ENError(SGoodsCodeNotUnique, -1);
        if (same(GoodsRealStore->GetValue(i, "UNIT_ID"), unit) && same(GoodsRealStore->GetValue(i, "CAPTION"), caption))
            throw nucpack::ENError(SGoodsNameUnitNotUnique, -1);
    }
}

void TGoodsTreeForm::NewProduct(bool Copy)
{
    // The states are recomputed first, so the check below rests on the present selection and not
    // on the last update event.
    UpdateActions();
    if (!(Copy ? NewCopyActionGR : NewActionGR)->Enabled())
        return;
    const std::int64_t goodsId = GetID();
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement("GOODSREAL"));
    if (Copy) {
        const std::int64_t rowId = cdsGR_->GetRowID();
        int index = -1;
        if (!GoodsRealStore->GetByRowID(rowId, index))
            throw rtl::Exception(rtl::Format(deskpack::SRowIDNotFound, rowId));
        GoodsRealStore->GetXMLRow(index, record);
    }
    // Written after the source row has been copied in, so that a copy gets an id of its own.
    record.setAttribute("ID", std::to_string(nucpack::Gen_ID64()));
    record.setAttribute("GOODS_ID", std::to_string(goodsId));
    record.setAttribute("DocAction", "Insert");
    // The goods id at the end of the child's name leads NotifyEvent back to the right node, even
    // if the selection has moved by the time the card is saved.
    OpenChildDocument(GoodsRealRefName, GoodsRealNewChild + std::to_string(goodsId), record);
}

void TGoodsTreeForm::EditProduct()
{
    if (!cdsGR_->Active() || cdsGR_->IsEmpty())
        return;
    const std::int64_t goodsId = GetID();
    const std::int64_t productId = cdsGR_ID->AsLargeInt();
    // For goods 42 and product 77 the name ends in "42;77". NotifyEvent splits it again, and
    // DeleteProduct builds the same name to find the open card.
    const std::string name = GoodsRealEditChild + std::to_string(goodsId) + ";" + std::to_string(productId);
    // A card already open for this product is shown again instead of opening a second one, and
    // this window is added to those it notifies.
    if (com::ComPtr<host::IClientObject> child = FindChild(name)) {
        child->Show();
        child->AddNotifySink(GetObj());
        return;
    }
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement("GOODSREAL"));
    int index = -1;
    if (!GoodsRealStore->GetByRowID(cdsGR_->GetRowID(), index))
        throw rtl::Exception(rtl::Format(deskpack::SRowIDNotFound, cdsGR_->GetRowID()));
    GoodsRealStore->GetXMLRow(index, record);
    record.setAttribute("GOODS_ID", std::to_string(goodsId));
    record.setAttribute("DocAction", "Edit");
    OpenChildDocument(GoodsRealRefName, name, record, CallParams());
}

void TGoodsTreeForm::DeleteProduct()
{
    UpdateActions();
    if (!DeleteActionGR->Enabled())
        return;
    const std::int64_t goodsId = GetID();
    const std::int64_t productId = cdsGR_ID->AsLargeInt();
    const std::string name = GoodsRealEditChild + std::to_string(goodsId) + ";" + std::to_string(productId);
    com::ComPtr<host::IClientObject> child = FindChild(name);
    // An open card must agree to close before anything is deleted, and its refusal leaves the
    // product in place. It is closed only after the row is gone, so answering no to the question
    // below leaves it open.
    if (child) {
        host::WordBool canClose = host::WordBool(true);
        child->CloseQuery(&canClose);
        if (!canClose)
            return;
    }
    int index = -1;
    if (!GoodsRealStore->GetByRowID(cdsGR_->GetRowID(), index))
        throw rtl::Exception(rtl::Format(deskpack::SRowIDNotFound, cdsGR_->GetRowID()));
    if (nucpack::ShowMessage(SGoodsProductDeleteQuestion, 0x31) != nucpack::NID_OK)
        return;
    // The row leaves only the local store; the server learns of it when SaveProducts sends the
    // remaining rows.
    GoodsRealStore->DeleteRow(index);
    if (child) {
        host::WordBool visible = host::WordBool(false);
        child->Get_Visible(&visible);
        if (visible)
            child->Close();
    }
    SetProductsModified(true);
}

void TGoodsTreeForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                 bool& Handled)
{
    const std::string name = deskpack::ObjectName(Sender);
    com::ComPtr<host::IDocument> doc;
    if (Sender)
        doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
    // A save reported by a product card is dealt with entirely in this branch and does not reach
    // the base; other events do.
    if (Event == host::EVENT_SAVED && doc && Contains(name, "GoodsReal")) {
        const xml::Element record = deskpack::ChildRecord(doc.Get());
        if (Contains(name, GoodsRealNewChild)) {
            const std::int64_t goodsId = IDOfText(name.substr(std::string_view(GoodsRealNewChild).size()));
            // GoodsRealStore holds the products of the selected node only, so the card's goods
            // record has to be selected first. If it cannot be, the event stays unhandled and the
            // store is not touched.
            Handled = SelectItem(goodsId) && GetID() == goodsId;
            if (!Handled)
                return;
            if (!ProductsEditable())
                throw nucpack::ENError(SGoodsNoProductsRight, -1);
            // Checked before the row is added, so a refused product leaves the store and the
            // modified flag as they were.
            CheckProductUnique(record, 0);
            GoodsRealStore->AddXMLRow(record);
            SetProductsModified(true);
        } else if (Contains(name, GoodsRealEditChild)) {
            const std::string rest =
                name.substr(name.find(GoodsRealEditChild) + std::string_view(GoodsRealEditChild).size());
            // The tail "42;77" gives goods 42 and product 77. Without a semicolon the whole tail
            // is read as the goods id and the product id becomes -1.
            const std::size_t semi = rest.find(';');
            const std::int64_t goodsId = IDOfText(rest.substr(0, semi));
            const std::int64_t productId = semi == std::string::npos ? -1 : IDOfText(rest.substr(semi + 1));
            Handled = SelectItem(goodsId) && GetID() == goodsId;
            if (!Handled)
                return;
            // The row may have gone since the card was opened, and then there is nothing to
            // update.
            if (!cdsGR_->Active() || !cdsGR_->Locate("ID", rtl::Variant(static_cast<long long>(productId))))
                throw nucpack::ENError(rtl::Format(SGoodsProductNotFound, productId), -1);
            // A record of another installation is only viewed: its row stays.
            if (!SelectedIsOwnRecord())
                return;
            if (!ProductsEditable())
                throw nucpack::ENError(SGoodsNoProductsRight, -1);
            const std::int64_t rowId = cdsGR_->GetRowID();
            CheckProductUnique(record, rowId);
            int index = -1;
            if (!GoodsRealStore->GetByRowID(rowId, index))
                throw nucpack::ENError(rtl::Format(deskpack::SRowIDNotFound, rowId), -1);
            GoodsRealStore->UpdateXMLRow(index, record);
            SetProductsModified(true);
        }
        UpdateActions();
        return;
    }
    TStdItemsTreeReferenceForm::NotifyEvent(Sender, Event, Data, Handled);
    // After a save of another kind of document the base has done its part, and the selected node's
    // products are loaded again.
    if (Event == host::EVENT_SAVED && doc && TreeView->Selected()) {
        vcl::TTreeNode* node = TreeView->Selected();
        NodeChanged(node);
        // With check boxes on, a node that may not be chosen after the save loses its tick.
        if (!SelectAction->Enabled() && TreeView->CheckBoxes())
            node->SetChecked(false);
    }
}

// ---- find

bool TGoodsTreeForm::FindNext(const std::string& Text, bool MatchCase)
{
    bool found = false;
    nucpack::TSearchForm search(
        this, "Поиск", "Просканировано записей:", 25, [&](nucpack::TSearchForm& Form, bool& Found) {
            vcl::TTreeNodes& items = TreeView->Items();
            // The search starts after the selected node, so repeating it finds the next match. It
            // runs to the end of the tree and does not wrap round to the top.
            vcl::TTreeNode* start = TreeView->Selected() ? TreeView->Selected() : items.GetFirstNode();
            const std::string needle = MatchCase ? Text : rtl::AnsiUpperCase(Text);
            int scanned = 0;
            for (vcl::TTreeNode* n = start ? start->GetNext() : nullptr; n; n = n->GetNext()) {
                if (Form.Cancelled())
                    return;
                const std::string hay = MatchCase ? n->Text() : rtl::AnsiUpperCase(n->Text());
                // A node's text includes its code, so searching for "17" also finds "Bolt (код
                // 17)". Unless case matters, both sides were upper-cased before this test.
                if (hay.find(needle) != std::string::npos) {
                    Found = true;
                    found = true;
                    TreeView->SetSelected(n);
                    return;
                }
                if (++scanned % 25 == 0)
                    Form.Advance();
            }
        });
    if (search.ShowModal() == vcl::mrCancel)
        nucpack::ShowMessage(SGoodsSearchDone, 0x40);
    return found;
}

void TGoodsTreeForm::ShowFind()
{
    // The dialog is made on first use and then kept for later searches.
    if (!FindDialog) {
        FindDialog = new vcl::TFindDialog(this);
        FindDialog->SetName("FindDialog");
        FindDialog->OnFind = deskpack::ShowingErrors(
            [this] { FindNext(FindDialog->FindText(), (FindDialog->Options() & vcl::frMatchCase) != 0); });
    }
    FindDialog->Execute();
}

void TGoodsTreeForm::FormKeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState Shift)
{
    if ((Key == vcl::VK_F7 && Shift == 0) || (Key == 'F' && Shift == vcl::ssCtrl)) {
        // Clearing the key marks it as used, so F7 or Ctrl+F is not processed further.
        Key = 0;
        deskpack::RunShowingErrors([this] { ShowFind(); });
    }
}

// ---- objects

std::unique_ptr<deskpack::TFilter> TMGoodsReference::CreateFilter()
{
    return std::make_unique<TGoodsFilter>(GetParams());
}

void TMGoodsGRSelectReference::InternalInit()
{
    OpenWindow(vcl::CreateForm<TGoodsTreeForm>(), [&](TGoodsTreeForm& tree) {
        // Binds the reference to the tree's product store and not to the goods, because products
        // are what is chosen here.
        SetDataStore(tree.GoodsRealStore);
        tree.Init(GoodsGRSelectRefName, AsClientObject(), GetParams(), true);
        // Set after Init so that it replaces the caption the window has by then.
        tree.SetCaption(SGoodsGRSelectCaption);
    });
    TStdReference::InternalInit();
    EnsureWindow();
}

KADREF_REGISTER_OBJECT_CLASS(TMGoodsModule);
KADREF_REGISTER_OBJECT_CLASS(TMGoodsReference);
KADREF_REGISTER_OBJECT_CLASS(TMGoodsGRSelectReference);

} // namespace goods
