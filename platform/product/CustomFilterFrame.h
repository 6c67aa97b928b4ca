// The budget-code filter frames: one reference edit per coordinate with a
// check box beside it. The chosen codes of an edit filter the list by that
// coordinate (a comma list when several are chosen); a checked box takes
// every code of the coordinate, whatever the edit holds.
//
//     fr_Filter->Init(GetObj(), true, Bind(this, &TMyList::FilterControlClick));
//     fr_Filter->SetStoreParams(*str);   // before each load
#pragma once

#include "platform/deskpack/DeskIntf.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <string>
#include <vector>

namespace product {

// One filter field of a frame: the store parameter it fills, and a kind the
// frame's owner gives it (2: a classification code laid out by its book's
// mask; 0: a plain key).
class TFilterFieldDef {
public:
    TFilterFieldDef(const std::string& FieldName, int Kind) : FFieldName(FieldName), FKind(Kind) {}
    virtual ~TFilterFieldDef() = default;
    const std::string& FieldName() const { return FFieldName; }
    int Kind() const { return FKind; }

private:
    std::string FFieldName;
    int FKind;
};

// A 64-bit (code) field bound to its reference edit and check box.
class TLargeIntFieldDef : public TFilterFieldDef {
public:
    TLargeIntFieldDef(const std::string& FieldName, int Kind, deskpack::TReferenceEdit* Edit, vcl::TCheckBox* Check)
        : TFilterFieldDef(FieldName, Kind), FEdit(Edit), FCheck(Check)
    {}
    deskpack::TReferenceEdit* Edit() const { return FEdit; }
    vcl::TCheckBox* Check() const { return FCheck; }

private:
    deskpack::TReferenceEdit* FEdit;
    vcl::TCheckBox* FCheck;
};

class TCustomFilterFrame : public vcl::TFrame, public deskpack::INotifyHandler {
public:
    explicit TCustomFilterFrame(vcl::TComponent* AOwner = nullptr);

    // The answers of the books the edits opened go to the edits.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    // Binds the edits to the window's object (their books open as its
    // children); with MultiSelect several codes may be chosen per edit.
    // OnChange runs whenever an edit or a check box changes.
    virtual void Init(host::IClientObject* Obj, bool MultiSelect, vcl::TNotifyEvent OnChange);
    // The filter as call-parameter text: every field, empty when it does not
    // filter.
    std::string GetFilterParams() const;
    // The filter into the store's parameters.
    virtual void SetStoreParams(nucpack::TNDataStore& Store);

    const std::vector<std::unique_ptr<TFilterFieldDef>>& FilterFields() const { return FFields; }
    void AddFilterField(std::unique_ptr<TFilterFieldDef> Field) { FFields.push_back(std::move(Field)); }
    // The field bound to the edit, or null (the first such field).
    const TLargeIntFieldDef* FieldOfEdit(const deskpack::TReferenceEdit* Edit) const;
    // The value of a field as it goes to the store ("" when it does not
    // filter).
    std::string FieldValue(const TLargeIntFieldDef& Field) const;
    bool MultiSelect() const { return FMultiSelect; }

protected:
    // An edit on the book (key and shown field), its label and check box,
    // registered as a code field of that kind; the edit is returned.
    deskpack::TReferenceEdit* AddCodeField(const std::string& FieldName, const std::string& EditName,
                                           const std::string& Caption, const std::string& RefName,
                                           const std::string& KeyField, const std::string& ResultField,
                                           const std::string& CheckName, int Kind);
    // Shows only the fields named (the rest of the frame is hidden).
    void ShowOnly(const std::vector<std::string>& FieldNames);

private:
    std::vector<std::unique_ptr<TFilterFieldDef>> FFields;
    std::vector<vcl::TLabel*> FLabels; // by field, for the code fields
    bool FMultiSelect = false;
};

// The expense-code filter: KFSR, KCSR, KVR, KADMR and the hidden KESR.
class Tfr_ZuzIziduvCodesFilter : public TCustomFilterFrame {
public:
    explicit Tfr_ZuzIziduvCodesFilter(vcl::TComponent* AOwner = nullptr);
    deskpack::TReferenceEdit* edtKFSR;
    deskpack::TReferenceEdit* edtKCSR;
    deskpack::TReferenceEdit* edtKVR;
    deskpack::TReferenceEdit* edtKADMR;
    deskpack::TReferenceEdit* edtKESR;
};

// The source-code filter: KADMI and KI.
class Tfr_SrcBudgetCodesFilter : public TCustomFilterFrame {
public:
    explicit Tfr_SrcBudgetCodesFilter(vcl::TComponent* AOwner = nullptr);
    deskpack::TReferenceEdit* edtKADMI;
    deskpack::TReferenceEdit* edtKI;
};

// The filter of budget- and autonomous-institution lines: КОСГУ, КВФО, the
// industry code, the subsidy code and КВР.
class Tfr_AuBuLineWoWoSpendingAndKvrFilter : public TCustomFilterFrame {
public:
    explicit Tfr_AuBuLineWoWoSpendingAndKvrFilter(vcl::TComponent* AOwner = nullptr);
    deskpack::TReferenceEdit* edtKESR;
    deskpack::TReferenceEdit* edtFSR;
    deskpack::TReferenceEdit* edtIndustryCode;
    deskpack::TReferenceEdit* edtGrantInvestment;
    deskpack::TReferenceEdit* edtKVR;
    vcl::TCheckBox* chkKESR;
    vcl::TCheckBox* chkFSR;
    vcl::TCheckBox* chkIndustryCode;
    vcl::TCheckBox* chkGrantInvestment;
    vcl::TCheckBox* chkKVR;
};

// Store parameters from call-parameter text: each named parameter the store
// has takes its value.
void SetDataStoreParams(nucpack::TNDataStore& Store, const std::string& ParamsText);

} // namespace product
