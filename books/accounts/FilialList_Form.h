// The book of bank offices: the list of the additional offices of banks,
// one bank's or all, its module object and its reference object (other
// books pick an office with BANK_ID=<the bank's ID>).
#pragma once

#include "books/accounts/FilialFilter.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"

#include <memory>
#include <string>

namespace accounts {

// The book's reference name.
inline constexpr const char* FilialRefName = "FILIAL";
// The book's store: the office store of the standard data module.
nucpack::TNDataStore& FilialStore();

class TFilialListForm : public deskpack::TStdListForm {
public:
    explicit TFilialListForm(vcl::TComponent* AOwner = nullptr);
    ~TFilialListForm() override;

    // Opens the list; a bank given by the call parameters is shown in
    // edtBank, which is then locked.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    // edtBank into the filter (AllBanks when empty).
    void SetParamsDataStore() override;
    // A locked edtBank gets the filter's bank back.
    void InitFilterParams() override;
    // A new office belongs to the chosen bank (BANK_ID "-1" when none).
    bool NewRecordXML(xml::Element& Element) override;

    TFilialFilter* FilialFilter() const { return FFilter.get(); }
    void InstallFilter();

    nucpack::TNField *cdsID, *cdsVERSION, *cdsNAME, *cdsCODE, *cdsBANK_ID, *cdsBANK_DESCRIPTION;
    deskpack::TReferenceEdit* edtBank;

private:
    std::unique_ptr<TFilialFilter> FFilter;
};

using TFilialModule = deskpack::TListModule<TFilialListForm, FilialRefName>;

class TFilialReference final : public deskpack::TListReference<TFilialListForm, FilialRefName, FilialStore> {
public:
    using TListReference::TListReference;

    // A TFilialFilter of the call parameters.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

} // namespace accounts
