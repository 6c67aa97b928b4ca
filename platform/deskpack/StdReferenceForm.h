// The selection dialog of a book that reads no store: a window with OK and
// Cancel that offers a fixed set of values. Its reference object (derived
// from TStdReference, which makes the window in InternalInit) hands the
// caller's preselection to Select and, when OK reports event 0, reads the
// choice through GetFieldNames and GetFieldValues.
#pragma once

#include "platform/deskpack/StdCustomForm.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace deskpack {

class TStdReferenceForm : public TStdCustomForm {
public:
    explicit TStdReferenceForm(vcl::TComponent* AOwner = nullptr);
    ~TStdReferenceForm() override;

    // Binds the dialog to its object with the call parameters; SelectMode
    // is kept for the book (the dialog always chooses).
    virtual void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params, bool SelectMode);
    using TStdCustomForm::Init;

    // ---- the selection operations books override
    // Presets the choice from a value of the field(s); true when taken.
    virtual bool Select(const std::string& FieldName, const rtl::Variant& Value);
    // The names of the fields the choice gives, joined by ";".
    virtual std::string GetFieldNames();
    // The value of a field of the choice (one name), or an array of values
    // (names joined by ";"); Null by default.
    virtual rtl::Variant GetFieldValues(const std::string& FieldNames);

    bool SelectMode() const { return FSelectMode; }

    // OK: event 0 to whoever opened the object, then the dialog closes.
    // Cancel closes without it.
    void OKActionExecute(vcl::TObject* Sender);
    void CancelActionExecute(vcl::TObject* Sender);

    // ---- parts
    vcl::TPanel* ButtonPanel;
    vcl::TButton* OKButton;
    vcl::TButton* CancelButton;
    vcl::TActionList* ActionList;
    vcl::TAction* OKAction;
    vcl::TAction* CancelAction;

private:
    void CloseWith(vcl::TModalResult Result);

    bool FSelectMode = false;
};

} // namespace deskpack
