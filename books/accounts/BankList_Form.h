// The bank book: the list of banks with its filter panel (filtered as the
// user types), its module object and its reference object, through which
// other books pick a bank by BIC.
#pragma once

#include "books/accounts/BankFilter.h"
#include "platform/controls/QzCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/grid/GridTypes.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <string>
#include <vector>

namespace accounts {

// The book's reference name.
inline constexpr const char* BankRefName = "BANK";
// The book's store: the bank store of the product data module.
nucpack::TNDataStore& BankStore();
// The correspondent account shown in groups of 5, 3, 1, 4 and 7, kept
// without the dots.
inline constexpr const char* CorAccountMask = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
// The footer of the BIC column, before the number of rows.
inline constexpr const char* SBankCountFooter = "Всего: ";

class TBankListForm : public deskpack::TStdListForm {
public:
    explicit TBankListForm(vcl::TComponent* AOwner = nullptr);
    ~TBankListForm() override;

    // ---- the framework's operations
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    // Refreshes the value lists, refills CityTypeBox and TypeBox, then the
    // saved settings.
    void LoadParams() override;
    // The saved settings with "CityTypeIndex", CityTypeBox's item index.
    void GetFormParams(rtl::TStringList& List) override;
    void SetFormParams(const rtl::TStringList& List) override;
    // The panel into the filter: texts trimmed (the name and the
    // settlement's name not) and upper-cased, the ticked types, the active
    // flag.
    void SetParamsDataStore() override;
    // When the filter controls are reset: no settlement kind chosen and
    // every type ticked again.
    void InitFilterParams() override;
    // A disabled chkIsActive (selection) keeps its tick when the filter is
    // reset.
    bool IsControlClearable(vcl::TControl* Control) override;
    // CityTypeBox is saved by its index (GetFormParams).
    bool NeedSaveFilterControl(vcl::TControl* Control) override;
    // The grid's layout as designed, then the filter reset.
    void RestoreAll();

    // The window's filter (null before Init).
    TBankFilter* BankFilter() const { return FFilter.get(); }
    // Makes the window's filter its own row filter.
    void InstallFilter();
    // Empties TypeBox and adds the bank types sorted, each ticked.
    void FillTypeBox();

    // ---- fields of the data set
    nucpack::TNField *cdsID, *cdsVERSION, *cdsBIC, *cdsCORACCOUNT, *cdsBANK_TYPE, *cdsSTATUS, *cdsDESCRIPTION,
        *cdsCITY_TYPE, *cdsCITY_NAME, *cdsZIP, *cdsADDRESS, *cdsREGION, *cdsINTUSE, *cdsEXTUSE, *cdsPHONE, *cdsFAX,
        *cdsEMAIL, *cdsREGN, *cdsCONTACTFIO, *cdsIS_ACTIVE;

    // ---- the filter panel
    controls::TQzMaskEdit* BicEdit;
    controls::TQzMaskEdit* AccountEdit;
    vcl::TEdit* NameEdit;
    vcl::TGroupBox* gbCity;
    vcl::TComboBox* CityTypeBox;
    vcl::TEdit* CityEdit;
    vcl::TCheckBox* chkIsActive;
    vcl::TCheckListBox* TypeBox;

    // ---- handlers
    void FormCreate(vcl::TObject* Sender);
    void EditChange111(vcl::TObject* Sender);
    void cdsCORACCOUNTGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void GridGetFooterParams(vcl::TObject* Sender, grid::TGridColumn& Column, grid::TGridFooterParams& Params);
    void GridColumns12GetCellParams(grid::TGridColumn& Column, std::int64_t RowId, grid::TGridCellParams& Params);
    void GridColumns14GetCellParams(grid::TGridColumn& Column, std::int64_t RowId, grid::TGridCellParams& Params);

private:
    void CheckCellOf(nucpack::TNField* Field, std::int64_t RowId, grid::TGridCellParams& Params);

    std::unique_ptr<TBankFilter> FFilter;
};

using TBankModule = deskpack::TListModule<TBankListForm, BankRefName>;

class TBankReference final : public deskpack::TListReference<TBankListForm, BankRefName, BankStore> {
public:
    using TListReference::TListReference;

    // A TBankFilter of the call parameters with the type and active tests
    // off.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
    // The key of the one bank with these values that the reference's filter
    // accepts (whatever the window's panel shows); Null for none or several.
    rtl::Variant FindRecord(const std::string& FieldNames, const rtl::Variant& Values) override;
};

} // namespace accounts
