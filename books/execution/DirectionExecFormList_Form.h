// The book of forms of execution of expense obligations: its list window
// and its module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* DirectionExecFormRefName = "DIRECTIONEXECFORM";
// The book's rows in the client data module.
nucpack::TNDataStore& DirectionExecFormStore();

class TDirectionExecFormListForm : public deskpack::TStdListForm {
public:
    explicit TDirectionExecFormListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCODE;
    nucpack::TNField* cdsDESCRIPTION;
};

using TDirectionExecFormModule = deskpack::TListModule<TDirectionExecFormListForm, DirectionExecFormRefName>;
using TDirectionExecFormReference =
    deskpack::TListReference<TDirectionExecFormListForm, DirectionExecFormRefName, DirectionExecFormStore>;

} // namespace execution
