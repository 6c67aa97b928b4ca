// The coordinate panel of a budget profile: one code edit per coordinate of
// the profile, each bound to the same-named field of a data set, with its
// label.
//
//     CoordinateForm->SetDataSource(cds_Doc_);
//     CoordinateForm->SetProfile("KCSR_BUDGET");
//
// A coordinate edit is a reference edit on the code book of its field (the
// field name less "_CODE": "KCSR_CODE" picks from "KCSR", the row's CODE
// taken as the key). The user may also type the code: leaving the edit
// writes it in its kept form (laid out by the book's code mask, without
// dots), an emptied edit writing Null.
#pragma once

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <string>
#include <vector>

namespace product {

// One coordinate: a data-aware reference edit that takes typed codes.
class TCoordinateEdit : public deskpack::TDBReferenceEdit {
public:
    explicit TCoordinateEdit(vcl::TComponent* AOwner = nullptr);

    // The code mask typed codes are laid out by ("" keeps them as typed).
    const std::string& CodeMask() const { return FCodeMask; }
    void SetCodeMask(const std::string& Value) { FCodeMask = Value; }

    // Takes the typed text as the key (the code in its kept form).
    void DoExit() override;

protected:
    bool UserInsert(const std::u32string& Text) override;
    void UserBackspace() override;
    void UserDelete() override;

private:
    bool CanType() const;
    std::string FCodeMask;
    bool FTyped = false;
};

class TCoordinateForm : public vcl::TFrame {
public:
    explicit TCoordinateForm(vcl::TComponent* AOwner = nullptr);

    // The data set the edits show and write (the record's, a line's).
    nucpack::TNDataSet* DataSource() const { return FDataSource; }
    void SetDataSource(nucpack::TNDataSet* DataSet);

    // Replaces the edits by one per coordinate of the profiles ("" clears
    // them). An unknown profile raises ENError and keeps the edits there
    // were.
    void SetProfile(const std::string& Profiles);
    const std::string& Profile() const { return FProfile; }

    // The coordinate edits in profile order.
    std::vector<deskpack::TDBReferenceEdit*> GetRefEditComponents() const;
    // The edit of the field, or null.
    TCoordinateEdit* EditOf(const std::string& FieldName) const;

    // The edit of that field keeps its value (read-only) or takes input
    // again; a field the panel lacks is passed over.
    void SetReadOnlyForReference(const std::string& FieldName, bool ReadOnly);
    // Every edit at once; later coordinates of SetProfile follow it.
    void SetReadOnly(bool ReadOnly);
    bool ReadOnly() const { return FReadOnly; }

private:
    struct TCoordinate {
        vcl::TLabel* Label;
        TCoordinateEdit* Edit;
    };
    std::vector<TCoordinate> FCoordinates;
    nucpack::TNDataSet* FDataSource = nullptr;
    std::string FProfile;
    bool FReadOnly = false;
};

} // namespace product
