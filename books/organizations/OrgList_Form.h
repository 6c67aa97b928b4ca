// The organizations book: the list that browses and searches organizations
// (and is opened for choosing them), its module object and its reference
// object, through which every other book picks and finds organizations.
#pragma once

#include "books/organizations/OrgFilter.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/product/OrgStores.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace organizations {

// The book's reference name.
inline constexpr const char* OrgRefName = "ORG";
// EditAction on an organization the user may not see.
inline constexpr const char* SNoRightsToViewOrg = "Нет прав для просмотра организации";
// The delay after the last change of a search or code edit.
inline constexpr unsigned DelayInputMs = 300;

class TOrgListForm : public deskpack::TStdListForm {
public:
    explicit TOrgListForm(vcl::TComponent* AOwner = nullptr);
    ~TOrgListForm() override;

    // ---- the framework's operations
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // Copies the filter panel into the filter (before every load and
    // filtering). An ID list item that is not a number raises and leaves
    // the filter as it was.
    void SetParamsDataStore() override;
    // Puts the filter controls back to their defaults when the restore
    // action resets them (the framework also calls it before each filtering;
    // then it leaves the controls alone).
    void InitFilterParams() override;
    bool IsControlClearable(vcl::TControl* Control) override;
    bool NeedSaveFilterControl(vcl::TControl* Control) override;
    void CheckActionsEnabled() override;

    // The window's filter (null before Init).
    TOrgFilter* OrgFilter() const { return FFilter.get(); }
    // Makes the window's filter the list's own row filter and applies it
    // (a reference's filter, when there is one, applies as well).
    void InstallFilter();
    // The loading mark: from the start of Init to the end of FormShow the
    // delay timer does not re-apply the filter.
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }

    // The chosen role mask of the role box: 2^ID summed over the ticked
    // items; all roles when every item is ticked or the box is empty.
    std::int64_t RoleMaskFromBox() const;
    // Ticks and enables the role items from the filter's masks.
    void ApplyRoleMasksToBox();
    // Fills the role box from the role data set in role-ID order.
    void FillRoleBox();

    // Whether edits restart the delay timer (the framework's automatic
    // filter refresh).
    bool AutoFilterRefresh = true;

    // ---- fields of the main data set
    nucpack::TNField *cdsID, *cdsVERSION, *cdsNAME, *cdsCAPTION, *cdsTerritory_Name, *cdsDESCRIPTION, *cdsTAXCODE,
        *cdsKPP, *cdsOKPO, *cdsOKONH, *cdsOKATO, *cdsPROP_FORM, *cdsROLENAMES, *cdsOrgStatus_Code, *cdsOrgStatus_Name,
        *cdsOPEN_DATE, *cdsCLOSE_DATE, *cdsPrimary_Name, *cdsPHONE, *cdsIS_LOCAL, *cdsINSPECTOR_ID, *cdsPIN,
        *cdsKADM_CODE, *cdsOKOPF, *cdsMANAGER_ID, *cdsLAW_ADDRESS, *cdsDomen_Name, *cdsppoCaption, *cdsOGRN,
        *cdsCERT_SUBJECT, *cdsMainCaption, *cdsEMAIL;

    // ---- the window's own data sets
    nucpack::TNDataSet *cdsTerritory, *cdsMessageSite, *cdsOrgRole, *cdsOrgStatus, *cdsDomen, *cdsPpo;

    // ---- the filter panel
    deskpack::TReferenceEdit* TerritoryEdit;
    vcl::TEdit* edtTAXCODEEdit;
    vcl::TEdit* edtKPPEdit;
    vcl::TEdit* edtOKATOEdit;
    deskpack::TReferenceEdit* edtKADM;
    vcl::TCheckBox* WO_KADM;
    deskpack::TReferenceEdit* edtMainAdmin;
    deskpack::TReferenceEdit* edtGrbs;
    vcl::TComboBox* cmpPersonage;
    vcl::TComboBox* cmbNUBP;
    deskpack::TReferenceEdit* edtDomen;
    deskpack::TReferenceEdit* edtPpo;
    vcl::TComboBox* cmbClose;
    vcl::TComboBox* cmbContractor;
    vcl::TComboBox* cmbPrimaryOnly;
    vcl::TCheckListBox* RoleBox;
    vcl::TPopupMenu* pmRoles;
    vcl::TMenuItem* miSelectAll;
    vcl::TMenuItem* miUnselectAll;
    vcl::TEdit* SearchEdit;
    vcl::TTimer* TimerDelayInput;

    // ---- handlers (as the controls call them)
    void FormShow(vcl::TObject* Sender) override;
    void SearchEditChange(vcl::TObject* Sender);
    void SearchEditKeyDown(vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState Shift);
    void edtTAXCODEEditChange(vcl::TObject* Sender);
    void edtKPPEditChange(vcl::TObject* Sender);
    void edtOKATOEditChange(vcl::TObject* Sender);
    void edtKADMChange(vcl::TObject* Sender);
    void cmpPersonageChange(vcl::TObject* Sender);
    void cmbNUBPChange(vcl::TObject* Sender);
    void miSelectAllClick(vcl::TObject* Sender);
    void miUnselectAllClick(vcl::TObject* Sender);
    void TimerDelayInputTimer(vcl::TObject* Sender);
    void EditActionExecute(vcl::TObject* Sender);
    void RefreshActionExecute(vcl::TObject* Sender);
    void act_RestoreFilterExecute(vcl::TObject* Sender);
    void SelectActionUpdate(vcl::TObject* Sender);
    void cdsAfterScroll(nucpack::TNDataSet* DataSet);
    void cdsCalcFields(nucpack::TNDataSet* DataSet);
    void cdsIS_LOCALGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cdsINSPECTOR_IDGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cdsMANAGER_IDGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cdsOrgRoleDataStoreChange();

    void Dispatch(vcl::TMessage& Message) override;

    // The message that carries a key from SearchEdit to the grid.
    static constexpr unsigned WM_GRIDKEY = vcl::WM_USER + 0x101;

private:
    class TRoleLink;

    void RestartDelayTimer();
    void EndInit();
    void RefilterNow();

    std::unique_ptr<TOrgFilter> FFilter;
    std::unique_ptr<TRoleLink> FRoleLink;
    // (role ID, caption) in ID order, for ROLENAMES.
    std::vector<std::pair<std::int64_t, std::string>> FRoles;
    bool FLoading = false;
    bool FInInit = false;
    bool FShowPending = false;
    int FAccessLevel = 0;
    int FSavedCloseIndex = 0;
    rtl::Variant FSavedGrbs;
};

// The two bindings of the list's data sets that the book's objects make: the
// main data set to the organizations store, the status data set to the
// organization-status store.
void BindOrgList(TOrgListForm& List);

class TOrgModule final : public deskpack::TListModule<TOrgListForm, OrgRefName> {
public:
    using TListModule::TListModule;

protected:
    void BindDataSets(TOrgListForm& List) override { BindOrgList(List); }
};

class TOrgReference final : public deskpack::TListReference<TOrgListForm, OrgRefName, product::OrgStore> {
public:
    using TListReference::TListReference;

    // The base, then CAPTION tried as NAME and TAXCODE as TAXCODE;KPP when
    // nothing was found.
    bool Select(const std::string& FieldNames, const rtl::Variant& Values) override;
    // "ID" alone: the base's lookup. Otherwise the base's under the
    // reference's filter; a field name the store lacks raises (each name as
    // given between the ";").
    rtl::Variant FindRecord(const std::string& FieldNames, const rtl::Variant& Values) override;
    // A TOrgFilter of the call parameters less DEFAULTROLEMASK, in selection
    // mode, with the zero line shown.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;

    using TStdReferenceObject::Select;

protected:
    void BindDataSets(TOrgListForm& List) override { BindOrgList(List); }
};

} // namespace organizations
