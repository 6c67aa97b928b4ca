// The classifier correspondence rules of budget and autonomous institutions:
// per budget, which КОСГУ, КВР, КВФО, subsidy and industry codes belong to
// an institution's personal account. The list of the current budget's rules
// with its filter, and its module object (the book is not opened for
// choosing).
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/product/CustomFilterFrame.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace classification {

inline constexpr const char* AuBuRulesRefName = "AUBUVORNITCLASSIFIERSRULES";
// The coordinates of a rule.
inline constexpr const char* AuBuRulesProfile = "AUBU_WO_WO_SPENDING";
// The unique key of the rules: budget, account and the key coordinates.
inline constexpr const char* AuBuRulesKeyIndex = "AUBU_RULE_KEY";
inline constexpr const char* SAuBuRuleDuplicate = "Строка с такими параметрами уже существует в списке.";

// The rules of the expense data module (provider AUBUVORNITCLASSIFIERSRULES,
// all rows at once): ID, VERSION, BUDGET_ID, ORG_ID, ORG_ACC_ID, ISACTIVE,
// MANAGER_ID (64-bit) and the profile's coordinates, with the parameters
// BUDGET_ID, ISACTIVE, ORG_ID, ORG_ACC_ID and the coordinates (comma lists).
nucpack::TNDataStore& AuBuRulesStore();
// The fields of the rules' unique key: "BUDGET_ID;ORG_ACC_ID;" and the key
// coordinates of the profile.
std::string AuBuRulesKeyFields();
// Whether the installation uses industry codes: the system parameter
// "industryCodeEnabled" is "1".
bool ReadIndustryCodeEnabled();

class TAuBuVornitClassifiersRulesListForm : public deskpack::TStdListForm {
public:
    explicit TAuBuVornitClassifiersRulesListForm(vcl::TComponent* AOwner = nullptr);

    // The framework's parameters, the frame's codes, BUDGET_ID (the current
    // budget), ORG_ID and ORG_ACC_ID (the chosen keys, comma lists),
    // ISACTIVE ("1" with "Активные", else empty: all rules).
    void SetParamsDataStore() override;
    bool IsMultiselect() override { return true; }
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TStdListForm::Init;
    void FormShow(vcl::TObject* Sender) override;

    // A row that breaks the unique key: the message with the error icon,
    // and the row is left out.
    void DataStoreIndexViolation(nucpack::TNDataStore& Store, const nucpack::TNIndex& Index, const nucpack::TNRow& Row,
                                 std::string& Message, bool& Handled);
    // A change of the filter reads the rules again.
    void OnBudgetCodesFilterChanged(vcl::TObject* Sender);
    void OnFilterEditChange(vcl::TObject* Sender);
    // Without industry codes the frame's industry-code picker is locked and
    // the industry-code column hidden.
    void ApplyIndustryCodeFilter();

    bool IndustryCodeEnabled() const { return FIndustryCodeEnabled; }

    nucpack::TNField *cdsID, *cdsVERSION, *cdsBUDGET_ID, *cdsORG_ID, *cdsORG_ACC_ID, *cdsISACTIVE, *cdsMANAGER_ID;
    nucpack::TNField *cdsManagerName, *cdsOrgName, *cdsAccountNumber, *cdsIndustryCode, *cdsGrantInvestmentCode;
    nucpack::TNDataSet *cdsOrg, *cdsOrgAcc, *cdsIndustryCodes, *cdsGrantInvestments;
    vcl::TLabel* lblOrg;
    deskpack::TReferenceEdit* edtOrg;
    vcl::TLabel* lblOrgAcc;
    deskpack::TReferenceEdit* edtOrgAcc;
    vcl::TCheckBox* chkActive;
    product::Tfr_AuBuLineWoWoSpendingAndKvrFilter* clsFilter;

private:
    bool FIndustryCodeEnabled = false;
};

using TAuBuVornitClassifiersRulesModule = deskpack::TListModule<TAuBuVornitClassifiersRulesListForm, AuBuRulesRefName>;

} // namespace classification
