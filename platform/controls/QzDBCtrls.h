// Data-aware text controls and the field label of the control library.
//
// TQzDBEdit and TQzDBMemo are bound to a field by DataSource + DataField.
// They show the field's edit text of the current row (Null as empty) and
// follow scrolling and changes of the row. A change of the text - typed, or
// set from code - is written to the field at once (trimmed unless AutoTrim
// is off; an emptied control writes Null), the data set going
// into edit mode when it browses. Typing is refused when the field may not be
// modified (no row, read-only field, AutoEdit off while browsing) and beyond
// the field's size in characters.
#pragma once

#include "platform/controls/QzDBLink.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace controls {

// The shared part of the data-aware text controls over an edit class.
template <class TBase>
class TQzDBTextControl : public TBase {
public:
    explicit TQzDBTextControl(vcl::TComponent* AOwner = nullptr) : TBase(AOwner)
    {
        FLink.OnDataChange = [this] { ShowField(); };
        FLink.OnUpdateData = [this] { UpdateRecord(); };
    }
    ~TQzDBTextControl() override { FLink.Detach(); }

    vcl::TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* source) { FLink.SetDataSource(source); }
    const std::string& DataField() const { return FLink.FieldName(); }
    void SetDataField(const std::string& name) { FLink.SetFieldName(name); }
    nucpack::TNField* Field() const { return FLink.Field(); }
    TQzFieldDataLink& DataLink() { return FLink; }

    // Blanks around the text are dropped on the way to the field.
    bool AutoTrim() const { return FAutoTrim; }
    void SetAutoTrim(bool value) { FAutoTrim = value; }

    // Writes the text to the field now (nothing when it holds that already).
    void UpdateRecord();

protected:
    // True while the control shows the field (its changes are not written).
    bool ShowingField() const { return FShowing; }
    void Change() override
    {
        if (!FShowing)
            UpdateRecord();
        TBase::Change();
    }
    bool UserInsert(const std::u32string& text) override;
    void UserBackspace() override
    {
        if (FLink.CanModify())
            TBase::UserBackspace();
    }
    void UserDelete() override
    {
        if (FLink.CanModify())
            TBase::UserDelete();
    }

private:
    void ShowField();
    TQzFieldDataLink FLink;
    bool FAutoTrim = true;
    bool FShowing = false;
    bool FWriting = false;
};

class TQzDBEdit : public TQzDBTextControl<vcl::TEdit> {
public:
    explicit TQzDBEdit(vcl::TComponent* AOwner = nullptr);
};

class TQzDBMemo : public TQzDBTextControl<vcl::TMemo> {
public:
    explicit TQzDBMemo(vcl::TComponent* AOwner = nullptr);
};

// A caption showing the display label of a field followed by Suffix (":"
// by default). Unbound, or with no such field, it keeps the caption it was
// given.
class TQzFieldLabel : public vcl::TLabel {
public:
    explicit TQzFieldLabel(vcl::TComponent* AOwner = nullptr);
    ~TQzFieldLabel() override;

    vcl::TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* source) { FLink.SetDataSource(source); }
    const std::string& DataField() const { return FLink.FieldName(); }
    void SetDataField(const std::string& name) { FLink.SetFieldName(name); }
    nucpack::TNField* Field() const { return FLink.Field(); }
    const std::string& Suffix() const { return FSuffix; }
    void SetSuffix(const std::string& value);
    // The caption follows the field again (after a display label changed).
    void Refresh() { ShowLabel(); }

private:
    void ShowLabel();
    TQzFieldDataLink FLink;
    std::string FSuffix = ":";
};

extern template class TQzDBTextControl<vcl::TEdit>;
extern template class TQzDBTextControl<vcl::TMemo>;

} // namespace controls
