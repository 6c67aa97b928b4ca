// A card that keeps its record in a one-row store, so that data-aware edits
// show and change it: XMLToForm puts the element's attributes into the row
// of `str_Doc`, FormToXML writes the row back into the element, and
// Validate refuses a save while a required field of the row is empty.
//
// A book adds its fields to `str_Doc` in its constructor (the form
// description's field definitions) and binds its edits to `cds_Doc_`.
#pragma once

#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/DB.h"

#include <string>

namespace deskpack {

class TStdSimpleDocDBForm : public TStdDocumentForm {
public:
    explicit TStdSimpleDocDBForm(vcl::TComponent* AOwner = nullptr);
    ~TStdSimpleDocDBForm() override;

    // Reads the element into the store's one row (a new record then gets
    // SetDefaultValues). While a record is opened or pasted, the row it
    // held (and the values being edited) is kept: when the book's reading
    // fails after this step, the row is given back with the record.
    void XMLToForm(xml::Element& Element) override;
    // Writes the row's fields into the element: a Null field removes its
    // attribute, so that a cleared value does not come back.
    void FormToXML(xml::Element& Element) override;
    // Posts a pending edit, then checks the required fields in field order.
    void Validate() override;

    // ---- new virtual operations, in slot order
    // The message for an empty required field.
    virtual std::string getRequiredMessage(nucpack::TNField* Field);
    // Values of a new record (the row is in edit mode; nothing by default).
    virtual void SetDefaultValues();

    // The row's field (raises EDataSetError when there is none).
    nucpack::TNField& DocField(const std::string& Name) { return cds_Doc_->FieldByName(Name); }

    // ---- parts
    nucpack::TNDataStore* str_Doc;
    nucpack::TNDataSet* cds_Doc_;
    vcl::TDataSource* ds_Doc;

private:
    void KeepDocRowForLoad();
};

} // namespace deskpack
