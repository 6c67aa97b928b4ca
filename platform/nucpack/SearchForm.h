// The kernel's search window: shown modally while a search routine walks a
// list, it counts the rows scanned and lets the user cancel.
#pragma once

#include <functional>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace nucpack {

class TNDBGrid;

class TSearchForm : public vcl::TForm {
public:
    // The routine walks the rows, calls Advance() after every Step() rows
    // without a match, stops when Cancelled() and sets found on a match.
    using TSearchRoutine = std::function<void(TSearchForm& Form, bool& Found)>;

    // caption: the window's caption; text: the counter's label
    // ("Просканировано записей:"); step: rows per Advance (at least 1).
    TSearchForm(vcl::TComponent* AOwner, const std::string& caption, const std::string& text, int step,
                TSearchRoutine routine);

    // Showing the window modally runs the routine; the modal result is
    // mrOk when it found a row, mrAbort when the user cancelled and mrCancel
    // when the rows ran out.
    void SetVisible(bool value) override;

    int Step() const { return FStep; }
    // Rows scanned so far, as Advance counted them.
    int Scanned() const { return FScanned; }
    // Counts Step() more rows, shows the count and fires OnProgress (where
    // the user side may cancel).
    void Advance();
    bool Cancelled() const { return FCancelled; }
    // The cancel button's work.
    void CancelSearch() { FCancelled = true; }
    bool Found() const { return FFound; }

    vcl::TLabel* lblCounter = nullptr;
    vcl::TButton* btnCancel = nullptr;
    vcl::TNotifyEvent OnProgress;

    // A routine that looks for the text in a grid's shown cells (or only in
    // the column of fieldName), from the row after the current one to the
    // end; a match becomes the current row. Without matchCase both sides are
    // compared upper-cased by the Unicode rules.
    static TSearchRoutine GridSearchRoutine(TNDBGrid& grid, std::string text, std::string fieldName = {},
                                            bool matchCase = false);

private:
    std::string FText;
    int FStep;
    int FScanned = 0;
    bool FCancelled = false;
    bool FFound = false;
    bool FRunning = false;
    TSearchRoutine FRoutine;
};

} // namespace nucpack
