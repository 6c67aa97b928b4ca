/*
 * Passes data set events outward in two hops, from data set to data sources and from data source
 * to links, and keeps the pointers of both hops paired. SetDataSet and SetDataSource edit both
 * ends of their tie, and the destructors undo ties through the same setters. Handlers run in the
 * middle of delivery and may detach things, so the loops walk copies of the lists.
 */
#include "platform/vcl/DB.h"

#include <algorithm>

namespace vcl {

// ---- TDataSetBase ----

TDataSetBase::~TDataSetBase()
{
    // SetDataSet(nullptr) erases the source from FDataSources, so the loop needs a copy. Each
    // source also tells its links that the data set is gone.
    auto sources = FDataSources;
    for (TDataSource* s : sources)
        s->SetDataSet(nullptr);
}

void TDataSetBase::DataEvent(TDataEvent event, const std::string& fieldName)
{
    if (FDisableCount > 0) {
        // Held back; active changes still reach the links.
        if (event != TDataEvent::deActiveChange) {
            // One flag stands for all held events: three field changes while disabled come out as
            // a single deDataSetChange, without the field names.
            FHeldEvent = true;
            return;
        }
    }
    // A handler may detach or free a later source, so each one is looked up in the live list
    // before it is called.
    auto sources = FDataSources;
    for (TDataSource* s : sources)
        if (std::find(FDataSources.begin(), FDataSources.end(), s) != FDataSources.end())
            s->Deliver(event, fieldName);
}

void TDataSetBase::DisableControls()
{
    ++FDisableCount;
}

void TDataSetBase::EnableControls()
{
    // A surplus call is ignored, which keeps the count from going below zero.
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0 && FHeldEvent) {
        // Cleared before sending, so a handler that disables and enables again does not send a
        // second event.
        FHeldEvent = false;
        DataEvent(TDataEvent::deDataSetChange);
    }
}

// ---- TDataSource ----

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource()
{
    auto links = FLinks;
    for (TDataLink* l : links)
        l->SetDataSource(nullptr);
    SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSetBase* dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (FDataSet) {
        auto& v = FDataSet->FDataSources;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    // Both ends are set before the delivery, so handlers already see the new data set.
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->FDataSources.push_back(this);
    Deliver(TDataEvent::deActiveChange, {});
}

void TDataSource::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    auto links = FLinks;
    for (TDataLink* l : links)
        l->ActiveChanged();
}

TDataSetState TDataSource::State() const
{
    return FDataSet && FEnabled ? FDataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::Deliver(TDataEvent event, const std::string& fieldName)
{
    if (Destroying())
        return;
    // Comes before the enabled test, so OnStateChange fires for a disabled source too.
    if (event == TDataEvent::deUpdateState) {
        if (OnStateChange)
            OnStateChange(this);
    }
    if (!FEnabled && event != TDataEvent::deActiveChange)
        return;
    auto links = FLinks;
    for (TDataLink* l : links) {
        if (std::find(FLinks.begin(), FLinks.end(), l) == FLinks.end())
            continue;
        switch (event) {
        case TDataEvent::deActiveChange: l->ActiveChanged(); break;
        case TDataEvent::deDataSetChange: l->DataSetChanged(); break;
        case TDataEvent::deDataSetScroll: l->DataSetScrolled(0); break;
        case TDataEvent::deRecordChange: l->RecordChanged(nullptr); break;
        case TDataEvent::deFieldChange: l->RecordChanged(&fieldName); break;
        case TDataEvent::deLayoutChange: l->LayoutChanged(); break;
        case TDataEvent::deUpdateState: l->EditingChanged(); break;
        case TDataEvent::deUpdateRecord: l->UpdateData(); break;
        }
    }
    // The links have written their values by now, so the handler sees them and can still change
    // the record.
    if (event == TDataEvent::deUpdateRecord && OnUpdateData)
        OnUpdateData(this);
    if (!OnDataChange)
        return;
    switch (event) {
    case TDataEvent::deFieldChange: OnDataChange(this, &fieldName); break;
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deLayoutChange:
    case TDataEvent::deActiveChange: OnDataChange(this, nullptr); break;
    default: break;
    }
}

// ---- TDataLink ----

TDataLink::~TDataLink()
{
    // In a destructor the virtual ActiveChanged resolves to the empty base version, so a derived
    // link hears nothing here.
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == FDataSource)
        return;
    if (FDataSource) {
        auto& v = FDataSource->FLinks;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    FDataSource = source;
    if (FDataSource)
        FDataSource->FLinks.push_back(this);
    ActiveChanged();
}

bool TDataLink::Active() const
{
    return FDataSource && FDataSource->Enabled() && FDataSource->DataSet() && FDataSource->DataSet()->Active();
}

} // namespace vcl
