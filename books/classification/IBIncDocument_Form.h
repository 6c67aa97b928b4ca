// The card of an income code of transfer receivers: its name and its
// coordinates; a new code starts with zero codes.
#pragma once

#include "books/classification/IBIncList_Form.h"
#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/product/CoordinateForm.h"

namespace classification {

inline constexpr const char* SIBIncNoDescription = "Введите наименование";
// The coordinates a new code starts at "0".
inline constexpr const char* IBIncZeroProfile = "#INCOME_KBK";

class TIBIncDocumentForm : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TIBIncDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    // The name, then each required coordinate.
    void Validate() override;

    vcl::TLabel* lblDescription;
    controls::TQzDBMemo* edtDescription;
    product::TCoordinateForm* IncCoordinateForm;
};

using TIBIncDocument = deskpack::TCardDocument<TIBIncDocumentForm, IBIncRefName>;

} // namespace classification
