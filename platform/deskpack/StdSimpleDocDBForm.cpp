/*
 * Moves a card's record between its XML element and a one-row store that the edits work on through
 * a data set. Loading replaces the row and, for a new record that is not being pasted, fills in
 * defaults; saving and validating first post the pending edit, because both need the typed values
 * in the store. Before a load overwrites the row, a restoring step is handed to KeepForLoad. The
 * data set's own required check is off during these posts, so that Validate alone decides and
 * words the refusal.
 */
#include "platform/deskpack/StdSimpleDocDBForm.h"

#include "platform/deskpack/ClientUtils.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/Format.h"

namespace deskpack {

namespace {

// Runs the step with the data set's required-field check off (Validate
// checks the fields itself, naming them), then puts the check back.
template <class F>
void WithoutRequiredCheck(nucpack::TNDataSet& DataSet, const F& Step)
{
    // The former setting is put back rather than plain true, so a data set that already had the
    // check off keeps it off, also when Step raises.
    const bool check = DataSet.CheckRequired();
    DataSet.SetCheckRequired(false);
    try {
        Step();
    } catch (...) {
        DataSet.SetCheckRequired(check);
        throw;
    }
    DataSet.SetCheckRequired(check);
}

} // namespace

TStdSimpleDocDBForm::TStdSimpleDocDBForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    str_Doc = new nucpack::TNDataStore(this);
    str_Doc->SetName("str_Doc");
    cds_Doc_ = new nucpack::TNDataSet(this);
    cds_Doc_->SetName("cds_Doc_");
    cds_Doc_->SetDataStore(str_Doc);
    ds_Doc = new vcl::TDataSource(this);
    ds_Doc->SetName("ds_Doc");
    ds_Doc->SetDataSet(cds_Doc_);
}

TStdSimpleDocDBForm::~TStdSimpleDocDBForm() = default;

void TStdSimpleDocDBForm::KeepDocRowForLoad()
{
    if (!LoadingRecord())
        return;
    // The row as stored and, while it is edited, the values being edited:
    // a refused record gives both back, so that the card shows and saves
    // what it held before.
    const bool active = cds_Doc_->Active();
    // Only dsEdit counts as editing; in another state just the stored row is kept.
    const bool editing = active && cds_Doc_->State() == nucpack::TDataSetState::dsEdit;
    const nucpack::TNRow stored = str_Doc->GetRecordCount() > 0 ? str_Doc->GetSafeRow(0) : nucpack::TNRow{};
    std::vector<std::pair<nucpack::TNField*, rtl::Variant>> edited;
    if (editing) {
        for (int i = 0; i < cds_Doc_->FieldCount(); ++i) {
            nucpack::TNField* field = cds_Doc_->Fields(i);
            const int f = field->FieldNo();
            // A negative number means the field has no column in the store, so there is no stored
            // value to compare with.
            if (f < 0)
                continue;
            const rtl::Variant value = field->Value();
            // Only changed fields are kept: stored "A" against an edited "B" is, Null against Null
            // is not. The length test guards the index when the row is short or, with no record,
            // empty.
            const bool same = static_cast<std::size_t>(f) < stored.size() &&
                              (stored[static_cast<std::size_t>(f)] == value ||
                               (rtl::VarIsNull(stored[static_cast<std::size_t>(f)]) && rtl::VarIsNull(value)));
            if (!same)
                edited.emplace_back(field, value);
        }
    }
    const bool hadRow = str_Doc->GetRecordCount() > 0;
    // The row and values are captured by copy because the store will hold other data when this
    // runs. The field pointers are raw, so the data set's fields must still exist by then.
    KeepForLoad([this, active, editing, stored, hadRow, edited = std::move(edited)] {
        // An open edit belongs to the row about to be cleared, so it is dropped first.
        if (cds_Doc_->Active() && cds_Doc_->State() != nucpack::TDataSetState::dsBrowse)
            cds_Doc_->Cancel();
        str_Doc->BeginUpdate();
        try {
            str_Doc->Clear();
            if (hadRow)
                str_Doc->AddRow(stored);
        } catch (...) {
            str_Doc->EndUpdate();
            throw;
        }
        str_Doc->EndUpdate();
        // The data set was closed before the load, so it is left closed again.
        if (!active) {
            if (cds_Doc_->Active())
                cds_Doc_->Close();
            return;
        }
        if (!cds_Doc_->Active())
            cds_Doc_->Open();
        cds_Doc_->First();
        if (editing && hadRow) {
            cds_Doc_->Edit();
            for (const auto& [field, value] : edited)
                field->SetValue(value);
        }
    });
}

void TStdSimpleDocDBForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // Must come before Clear below, which destroys the row to be kept.
    KeepDocRowForLoad();
    if (cds_Doc_->Active() && cds_Doc_->State() != nucpack::TDataSetState::dsBrowse)
        cds_Doc_->Cancel();
    str_Doc->Clear();
    str_Doc->AddXMLRow(Element, false);
    if (!cds_Doc_->Active())
        cds_Doc_->Open();
    cds_Doc_->First();
    if (GetIsNew() && !IsPasting()) {
        cds_Doc_->Edit();
        SetDefaultValues();
        // An override of SetDefaultValues may have posted the row itself; then there is nothing
        // left to post.
        if (cds_Doc_->State() != nucpack::TDataSetState::dsBrowse) {
            // Defaults are not checked here: Validate does that on save.
            WithoutRequiredCheck(*cds_Doc_, [this] { cds_Doc_->Post(); });
        }
    }
}

void TStdSimpleDocDBForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    WithoutRequiredCheck(*cds_Doc_, [this] { cds_Doc_->CheckBrowseMode(); });
    // With no row, the element keeps only what the base wrote.
    if (str_Doc->GetRecordCount() == 0)
        return;
    for (int f = 0; f < str_Doc->FieldCount(); ++f) {
        const std::string& name = str_Doc->FieldDefs(f).Name;
        if (name == "ID" || name == "VERSION")
            continue; // the card's own, set by the base
        if (str_Doc->IsNull(0, f))
            Element.removeAttribute(name);
        else
            Element.setAttribute(name, str_Doc->GetAsString(0, f));
    }
}

void TStdSimpleDocDBForm::Validate()
{
    TStdDocumentForm::Validate();
    WithoutRequiredCheck(*cds_Doc_, [this] { cds_Doc_->CheckBrowseMode(); });
    for (int i = 0; i < cds_Doc_->FieldCount(); ++i) {
        nucpack::TNField* field = cds_Doc_->Fields(i);
        const int storeField = field->FieldNo();
        // A field is required if either the data set's field or the store's definition says so;
        // the sign test keeps a field without a column from indexing FieldDefs.
        const bool required = field->Required() || (storeField >= 0 && str_Doc->FieldDefs(storeField).Required);
        if (!required || !IsFieldEmpty(field))
            continue;
        // The text is made first and thrown after RequireField, whose own ENError is swallowed, so
        // the user sees the wording of getRequiredMessage. The loop ends here, so only the first
        // empty field is reported.
        const std::string message = getRequiredMessage(field);
        try {
            RequireField(field, true); // moves the focus to the field's edit
        } catch (const nucpack::ENError&) {
        }
        throw nucpack::ENError(message, nucpack::NERR_INPUT);
    }
}

void TStdSimpleDocDBForm::SetDefaultValues() {}

std::string TStdSimpleDocDBForm::getRequiredMessage(nucpack::TNField* Field)
{
    return rtl::Format(SRequiredFieldEmpty, FieldCaption(Field));
}

} // namespace deskpack
