// The tie of a data-aware control to one field: a data source (vcl
// TDataSource over a kernel data set) and a field name.
//
// The link tells its control when the field's value may have changed (a
// scroll, a change of the row or of that field, a change of state, opening
// and closing) and when the data set asks the controls to write their values
// (deUpdateRecord). It looks the field up on every use, so fields made or
// dropped later are found.
#pragma once

#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/DB.h"

#include <functional>
#include <string>

namespace controls {

class TQzFieldDataLink : public vcl::TDataLink {
public:
    TQzFieldDataLink() = default;
    ~TQzFieldDataLink() override;

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& name);

    // The kernel data set behind the data source, or nullptr.
    nucpack::TNDataSet* DataSetN() const;
    // The bound field, or nullptr (no source, no data set, no such field).
    nucpack::TNField* Field() const;
    // True when the data set is open and has a row to show (or is inserting).
    bool HasRecord() const;
    // True when the control may write: a field, an open data set with a row
    // (or being edited), neither field nor data set read-only, and - while the
    // data set browses - the source's AutoEdit on.
    bool CanModify() const;
    // Puts a browsing data set into edit mode; false when it may not be
    // modified (see CanModify).
    bool Edit();
    // Writes the control's value into the bound field: `writing` is set
    // while the data set goes into edit mode and `write` runs (so that the
    // control ignores the change notices its own write causes), and cleared
    // afterwards, also on an error. False when the field may not be changed.
    bool WriteField(bool& writing, const std::function<void(nucpack::TNField&)>& write);

    // The control's reactions.
    std::function<void()> OnDataChange; // show the field again
    std::function<void()> OnUpdateData; // write the control's value now

    // Stops the callbacks (the control is being freed).
    void Detach();

protected:
    void ActiveChanged() override { Notify(); }
    void DataSetChanged() override { Notify(); }
    void DataSetScrolled(int) override { Notify(); }
    void RecordChanged(const std::string* fieldName) override;
    void EditingChanged() override { Notify(); }
    void UpdateData() override;

private:
    void Notify();
    std::string FFieldName;
    bool FDetached = false;
};

} // namespace controls
