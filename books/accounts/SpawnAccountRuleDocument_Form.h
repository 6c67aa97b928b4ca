// The card of a spawn rule: which organization accounts the rule applies to
// and the template of the accounting account the server makes from them.
#pragma once

#include "platform/controls/QzDBCtrls.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace accounts {

inline constexpr const char* SpawnAccountRuleRefName = "SPAWN_ACC_RULE";
inline constexpr const char* SNewSpawnRule = "Новое правило порождения бухгалтерского счета";
inline constexpr const char* SEditSpawnRule = "Редактирование правила порождения бухгалтерского счета";
inline constexpr const char* SMaskedBooksUnsupported =
    "Книги с установленными масками счетов не поддерживаются. Обратитесь к администратору системы.";
inline constexpr const char* SFillField = "Заполните поле ";

// The book that offers the assets of an asset kind.
std::string AssetBookOfKind(std::int64_t Kind);

class Tfrm_SpawnAccountRuleDocument : public deskpack::TStdDocumentForm {
public:
    explicit Tfrm_SpawnAccountRuleDocument(vcl::TComponent* AOwner = nullptr);

    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocumentForm::Init;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;

    // ---- handlers
    void cbx_BudgetClick(vcl::TObject* Sender);
    void NotAssetsClick(vcl::TObject* Sender);
    void cmb_BalanceAccClick(vcl::TObject* Sender);
    void cdsACCBOOK_IDChange(nucpack::TNField* Sender);
    void cdsACCTYPE_IDChange(nucpack::TNField* Sender);
    void cdsBALANCE_TYPEChange(nucpack::TNField* Sender);
    void cdsACC_ASSETKIND_IDChange(nucpack::TNField* Sender);
    void cdsASSET_IDChange(nucpack::TNField* Sender);
    // The classification follows a known account type (free for type 8).
    void ApplyAnalKindLock();
    // The asset picker offers the book of the asset kind.
    void ApplyAssetBook();

    nucpack::TNField& Fld(const char* Name) { return cds->FieldByName(Name); }

    nucpack::TNDataStore* DataStore;
    nucpack::TNDataSet* cds;
    vcl::TDataSource* ds;
    controls::TQzDBEdit* edt_Caption;
    controls::TQzDBNumEdit* cmbPripority;
    vcl::TGroupBox* gbx_OrgAccountMask;
    deskpack::TDBReferenceEdit* cmb_OrgAccType;
    deskpack::TDBReferenceEdit* cmb_OrgAssetKind;
    deskpack::TDBReferenceEdit* cmb_Currency;
    vcl::TCheckBox* cbx_Budget;
    vcl::TCheckBox* cbx_Distributive;
    vcl::TGroupBox* gbx_AccountRules;
    deskpack::TDBReferenceEdit* cmb_AccBook;
    deskpack::TDBReferenceEdit* cmb_BalanceAcc;
    deskpack::TReferenceEdit* edt_AccountNumber;
    vcl::TComboBox* cmbBalanceType;
    deskpack::TDBReferenceEdit* cmb_OpenDate;
    deskpack::TDBReferenceEdit* cmb_AccType;
    vcl::TComboBox* cmbAnalKind;
    vcl::TCheckBox* NotAssets;
    deskpack::TDBReferenceEdit* cmb_AccAssetKind;
    deskpack::TDBReferenceEdit* cmb_AccAsset;

private:
    void EnsureEditing();
    // The book of the rule refused for its mask, with the focus on it.
    void CheckBookMask();
    bool FSettingAssetKind = false;
};

using TSpawnAccountRuleDocument = deskpack::TCardDocument<Tfrm_SpawnAccountRuleDocument, SpawnAccountRuleRefName>;

} // namespace accounts
