/*
 * Implements a form for editing a semicolon-separated payment identifier and the reference object
 * that exposes it. Select hands each name and value to TakeOption, which fills either the edit or
 * the list of options; Get_FieldValues reads the current text back, as an array for KeyString or
 * as joined text for CaptionString. Both results leave out the first two elements of the
 * identifier. The form is the only holder of this state, so the reference reaches it through
 * Form() on each call.
 */
#include "host/PaymentIndexEdit.h"

#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/Reference.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace hostapp {

namespace {

constexpr const char* kValueField = "KeyString";
constexpr const char* kCaptionField = "CaptionString";

// Keeps empty items: "a;;b" gives three, and an empty text gives one empty item, so the result is
// never empty.
std::vector<std::string> Split(const std::string& Text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = Text.find(';', start);
        items.push_back(Text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

} // namespace

TPaymentIndexEditForm::TPaymentIndexEditForm(vcl::TComponent* AOwner) : TStdCustomForm(AOwner)
{
    SetName("frmPaymentIndexEdit");
    SetCaption("Расшифровка идентификатора платежа");
    deskpack::TFormBuilder ui(*this, this);
    edtOptions = ui.Edit("edtOptions", "Параметры:");
    edtOptions->SetReadOnly(true);
    edtValue = ui.Edit("edtValue", "Идентификатор платежа:");
    OKButton = ui.Add<vcl::TButton>("OKButton");
    OKButton->SetCaption("OK");
    OKButton->OnClick = [this](vcl::TObject* s) { OKButtonClick(s); };
}

void TPaymentIndexEditForm::TakeOption(const std::string& Name, const std::string& Value)
{
    // The value itself goes straight to the edit and is not listed among the options; the
    // read-only state stays as it was.
    if (rtl::SameText(Name, kValueField)) {
        edtValue->SetText(Value);
        return;
    }
    bool found = false;
    for (auto& [name, value] : FOptions)
        if (rtl::SameText(name, Name)) {
            // A repeated name, in any letter case, replaces the value but keeps its first spelling
            // and position.
            value = Value;
            found = true;
        }
    if (!found)
        FOptions.emplace_back(Name, Value);
    std::string text;
    bool readOnly = false;
    for (const auto& [name, value] : FOptions) {
        text += (text.empty() ? "" : "; ") + name + "=" + value;
        // Worked out afresh from all options on each call, so a later ReadOnly=0 makes the edit
        // and the button usable again. Only the exact value "1" locks them.
        readOnly = readOnly || (rtl::SameText(name, "ReadOnly") && value == "1");
    }
    edtOptions->SetText(text);
    edtValue->SetReadOnly(readOnly);
    OKButton->SetEnabled(!readOnly);
}

std::vector<std::string> TPaymentIndexEditForm::Elements() const
{
    std::vector<std::string> items = Split(edtValue->Text());
    // "A;B;C;D" leaves C and D. The minimum keeps the erase within the vector when there are fewer
    // than two items, as with "A", which leaves nothing.
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, items.size())));
    return items;
}

rtl::Variant TPaymentIndexEditForm::KeyValue() const
{
    const std::vector<std::string> items = Elements();
    // Null means at most two elements were entered; "A;B;" still gives an array, holding one empty
    // string.
    if (items.empty())
        return rtl::Variant::Null();
    rtl::VariantArray value;
    for (const std::string& item : items)
        value.emplace_back(item);
    return rtl::Variant(std::move(value));
}

std::string TPaymentIndexEditForm::CaptionValue() const
{
    const std::vector<std::string> items = Elements();
    std::string text;
    // The caption stops after nine elements, whereas KeyValue returns all of them. No separator
    // precedes the first.
    for (std::size_t i = 0; i < items.size() && i < 9; ++i)
        text += (i ? ";" : "") + items[i];
    return text;
}

void TPaymentIndexEditForm::OKButtonClick(vcl::TObject*)
{
    if (!OKButton->Enabled())
        return;
    // Dispatched before Close, while the form from which the values are read is still open.
    DispatchEvent(host::EVENT_SAVED, rtl::Variant());
    Close();
}

namespace {

class TPaymentIndexEditReference final : public deskpack::TStdReference {
public:
    using TStdReference::TStdReference;

    bool Select(const std::string& FieldNames, const rtl::Variant& Values) override
    {
        // Null and cleared values become an empty string, so selecting KeyString with Null empties
        // the edit.
        Form().TakeOption(FieldNames,
                          rtl::VarIsNull(Values) || rtl::VarIsClear(Values) ? std::string() : rtl::VarToStr(Values));
        return true;
    }
    rtl::Variant Get_FieldValues(const std::string& FieldName) override
    {
        if (rtl::SameText(FieldName, kValueField))
            return Form().KeyValue();
        if (rtl::SameText(FieldName, kCaptionField))
            return rtl::Variant(Form().CaptionValue());
        return rtl::Variant::Null();
    }

protected:
    void InternalInit() override
    {
        TStdReference::InternalInit();
        OpenWindow(vcl::CreateForm<TPaymentIndexEditForm>(),
                   [&](TPaymentIndexEditForm& window) { window.Init(AsClientObject(), GetParams()); });
    }

private:
    TPaymentIndexEditForm& Form()
    {
        // The cast gives null both for a missing window and for one of another type, so either
        // case ends in the exception below.
        auto* form = dynamic_cast<TPaymentIndexEditForm*>(EnsureWindow());
        if (!form)
            throw rtl::EInvalidOperation("Окно расшифровки идентификатора платежа закрыто");
        return *form;
    }
};

} // namespace

com::ComPtr<host::IClientObject> MakePaymentIndexEditReference()
{
    return com::MakeComObject<TPaymentIndexEditReference>().As<host::IClientObject>();
}

} // namespace hostapp
