// The host's books around the earmarked transfer card: the list of the
// documents behind one execution amount ("EXPLINEDOCUMENTLIST", a module
// object whose window shows the list's caption and parameters, replaced by
// event 4) and the legal act's card ("PL_LAWACT", shown for viewing). The
// legal acts' picker is a stand-in list (StandIn.cpp).
#pragma once

#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/host/MainController.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace hostapp {

inline constexpr const char* DocumentListName = "EXPLINEDOCUMENTLIST";
inline constexpr const char* LawActCardName = "PL_LAWACT";

class TDocumentListForm : public deskpack::TStdCustomForm {
public:
    explicit TDocumentListForm(vcl::TComponent* AOwner = nullptr);

    void Init(host::IClientObject* Obj, const std::string& Params) override;
    using deskpack::TStdCustomForm::Init;
    // Event 4: the opener's new parameters.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // The caption from CAPTION, the other parameters as name=value lines.
    // Text that is not call parameters raises and changes nothing.
    void ShowParams(const std::string& Params);

    vcl::TLabel* lblCaption;
    vcl::TMemo* memParams;
};

class TLawActCardForm : public deskpack::TStdDocumentForm {
public:
    explicit TLawActCardForm(vcl::TComponent* AOwner = nullptr);

    // The act's fields; DocAction "View" shows it without taking input.
    void XMLToForm(xml::Element& Element) override;

    vcl::TEdit* edtNumber;
    vcl::TEdit* edtActDate;
    vcl::TEdit* edtStartDate;
    vcl::TEdit* edtEndDate;
    vcl::TMemo* edtCaption;
    vcl::TEdit* edtType;
    vcl::TEdit* edtWriters;
};

// The objects, not initialised yet.
com::ComPtr<host::IClientObject> MakeDocumentListModule();
com::ComPtr<host::IClientObject> MakeLawActDocument();

} // namespace hostapp
