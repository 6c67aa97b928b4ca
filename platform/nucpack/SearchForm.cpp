/*
 * Runs a list search inside the act of showing a modal window. SetVisible resets the counters,
 * calls the stored routine synchronously and turns its outcome into the modal result. The routine
 * reports back through Advance and polls Cancelled, so cancelling only raises a flag that the
 * routine must notice. GridSearchRoutine builds such a routine for a grid.
 */
#include "platform/nucpack/SearchForm.h"

#include "platform/nucpack/NDBGrid.h"
#include "platform/vcl/VclUtils.h"

namespace nucpack {

TSearchForm::TSearchForm(vcl::TComponent* AOwner, const std::string& caption, const std::string& text, int step,
                         TSearchRoutine routine)
    : vcl::TForm(AOwner), FText(text), FStep(step < 1 ? 1 : step), FRoutine(std::move(routine))
{
    SetName("SearchForm");
    SetCaption(caption);
    SetBorderStyle(vcl::TFormBorderStyle::bsDialog);
    SetPosition(vcl::TPosition::poOwnerFormCenter);
    lblCounter = new vcl::TLabel(this);
    lblCounter->SetName("lblCounter");
    lblCounter->SetParent(this);
    lblCounter->SetCaption(FText + " 0");
    btnCancel = new vcl::TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetCaption("Отмена");
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](vcl::TObject*) { CancelSearch(); };
}

void TSearchForm::SetVisible(bool value)
{
    // Taken before the base call, which changes Visible(). FRunning keeps a nested show from
    // starting a second search.
    bool start = value && !Visible() && Modal() && !FRunning;
    vcl::TForm::SetVisible(value);
    if (!start || !Visible())
        return;
    FRunning = true;
    FCancelled = false;
    FFound = false;
    FScanned = 0;
    lblCounter->SetCaption(FText + " 0");
    try {
        if (FRoutine)
            FRoutine(*this, FFound);
    } catch (...) {
        // Cleared on the way out too, or a later show would never start a search again.
        FRunning = false;
        throw;
    }
    FRunning = false;
    // A match wins over a cancel that came during the same scan.
    SetModalResult(FFound ? vcl::mrOk : FCancelled ? vcl::mrAbort : vcl::mrCancel);
}

void TSearchForm::Advance()
{
    FScanned += FStep;
    lblCounter->SetCaption(FText + " " + std::to_string(FScanned));
    if (OnProgress && CanFireEvents())
        OnProgress(this);
}

TSearchForm::TSearchRoutine TSearchForm::GridSearchRoutine(TNDBGrid& grid, std::string text, std::string fieldName,
                                                           bool matchCase)
{
    // The grid is captured by reference and must outlive the routine; the texts are moved into it.
    return
        [&grid, text = std::move(text), fieldName = std::move(fieldName), matchCase](TSearchForm& form, bool& found) {
            found = false;
            if (text.empty())
                return;
            const std::string needle = matchCase ? text : vcl::detail::UpperText(text);
            std::vector<grid::TGridColumn*> columns;
            if (fieldName.empty())
                columns = grid.ShownColumns();
            else
                columns.push_back(&grid.ColumnByName(fieldName));
            const int n = grid.RowCount();
            int sinceAdvance = 0;
            // Rows up to and including the current one are not searched, so repeating the search
            // finds the next match.
            for (int row = grid.CurrentRow() + 1; row < n; ++row) {
                if (form.Cancelled())
                    return;
                for (grid::TGridColumn* c : columns) {
                    std::string cell = grid.CellDisplayText(row, *c);
                    if (!matchCase)
                        cell = vcl::detail::UpperText(cell);
                    if (cell.find(needle) != std::string::npos) {
                        grid.SetCurrentRow(row);
                        found = true;
                        return;
                    }
                }
                // Only full steps are counted: with a step of 10 and 25 rows without a match,
                // Scanned() ends at 20.
                if (++sinceAdvance == form.Step()) {
                    sinceAdvance = 0;
                    form.Advance();
                }
            }
        };
}

} // namespace nucpack
