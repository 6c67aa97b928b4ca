// The refinancing-rate book: its list window and its module and reference
// objects.
#pragma once

#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/Reference.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* RefinRateRefName = "REFINRATE";

class Tfrm_RefinRateList : public deskpack::TStdListForm {
public:
    explicit Tfrm_RefinRateList(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsRATEDATE;
    nucpack::TNField* cdsRATE;
    nucpack::TNField* cdsDESCRIPTION;
};

class TRefinRateModule : public deskpack::TClientObject {
public:
    explicit TRefinRateModule(com::TComServer* Server = nullptr) noexcept : TClientObject(Server) {}

protected:
    void InternalInit() override;
};

class TRefinRateReference : public deskpack::TStdReferenceObject {
public:
    explicit TRefinRateReference(com::TComServer* Server = nullptr) noexcept : TStdReferenceObject(Server) {}

protected:
    void InternalInit() override;
    vcl::TOwnedPtr<deskpack::TStdCustomForm> CreateListForm() override;
};

} // namespace execution
