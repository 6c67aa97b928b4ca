// The territories: the tree of the territory hierarchy with its budget-level
// filter and clipboard moves, and its module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"

#include <cstdint>
#include <memory>
#include <string>

namespace organizations {

inline constexpr const char* TerritoryRefName = "TERRITORY";
// The territory store of the client data module.
nucpack::TNDataStore& TerritoryBookStore();

// The width the sort code pads a territory's code to.
inline constexpr int TerritoryCodeWidth = 20;
// The code with "0" put in front up to TerritoryCodeWidth characters; a
// longer code unchanged.
std::string TerritorySortCode(const std::string& Code);

// What the clipboard holds for a cut territory: "ID=" and its ID.
inline constexpr const char* TerritoryClipboardPrefix = "ID=";
inline constexpr const char* SNoTerritoryInClipboard = "Буфер обмена не содержит территорию для вставки";
// "Территория с ID=" + the text after "ID=" + " не найдена".
inline constexpr const char* STerritoryNotFound = "Территория с ID=%s не найдена";
inline constexpr const char* STerritoryIntoItself = "Нельзя переместить территорию в саму себя или в подчиненную";
// "Удалить территорию "<name>" и все нижестоящие ?"
inline constexpr const char* SDeleteTerritory = "Удалить территорию \"%s\" и все нижестоящие ?";

// A node of the tree: the territory's ID and VERSION and its budget level.
class TTerrRefTreeNode : public deskpack::TStdRefTreeNode {
public:
    explicit TTerrRefTreeNode(vcl::TTreeNodes* Owner) : TStdRefTreeNode(Owner) {}

    // 0 when the territory has none.
    std::int64_t BudgLevelID() const { return FBudgLevelID; }
    void SetBudgLevelID(std::int64_t Value) { FBudgLevelID = Value; }

private:
    std::int64_t FBudgLevelID = 0;
};

class TTerritoryTreeForm : public deskpack::TStdItemsTreeReferenceForm {
public:
    explicit TTerritoryTreeForm(vcl::TComponent* AOwner = nullptr);
    ~TTerritoryTreeForm() override;

    // The tree base's Init; nodes are dragged under other parents only
    // when the window was not opened for choosing.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdItemsTreeReferenceForm::Init;
    // Asks "Удалить территорию ... и все нижестоящие ?" (OK and Cancel).
    bool DeleteRecordQuery() override;
    // Brings the nodes in step with the rows in place: a node whose row is
    // still there at its place is kept, the children of every node are its
    // rows in index order. Then the filter is applied again.
    void FillTree() override;
    // Rebuilds the tree when the budget-level filter pruned it before, then
    // removes the territories whose budget level the filter does not list;
    // the matching territories below a removed one move up to the nearest
    // kept ancestor, or to the top level.
    void ApplyFilter() override;

    // Whether the budget-level filter has been applied since the tree was
    // last rebuilt.
    bool Filtered() const { return FFiltered; }
    // Whether a territory of the budget level is shown under the filter.
    bool MatchesFilter(std::int64_t BudgLevelID) const;

    void cdsCalcFields(nucpack::TNDataSet* DataSet);
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    void edtBudgLevelChange(vcl::TObject* Sender);
    void actSelectAllExecute(vcl::TObject* Sender);
    void actSelectChildExecute(vcl::TObject* Sender);
    void actClearAllExecute(vcl::TObject* Sender);
    void actClipboardCutExecute(vcl::TObject* Sender);
    void actClipboardPasteExecute(vcl::TObject* Sender);
    void ActionsUpdate(vcl::TObject* Sender);

    deskpack::TReferenceEdit* edtBudgLevel;
    vcl::TAction *actSelectAll, *actSelectChild, *actClearAll, *actClipboardCut, *actClipboardPaste;
    nucpack::TNField *cdsID, *cdsPARENT_ID, *cdsVERSION, *cdsCAPTION, *cdsIMNS_ID, *cdsOKATO, *cdsCODE,
        *cdsBUDGLEVEL_ID, *cdsSORT_CODE;

private:
    struct TRows;
    // Algorithm of the rebuild without applying the filter afterwards.
    void RebuildNodes();
    void PruneNode(vcl::TTreeNode* Node, const std::string& Framed);

    std::unique_ptr<deskpack::TMethodFilter<TTerritoryTreeForm>> FRowFilter;
    bool FFiltered = false;
};

using TTerritoryModule = deskpack::TListModule<TTerritoryTreeForm, TerritoryRefName>;
using TTerritoryReference = deskpack::TListReference<TTerritoryTreeForm, TerritoryRefName, TerritoryBookStore>;

} // namespace organizations
