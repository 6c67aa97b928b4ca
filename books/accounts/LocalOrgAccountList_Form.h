// The accounts of the local organizations: their list with its filter
// panel, the module object that opens it and the reference object through
// which other books pick a local account. The list opens the account card
// of its own book and has the card's document store the record.
#pragma once

#include "books/accounts/LocalOrgDocument_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace accounts {

// The book's store: the shared store of local accounts.
nucpack::TNDataStore& LocalOrgAccountStore();

// The list's row filter; every condition that is set must hold:
//   NumberPrefix   the row's upper-cased ACCOUNT_NUMBER begins with it
//   Orgs           a comma list of organization IDs the row's LOCALORG_ID
//                  is one of ("": no test)
//   Bics           a comma list of BICs the BIC of the row's bank is one of
//                  ("": no test)
//   State          0 open, 1 closed (a close date not after the working
//                  date), 2 all
class TLocalOrgAccountFilter : public deskpack::TFilter {
public:
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    std::string NumberPrefix, Orgs, Bics;
    int State = 2;
    rtl::TDateTime WorkDate = 0;
};

class TLocalOrgAccountList : public deskpack::TStdListForm {
public:
    explicit TLocalOrgAccountList(vcl::TComponent* AOwner = nullptr);
    ~TLocalOrgAccountList() override;

    // ACCOUNT_NUMBER, BIC and ORG of the call parameters into the panel; a
    // given ORG fixes the organization picker for the window's life.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    void FormShow(vcl::TObject* Sender) override;
    void GetFormParams(rtl::TStringList& List) override;
    // A restored filter never replaces the fixed organization.
    void InitFilterParams() override;
    void SetParamsDataStore() override;
    // A new account belongs to the organization of the filter.
    bool NewRecordXML(xml::Element& Element) override;
    // An own account card's record is stored through its document (as a
    // change when its ID is above 0, else as new); a failure goes back to
    // the card, which stays open. A local organization's card that saved
    // refreshes the list.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    const std::string& FixedOrg() const { return FFixedOrg; }
    TLocalOrgAccountFilter& AccountFilter() { return FFilter; }

    void FilterChange(vcl::TObject* Sender);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsLOCALORG_ID, *cdsBANK_ID, *cdsFILIAL_ID, *cdsACCOUNT_NUMBER, *cdsNAME,
        *cdsORG_DESCRIPTION, *cdsBANK_BIC, *cdsFILIAL_NAME, *cdsBANK_NAME, *cdsBANK_COR, *cdsOPEN_DATE, *cdsCLOSE_DATE;

    deskpack::TReferenceEdit* edtOrg;
    vcl::TEdit* edtAccountNumber;
    deskpack::TReferenceEdit* edtBank;
    vcl::TComboBox* cmbDate;

private:
    TLocalOrgAccountFilter FFilter;
    std::string FFixedOrg;
};

using TLocalOrgAccountModule = deskpack::TListModule<TLocalOrgAccountList, LocalOrgAccountRefName>;
using TLocalOrgAccountReference =
    deskpack::TListReference<TLocalOrgAccountList, LocalOrgAccountRefName, LocalOrgAccountStore>;

} // namespace accounts
