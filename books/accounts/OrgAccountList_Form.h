// The organization accounts book: the list through which the user browses,
// filters and opens every organization account and through which every
// other book picks accounts with its own keys, its module object (several
// rows may be marked) and its reference object.
#pragma once

#include "books/accounts/OrgAccFilter.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace accounts {

inline constexpr const char* OrgAccountRefName = "ORGACCOUNT";
// The shared organization-account store.
nucpack::TNDataStore& OrgAccountBookStore();

inline constexpr const char* SOrgAccountsCaption = "Счета организаций";
// Followed by the organization's caption in double quotes.
inline constexpr const char* SOrgAccountsOfOrg = "Счета организации ";
inline constexpr const char* SNoRightsToViewOrgAccount = "Нет прав для просмотра счета организации";
// The quick-search delay after the first change of the search text.
inline constexpr unsigned OrgAccDelayInputMs = 300;

// The keeper picker's parameters for the text of the account-type value
// (characters tested anywhere in the text): "" for an empty text or one
// holding "2"; else "DEFAULTROLEMASK=" followed by 16 (types 1, 6), 32
// (3, 5, 7), 48 (both) or nothing.
std::string DefaultKeeperRoleMask(const std::string& AccTypesText);

class Tfrm_OrgAccountList : public deskpack::TStdListForm {
public:
    explicit Tfrm_OrgAccountList(vcl::TComponent* AOwner = nullptr);
    ~Tfrm_OrgAccountList() override;

    // ---- the framework's operations
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // False: Init applies the panel and loads once the controls are set.
    bool GetAutoOpen() override;
    // The filter panel into the filter object.
    void SetParamsDataStore() override;
    // The values fixed by call parameters back into the locked controls.
    void InitFilterParams() override;
    // New only while exactly one organization is chosen; with full rights
    // to the book, Delete only on rows the user may change (ACCESS_MODE 3);
    // Edit only on a primary row.
    void CheckActionsEnabled() override;
    // ORG_ID, KEEPER_ID, ORGACCTYPE_ID and Org_Name of the new account.
    bool NewRecordXML(xml::Element& Element) override;
    // Locked switches keep their values when the filter is reset.
    bool IsControlClearable(vcl::TControl* Control) override;
    // What the call parameters fixed (locked controls) is not kept as the
    // user's setting for the next opening.
    bool NeedSaveFilterControl(vcl::TControl* Control) override;
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    void FormShow(vcl::TObject* Sender) override;

    // The search text as the filter compares it (upper case; "" for none).
    const std::string& SearchText() const { return FSearch ? FSearch->Text : FNoSearch; }

    TOrgAccFilter* OrgAccFilter() const { return FFilter.get(); }
    // The user's access level to the book, read in Init.
    int AccessLevel() const { return FAccessLevel; }
    bool Initializing() const { return FInitializing; }

    // ---- fields of the data set
    nucpack::TNField *cdsID, *cdsVERSION, *cdsORG_ID, *cdsKEEPER_ID, *cdsBANK_ID, *cdsFILIAL_ID, *cdsORGACCTYPE_ID,
        *cdsPRIMARY_ID, *cdsASSETKIND_ID, *cdsPPO_ID, *cdsACCESS_MODE, *cdsBUDGET_FLAG, *cdsDISTRIBUTIVE_FLAG,
        *cdsCASH_FLAG, *cdsHAS_PERMISSION, *cdsCREDENTIALS_FLAG, *cdsACCOUNT_NUMBER, *cdsCURRENCY_NAME, *cdsDESCRIPTION,
        *cdsOPEN_DATE, *cdsCLOSE_DATE, *cdsRESTRUCT_DATE, *cdsORG_CAPTION, *cdsORG_TAXCODE, *cdsORG_NAME,
        *cdsBank_BIKLU, *cdsOrgAccTypeName_LU, *cdsFILIAL_CAPTION, *cdsPPO_NAME, *cdsKeeper_Name_CLC, *cdsCREDENTIALS;
    nucpack::TNDataSet* cdsPpo;

    // ---- the filter panel
    deskpack::TReferenceEdit* reOrg;
    deskpack::TReferenceEdit* reKeeper;
    deskpack::TReferenceEdit* reOrgAccType;
    deskpack::TReferenceEdit* edtBank;
    deskpack::TReferenceEdit* edtPpo;
    vcl::TComboBox* cmbBudgetFlag;
    vcl::TComboBox* cmbDistributiveFlag;
    vcl::TCheckBox* cbxShowClosed;
    vcl::TCheckBox* cbxContractor;
    vcl::TCheckBox* cbxHasPermission;
    vcl::TCheckBox* cbxCredentials;
    vcl::TCheckBox* cbPrimaryOnly;
    vcl::TPanel* pnlSearchFilter;
    vcl::TEdit* edtSearchFilter;
    vcl::TTimer* TimerDelayInput;
    vcl::TAction* OrgEditAction;
    vcl::TAction* actCopyRest;

    // ---- handlers
    void SearchFilterChange(vcl::TObject* Sender);
    void TimerDelayInputTimer(vcl::TObject* Sender);
    void act_RestoreFilterExecute(vcl::TObject* Sender);
    void EditActionUpdate(vcl::TObject* Sender);
    void EditActionExecute(vcl::TObject* Sender);
    void RefreshActionExecute(vcl::TObject* Sender);
    void OrgEditActionExecute(vcl::TObject* Sender);
    void actCopyRestUpdate(vcl::TObject* Sender);
    void actCopyRestExecute(vcl::TObject* Sender);
    void cdsAfterScroll(nucpack::TNDataSet* DataSet);
    void cdsCalcFields(nucpack::TNDataSet* DataSet);
    void cdsACCOUNT_NUMBERGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cdsDISTRIBUTIVE_FLAGGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cdsBUDGET_FLAGGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void reOrgAccTypeChange(vcl::TObject* Sender);
    void FilterSwitchClick(vcl::TObject* Sender);

private:
    void ApplyKeeperParams();

    std::unique_ptr<TOrgAccFilter> FFilter;
    bool FInitializing = false;
    bool FSuppressClicks = false;
    int FAccessLevel = 0;
    // The quick search the filter applies (made with the filter).
    std::unique_ptr<TOrgAccSearch> FSearch;
    std::string FNoSearch;
};

class TOrgAccountModule final : public deskpack::TListModule<Tfrm_OrgAccountList, OrgAccountRefName> {
public:
    using TListModule::TListModule;

protected:
    // The framework's, then several rows may be marked in the browsing list.
    void InternalInit() override;
};

class TOrgAccountReference final
    : public deskpack::TListReference<Tfrm_OrgAccountList, OrgAccountRefName, OrgAccountBookStore> {
public:
    using TListReference::TListReference;

    // A TOrgAccFilter of the call parameters, in selection mode, with the
    // distributive test off and no quick search.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
    // The base; when nothing was found for ACCOUNT_NUMBER alone and the
    // value holds dots, once more without them.
    bool Select(const std::string& FieldNames, const rtl::Variant& Values) override;
    using TStdReferenceObject::Select;
};

} // namespace accounts
