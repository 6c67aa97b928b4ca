/*
 * Ties a control to one field by name and passes data set events on to the two callbacks. The
 * field is looked up afresh on each call, so no field pointer is kept between calls. Writing runs
 * from WriteField through Edit, which asks CanModify and moves a browsing data set into edit mode
 * before the value is changed.
 */
#include "platform/controls/QzDBLink.h"

#include "platform/rtl/StrUtils.h"

namespace controls {

using nucpack::TDataSetState;

TQzFieldDataLink::~TQzFieldDataLink()
{
    // Detaching first means that nothing set off by dropping the source can call back into an
    // owner already being destroyed.
    Detach();
    SetDataSource(nullptr);
}

void TQzFieldDataLink::Detach()
{
    FDetached = true;
    OnDataChange = nullptr;
    OnUpdateData = nullptr;
}

void TQzFieldDataLink::SetFieldName(const std::string& name)
{
    if (name == FFieldName)
        return;
    FFieldName = name;
    Notify();
}

nucpack::TNDataSet* TQzFieldDataLink::DataSetN() const
{
    return dynamic_cast<nucpack::TNDataSet*>(DataSet());
}

nucpack::TNField* TQzFieldDataLink::Field() const
{
    nucpack::TNDataSet* ds = DataSetN();
    if (!ds || FFieldName.empty())
        return nullptr;
    return ds->FindField(FFieldName);
}

bool TQzFieldDataLink::HasRecord() const
{
    nucpack::TNDataSet* ds = DataSetN();
    if (!ds || !Active())
        return false;
    // A row being inserted counts as a record even while RecordCount is 0.
    return ds->State() == TDataSetState::dsInsert || ds->RecordCount() > 0;
}

bool TQzFieldDataLink::CanModify() const
{
    nucpack::TNField* field = Field();
    if (!field || field->ReadOnly() || !Active())
        return false;
    nucpack::TNDataSet* ds = DataSetN();
    const TDataSetState state = ds->State();
    if (state == TDataSetState::dsEdit || state == TDataSetState::dsInsert)
        return true;
    return state == TDataSetState::dsBrowse && ds->RecordCount() > 0 && DataSource()->AutoEdit();
}

bool TQzFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    nucpack::TNDataSet* ds = DataSetN();
    if (ds->State() == TDataSetState::dsBrowse)
        ds->Edit();
    return true;
}

bool TQzFieldDataLink::WriteField(bool& writing, const std::function<void(nucpack::TNField&)>& write)
{
    nucpack::TNField* field = Field();
    if (!field)
        return false;
    // Lowers the caller's flag on every way out, including a refused Edit and an exception from
    // write; left raised, it would keep the control from showing the field again.
    struct TClearOnExit {
        bool& Flag;
        ~TClearOnExit() { Flag = false; }
    } clear{writing};
    writing = true;
    if (!Edit())
        return false;
    write(*field);
    return true;
}

void TQzFieldDataLink::RecordChanged(const std::string* fieldName)
{
    // A null name stands for a change not limited to one field and is always passed on; a named
    // change passes only for this field, or when no field name is set.
    if (fieldName && !FFieldName.empty() && !rtl::SameText(*fieldName, FFieldName))
        return;
    Notify();
}

void TQzFieldDataLink::UpdateData()
{
    if (!FDetached && OnUpdateData)
        OnUpdateData();
}

void TQzFieldDataLink::Notify()
{
    if (!FDetached && OnDataChange)
        OnDataChange();
}

} // namespace controls
