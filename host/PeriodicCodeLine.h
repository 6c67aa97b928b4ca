// The host's line card of the periodic code books ("PERIODICCODELINE"): one
// history line of a code, its short and full names for a period with the
// dates of beginning, end, last change and unloading and the approval mark.
// The code card's lines frame opens it for a new or a chosen line and takes
// the line back.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

namespace hostapp {

inline constexpr const char* PeriodicCodeLineName = "PERIODICCODELINE";
// Refusals of the line card's checks.
inline constexpr const char* SLineNoDescription = "Заполните поле \"Полное наименование\"";
inline constexpr const char* SLineEndBeforeBegin = "Окончание действия раньше начала действия";

class TPeriodicCodeLineForm : public deskpack::TStdDocumentForm {
public:
    explicit TPeriodicCodeLineForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TEdit* edtCaption;
    vcl::TMemo* edtDescription;
    nucpack::TNDateEdit* edtBeginDate;
    nucpack::TNDateEdit* edtEndDate;
    nucpack::TNDateEdit* edtChangeDate;
    nucpack::TNDateEdit* edtUnloadDate;
    vcl::TCheckBox* chkUnapproved;
};

using TPeriodicCodeLineDocument = deskpack::TCardDocument<TPeriodicCodeLineForm, PeriodicCodeLineName>;

// The line card's document object, not initialised yet.
com::ComPtr<host::IClientObject> MakePeriodicCodeLineDocument();

} // namespace hostapp
