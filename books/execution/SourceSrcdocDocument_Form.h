// The book of sources of changes of budget assignments by sources of
// financing: the revenue book's card with its own captions, and its
// document object.
#pragma once

#include "books/execution/SourceIndocDocument_Form.h"
#include "books/execution/SourceSrcdocList_Form.h"

namespace execution {

class TSourceSrcdocDocumentForm : public TSourceIndocDocumentForm {
public:
    explicit TSourceSrcdocDocumentForm(vcl::TComponent* AOwner = nullptr);
};

using TSourceSrcdocDocument = deskpack::TCardDocument<TSourceSrcdocDocumentForm, SourceSrcdocRefName>;

} // namespace execution
