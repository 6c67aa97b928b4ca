/*
 * Builds two modal dialogs and registers them under their processor names. Each registration pairs
 * a function that makes the form from the call's values with one that reads the answer from that
 * form. The constructors parse the parameters and create the controls in code; OKButtonClick
 * checks the input and sets mrOk, while the cancel button carries mrCancel itself. ParamsXML reads
 * the controls directly, so it must be called while the form still exists.
 */
#include "host/HostDialogs.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

#include <pugixml.hpp>

#include <sstream>

namespace hostapp {

namespace {

// The one PARAMS element of a parameter text ("" gives an empty one).
pugi::xml_node ReadParams(pugi::xml_document& doc, const std::string& text, const char* dialog)
{
    // Blank text gives an empty element whose attributes all read as "", so the dialog runs on its
    // defaults. The returned node is only a handle into doc, which must outlive it.
    if (rtl::Trim(text).empty())
        return doc.append_child("PARAMS");
    // The sibling test refuses text with a second root, such as "<PARAMS/><X/>".
    if (!doc.load_string(text.c_str()) || !doc.document_element() || doc.document_element().next_sibling())
        throw rtl::EConvertError(std::string("Параметры обработки ") + dialog +
                                 " должны быть одним XML-элементом: " + text);
    return doc.document_element();
}

std::string ElementXml(const pugi::xml_node& node)
{
    std::ostringstream out;
    // format_raw writes the element without indentation or added line breaks.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

vcl::TButton* AddButton(vcl::TForm& form, const char* name, const char* caption)
{
    auto* button = new vcl::TButton(&form);
    button->SetName(name);
    button->SetParent(&form);
    button->SetCaption(caption);
    return button;
}

// An attribute name the answer may carry: letters, digits and "_", not
// beginning with a digit.
bool IsAttributeName(std::string_view name)
{
    // "DATE_2" passes, while "2DATE" and an empty name do not. The explicit ranges keep the test
    // independent of the locale.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// A namespace-scope object, constructed during static initialisation. Its second function casts
// without a check, so it must only be given a form made by the first.
const THostDialogRegistration kDateGroundConfirm("DATEGROUNDCONFIRM",
                                                 {[](const TProcessValues& values) -> vcl::TOwnedPtr<vcl::TCustomForm> {
                                                      return vcl::CreateForm<TDateGroundConfirmDialog>(values);
                                                  },
                                                  [](vcl::TCustomForm& form) {
                                                      return static_cast<TDateGroundConfirmDialog&>(form).ParamsXML();
                                                  }});

const THostDialogRegistration kBudgetCodeSelect("BUDGETCODESELECT",
                                                {[](const TProcessValues& values) -> vcl::TOwnedPtr<vcl::TCustomForm> {
                                                     return vcl::CreateForm<TBudgetCodeSelectDialog>(values);
                                                 },
                                                 [](vcl::TCustomForm& form) {
                                                     return static_cast<TBudgetCodeSelectDialog&>(form).ParamsXML();
                                                 }});

} // namespace

TDateGroundConfirmDialog::TDateGroundConfirmDialog(const TProcessValues& Values) : vcl::TForm(nullptr)
{
    SetName("dlgDateGroundConfirm");
    pugi::xml_document doc;
    const pugi::xml_node params = ReadParams(doc, Values.Params, "DATEGROUNDCONFIRM");
    // A missing attribute reads as "", so the first character tells whether a name was given;
    // without one, "DATE" stays. The name is checked because ParamsXML later writes it as an
    // attribute name.
    if (const char* field = params.attribute("DATE_FIELD_NAME").value(); *field) {
        if (!IsAttributeName(field))
            throw rtl::EConvertError(std::string("Неверное имя поля даты: ") + field);
        FDateFieldName = field;
    }
    FDateRequired = std::string_view(params.attribute("DATE_REQUIRED").value()) == "1";
    const std::string caption = params.attribute("INPUT_FORM_CAPTION").value();
    SetCaption(caption.empty() ? "Подтверждение" : caption);

    edtDate = new nucpack::TNDateEdit(this);
    edtDate->SetName("edtDate");
    edtDate->SetParent(this);
    lblDate = new vcl::TLabel(this);
    lblDate->SetName("lblDate");
    lblDate->SetParent(this);
    lblDate->SetCaption("Дата:");
    lblDate->SetFocusControl(edtDate);
    edtDescription = new vcl::TMemo(this);
    edtDescription->SetName("edtDescription");
    edtDescription->SetParent(this);
    lblDescription = new vcl::TLabel(this);
    lblDescription->SetName("lblDescription");
    lblDescription->SetParent(this);
    lblDescription->SetCaption("Основание:");
    lblDescription->SetFocusControl(edtDescription);
    const bool showDescription = std::string_view(params.attribute("NOT_SHOW_DESCRIPTION_FIELD").value()) != "1";
    // Hidden rather than left out: the memo exists in either case, and ParamsXML tests its
    // visibility to decide whether to write DESCRIPTION.
    edtDescription->SetVisible(showDescription);
    lblDescription->SetVisible(showDescription);

    OKButton = AddButton(*this, "OKButton", "OK");
    OKButton->SetDefault(true);
    // An exception from the checks is shown as a message here, and the form stays open because
    // OKButtonClick sets the modal result last.
    OKButton->OnClick = [this](vcl::TObject* sender) {
        try {
            OKButtonClick(sender);
        } catch (const std::exception& e) {
            nucpack::ShowMessage(e.what(), nucpack::NMB_OK | nucpack::NMB_ICONERROR);
        }
    };
    CancelButton = AddButton(*this, "CancelButton", "Отмена");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(vcl::mrCancel);
}

void TDateGroundConfirmDialog::OKButtonClick(vcl::TObject*)
{
    if (FDateRequired && edtDate->IsEmpty()) {
        edtDate->SetFocus();
        nucpack::ShowMessage(SDateRequired, nucpack::NMB_OK | nucpack::NMB_ICONWARNING);
        return;
    }
    // An empty date that is not required gets here too. Anything CheckDate raises skips the next
    // line, so the form does not close.
    edtDate->CheckDate();
    SetModalResult(vcl::mrOk);
}

std::string TDateGroundConfirmDialog::ParamsXML() const
{
    pugi::xml_document doc;
    pugi::xml_node params = doc.append_child("PARAMS");
    // An empty date still yields the attribute, with an empty value. The temporary string behind
    // c_str() lives until the end of the statement, long enough for set_value to copy it.
    params.append_attribute(FDateFieldName.c_str())
        .set_value(edtDate->IsEmpty() ? "" : nucpack::DateTimeToNString(edtDate->Date()).c_str());
    if (edtDescription->Visible())
        params.append_attribute("DESCRIPTION").set_value(edtDescription->Text().c_str());
    return ElementXml(params);
}

TBudgetCodeSelectDialog::TBudgetCodeSelectDialog(const TProcessValues& Values) : vcl::TForm(nullptr)
{
    SetName("dlgBudgetCodeSelect");
    rtl::TCallParams params(Values.Params);
    // Only the caption depends on the action; the list and the answer are built the same way for
    // both.
    SetCaption(params.Value("action") == "delete_code_other_budget" ? "Удалить из бюджетов" : "Копировать в бюджеты");

    lstBudgets = new vcl::TCheckListBox(this);
    lstBudgets->SetName("lstBudgets");
    lstBudgets->SetParent(this);
    lblBudgets = new vcl::TLabel(this);
    lblBudgets->SetName("lblBudgets");
    lblBudgets->SetParent(this);
    lblBudgets->SetCaption("Бюджеты:");
    lblBudgets->SetFocusControl(lstBudgets);

    deskpack::TSysDM& sys = deskpack::SysDM();
    const std::int64_t current = sys.CurrentBudgetID();
    const std::string year = std::to_string(sys.FinYear());
    const xml::Document reply =
        nucpack::ExecXMLResult("<DATASTORE action=\"load\" provider=\"BUDGET\" packet_size=\"-1\" offset=\"0\">"
                               "<PARAM NAME=\"FINYEAR\" VALUE=\"" +
                               year + "\"/></DATASTORE>");
    for (const xml::Element& row : reply.documentElement().childNodes()) {
        // The leading "0" keeps stoll from throwing on an empty ID: "" becomes 0 and is skipped
        // below, while "13" is read as "013", which is 13 in base ten.
        const std::int64_t id = std::stoll("0" + row.getAttribute("ID"));
        if (id <= 0 || id == current)
            continue;
        // Both lists grow together, so item i of the list box belongs to FBudgetIDs[i]; ParamsXML
        // relies on this.
        FBudgetIDs.push_back(id);
        lstBudgets->Items().Add(row.getAttribute("CAPTION"));
    }

    OKButton = AddButton(*this, "OKButton", "OK");
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](vcl::TObject* sender) { OKButtonClick(sender); };
    CancelButton = AddButton(*this, "CancelButton", "Отмена");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(vcl::mrCancel);
}

void TBudgetCodeSelectDialog::OKButtonClick(vcl::TObject*)
{
    // Refusing an empty choice here means that a form closed by this handler has at least one ID
    // to answer.
    if (lstBudgets->CheckedCount() == 0) {
        nucpack::ShowMessage(SNoBudgetChosen, nucpack::NMB_OK | nucpack::NMB_ICONWARNING);
        return;
    }
    SetModalResult(vcl::mrOk);
}

std::string TBudgetCodeSelectDialog::ParamsXML() const
{
    // With IDs 13, 14 and 15 and the first and last ticked, the list becomes "13,15". Digits and
    // commas need no XML escaping, so the element is put together as plain text.
    std::string list;
    for (std::size_t i = 0; i < FBudgetIDs.size(); ++i)
        if (lstBudgets->Checked(static_cast<int>(i)))
            list += (list.empty() ? "" : ",") + std::to_string(FBudgetIDs[i]);
    return "<PARAMS BUDGET_ID_LIST=\"" + list + "\"/>";
}

} // namespace hostapp
