// The card of one state or municipal service of the register: code, name,
// legal act, administrators, switches, supplier, receiver, e-mail, payment
// identifier fields and the purpose of payment; the server helps fill it
// ("Рассчитать", and the chief administrator of every administrator chosen).
#pragma once

#include "books/execution/PayExtraFields_Frame.h"
#include "books/execution/StateServiceList_Form.h"

#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/product/OrgEditUFK_Frame.h"
#include "platform/vcl/StdCtrls.h"

#include <string>
#include <utility>
#include <vector>

namespace execution {

inline constexpr const char* SStateServiceNew = "Государственная/муниципальная услуга - создание";
inline constexpr const char* SStateServiceEdit = "Государственная/муниципальная услуга - редактирование";
inline constexpr const char* SStateServiceView = "Государственная/муниципальная услуга - просмотр";
inline constexpr const char* SBadEmail = "Некорректно заполнено поле: Электронная почта.";
inline constexpr const char* SNoServiceKind = "Не заполнен признак ПДД или ГМУ (или платеж в бюджет).";
inline constexpr const char* SCalcFieldFailed = "Не удалось расcчитать поле";
inline constexpr const char* StateServiceProcessor = "STATESERVICEPROCESSOR";

// The reply attributes of the calculation and the labels the warning names
// a missing one by, in the warning's order.
const std::vector<std::pair<const char*, const char*>>& StateServiceCalcLabels();

// The e-mail rule: one at-sign with a non-empty local part before it and a
// domain of at least four characters after it whose first dot has at least
// two characters behind it; only Latin letters, digits, "-", "." and "_".
bool IsValidEmailPart(const std::string& Part);
bool IsValidEmail(const std::string& Address);

class TStateServiceDocumentForm : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TStateServiceDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    void Validate() override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdSimpleDocDBForm::Init;
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    void FormShow(vcl::TObject* Sender) override;
    void btnCalculateClick(vcl::TObject* Sender);
    void cbIsStateServiceClick(vcl::TObject* Sender);
    void cbIsTrafficCodeClick(vcl::TObject* Sender);
    void cbSendToRpguClick(vcl::TObject* Sender);
    void cds_Doc_ADMIN_IDChange(nucpack::TNField* Sender);
    void refLawactCloseOK(vcl::TObject* Sender);
    void refLawactExit(vcl::TObject* Sender);
    // The legal act's text: "<type> от <date> № <number> <name>".
    void FillLawactDescription();

    controls::TQzDBEdit *edtCode, *edtCaption;
    deskpack::TReferenceEdit* refLawact;
    deskpack::TDBReferenceEdit *edtMainAdmin, *edtAdmin;
    vcl::TCheckBox *cbIsStateService, *cbIsTrafficCode;
    vcl::TPanel* pnlBottomContainer;
    vcl::TCheckBox* cbSendToRpgu;
    controls::TQzDBEdit *edtSupplierName, *edtSupplierPostalAddress;
    vcl::TGroupBox* gbReceiver;
    product::Tfr_OrgEditUFK* fr_ExpOrgEdit;
    controls::TQzDBEdit* edtEmail;
    Tfr_PayExtraFields* fr_ExtraFields;
    controls::TQzDBMemo* edtDescription;
    vcl::TButton* btnCalculate;

private:
    void SetSwitchField(const char* Field, vcl::TCheckBox* Box);
    void EnsureEditing();
};

using TStateServiceDocument = deskpack::TCardDocument<TStateServiceDocumentForm, StateServiceRefName>;

} // namespace execution
