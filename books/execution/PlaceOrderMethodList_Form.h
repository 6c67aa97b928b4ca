// The book of supplier-determination methods: its list window and its
// module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* PlaceOrderMethodRefName = "PLACEORDERMETHOD";
// The methods of the expense data module; a method's ID is its code.
nucpack::TNDataStore& PlaceOrderMethodStore();

class TPlaceOrderMethodListForm : public deskpack::TStdListForm {
public:
    explicit TPlaceOrderMethodListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCAPTION;
};

using TPlaceOrderMethodModule = deskpack::TListModule<TPlaceOrderMethodListForm, PlaceOrderMethodRefName>;
using TPlaceOrderMethodReference =
    deskpack::TListReference<TPlaceOrderMethodListForm, PlaceOrderMethodRefName, PlaceOrderMethodStore>;

} // namespace execution
