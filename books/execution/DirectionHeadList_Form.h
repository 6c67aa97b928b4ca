// The book of heads of legal acts: its list window and its module and reference
// objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* DirectionHeadRefName = "DIRECTIONHEAD";
// The book's rows in the client data module.
nucpack::TNDataStore& DirectionHeadStore();

class TDirectionHeadListForm : public deskpack::TStdListForm {
public:
    explicit TDirectionHeadListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsDESCRIPTION;
};

using TDirectionHeadModule = deskpack::TListModule<TDirectionHeadListForm, DirectionHeadRefName>;
using TDirectionHeadReference =
    deskpack::TListReference<TDirectionHeadListForm, DirectionHeadRefName, DirectionHeadStore>;

} // namespace execution
