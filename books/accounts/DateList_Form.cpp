/*
 * Lets the user pick a date as a working day, an operational day, a typed date or no date, and
 * passes the choice on as a code or a caption. The radio buttons and DateEdit hold the whole
 * state: Select sets them from a value, while Code and CodeCaption read them back for
 * GetFieldValues. Choose is the way the code switches buttons, and it brings the date field into
 * line each time.
 */
#include "books/accounts/DateList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

Tfrm_DateReference::Tfrm_DateReference(vcl::TComponent* AOwner) : TStdReferenceForm(AOwner)
{
    SetName("frm_DateReference");
    SetCaption("Выбор даты");
    SetBounds(0, 0, 260, 190);
    const auto radio = [this](const char* Name, const char* Caption, int Top) {
        auto* b = new vcl::TRadioButton(this);
        b->SetName(Name);
        b->SetParent(this);
        b->SetCaption(Caption);
        b->SetBounds(16, Top, 150, 17);
        b->OnClick = [this](vcl::TObject* Sender) { rbtn_DateClick(Sender); };
        return b;
    };
    rbtn_None = radio("rbtn_None", "Не указана", 12);
    rbtn_Workday = radio("rbtn_Workday", SCaptionWorkDay, 36);
    rbtn_Operday = radio("rbtn_Operday", SCaptionOperDay, 60);
    rbtn_Date = radio("rbtn_Date", "Дата:", 84);
    DateEdit = new nucpack::TNDateEdit(this);
    DateEdit->SetName("DateEdit");
    DateEdit->SetParent(this);
    DateEdit->SetBounds(80, 82, 100, 21);
    rbtn_None->SetEnabled(false);
    // Choose goes through all four buttons and its handler writes to DateEdit, so this call has to
    // wait until every one of them exists.
    Choose(rbtn_None);
    OnShow = [this](vcl::TObject* Sender) { rbtn_DateClick(Sender); };
}

void Tfrm_DateReference::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                              bool SelectMode)
{
    TStdReferenceForm::Init(RefName, Obj, Params, SelectMode);
    // The word's presence anywhere in the parameters is what counts. It also steers ChooseDefault,
    // which falls back to the working day when an empty date is not allowed.
    rbtn_None->SetEnabled(Params.find("ALLOWS_EMPTY") != std::string::npos);
}

void Tfrm_DateReference::Choose(vcl::TRadioButton* Button)
{
    for (vcl::TRadioButton* b : {rbtn_None, rbtn_Workday, rbtn_Operday, rbtn_Date})
        if (b != Button && b->Checked())
            b->SetChecked(false);
    if (!Button->Checked())
        Button->SetChecked(true);
    // The handler is called directly because a button that is already ticked is not set again
    // above, and the date field must still be brought into line.
    rbtn_DateClick(Button);
}

void Tfrm_DateReference::ChooseDefault()
{
    Choose(rbtn_None->Enabled() ? rbtn_None : rbtn_Workday);
}

void Tfrm_DateReference::rbtn_DateClick(vcl::TObject*)
{
    const bool date = rbtn_Date->Checked();
    DateEdit->SetReadOnly(!date);
    // Leaving the date choice discards the typed date, so coming back to it starts with an empty
    // field.
    if (!date)
        DateEdit->SetText("");
}

std::string Tfrm_DateReference::Code() const
{
    if (rbtn_Workday->Checked())
        return SDateWorkDay;
    if (rbtn_Operday->Checked())
        return SDateOperDay;
    // A ticked date button with an empty field gives the same empty code as no date.
    if (rbtn_Date->Checked())
        return DateEdit->IsEmpty() ? std::string() : nucpack::DateTimeToNString(DateEdit->Date());
    return {};
}

std::string Tfrm_DateReference::CodeCaption() const
{
    if (rbtn_Workday->Checked())
        return SCaptionWorkDay;
    if (rbtn_Operday->Checked())
        return SCaptionOperDay;
    if (rbtn_Date->Checked())
        return DateEdit->Text();
    return {};
}

bool Tfrm_DateReference::Select(const std::string& FieldName, const rtl::Variant& Value)
{
    const std::string text = rtl::VarIsNull(Value) || rtl::VarIsClear(Value) ? std::string() : rtl::VarToStr(Value);
    if (rtl::SameText(FieldName, "CODE")) {
        rtl::TDateTime date = 0;
        if (text.empty())
            ChooseDefault();
        else if (text == SDateWorkDay)
            Choose(rbtn_Workday);
        else if (text == SDateOperDay)
            Choose(rbtn_Operday);
        else if (nucpack::TryNStringToDateTime(text, date) && date != 0) {
            Choose(rbtn_Date);
            DateEdit->SetDate(date);
        } else
            ChooseDefault();
        // A code is accepted in every case: an unreadable one, or one that reads as date 0,
        // selects the default. A caption that is no date is refused instead.
        return true;
    }
    if (rtl::SameText(FieldName, "CAPTION")) {
        if (text.empty()) {
            ChooseDefault();
        } else if (text == SCaptionWorkDay) {
            Choose(rbtn_Workday);
        } else if (text == SCaptionOperDay) {
            Choose(rbtn_Operday);
        } else {
            Choose(rbtn_Date);
            DateEdit->SetText(text);
            // After a refusal the date button stays ticked over an empty field, so the earlier
            // choice is not restored and Code gives "".
            if (DateEdit->IsEmpty() || !DateEdit->IsValid()) {
                DateEdit->SetText("");
                return false;
            }
        }
        return true;
    }
    return false;
}

std::string Tfrm_DateReference::GetFieldNames()
{
    return "CODE;CAPTION";
}

rtl::Variant Tfrm_DateReference::GetFieldValues(const std::string& FieldNames)
{
    const auto value = [this](const std::string& Name) {
        if (rtl::SameText(Name, "CODE"))
            return rtl::Variant(Code());
        if (rtl::SameText(Name, "CAPTION"))
            return rtl::Variant(CodeCaption());
        return rtl::Variant(std::string());
    };
    const std::vector<std::string> names = rtl::SplitList(FieldNames, ';');
    // A single name gives a plain value and several give an array in the order asked: "CAPTION"
    // returns one string, "CODE;CAPTION" an array of two. An unknown name yields an empty string,
    // which keeps the positions aligned.
    if (names.size() <= 1)
        return value(names.empty() ? std::string() : names.front());
    rtl::VariantArray values;
    for (const std::string& name : names)
        values.push_back(value(name));
    return rtl::Variant(std::move(values));
}

void TDateReference::InternalInit()
{
    TStdReference::InternalInit();
    OpenWindow(vcl::CreateForm<Tfrm_DateReference>(),
               [&](Tfrm_DateReference& window) { window.Init("", AsClientObject(), GetParams(), true); });
}

KADREF_REGISTER_OBJECT_CLASS(TDateReference);
KADREF_REGISTER_REFERENCE_NAME("DATEREF", "DateReference");

} // namespace accounts
