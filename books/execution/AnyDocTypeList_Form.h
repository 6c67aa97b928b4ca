// The book of arbitrary document types: the universal document types' list
// over its own rows, refreshed whenever it is shown, and its module and
// reference objects.
#pragma once

#include "books/execution/UniDocTypeList_Form.h"

namespace execution {

// The book's reference name.
inline constexpr const char* AnyDocTypeRefName = "ANYDOCTYPE";
// The arbitrary document types of the client data module.
nucpack::TNDataStore& AnyDocTypeStore();

class TfrmAnyDocTypeList : public TUniDocTypeListForm {
public:
    explicit TfrmAnyDocTypeList(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
};

using TAnyDocTypeModule = deskpack::TListModule<TfrmAnyDocTypeList, AnyDocTypeRefName>;
using TAnyDocTypeReference = deskpack::TListReference<TfrmAnyDocTypeList, AnyDocTypeRefName, AnyDocTypeStore>;

} // namespace execution
