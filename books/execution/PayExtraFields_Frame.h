// The payment identifier of a record in one line: the nine extra fields of a
// payment (author status, budget code, territory code, ground, tax period,
// ground document number and date, payment type, kind of classification)
// kept in step with the value of one reference edit. The edit's button opens
// the host's identifier editor ("PAYINDEX"), the small button beside it the
// decoding window ("PAYMENTINDEXEDIT").
#pragma once

#include "platform/controls/EllipsisButton.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdFrame.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/DB.h"

#include <array>
#include <string>

namespace execution {

inline constexpr const char* PayIndexRefName = "PAYINDEX";
inline constexpr const char* PayIndexChildName = "PayIndexRef";
inline constexpr const char* PaymentIndexEditRefName = "PAYMENTINDEXEDIT";

class Tfr_PayExtraFields : public deskpack::TStdFrame {
public:
    explicit Tfr_PayExtraFields(vcl::TComponent* AOwner = nullptr);
    ~Tfr_PayExtraFields() override;

    void SetReadOnly(bool Value) override;
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    virtual void Init(host::IClientObject* Obj, vcl::TDataSource* DataSource, const std::string& AuthorField,
                      const std::string& AnalKindField, const std::string& BudgetCodeField,
                      const std::string& OkatoField, const std::string& GroundField, const std::string& TaxPeriodField,
                      const std::string& DocNumberField, const std::string& DocDateField,
                      const std::string& PayTypeField);

    void Clear();
    void UpdateFieldsValues();
    void UpdateEditorValue();

    void edtPaymentIndexKeyDown(vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState Shift);
    void edtPaymentIndexKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);
    void edtPaymentIndexClick(vcl::TObject* Sender);
    void edtPaymentIndexEditButtonClick(vcl::TObject* Sender);
    void edtPaymentIndexRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void btnRefClick(vcl::TObject* Sender);
    void actClearPayindexExecute(vcl::TObject* Sender);
    void actClearPayindexUpdate(vcl::TObject* Sender);

    // The value the decoding book gets: "<kind>;<ground type>;" before a
    // value that is not Null.
    std::string ValueToBook(const rtl::Variant& Value);
    // The ground type of element 9: the ground taken as 1 when empty or not
    // a number.
    int GroundType();
    int GuardCount() const { return FGuard; }

    deskpack::TReferenceEdit* edtPaymentIndex;
    controls::TEllipsisButton* btnRef;
    vcl::TActionList* ActionList;
    vcl::TAction* actCtrlsRef;
    vcl::TAction* actClearPayindex;

private:
    enum { fAuthor, fAnalKind, fBudgetCode, fOkato, fGround, fTaxPeriod, fDocNumber, fDocDate, fPayType, fCount };
    std::string FieldText(int Index);
    nucpack::TNField* Field(int Index);
    void OwnerDataChange(vcl::TObject* Sender, const std::string* FieldName);

    host::IClientObject* FObj = nullptr;
    vcl::TDataSource* FDataSource = nullptr;
    std::array<std::string, fCount> FFields;
    vcl::TDataChangeEvent FPrevDataChange;
    int FGuard = 0;
    bool FReadOnly = false;
};

} // namespace execution
