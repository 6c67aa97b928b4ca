// The book of payment-identifier groups: its list window and its module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* PayIndexGroupRefName = "PAYINDEXGROUP";
// The groups of the client data module.
nucpack::TNDataStore& PayIndexGroupStore();

class TPayIndexGroupListForm : public deskpack::TStdListForm {
public:
    explicit TPayIndexGroupListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCAPTION;
};

using TPayIndexGroupModule = deskpack::TListModule<TPayIndexGroupListForm, PayIndexGroupRefName>;
using TPayIndexGroupReference =
    deskpack::TListReference<TPayIndexGroupListForm, PayIndexGroupRefName, PayIndexGroupStore>;

} // namespace execution
