/*
 * Lets the user pick one token of an account number mask with five radio buttons, the last of
 * which also needs a number generator chosen in a reference edit. Select turns a stored value into
 * a button and, where needed, a generator; Token does the reverse, and GetFieldValues hands its
 * result back. The checked button is the state they share, and Choose is the way the code changes
 * it, so that the generator picker's read-only state follows. TAccountMaskReference opens the form
 * as a window.
 */
#include "books/accounts/AccountMaskList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

Tfrm_AccountMaskReference::Tfrm_AccountMaskReference(vcl::TComponent* AOwner) : TStdReferenceForm(AOwner)
{
    SetName("frm_AccountMaskReference");
    SetCaption("Маска счета");
    SetBounds(0, 0, 330, 210);
    // Builds one button owned by the form. The click handler uses rbtnNumgenerator and
    // cmb_Numgenerator, which are assigned further down, so a button must not be clicked or chosen
    // before then.
    const auto radio = [this](const char* Name, const char* Caption, int Top) {
        auto* b = new vcl::TRadioButton(this);
        b->SetName(Name);
        b->SetParent(this);
        b->SetCaption(Caption);
        b->SetBounds(16, Top, 200, 17);
        b->OnClick = [this](vcl::TObject* Sender) { rbtnNumgeneratorClick(Sender); };
        return b;
    };
    rbtnAccountNumber = radio("rbtnAccountNumber", "Номер счета организации", 12);
    rbtnBalanceAccount = radio("rbtnBalanceAccount", "Номер балансового счета", 36);
    rbtnAcctype = radio("rbtnAcctype", "Признак сальдо", 60);
    rbtnUserString = radio("rbtnUserString", "Ручной ввод", 84);
    rbtnNumgenerator = radio("rbtnNumgenerator", "Генератор номеров", 108);
    deskpack::TFormBuilder ui(*this, this);
    cmb_Numgenerator = ui.RefEdit("cmb_Numgenerator", "",
                                  {"NUMGENERATOR", "NAME", "NAME", "", &product::ClientDM().Store("NUMGENERATOR")});
    cmb_Numgenerator->SetBounds(32, 130, 280, 21);
    // Has to come after the generator picker is created, because Choose ends by setting that
    // picker's read-only state.
    Choose(rbtnAccountNumber);
    OnShow = [this](vcl::TObject* Sender) { rbtnNumgeneratorClick(Sender); };
}

// Unchecks the other buttons itself before checking the given one, so exactly one is left checked.
// Button must be one of the five and not null.
void Tfrm_AccountMaskReference::Choose(vcl::TRadioButton* Button)
{
    for (vcl::TRadioButton* b : {rbtnAccountNumber, rbtnBalanceAccount, rbtnAcctype, rbtnUserString, rbtnNumgenerator})
        if (b != Button && b->Checked())
            b->SetChecked(false);
    if (!Button->Checked())
        Button->SetChecked(true);
    // Called directly, so the picker is brought up to date even when the button was already
    // checked and nothing changed.
    rbtnNumgeneratorClick(Button);
}

// Looks at the generator button, not at the sender, so any of the buttons, OnShow or Choose may
// call it. The picker's value is kept while it is read-only.
void Tfrm_AccountMaskReference::rbtnNumgeneratorClick(vcl::TObject*)
{
    cmb_Numgenerator->SetReadOnly(!rbtnNumgenerator->Checked());
}

std::string Tfrm_AccountMaskReference::Token() const
{
    if (rbtnAccountNumber->Checked())
        return STokenAccountNumber;
    if (rbtnBalanceAccount->Checked())
        return STokenBalance;
    if (rbtnAcctype->Checked())
        return STokenBalanceType;
    if (rbtnUserString->Checked())
        return STokenUserString;
    // A generator named GEN1 gives "%GEN1%". With the button checked but no generator chosen, the
    // function falls through to the empty string, which Select reports as false.
    if (rbtnNumgenerator->Checked() && !cmb_Numgenerator->IsEmpty()) {
        const std::string name = rtl::VarToStr(cmb_Numgenerator->KeyValue());
        if (!name.empty())
            return "%" + name + "%";
    }
    return {};
}

bool Tfrm_AccountMaskReference::Select(const std::string&, const rtl::Variant& Value)
{
    // Null, unset and empty values leave the current choice as it was and return false.
    const std::string text = rtl::VarIsNull(Value) || rtl::VarIsClear(Value) ? std::string() : rtl::VarToStr(Value);
    if (text.empty())
        return false;
    const std::pair<const char*, vcl::TRadioButton*> fixed[] = {{STokenAccountNumber, rbtnAccountNumber},
                                                                {STokenBalance, rbtnBalanceAccount},
                                                                {STokenBalanceType, rbtnAcctype},
                                                                {STokenUserString, rbtnUserString}};
    bool chosen = false;
    for (const auto& [token, button] : fixed)
        if (text == token) {
            Choose(button);
            chosen = true;
        }
    if (!chosen) {
        Choose(rbtnNumgenerator);
        // "%GEN1%" becomes GEN1, the key given to the picker. Text made of percent signs alone
        // leaves no name, so the picker is cleared and the result is false.
        const std::string name = rtl::StringReplace(text, "%", "", rtl::rfReplaceAll);
        if (name.empty())
            cmb_Numgenerator->Clear();
        else
            cmb_Numgenerator->SetKeyValue(rtl::Variant(name));
    }
    return !Token().empty();
}

std::string Tfrm_AccountMaskReference::GetFieldNames()
{
    return "CODE;CAPTION";
}

rtl::Variant Tfrm_AccountMaskReference::GetFieldValues(const std::string&)
{
    return rtl::Variant(Token());
}

void TAccountMaskReference::InternalInit()
{
    TStdReference::InternalInit();
    // The base initialisation runs first; the window is then created and set up through the
    // callback.
    OpenWindow(vcl::CreateForm<Tfrm_AccountMaskReference>(),
               [&](Tfrm_AccountMaskReference& window) { window.Init("", AsClientObject(), "", true); });
}

KADREF_REGISTER_OBJECT_CLASS(TAccountMaskReference);

} // namespace accounts
