// The local organizations: their list with its filter panel and search as
// you type, the module object that opens it and the reference object
// through which other books pick a local organization.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace accounts {

// The book's reference name.
inline constexpr const char* LocalOrgRefName = "LOCALORG";
// The book's store: the local organizations of the product data module.
nucpack::TNDataStore& LocalOrgStore();

// The texts of the personage items 1 to 3 (item 0 is blank); "" for any
// other value.
std::string PersonageText(std::int64_t Personage);

// The list's row filter. Every condition that is set must hold:
//   TaxCode, Kpp     the row's upper-cased TAXCODE / KPP contains the text
//                    as typed
//   CaptionUpper     the row's upper-cased CAPTION contains it
//   Personage        1..3: the row's PERSONAGE is that number (0: no test)
//   Territories      a comma list of IDs the row's TERRITORY_ID (0 when it
//                    has none) is one of ("" : no test)
//   State            0 open (no close date, or one after the working date),
//                    1 closed (a close date not after it), 2 all
//   SearchUpper      the row's upper-cased DESCRIPTION or CAPTION contains it
class TLocalOrgFilter : public deskpack::TFilter {
public:
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    std::string TaxCode, Kpp, CaptionUpper, SearchUpper;
    int Personage = 0;
    std::string Territories;
    int State = 2;
    rtl::TDateTime WorkDate = 0;
};

class TLocalOrgList : public deskpack::TStdListForm {
public:
    explicit TLocalOrgList(vcl::TComponent* AOwner = nullptr);
    ~TLocalOrgList() override;

    // The framework's Init; then TAXCODE and KPP of the call parameters
    // into their filter edits, and the filter applied once.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    // The panel into the filter.
    void SetParamsDataStore() override;
    // The search panel shown; out of selection the select button goes and
    // cancel reads "Закрыть"; in selection the search edit takes the focus.
    void FormShow(vcl::TObject* Sender) override;
    void Dispatch(vcl::TMessage& Message) override;

    TLocalOrgFilter& LocalOrgFilter() { return FFilter; }

    // ---- handlers
    void edtSearchEditChange(vcl::TObject* Sender);
    void edtSearchEditKeyDown(vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState Shift);
    void FilterChange(vcl::TObject* Sender);
    // The card gets the whole record from the server: the row lacks the
    // organization's accounts, which a save would otherwise drop.
    void EditActionExecute(vcl::TObject* Sender);
    void cdsPERSONAGEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);

    // ---- fields of the data set
    nucpack::TNField *cdsID, *cdsVERSION, *cdsTAXCODE, *cdsKPP, *cdsCAPTION, *cdsDESCRIPTION, *cdsPERSONAGE,
        *cdsLAW_ADDRESS, *cdsPOSTAL_ADDRESS, *cdsPHONE, *cdsWEBSITE, *cdsEMAIL, *cdsPROP_FORM, *cdsOKPO, *cdsOKONH,
        *cdsOKOPF, *cdsORGSTATUS_CAPTION, *cdsCOUNTRY_CAPTION, *cdsTERRITORY_CAPTION, *cdsCLOSE_DATE, *cdsOPEN_DATE,
        *cdsCOUNTRY_ID, *cdsORGSTATUS_ID, *cdsTERRITORY_ID;

    // ---- the filter panel and the search edit
    vcl::TEdit *edtTaxcode, *edtKPP, *edtCaption;
    vcl::TComboBox *cmbPersonage, *cmbDate;
    deskpack::TReferenceEdit* edtTerritoryEdit;
    vcl::TEdit* edtSearchEdit;
    // The lookups of the country and territory columns.
    nucpack::TNDataSet *cdsCountry, *cdsTerritory;

    // The message that carries a key from the search edit to the grid.
    static constexpr unsigned WM_GRIDKEY = vcl::WM_USER + 0x102;

private:
    void ApplyFilter();

    TLocalOrgFilter FFilter;
};

using TLocalOrgModule = deskpack::TListModule<TLocalOrgList, LocalOrgRefName>;
using TLocalOrgReference = deskpack::TListReference<TLocalOrgList, LocalOrgRefName, LocalOrgStore>;

} // namespace accounts
