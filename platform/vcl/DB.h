// The data-aware link: data sets tell their data sources, data sources tell
// their links and OnDataChange.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"

namespace vcl {

class TDataSource;
class TDataLink;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter };

enum class TDataEvent {
    deFieldChange,   // one field of the current record changed
    deRecordChange,  // the current record changed
    deDataSetChange, // rows came or went, the order or filter changed
    deDataSetScroll, // another record became current
    deLayoutChange,  // fields were added or removed
    deUpdateRecord,  // the record is about to be posted
    deUpdateState,   // the state changed (browse, edit, insert)
    deActiveChange,  // opened or closed
};

// What a data set offers the links. The kernel's data set implements it and
// calls DataEvent whenever something above happens.
class TDataSetBase {
public:
    TDataSetBase() = default;
    TDataSetBase(const TDataSetBase&) = delete;
    TDataSetBase& operator=(const TDataSetBase&) = delete;
    virtual ~TDataSetBase();

    virtual bool Active() const = 0;
    virtual TDataSetState State() const = 0;
    virtual int RecordCount() const = 0;
    // 1-based number of the current record, 0 when none.
    virtual int RecNo() const = 0;
    virtual bool IsEmpty() const { return RecordCount() == 0; }

    // Tells every data source (and through it every link). `fieldName` names
    // the field of a deFieldChange, empty otherwise.
    void DataEvent(TDataEvent event, const std::string& fieldName = {});
    // Holds the notifications until the matching EnableControls, which
    // sends one deDataSetChange if anything was held.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    int DataSourceCount() const { return static_cast<int>(FDataSources.size()); }

private:
    friend class TDataSource;
    std::vector<TDataSource*> FDataSources;
    int FDisableCount = 0;
    bool FHeldEvent = false;
};

using TDataChangeEvent = std::function<void(TObject* Sender, const std::string* FieldName)>;

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* AOwner = nullptr);
    ~TDataSource() override;

    TDataSetBase* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSetBase* dataSet);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool v) { FAutoEdit = v; }
    TDataSetState State() const;

    // Fires for record, data-set, scroll and field changes; FieldName is the
    // changed field for a field change and nullptr otherwise.
    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

    int LinkCount() const { return static_cast<int>(FLinks.size()); }

private:
    friend class TDataSetBase;
    friend class TDataLink;
    void Deliver(TDataEvent event, const std::string& fieldName);

    TDataSetBase* FDataSet = nullptr;
    std::vector<TDataLink*> FLinks;
    bool FEnabled = true, FAutoEdit = true;
};

// A control's (or grid's) tie to a data source.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSetBase* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    bool Active() const;

protected:
    friend class TDataSource;
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled(int distance) {}
    virtual void RecordChanged(const std::string* fieldName) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void UpdateData() {}

private:
    TDataSource* FDataSource = nullptr;
};

// A link whose notifications go to callbacks (for code that does not derive).
class TCallbackDataLink : public TDataLink {
public:
    std::function<void()> OnActiveChanged;
    std::function<void()> OnDataSetChanged;
    std::function<void(int)> OnDataSetScrolled;
    std::function<void(const std::string*)> OnRecordChanged;
    std::function<void()> OnEditingChanged;

protected:
    void ActiveChanged() override
    {
        if (OnActiveChanged)
            OnActiveChanged();
    }
    void DataSetChanged() override
    {
        if (OnDataSetChanged)
            OnDataSetChanged();
    }
    void DataSetScrolled(int distance) override
    {
        if (OnDataSetScrolled)
            OnDataSetScrolled(distance);
    }
    void RecordChanged(const std::string* fieldName) override
    {
        if (OnRecordChanged)
            OnRecordChanged(fieldName);
    }
    void EditingChanged() override
    {
        if (OnEditingChanged)
            OnEditingChanged();
    }
};

} // namespace vcl
