// The book of sources of changes of budget assignments by sources of
// financing: the revenue book's list over its own store, and its module and
// reference objects.
#pragma once

#include "books/execution/SourceIndocList_Form.h"

namespace execution {

// The book's reference name.
inline constexpr const char* SourceSrcdocRefName = "SOURCE_SRCDOC";
// The book's store in the client data module.
nucpack::TNDataStore& SourceSrcdocStore();

class TSourceSrcdocListForm : public TSourceIndocListForm {
public:
    explicit TSourceSrcdocListForm(vcl::TComponent* AOwner = nullptr);
};

using TSourceSrcdocModule = deskpack::TListModule<TSourceSrcdocListForm, SourceSrcdocRefName>;

class TSourceSrcdocReference final
    : public deskpack::TListReference<TSourceSrcdocListForm, SourceSrcdocRefName, SourceSrcdocStore> {
public:
    using TListReference::TListReference;
    // A TSourceSrcdocFilter of the call parameters.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

} // namespace execution
