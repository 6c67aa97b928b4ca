// The book of fund sources of the current budget: its list window, limited
// to one permission type by a call parameter or by the filter edit, and its
// module and reference objects.
#pragma once

#include "books/execution/FundSourceFilter.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"

#include <memory>
#include <string>

namespace execution {

// The book's reference name.
inline constexpr const char* FundSourceRefName = "FUNDSOURCE";
// The code book whose mask lays the codes out.
inline constexpr const char* FundSourceCodeType = "FUNDSOURCE";
// The book's store in the client data module.
nucpack::TNDataStore& FundSourceStore();

class TFundSourceListForm : public deskpack::TStdListForm {
public:
    explicit TFundSourceListForm(vcl::TComponent* AOwner = nullptr);
    ~TFundSourceListForm() override;

    // Opens the list; a permission type given by the call parameters is
    // shown in cmb_PermissionType, which is then locked.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    // cmb_PermissionType into the filter (AllPermissionTypes when empty).
    void SetParamsDataStore() override;
    // A locked cmb_PermissionType gets the filter's type back.
    void InitFilterParams() override;
    // A new source is of the chosen type (PERMISSION_TYPE_ID "-1" when none)
    // and of the current budget.
    bool NewRecordXML(xml::Element& Element) override;

    // Rows of the current budget only.
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    // The code laid out by the FUNDSOURCE mask.
    void cdsCODEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);

    TFundSourceFilter* FundSourceFilter() const { return FFilter.get(); }

    nucpack::TNField *cdsID, *cdsVERSION, *cdsBUDGET_ID, *cdsCAPTION, *cdsCODE, *cdsPERMISSION_TYPE_ID,
        *cdsPermissionType_LU;
    vcl::TLabel* lblPermissionType;
    deskpack::TReferenceEdit* cmb_PermissionType;

private:
    class TRowFilter;
    std::unique_ptr<TFundSourceFilter> FFilter;
    std::unique_ptr<TRowFilter> FRowFilter;
};

using TFundSourceModule = deskpack::TListModule<TFundSourceListForm, FundSourceRefName>;

class TFundSourceReference final
    : public deskpack::TListReference<TFundSourceListForm, FundSourceRefName, FundSourceStore> {
public:
    using TListReference::TListReference;

    // A TFundSourceFilter of the call parameters.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

} // namespace execution
