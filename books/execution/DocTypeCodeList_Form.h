// The book of document type codes: its list window, over a store of its own
// that loads all rows at once, and its reference object. The list only
// shows the codes.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/nucpack/NDataStore.h"

namespace execution {

// The book's reference name.
inline constexpr const char* DocTypeCodeRefName = "DOCTYPECODE";
// The codes of the expense data module (the reference object's store).
nucpack::TNDataStore& DocTypeCodeStore();

class TDocTypeCodeListForm : public deskpack::TStdListForm {
public:
    explicit TDocTypeCodeListForm(vcl::TComponent* AOwner = nullptr);

    // The list's own store: provider "DOCTYPECODE", index ID, parameter
    // GOODS_ID (empty).
    nucpack::TNDataStore* DocTypeCode;
    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCODE;
    nucpack::TNField* cdsCAPTION;
};

using TDocTypeCodeReference = deskpack::TListReference<TDocTypeCodeListForm, DocTypeCodeRefName, DocTypeCodeStore>;

} // namespace execution
