/*
 * Builds the dialog's button panel with its two actions and buttons, and sends both actions down
 * one closing path. A click runs the button's action, and OK reports its event before it reaches
 * CloseWith, while Cancel goes there directly. The selection methods are neutral defaults for a
 * book to override: no preselection is taken, no field is named and the value is Null.
 */
#include "platform/deskpack/StdReferenceForm.h"

#include "platform/host/MainController.h"

namespace deskpack {

TStdReferenceForm::TStdReferenceForm(vcl::TComponent* AOwner) : TStdCustomForm(AOwner)
{
    SetName("StdReferenceForm");
    ButtonPanel = new vcl::TPanel(this);
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetParent(this);
    ButtonPanel->SetAlign(vcl::TAlign::alBottom);
    ButtonPanel->SetText("");
    ActionList = new vcl::TActionList(this);
    ActionList->SetName("ActionList");
    OKAction = ActionList->AddAction("OKAction", "OK");
    CancelAction = ActionList->AddAction("CancelAction", "Отмена");
    OKAction->OnExecute = ShowingErrors([this] { OKActionExecute(this); });
    CancelAction->OnExecute = ShowingErrors([this] { CancelActionExecute(this); });
    OKButton = new vcl::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetParent(ButtonPanel);
    OKButton->SetAction(OKAction);
    OKButton->SetDefault(true);
    CancelButton = new vcl::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(ButtonPanel);
    CancelButton->SetAction(CancelAction);
    CancelButton->SetCancel(true);
}

TStdReferenceForm::~TStdReferenceForm() = default;

void TStdReferenceForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                             bool SelectMode)
{
    // The name and the mode are stored before the base Init, so code reached from there can
    // already read SelectMode().
    SetRefName(RefName);
    FSelectMode = SelectMode;
    TStdCustomForm::Init(Obj, Params);
}

bool TStdReferenceForm::Select(const std::string&, const rtl::Variant&)
{
    return false;
}

std::string TStdReferenceForm::GetFieldNames()
{
    return {};
}

rtl::Variant TStdReferenceForm::GetFieldValues(const std::string&)
{
    return rtl::Variant::Null();
}

void TStdReferenceForm::CloseWith(vcl::TModalResult Result)
{
    // A modal dialog ends through its result, which goes back to the code that showed it;
    // otherwise nobody waits for a result, so Result is dropped and the window just closes.
    if (Modal())
        SetModalResult(Result);
    else
        Close();
}

void TStdReferenceForm::OKActionExecute(vcl::TObject*)
{
    // Sent while the dialog is still open, so a listener can read the choice; if the dispatch
    // raises, CloseWith is not reached.
    DispatchEvent(host::EVENT_SAVED, rtl::Variant());
    CloseWith(vcl::mrOk);
}

void TStdReferenceForm::CancelActionExecute(vcl::TObject*)
{
    CloseWith(vcl::mrCancel);
}

} // namespace deskpack
