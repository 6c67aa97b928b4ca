// The receiver of a payment in one frame: the organization (chosen by its
// taxpayer number from the organizations register, or from the register of
// local organizations), its name, KPP and territory code, its personal
// account with the account it is kept on, that account's bank (BIC,
// correspondent account, name, branch), the treasury body that keeps the
// personal account and a receiver's account number that may also be typed.
//
// The frame keeps fields of its owner's data source, named by Init; a field
// given as "" is not kept. It follows the owner's own changes of the key
// fields as well as the user's choices:
//   organization ID       -> taxpayer number, name, KPP, territory code of
//                            that organization; the accounts of another
//                            organization are cleared (SetClearAccountsOnOrgChange)
//                            and its one account of the allowed types, when
//                            it has exactly one, is taken
//   taxpayer number empty -> the receiver is cleared
//   personal account ID   -> its number; the account it is kept on as the
//                            receiver's account (the account itself when it
//                            is kept on none) with that account's bank and
//                            branch; the treasury body (SetFillUFKName)
//   receiver's account ID -> its number, bank and branch
//   BIC                   -> correspondent account, bank name and ID of the
//                            bank with that BIC (cleared for an unknown BIC)
// Record loads (the whole row changing) change nothing.
#pragma once

#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdFrame.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace product {

inline constexpr const char* LocalOrgChildName = "LocalOrgRef";
inline constexpr const char* LocalOrgAccountChildName = "LocalOrgAccountRef";

class Tfr_OrgEditUFK : public deskpack::TStdFrame, private nucpack::INDataSetLink {
public:
    explicit Tfr_OrgEditUFK(vcl::TComponent* AOwner = nullptr);
    ~Tfr_OrgEditUFK() override;

    // The kept fields, in this order: organization ID, taxpayer number,
    // name, KPP, territory code, personal account ID, receiver's account
    // ID, personal account number, BIC, correspondent account, bank name,
    // branch name, branch code, treasury account ID, treasury account
    // number, treasury body name, receiver's account number, bank ID.
    // LockRequisites: the name and KPP come only from the organization (not
    // typed); OrgRoleMask above 0: the organizations picker opens with that
    // default role mask.
    virtual void Init(host::IClientObject* Obj, vcl::TDataSource* DataSource, const std::string& OrgIdField,
                      const std::string& TaxCodeField, const std::string& NameField, const std::string& KppField,
                      const std::string& OkatoField, const std::string& FaceAccIdField, const std::string& AccIdField,
                      const std::string& FaceAccField, const std::string& BicField, const std::string& CorAccountField,
                      const std::string& BankNameField, const std::string& FilialNameField,
                      const std::string& FilialCodeField, const std::string& UfkAccIdField,
                      const std::string& UfkAccountField, const std::string& UfkNameField,
                      const std::string& AccountField, const std::string& BankIdField, bool LockRequisites,
                      int OrgRoleMask);

    void SetReadOnly(bool Value) override;
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    // Accounts of other organizations may serve the receiver (the personal
    // account picker is not limited to the receiver's accounts, and such an
    // account keeps the receiver); off, the picker lists the receiver's own
    // accounts and a chosen account makes its organization the receiver.
    void SetAllowNearAccounts(bool Value);
    bool AllowNearAccounts() const { return FAllowNearAccounts; }
    // The account types the personal account picker offers and an
    // organization's one account is taken from (none: the edit's own).
    void SetAllowedAccountTypes(const std::vector<int>& Types);
    const std::vector<int>& AllowedAccountTypes() const { return FAccountTypes; }
    // The buttons choosing from the local organizations and their accounts.
    void SetLocalOrgBtnEnabled(bool Value);
    void SetLocalOrgAccountBtnEnabled(bool Value);
    // The treasury body keeping the personal account (its name and account)
    // filled from the personal account; off, those fields are left alone.
    void SetFillUFKName(bool Value);
    bool FillUFKName() const { return FFillUFKName; }
    // Another organization's accounts cleared when the receiver changes.
    void SetClearAccountsOnOrgChange(bool Value);
    bool ClearAccountsOnOrgChange() const { return FClearAccounts; }

    // The call parameters of the pickers: the edit's own, with the allowed
    // account types and (near accounts off) the receiver's ORG_ID; with the
    // default role mask of Init.
    std::string AccountPickerParams();
    std::string OrgPickerParams();

    // ---- handlers
    void edtINNButtonClick(vcl::TObject* Sender);
    void edtINNRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void edtAccountButtonClick(vcl::TObject* Sender);
    void edtAccountRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void edtRecAccountRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void edtRecAccountChange(vcl::TObject* Sender);
    void btnLocalOrgClick(vcl::TObject* Sender);
    void btnLocalOrgAccountClick(vcl::TObject* Sender);

    vcl::TLabel* lblINN;
    deskpack::TDBReferenceEdit* edtINN;
    vcl::TSpeedButton* btnLocalOrg;
    vcl::TLabel* lblKPP;
    controls::TQzDBEdit* edtKPP;
    vcl::TLabel* lblName;
    controls::TQzDBEdit* edtName;
    vcl::TPanel* pnlOKATO;
    vcl::TLabel* lblOKATO;
    controls::TQzDBEdit* edtOKATO;
    vcl::TLabel* lblAccount;
    deskpack::TDBReferenceEdit* edtAccount;
    vcl::TSpeedButton* btnLocalOrgAccount;
    vcl::TPanel* pnlUFK;
    vcl::TLabel* lblUFKName;
    controls::TQzDBEdit* edtUFKName;
    vcl::TLabel* lblBIC;
    deskpack::TDBReferenceEdit* edtBIC;
    vcl::TLabel* lblCorAccount;
    controls::TQzDBEdit* edtCorAccount;
    vcl::TLabel* lblBankName;
    controls::TQzDBEdit* edtBankName;
    vcl::TLabel* lblFilial;
    controls::TQzDBEdit* edtFilial;
    vcl::TLabel* lblRecAccount;
    deskpack::TDBReferenceEdit* edtRecAccount;

private:
    enum {
        fOrgId,
        fTaxCode,
        fName,
        fKpp,
        fOkato,
        fFaceAccId,
        fAccId,
        fFaceAcc,
        fBic,
        fCorAccount,
        fBankName,
        fFilialName,
        fFilialCode,
        fUfkAccId,
        fUfkAccount,
        fUfkName,
        fAccount,
        fBankId,
        fCount
    };

    void DataEvent(nucpack::TNDataSet& DataSet, nucpack::TDataEvent Event, nucpack::TNField* Field) override;
    void DataSetDestroying(nucpack::TNDataSet& DataSet) override;

    nucpack::TNField* Field(int Index) const;
    std::string FieldText(int Index) const;
    std::int64_t FieldId(int Index) const;
    void EnsureEditing();
    // Writes a field when the frame keeps it ("" clears it).
    void Put(int Index, const std::string& Text);
    void PutId(int Index, std::int64_t Id);

    void ShowStoredAccount();
    void OrgChanged();
    void ClearReceiver();
    void ClearAccounts();
    void TakeOrganization(std::int64_t OrgId);
    void TakePersonalAccount(std::int64_t AccountId);
    void TakeReceiverAccount(std::int64_t AccountId);
    void TakeBankById(std::int64_t BankId);
    void TakeBankByBic(const std::string& Bic);
    void TakeFilial(std::int64_t FilialId);
    void OpenPicker(deskpack::TReferenceEdit* Edit, const std::string& Params, const rtl::Variant& PreselectId);

    host::IClientObject* FObj = nullptr;
    vcl::TDataSource* FDataSource = nullptr;
    nucpack::TNDataSet* FDataSet = nullptr;
    std::array<std::string, fCount> FFields;
    int FGuard = 0;
    std::int64_t FLastOrgId = 0;
    bool FAllowNearAccounts = false;
    std::vector<int> FAccountTypes;
    bool FFillUFKName = true;
    bool FClearAccounts = true;
    int FOrgRoleMask = 0;
    bool FLocalOrgBtn = true;
    bool FLocalOrgAccountBtn = true;
};

} // namespace product
