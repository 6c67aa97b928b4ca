// The register of state and municipal services, payments to the budget and
// paid services: the list with its filter panel (tested on the rows already
// loaded), its module object, which opens only where the GIS GMP exchange
// module is on, and its reference object, which always opens.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/grid/GridTypes.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace execution {

inline constexpr const char* StateServiceRefName = "STATESERVICE";
inline constexpr const char* SStateServiceListCaption =
    "Реестр государственных и муниципальных услуг, платежей в бюджет и платных услуг";
inline constexpr const char* SGisGmpModuleOff = "Модуль взаимодействия с ГИС ГМП не подключен";
// The system parameters of the exchange module and of its payment details.
inline constexpr const char* GisGmpModuleParam = "gisgmp.module.enabled";
inline constexpr const char* PaymentDetailsParam = "payment.details.module.enabled";
// The footer of the name column, before the number of rows.
inline constexpr const char* SStateServiceCountFooter = "Всего:";

// The register's store (ClientDM.StateService).
nucpack::TNDataStore& StateServiceStore();

// Whether "," + Id + "," lies in "," + List + ",": the membership of an
// identifier in a comma list.
bool IdInList(const std::string& Id, const std::string& List);

class TStateServiceListForm : public deskpack::TStdListForm {
public:
    explicit TStateServiceListForm(vcl::TComponent* AOwner = nullptr);
    ~TStateServiceListForm() override;

    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    void FormShow(vcl::TObject* Sender) override;

    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    void GridColumns4GetCellParams(grid::TGridColumn& Column, std::int64_t RowId, grid::TGridCellParams& Params);
    void GridColumns5GetCellParams(grid::TGridColumn& Column, std::int64_t RowId, grid::TGridCellParams& Params);
    void GridColumns6GetCellParams(grid::TGridColumn& Column, std::int64_t RowId, grid::TGridCellParams& Params);

    // The payment-details switch ("payment.details.module.enabled" is "1").
    bool PaymentDetails() const { return FPaymentDetails; }

    nucpack::TNField *cdsID, *cdsVERSION, *cdsBUDGET_ID, *cdsCODE, *cdsCAPTION, *cdsADMIN_ID, *cdsMAIN_ADMIN_ID,
        *cdsAdminDescription, *cdsMainAdminDescription, *cdsIS_STATESERVICE, *cdsIS_TRAFFIC_CODE,
        *cdsSEND_TO_RPGU_FLAG, *cdsSUPPLIER_NAME, *cdsREC_NAME, *cdsREC_ID, *cdsREC_FACE_ACC_ID, *cdsREC_ACC_ID;

    vcl::TEdit* edtCodeFlt;
    vcl::TEdit* edtCaptionFlt;
    deskpack::TReferenceEdit* edtMainAdminFlt;
    deskpack::TReferenceEdit* edtAdminFlt;
    vcl::TPanel* pnlPaymentDetailsFilter;
    vcl::TEdit* edtSupplierName;
    deskpack::TReferenceEdit* edtRecName;
    deskpack::TReferenceEdit* edtFaceAccount;
    deskpack::TReferenceEdit* edtRecAcc;
    vcl::TPanel* pnlCheckboxes;
    vcl::TCheckBox* cbIsStateService;
    vcl::TCheckBox* cbIsTrafficCode;
    vcl::TCheckBox* cbSendToRpguFlag;

private:
    class TRowFilter;
    void CheckCellOf(nucpack::TNField* Field, std::int64_t RowId, grid::TGridCellParams& Params);

    std::unique_ptr<TRowFilter> FFilter;
    bool FPaymentDetails = false;
};

// The module object refuses to open the register while the exchange module
// is off.
class TStateServiceModule final : public deskpack::TListModule<TStateServiceListForm, StateServiceRefName> {
public:
    using TListModule::TListModule;

protected:
    void InternalInit() override;
};

using TStateServiceReference =
    deskpack::TListReference<TStateServiceListForm, StateServiceRefName, StateServiceStore>;

} // namespace execution
