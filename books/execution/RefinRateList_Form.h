// The refinancing-rate book: its list window and its module and reference
// objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* RefinRateRefName = "REFINRATE";
// The book's store (refinancing rates of the client data module).
nucpack::TNDataStore& RefinRateStore();

class Tfrm_RefinRateList : public deskpack::TStdListForm {
public:
    explicit Tfrm_RefinRateList(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsRATEDATE;
    nucpack::TNField* cdsRATE;
    nucpack::TNField* cdsDESCRIPTION;
};

using TRefinRateModule = deskpack::TListModule<Tfrm_RefinRateList, RefinRateRefName>;
using TRefinRateReference = deskpack::TListReference<Tfrm_RefinRateList, RefinRateRefName, RefinRateStore>;

} // namespace execution
