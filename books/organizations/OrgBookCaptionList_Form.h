// The captions of accounting-book bindings: their list and the module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* OrgBookCaptionRefName = "ORGBOOKCAPT";
nucpack::TNDataStore& OrgBookCaptionBookStore();

class TOrgBookCaptionListForm : public deskpack::TStdListForm {
public:
    explicit TOrgBookCaptionListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCAPTION;
};

using TOrgBookCaptionModule = deskpack::TListModule<TOrgBookCaptionListForm, OrgBookCaptionRefName>;
using TOrgBookCaptionReference =
    deskpack::TListReference<TOrgBookCaptionListForm, OrgBookCaptionRefName, OrgBookCaptionBookStore>;

} // namespace organizations
