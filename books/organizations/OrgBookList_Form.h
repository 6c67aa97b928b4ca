// The bindings of accounting books to organizations: the list, filtered by
// caption, organization and the current budget, and its module object.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"

#include <memory>

namespace organizations {

inline constexpr const char* OrgBookRefName = "ORGBOOK";
nucpack::TNDataStore& OrgBookBookStore();

class TOrgBookListForm : public deskpack::TStdListForm {
public:
    explicit TOrgBookListForm(vcl::TComponent* AOwner = nullptr);
    ~TOrgBookListForm() override;

    // Opens the lookup data sets and puts the row filter on the list, then
    // the framework's Init.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    // The new binding names the filter's organization and caption.
    bool NewRecordXML(xml::Element& Element) override;

    // The row filter of the main data set: the caption filter is empty or
    // its key is BOOK_CAPTION_ID, the organization filter is empty or its
    // key is ORG_ID (both compared as text), and BUDGET_ID is the current
    // budget.
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    void edtFilterChange(vcl::TObject* Sender);

    deskpack::TReferenceEdit* edtCaption;
    deskpack::TReferenceEdit* edtOrg;
    nucpack::TNDataSet* cdsCaptions;
    nucpack::TNDataSet* cdsAccBooks;
    nucpack::TNField *cdsID, *cdsVERSION, *cdsBUDGET_ID, *cdsBOOK_CAPTION_ID, *cdsACCBOOK_ID, *cdsORG_ID, *cdsCaption,
        *cdsAccBookCaption, *cdsOrgCaption;

private:
    std::unique_ptr<deskpack::TMethodFilter<TOrgBookListForm>> FRowFilter;
};

// A reference edit's key as text ("" when none is chosen).
std::string RefEditKeyText(const deskpack::TReferenceEdit& Edit);

using TOrgBookModule = deskpack::TListModule<TOrgBookListForm, OrgBookRefName>;

} // namespace organizations
