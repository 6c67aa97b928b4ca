// The income codes under which receivers of inter-budget transfers take them
// in ("КБК получателей МБТ"): the list of codes with their names.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace classification {

inline constexpr const char* IBIncRefName = "IBINC";
// The coordinates of a code.
inline constexpr const char* IBIncProfile = "INCOME_KBK_OLD";
nucpack::TNDataStore& IBIncStore();

class TIBIncListForm : public deskpack::TStdListForm {
public:
    explicit TIBIncListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsDESCRIPTION;
};

using TIBIncModule = deskpack::TListModule<TIBIncListForm, IBIncRefName>;
using TIBIncReference = deskpack::TListReference<TIBIncListForm, IBIncRefName, IBIncStore>;

} // namespace classification
