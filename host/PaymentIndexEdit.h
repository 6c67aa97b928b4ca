// The host's decoding window of a payment identifier ("PAYMENTINDEXEDIT",
// a book of another module): it shows the options its opener preselected
// (every Select but the value, as name=value in the order given) and the
// value it was handed ("KeyString": the kind of classification, the ground
// type, then the identifier's elements, joined by ";"). Confirmed, it hands
// back the elements after the first two as "KeyString" (an array) and the
// first nine of them joined by ";" as "CaptionString"; with the option
// ReadOnly "1" it only shows.
#pragma once

#include "platform/deskpack/StdCustomForm.h"
#include "platform/host/MainController.h"
#include "platform/vcl/StdCtrls.h"

#include <string>
#include <utility>
#include <vector>

namespace hostapp {

inline constexpr const char* PaymentIndexEditName = "PAYMENTINDEXEDIT";

class TPaymentIndexEditForm : public deskpack::TStdCustomForm {
public:
    explicit TPaymentIndexEditForm(vcl::TComponent* AOwner = nullptr);

    // One preselection of the opener.
    void TakeOption(const std::string& Name, const std::string& Value);
    // The value handed back: the elements after the kind and the ground type.
    rtl::Variant KeyValue() const;
    std::string CaptionValue() const;
    void OKButtonClick(vcl::TObject* Sender);

    vcl::TEdit* edtOptions;
    vcl::TEdit* edtValue;
    vcl::TButton* OKButton;

private:
    std::vector<std::string> Elements() const;
    std::vector<std::pair<std::string, std::string>> FOptions;
};

// The reference object, not initialised yet.
com::ComPtr<host::IClientObject> MakePaymentIndexEditReference();

} // namespace hostapp
