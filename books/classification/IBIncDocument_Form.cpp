/*
 * Edits one income code through a data store and the data set of the card: the constructor
 * declares the fields in both, applies the coordinate profile to both, and binds the memo and the
 * coordinate form to the data set. FormShow then fills the coordinates of a new record with "0",
 * and Validate checks the name before five of the coordinates.
 */
#include "books/classification/IBIncDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/Budget_dm.h"
#include "platform/rtl/Exceptions.h"

namespace classification {

TIBIncDocumentForm::TIBIncDocumentForm(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("IBIncDocumentForm");
    SetCaption("КБК получателей МБТ");
    str_Doc->AddField("ID", nucpack::ftLargeint);
    str_Doc->AddField("VERSION", nucpack::ftLargeint);
    str_Doc->AddField("BUDGET_ID", nucpack::ftLargeint);
    str_Doc->AddField("DESCRIPTION", nucpack::ftString, 2000);
    str_Doc->SetKeyFields("ID");
    str_Doc->AddIndex("ID", "ID");
    product::Budget_dm::ApplyProfileToDataStoreFields(*str_Doc, IBIncProfile);
    for (const char* name : {"ID", "VERSION", "BUDGET_ID"})
        cds_Doc_->AddField(name, nucpack::fkData, nucpack::ftLargeint);
    cds_Doc_->AddField("DESCRIPTION", nucpack::fkData, nucpack::ftString).SetDisplayLabel("Наименование");
    product::Budget_dm::ApplyProfileToDataSet(*cds_Doc_, IBIncProfile);

    deskpack::TFormBuilder ui(*this, this);
    edtDescription =
        ui.Add<controls::TQzDBMemo>("edtDescription", {"lblDescription", "Наименование:", &lblDescription});
    // Equals the size of DESCRIPTION in the store, so typed text cannot outgrow the field; change
    // the two together.
    edtDescription->SetMaxLength(2000);
    edtDescription->SetDataSource(ds_Doc);
    edtDescription->SetDataField("DESCRIPTION");
    IncCoordinateForm = new product::TCoordinateForm(this);
    IncCoordinateForm->SetName("IncCoordinateForm");
    IncCoordinateForm->SetParent(this);
    IncCoordinateForm->SetDataSource(cds_Doc_);
    IncCoordinateForm->SetProfile(IBIncProfile);
}

void TIBIncDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdSimpleDocDBForm::FormShow(Sender);
    // A negative ID marks a new record; a code with an ID of 0 or more keeps its own coordinates.
    if (ID() < 0) {
        // Values can be set only while the data set is being edited, so a browsing one is switched
        // first and one already in insert or edit is left alone.
        if (cds_Doc_->State() == nucpack::TDataSetState::dsBrowse)
            cds_Doc_->Edit();
        product::Budget_dm::SetValues(*cds_Doc_, product::Budget_dm::GetProfileFields(IBIncZeroProfile, ";"), "0");
    }
}

void TIBIncDocumentForm::Validate()
{
    TStdSimpleDocDBForm::Validate();
    if (edtDescription->Text().empty()) {
        // The focus moves before the throw, since nothing after the throw would run.
        SetActiveControl(edtDescription);
        throw rtl::Exception(SIBIncNoDescription);
    }
    for (const char* name : {"KADMD_CODE", "KD_CODE", "KESD_CODE", "KDD_CODE", "FSD_ID"})
        deskpack::RequireField(cds_Doc_->FindField(name), true);
}

KADREF_REGISTER_OBJECT_CLASS(TIBIncDocument);

} // namespace classification
