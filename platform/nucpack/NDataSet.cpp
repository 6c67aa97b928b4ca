/*
 * Gives a filtered, ordered view over the rows of a store, with a current row and named fields to
 * read and edit it. FRows holds the row handles in view order and FCur the position in it; Rebuild
 * fills them from the store and DataStoreChanged patches them for a single changed row. A field
 * keeps no value of its own: reads and writes go through ReadField and WriteField of its data set,
 * which choose between the store, the edit buffer, a lookup and a calculation. Edit or Insert
 * fills FBuffer, and Post hands it to the store or Cancel drops it. Moves call CheckBrowseMode
 * first, so a pending edit is posted before the current row changes.
 */
#include "platform/nucpack/NDataSet.h"

#include "platform/nucpack/NDText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Numbers.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <utility>

namespace nucpack {

namespace {

// A field of unknown type counts as text: its values are cut to the size and partial keys match it
// by prefix.
bool IsText(TNFieldType t)
{
    return t == ftString || t == ftMemo || t == ftUnknown;
}

// The wire text of a value kept for a field of the type.
std::string WireText(const rtl::Variant& v, TNFieldType type)
{
    std::string s;
    switch (v.Type()) {
    // A cleared value and an empty string have the same wire text, so the text alone cannot tell
    // them apart.
    case rtl::VarType::Empty:
    case rtl::VarType::Null: return s;
    case rtl::VarType::Boolean: return v.AsBoolean() ? "1" : "0";
    case rtl::VarType::Int64: nd::AppendInt64(s, v.AsInt64()); return s;
    case rtl::VarType::Currency: nd::AppendCurrency(s, v.AsCurrency().Value); return s;
    case rtl::VarType::Double:
        // Dates may also arrive as plain doubles (days since 1899-12-30), so the field type
        // decides whether the number is written as a date. For ftDate the time part is left out.
        if (type == ftDate || type == ftDateTime)
            nd::AppendDateTime(s, v.AsDouble(), type == ftDate);
        else
            nd::AppendDouble(s, v.AsDouble());
        return s;
    case rtl::VarType::Date: nd::AppendDateTime(s, v.AsDate(), type == ftDate); return s;
    default: return v.AsString();
    }
}

// The size counts code points, not bytes, and a size of 0 or less means no limit. Cutting "Поле"
// (8 bytes) to 2 stops at byte 4, where the third character starts, and gives "По".
std::string Truncate(const std::string& text, int size)
{
    if (size <= 0 || nd::CharLength(text) <= static_cast<std::size_t>(size))
        return text;
    std::size_t i = 0;
    int chars = 0;
    while (i < text.size()) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Counting and stopping happen on
        // the other bytes, so the cut does not fall inside a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == size)
                break;
            ++chars;
        }
        ++i;
    }
    return text.substr(0, i);
}

} // namespace

// ===================================================================== field

TNField::TNField(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

// Takes the field out of the list of its data set, which would otherwise keep a dangling pointer.
// FDataSet is already null here when the data set was destroyed first or is itself deleting the
// field.
TNField::~TNField()
{
    if (FDataSet)
        FDataSet->UnregisterField(this);
}

// Moves the field from one data set to another; null only detaches it. FDataSet itself is set by
// RegisterField, which also resets the cached column number.
void TNField::SetDataSet(TNDataSet* dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (FDataSet)
        FDataSet->UnregisterField(this);
    FDataSet = nullptr;
    if (dataSet)
        dataSet->RegisterField(this);
}

void TNField::SetFieldName(const std::string& value)
{
    FFieldName = value;
    // -2 means "not looked up yet" and makes FieldNo ask the store again; a negative answer of the
    // store means that it has no such column.
    FFieldNo = -2;
    if (FDataSet)
        FDataSet->Event(TDataEvent::deLayoutChange);
}

// Column of the field in the store, looked up on first use and then cached, a failed lookup
// included. The cache therefore has to be reset to -2 wherever the name, the store or its
// structure changes. Lookup and calculated fields have no column and give -1.
int TNField::FieldNo() const
{
    if (FKind != fkData || !FDataSet || !FDataSet->DataStore())
        return -1;
    if (FFieldNo == -2)
        FFieldNo = FDataSet->DataStore()->GetFieldIndex(FFieldName);
    return FFieldNo;
}

// A type set on the field itself wins over the type of the store's column. Without either, as for
// a lookup or calculated field with no type set, the field is text.
TNFieldType TNField::DataType() const
{
    if (FDataType != ftUnknown)
        return FDataType;
    int f = FieldNo();
    return f >= 0 ? FDataSet->DataStore()->FieldDefs(f).DataType : ftString;
}

rtl::Variant TNField::Value() const
{
    if (!FDataSet)
        throw EDataSetError("Поле " + FFieldName + " не связано с набором данных");
    return FDataSet->ReadField(*this);
}

void TNField::SetValue(const rtl::Variant& value)
{
    if (!FDataSet)
        throw EDataSetError("Поле " + FFieldName + " не связано с набором данных");
    FDataSet->WriteField(*this, value);
}

bool TNField::IsNull() const
{
    // Tests for a cleared value; an empty string is a matter for Post, which refuses both in a
    // required field.
    return rtl::VarIsClear(Value());
}

std::string TNField::AsString() const
{
    return WireText(Value(), DataType());
}

// Text is cut to Size() here. For the other types an empty text clears the field, while a
// non-empty one is passed on as a string for WriteField to convert to the column's type.
void TNField::SetAsString(const std::string& value)
{
    const TNFieldType t = DataType();
    if (IsText(t))
        SetValue(rtl::Variant(Truncate(value, Size())));
    else
        SetValue(value.empty() ? rtl::Variant::Null() : rtl::Variant(value));
}

// A cleared value reads as 0, here and in the getters below, so a caller that must tell an empty
// field from a zero asks IsNull. The result has 32 bits; AsLargeInt returns the full value.
std::int32_t TNField::AsInteger() const
{
    const rtl::Variant v = Value();
    return rtl::VarIsClear(v) ? 0 : static_cast<std::int32_t>(v.AsInt64());
}

std::int64_t TNField::AsLargeInt() const
{
    const rtl::Variant v = Value();
    return rtl::VarIsClear(v) ? 0 : v.AsInt64();
}

double TNField::AsFloat() const
{
    const rtl::Variant v = Value();
    return rtl::VarIsClear(v) ? 0.0 : v.AsDouble();
}

rtl::Currency TNField::AsCurrency() const
{
    const rtl::Variant v = Value();
    return rtl::VarIsClear(v) ? rtl::Currency{} : v.AsCurrency();
}

// The 0.0 given for a cleared value is itself a date, 1899-12-30, in the day count used here.
rtl::TDateTime TNField::AsDateTime() const
{
    const rtl::Variant v = Value();
    return rtl::VarIsClear(v) ? 0.0 : v.AsDate();
}

bool TNField::AsBoolean() const
{
    const rtl::Variant v = Value();
    return rtl::VarIsClear(v) ? false : v.AsBoolean();
}

std::string TNField::DisplayText() const
{
    // A handler takes over completely: it starts from the unformatted text and the display format
    // is not applied. The last argument, true here and false in Text, tells it whether the text is
    // for showing or for editing.
    if (OnGetText) {
        std::string text = AsString();
        OnGetText(const_cast<TNField*>(this), text, true);
        return text;
    }
    const rtl::Variant v = Value();
    if (rtl::VarIsClear(v))
        return {};
    if (!FDisplayFormat.empty()) {
        switch (DataType()) {
        case ftCurrency: return rtl::FormatCurr(FDisplayFormat, v.AsCurrency());
        case ftFloat:
        case ftInteger:
        case ftLargeint: return rtl::FormatFloat(FDisplayFormat, v.AsDouble());
        case ftDate:
        case ftDateTime: return rtl::FormatDateTime(FDisplayFormat, v.AsDate());
        // Text, Boolean and other types ignore the display format and fall through to the wire
        // text.
        default: break;
        }
    }
    return WireText(v, DataType());
}

// Text for an editor. It leaves the display format out, so that without handlers SetText gets back
// the same plain form that AsString gives.
std::string TNField::Text() const
{
    std::string text = AsString();
    if (OnGetText)
        OnGetText(const_cast<TNField*>(this), text, false);
    return text;
}

// With a handler set, nothing is stored here: the handler has to assign the value itself.
void TNField::SetText(const std::string& value)
{
    if (OnSetText)
        OnSetText(this, value);
    else
        SetAsString(value);
}

void TNField::SetDisplayLabel(const std::string& value)
{
    FDisplayLabel = value;
    if (FDataSet)
        FDataSet->Event(TDataEvent::deLayoutChange);
}

void TNField::SetDisplayFormat(const std::string& value)
{
    FDisplayFormat = value;
    if (FDataSet)
        FDataSet->Event(TDataEvent::deLayoutChange);
}

// A width of 0 or less means "derive it": the larger of the size and the label length, so size 5
// with a label of 8 characters gives 8. A field without a size gets 10, whatever its label.
int TNField::DisplayWidth() const
{
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    const int size = Size();
    return size > 0 ? std::max<int>(size, static_cast<int>(nd::CharLength(DisplayLabel()))) : 10;
}

void TNField::SetDisplayWidth(int value)
{
    FDisplayWidth = value;
    if (FDataSet)
        FDataSet->Event(TDataEvent::deLayoutChange);
}

void TNField::SetVisible(bool value)
{
    FVisible = value;
    if (FDataSet)
        FDataSet->Event(TDataEvent::deLayoutChange);
}

// Maximum length in characters, the field's own setting before the store's. 0 means no limit,
// which is how Truncate takes it.
int TNField::Size() const
{
    if (FSize > 0)
        return FSize;
    int f = FieldNo();
    return f >= 0 ? FDataSet->DataStore()->FieldDefs(f).Size : 0;
}

// Asks to be told when the lookup data set is destroyed, so that Notification can clear the
// pointer. The request to the previous one is withdrawn before the pointer changes.
void TNField::SetLookupDataSet(TNDataSet* value)
{
    if (FLookupDataSet == value)
        return;
    if (FLookupDataSet)
        RemoveFreeNotification(FLookupDataSet);
    FLookupDataSet = value;
    if (value)
        FreeNotification(value);
}

void TNField::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TComponent::Notification(component, operation);
    if (operation == vcl::TOperation::opRemove && component == FLookupDataSet)
        FLookupDataSet = nullptr;
}

// ===================================================================== data set

TNDataSet::TNDataSet(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

TNDataSet::~TNDataSet()
{
    // The links are told from a copy and FLinks is emptied first, so a link that calls RemoveLink
    // from its handler does not disturb the loop.
    std::vector<INDataSetLink*> links = FLinks;
    FLinks.clear();
    for (INDataSetLink* l : links)
        l->DataSetDestroying(*this);
    // With FDataSet cleared, fields that are destroyed later, those owned by this object among
    // them, skip UnregisterField and do not reach into a destroyed data set.
    for (TNField* f : FFields)
        f->FDataSet = nullptr;
    FFields.clear();
    if (FStore)
        FStore->RemoveListener(this);
}

void TNDataSet::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TComponent::Notification(component, operation);
}

// Switches the view to another store. It opens with an active store and closes with an inactive
// one or null, without the Before/After open and close handlers that SetActive calls.
void TNDataSet::SetDataStore(TNDataStore* store)
{
    if (store == FStore)
        return;
    // A pending edit is dropped, not posted: FBuffer is laid out by the columns of the store that
    // is being left.
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        Cancel();
    if (FStore)
        FStore->RemoveListener(this);
    FStore = store;
    FIndex = nullptr;
    // Column numbers belong to the old store, so each field looks its name up again.
    for (TNField* f : FFields)
        f->FFieldNo = -2;
    if (FStore)
        FStore->AddListener(this);
    if (FStore && FStore->Active()) {
        FActive = true;
        MakeDefaultFields();
        SetState(TDataSetState::dsBrowse);
        Rebuild(false);
    } else if (FActive) {
        FActive = false;
        FRows.clear();
        FCur = -1;
        // A view without rows stands at both ends at once, so loops that run until the end do not
        // start.
        FEof = FBof = true;
        SetState(TDataSetState::dsInactive);
        Event(TDataEvent::deDataSetChange);
    }
}

// Opening also opens the store if needed; closing affects this view alone and leaves the store
// open. A pending edit is cancelled on closing.
void TNDataSet::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (value) {
        if (!FStore)
            throw EDataSetError("Набор данных " + Name() + ": не задано хранилище данных");
        if (BeforeOpen)
            BeforeOpen(this);
        if (!FStore->Active())
            FStore->Open(); // tells this view through DataStoreChanged
        // Opening the store may already have activated the view through DataStoreChanged; doing it
        // again here would rebuild the rows a second time.
        if (!FActive) {
            FActive = true;
            MakeDefaultFields();
            SetState(TDataSetState::dsBrowse);
            Rebuild(false);
        }
        if (AfterOpen)
            AfterOpen(this);
        return;
    }
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        Cancel();
    if (BeforeClose)
        BeforeClose(this);
    // The flag drops before the rows and the events, so handlers that run from here on see a
    // closed data set.
    FActive = false;
    FRows.clear();
    FCur = -1;
    FEof = FBof = true;
    SetState(TDataSetState::dsInactive);
    Event(TDataEvent::deDataSetChange);
    if (AfterClose)
        AfterClose(this);
}

void TNDataSet::CheckActive() const
{
    if (!FActive || !FStore)
        throw EDataSetError("Набор данных " + Name() + " закрыт");
}

void TNDataSet::CheckCurrent() const
{
    CheckActive();
    if (FCur < 0 || FCur >= static_cast<int>(FRows.size()))
        throw EDataSetError("Набор данных " + Name() + ": нет текущей записи");
}

// Changes the state and reports it. Accepts and Calculate assign FState directly instead, because
// their short-lived states must not raise events for each tested row.
void TNDataSet::SetState(TDataSetState state)
{
    if (state == FState)
        return;
    // True just when one of the two states is dsInactive, so going from browsing to editing does
    // not count as opening or closing.
    const bool activeChange = (FState == TDataSetState::dsInactive) != (state == TDataSetState::dsInactive);
    FState = state;
    if (activeChange && !Destroying())
        vcl::TDataSetBase::DataEvent(vcl::TDataEvent::deActiveChange);
    Event(TDataEvent::deUpdateState);
}

// Sends an event to two audiences: the base class, which gets the field by name, and the links in
// FLinks, which get the field itself.
void TNDataSet::Event(TDataEvent event, TNField* field)
{
    if (!Destroying()) {
        vcl::TDataEvent e = vcl::TDataEvent::deDataSetChange;
        switch (event) {
        case TDataEvent::deDataSetChange: e = vcl::TDataEvent::deDataSetChange; break;
        case TDataEvent::deRecordChange: e = vcl::TDataEvent::deRecordChange; break;
        case TDataEvent::deDataSetScroll: e = vcl::TDataEvent::deDataSetScroll; break;
        case TDataEvent::deUpdateState: e = vcl::TDataEvent::deUpdateState; break;
        case TDataEvent::deLayoutChange: e = vcl::TDataEvent::deLayoutChange; break;
        case TDataEvent::deFieldChange: e = vcl::TDataEvent::deFieldChange; break;
        }
        vcl::TDataSetBase::DataEvent(e, field ? field->FieldName() : std::string());
    }
    // While controls are disabled the links hear nothing and the events collapse into one flag;
    // EnableControls then sends a single deDataSetChange for them.
    if (FDisableCount > 0) {
        FPendingChange = true;
        return;
    }
    // A handler may add or remove links. The loop therefore runs over a copy, and a link that has
    // left FLinks in the meantime is skipped, since it may no longer exist.
    std::vector<INDataSetLink*> links = FLinks;
    for (INDataSetLink* l : links)
        if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end())
            l->DataEvent(*this, event, field);
}

void TNDataSet::DisableControls()
{
    ++FDisableCount;
    vcl::TDataSetBase::DisableControls();
}

// Calls nest: after two DisableControls the first EnableControls only lowers the count to 1, and
// the second sends the held-back event. A call without a matching DisableControls does nothing.
void TNDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    vcl::TDataSetBase::EnableControls();
    if (--FDisableCount == 0 && FPendingChange) {
        FPendingChange = false;
        Event(TDataEvent::deDataSetChange);
    }
}

// Null and repeated links are ignored, so a link is called once per event.
void TNDataSet::AddLink(INDataSetLink* link)
{
    if (link && std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end())
        FLinks.push_back(link);
}

void TNDataSet::RemoveLink(INDataSetLink* link)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

// ---- rows

int TNDataSet::RecNo() const
{
    return FCur < 0 ? 0 : FCur + 1;
}

// Record numbers start at 1 and are clamped: with 10 rows, 0 goes to the first row and 12 to the
// last. The pending edit is posted before the row count is read, because posting can change it.
void TNDataSet::SetRecNo(int value)
{
    CheckActive();
    CheckBrowseMode();
    if (FRows.empty())
        return;
    SetCurrent(std::clamp(value - 1, 0, static_cast<int>(FRows.size()) - 1), true);
    FBof = FEof = false;
}

// Moves the current row; the same position raises no events. With `scrolled` false, as Post uses
// it, the scroll handlers stay silent but the links still hear of the move.
void TNDataSet::SetCurrent(int position, bool scrolled)
{
    if (position == FCur)
        return;
    // Called while FCur still has the old value, so an exception from the handler leaves the view
    // where it was.
    if (scrolled && BeforeScroll)
        BeforeScroll(this);
    FCur = position;
    // Forgets which row the calculated values belong to, so the next read computes them again.
    FCalcRow = NoRowHandle;
    if (scrolled && AfterScroll)
        AfterScroll(this);
    Event(TDataEvent::deDataSetScroll);
}

void TNDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    SetCurrent(FRows.empty() ? -1 : 0, true);
    FBof = true;
    FEof = FRows.empty();
}

void TNDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    SetCurrent(static_cast<int>(FRows.size()) - 1, true);
    FEof = true;
    FBof = FRows.empty();
}

// The end is reported only when a step past the last row fails, not on arriving there. With 3
// rows, two calls after First reach the last row and the third stays on it and sets FEof, so a
// loop until the end also handles the last row.
void TNDataSet::Next()
{
    CheckActive();
    CheckBrowseMode();
    if (FCur + 1 < static_cast<int>(FRows.size())) {
        SetCurrent(FCur + 1, true);
        FBof = FEof = false;
    } else {
        FEof = true;
    }
}

void TNDataSet::Prior()
{
    CheckActive();
    CheckBrowseMode();
    if (FCur > 0) {
        SetCurrent(FCur - 1, true);
        FBof = FEof = false;
    } else {
        FBof = true;
    }
}

// Moves by up to `distance` rows and returns how far it got. From position 7 of 10 rows, 5 would
// lead to 12: the target is clamped to 9, the result is 2 and FEof is set. Landing exactly on the
// last row does not set it.
int TNDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    if (FRows.empty())
        return 0;
    const int target = std::clamp(FCur + distance, 0, static_cast<int>(FRows.size()) - 1);
    const int moved = target - FCur;
    FBof = distance < 0 && FCur + distance < 0;
    FEof = distance > 0 && FCur + distance >= static_cast<int>(FRows.size());
    SetCurrent(target, true);
    return moved;
}

// Handle of the current row, or NoRowHandle when the view is closed or has none. It ignores
// FReadRow, which redirects field reads only.
TNRowHandle TNDataSet::CurrentHandle() const
{
    if (!FActive || FCur < 0 || FCur >= static_cast<int>(FRows.size()))
        return NoRowHandle;
    return FRows[static_cast<std::size_t>(FCur)];
}

// 0 stands for "no current row", and Rebuild relies on that to know that there is no row to keep.
std::int64_t TNDataSet::GetRowID() const
{
    TNRowHandle h = CurrentHandle();
    return h == NoRowHandle ? 0 : FStore->RowIdOfHandle(h);
}

int TNDataSet::StoreIndex() const
{
    TNRowHandle h = CurrentHandle();
    return h == NoRowHandle ? -1 : FStore->IndexOfHandle(h);
}

TNRowHandle TNDataSet::HandleAt(int position) const
{
    if (position < 0 || position >= static_cast<int>(FRows.size()))
        throw EDataSetError("Номер записи " + std::to_string(position) + " вне диапазона");
    return FRows[static_cast<std::size_t>(position)];
}

// A bookmark is a row id. It counts as valid only if the row is in this view, so one hidden by a
// filter or range is not.
bool TNDataSet::BookmarkValid(std::int64_t rowId) const
{
    if (!FActive || !FStore)
        return false;
    return ViewPos(FStore->HandleOfRowID(rowId)) >= 0;
}

// A row that is not in the view gives false and leaves the position and a pending edit as they
// are.
bool TNDataSet::GotoBookmark(std::int64_t rowId)
{
    CheckActive();
    const int pos = ViewPos(FStore->HandleOfRowID(rowId));
    if (pos < 0)
        return false;
    CheckBrowseMode();
    SetCurrent(pos, true);
    FBof = FEof = false;
    return true;
}

// Position of a row in FRows, or -1. FViewPos is a table indexed by handle, and its first
// FViewPosValid entries of FRows are up to date; the rest are entered here on demand. Code that
// moves rows within FRows must say from which position on, as DataStoreChanged does with
// ViewChanged.
int TNDataSet::ViewPos(TNRowHandle h) const
{
    if (h == NoRowHandle)
        return -1;
    if (FViewPosValid < FRows.size()) {
        for (std::size_t i = FViewPosValid; i < FRows.size(); ++i) {
            const TNRowHandle r = FRows[i];
            if (r >= FViewPos.size())
                FViewPos.resize(static_cast<std::size_t>(r) + 1, 0xFFFFFFFFu);
            FViewPos[r] = static_cast<std::uint32_t>(i);
        }
        FViewPosValid = FRows.size();
    }
    if (h >= FViewPos.size())
        return -1;
    // Entries of removed rows stay in the table, so the position counts only if FRows really holds
    // the handle there. If handle 7 left position 1 and handle 2 moved up to it, FViewPos[7] is
    // still 1, but FRows[1] is 2 and the result is -1.
    const std::uint32_t p = FViewPos[h];
    return p < FRows.size() && FRows[p] == h ? static_cast<int>(p) : -1;
}

// ---- filters, order, range

void TNDataSet::SetOnFilter(TNFilterEvent filter)
{
    // Only stores the filter; the rows are tested with it at the next Rebuild.
    FOnFilter = std::move(filter);
}

void TNDataSet::SetFilterVersion(std::function<std::uint64_t()> version)
{
    // The function returns a number that changes with the filter's inputs. FilterMoved compares it
    // during a pass to see whether the rows tested so far are out of date.
    FFilterVersion = std::move(version);
}

// Asked from time to time while rows are tested; true means that the pass must start over. The
// safe point comes first, so that input handled there is noticed in the same call.
bool TNDataSet::FilterMoved(std::uint64_t& since, int& restarts)
{
    if (FSafePoints)
        vcl::Application().SafePoint();
    // Limits the restarts, so that a pass ends even if the filter's inputs keep changing.
    if (restarts >= kMostRestarts)
        return false;
    bool moved = std::exchange(FRebuildAgain, false);
    if (FFilterVersion) {
        const std::uint64_t now = FFilterVersion();
        if (now != since) {
            // The new number becomes the one to compare with, so one change causes one restart.
            since = now;
            moved = true;
        }
    }
    if (moved)
        ++restarts;
    return moved;
}

void TNDataSet::SetFiltered(bool value)
{
    if (value == FFiltered)
        return;
    FFiltered = value;
    if (FActive)
        Rebuild(true);
}

// Tests the rows again without posting an edit or reloading the store, as Refresh would. During a
// running pass it only asks that pass to start over.
void TNDataSet::SoftRefresh()
{
    if (!FActive)
        return;
    if (FInRebuild) {
        FRebuildAgain = true;
        return;
    }
    // Input typed while the rows are tested is taken at the pass's safe
    // points (its start among them), so the newest text is the one shown.
    const bool outer = !std::exchange(FSafePoints, true);
    // Only the outermost call switches the safe points off again, also when an exception leaves
    // the function.
    struct Restore {
        bool& F;
        bool Outer;
        ~Restore()
        {
            if (Outer)
                F = false;
        }
    } restore{FSafePoints, outer};
    vcl::Application().SafePoint();
    // Handlers run at the safe point may have closed the view, so the flag is read again.
    if (FActive)
        Rebuild(true);
}

void TNDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    FStore->Refresh();
    Rebuild(true);
}

// Index that orders the view: its own index by name, then its own field list, then the index of
// the store. Null means the store's own row order. It is looked up for each use, so no pointer to
// an index is kept here for ordering.
TNIndex* TNDataSet::OrderIndex() const
{
    if (!FStore)
        return nullptr;
    if (!FIndexName.empty())
        return FStore->FindIndex(FIndexName);
    if (!FIndexFields.empty())
        return &FStore->EnsureIndex(StoreFields(FIndexFields), false);
    if (!FStore->IndexName().empty())
        return FStore->FindIndex(FStore->IndexName());
    return nullptr;
}

void TNDataSet::SetIndexFields(const std::string& fields)
{
    if (FStore && !fields.empty())
        FStore->EnsureIndex(StoreFields(fields), false); // raises for an unknown field
    FIndexFields = fields;
    // OrderIndex prefers a name to a field list, so an old name would hide the new fields.
    FIndexName.clear();
    // The bounds were converted for the fields of the previous index and mean nothing in another
    // one.
    FRangeSet = false;
    if (FActive)
        Rebuild(true);
}

void TNDataSet::SetIndexName(const std::string& name)
{
    // Refused before anything changes. Without a store the name is taken unchecked, and OrderIndex
    // resolves it later.
    if (FStore && !name.empty() && !FStore->FindIndex(name))
        throw EDataSetError("Индекс " + name + " не найден");
    FIndexName = name;
    FIndexFields.clear();
    FRangeSet = false;
    if (FActive)
        Rebuild(true);
}

// Limits the view to rows between two keys, bounds included, in the order of the current index. A
// bound may hold fewer values than the index has fields: low {5} and high {5} on a two-field index
// keep the rows with 5 in the first field, whatever the second is. Extra values are cut off.
void TNDataSet::SetRange(const TNRow& low, const TNRow& high)
{
    CheckActive();
    TNIndex* ix = OrderIndex();
    if (!ix)
        throw EDataSetError("Набор данных " + Name() + ": для диапазона не задан индекс");
    // The bounds as the key fields keep them: a bound that does not convert
    // is refused here, before anything changes, and not later in the middle
    // of a change of the store (which compares every changed row with them).
    auto keyValues = [&](const TNRow& values) {
        TNRow out;
        const std::size_t n = std::min(values.size(), ix->Fields().size());
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(FStore->ConvertValue(ix->Fields()[i], values[i]));
        return out;
    };
    TNRow lowKey = keyValues(low), highKey = keyValues(high);
    CheckBrowseMode();
    FRangeLow = std::move(lowKey);
    FRangeHigh = std::move(highKey);
    FRangeSet = true;
    Rebuild(false);
}

void TNDataSet::CancelRange()
{
    if (!FRangeSet)
        return;
    FRangeSet = false;
    if (FActive)
        Rebuild(true);
}

// Tests one changed row against the range without searching the index. It must agree with
// FindRange, which picks the rows in Rebuild.
bool TNDataSet::InRange(TNRowHandle h) const
{
    if (!FRangeSet)
        return true;
    TNIndex* ix = OrderIndex();
    if (!ix)
        return true;
    auto compare = [&](const TNRow& values) {
        const std::size_t n = std::min(values.size(), ix->Fields().size());
        for (std::size_t i = 0; i < n; ++i) {
            int c = FStore->CompareValue(h, ix->Fields()[i], values[i], ix->CaseInsensitive());
            // "Low" means earlier in the index, so a descending field turns the comparison around.
            // With low 9 and high 3, a row of 5 compares as +1 with the low bound and -1 with the
            // high one, and is inside.
            if (ix->Descending(static_cast<int>(i)))
                c = -c;
            if (c != 0)
                return c;
        }
        return 0;
    };
    return compare(FRangeLow) >= 0 && compare(FRangeHigh) <= 0;
}

bool TNDataSet::Accepts(TNRowHandle h)
{
    // The position in the store is needed by FOnFilter alone, so it is looked up only when that
    // filter is set.
    return Accepts(h, FOnFilter ? FStore->IndexOfHandle(h) : -1);
}

// Runs both filters, and a row must pass each one that is set. Loops over the store pass the index
// they already have.
bool TNDataSet::Accepts(TNRowHandle h, int storeIndex)
{
    if (FOnFilter) {
        bool accept = true;
        FOnFilter(*FStore, storeIndex, accept);
        if (!accept)
            return false;
    }
    if (FFiltered && OnFilterRecord) {
        bool accept = true;
        const TDataSetState saved = FState;
        const TNRowHandle savedRow = FReadRow;
        // The handler reads through the fields of this data set. FReadRow points them at the
        // tested row without moving the current one, and dsFilter makes WriteField refuse changes.
        // Both are put back on an exception too.
        FState = TDataSetState::dsFilter;
        FReadRow = h;
        try {
            OnFilterRecord(this, accept);
        } catch (...) {
            FState = saved;
            FReadRow = savedRow;
            throw;
        }
        FState = saved;
        FReadRow = savedRow;
        if (!accept)
            return false;
    }
    return true;
}

// Collects the rows of the view again: from the index range, in index order, or in store order.
// With keepCurrent it returns to the same row by its id, since positions and order may change.
void TNDataSet::Rebuild(bool keepCurrent)
{
    if (!FActive || !FStore)
        return;
    // Filter handlers and safe points can lead back here. FRows is half filled then, so the inner
    // call only asks the running pass to start over.
    if (FInRebuild) {
        FRebuildAgain = true;
        return;
    }
    FInRebuild = true;
    FRebuildAgain = false;
    struct Leave {
        bool& F;
        ~Leave() { F = false; }
    } leave{FInRebuild};
    // Must be read before FRows is emptied, because the id is found through FRows[FCur].
    const std::int64_t keepId = keepCurrent ? GetRowID() : 0;
    const int oldCur = FCur;
    FRows.clear();
    FViewPosValid = 0;
    FCalcRow = NoRowHandle;
    TNIndex* ix = OrderIndex();
    std::uint64_t version = FFilterVersion ? FFilterVersion() : 0;
    int restarts = 0;
    if (ix && FRangeSet) {
        const std::vector<TNRowHandle> range = ix->FindRange(FRangeLow, FRangeHigh);
        bool again = false;
        do {
            FRows.clear();
            again = false;
            for (std::size_t i = 0; i < range.size() && !again; ++i) {
                if ((i + 1) % kVersionRows == 0 && (again = FilterMoved(version, restarts)))
                    break;
                if (Accepts(range[i]))
                    FRows.push_back(range[i]);
            }
        } while (again || FilterMoved(version, restarts));
    } else if (ix) {
        FilterInOrder(*ix);
    } else {
        const int n = FStore->GetRecordCount();
        FRows.reserve(static_cast<std::size_t>(n));
        bool again = false;
        do {
            FRows.clear();
            again = false;
            for (int i = 0; i < n && !again; ++i) {
                if ((i + 1) % kVersionRows == 0 && (again = FilterMoved(version, restarts)))
                    break;
                const TNRowHandle h = FStore->HandleOf(i);
                if (Accepts(h, i))
                    FRows.push_back(h);
            }
        } while (again || FilterMoved(version, restarts));
    }
    // Cleared before the final event, so a link may ask for another rebuild from its handler.
    // `leave` does the same when an exception ends the pass.
    FInRebuild = false;
    FRebuildAgain = false;
    int cur = FRows.empty() ? -1 : 0;
    if (keepId) {
        const int pos = ViewPos(FStore->HandleOfRowID(keepId));
        // If the row has left the view, the old position is kept as far as there are rows:
        // position 7 with 5 rows left becomes 4, and an empty view gives -1.
        cur = pos >= 0 ? pos : std::min(oldCur, static_cast<int>(FRows.size()) - 1);
    }
    FCur = cur;
    FBof = true;
    FEof = FRows.empty();
    Event(TDataEvent::deDataSetChange);
}

// Handles of the whole index in its order, kept between rebuilds. The copy serves as long as the
// index, the store and the store's change count are the same, so repeated filtering does not walk
// the index again.
const std::vector<TNRowHandle>& TNDataSet::IndexRows(const TNIndex& ix)
{
    if (FIndexRowsOf != &ix || FIndexRowsStore != FStore || FIndexRowsCount != FStore->ChangeCount()) {
        FIndexRows.clear();
        // Marks the copy as belonging to no index while it is filled; if filling fails halfway,
        // the partial list is not taken for a complete one.
        FIndexRowsOf = nullptr;
        FIndexRows.reserve(ix.Count());
        ix.ForEach([this](TNRowHandle h) {
            FIndexRows.push_back(h);
            return true;
        });
        FIndexRowsOf = &ix;
        FIndexRowsStore = FStore;
        FIndexRowsCount = FStore->ChangeCount();
    }
    return FIndexRows;
}

// Fills FRows, which Rebuild has emptied, with the accepted rows in index order. Without filters
// that is the whole index.
void TNDataSet::FilterInOrder(const TNIndex& ix)
{
    const std::vector<TNRowHandle>& order = IndexRows(ix);
    if (!FOnFilter && !(FFiltered && OnFilterRecord)) {
        FRows = order;
        return;
    }
    // The filters read the rows in the store's order (its columns front to
    // back); the accepted ones then take the index's order.
    TNRowHandle top = 0;
    for (TNRowHandle h : order)
        top = std::max(top, h);
    // One bit per handle up to the highest in the index. Handle 130 uses bit 2 (130 & 63) of word
    // 2 (130 >> 6), so a top of 130 needs 130 / 64 + 1 = 3 words.
    std::vector<std::uint64_t> accepted(order.empty() ? 0 : top / 64 + 1, 0);
    const int n = FStore->GetRecordCount();
    std::size_t count = 0;
    std::uint64_t version = FFilterVersion ? FFilterVersion() : 0;
    int restarts = 0;
    // New values that come while the rows are tested: over again with them.
    bool again = false;
    do {
        std::fill(accepted.begin(), accepted.end(), 0);
        count = 0;
        again = false;
        for (int i = 0; i < n && !again; ++i) {
            if ((i + 1) % kVersionRows == 0 && (again = FilterMoved(version, restarts)))
                break;
            const TNRowHandle h = FStore->HandleOf(i);
            // A handle above `top` is not in the index and has no bit, so it is skipped before the
            // filters run.
            if (h <= top && Accepts(h, i)) {
                accepted[h >> 6] |= std::uint64_t(1) << (h & 63);
                ++count;
            }
        }
    } while (again || FilterMoved(version, restarts));
    FRows.reserve(count);
    // Walks the index list and not the bits, which gives the order and leaves out rows that are in
    // the store but not in the index.
    for (TNRowHandle h : order)
        if ((accepted[h >> 6] >> (h & 63)) & 1)
            FRows.push_back(h);
}

// Place for a row in the sorted FRows, found by binary search. The row itself must not be in FRows
// at this time, so DataStoreChanged removes it first. Rows with equal keys are ordered by row id;
// without an index the store's order decides.
int TNDataSet::InsertPosition(TNRowHandle h) const
{
    if (TNIndex* ix = OrderIndex()) {
        auto it = std::upper_bound(FRows.begin(), FRows.end(), h, [&](TNRowHandle a, TNRowHandle b) {
            int c = ix->Compare(a, b);
            return c != 0 ? c < 0 : FStore->RowIdOfHandle(a) < FStore->RowIdOfHandle(b);
        });
        return static_cast<int>(it - FRows.begin());
    }
    const int index = FStore->IndexOfHandle(h);
    auto it = std::upper_bound(FRows.begin(), FRows.end(), index,
                               [&](int i, TNRowHandle b) { return i < FStore->IndexOfHandle(b); });
    return static_cast<int>(it - FRows.begin());
}

// Keeps the view in step with the store. Changes of structure, content or activity rebuild or
// close it; a change of one row takes the row out and puts it back where it now belongs.
void TNDataSet::DataStoreChanged(TNDataStore& store, TNStoreChange change, TNRowHandle row)
{
    if (&store != FStore)
        return;
    switch (change) {
    case TNStoreChange::Structure:
        // The columns may have moved, so cached column numbers are dropped before the fields or
        // the rows are used.
        for (TNField* f : FFields)
            f->FFieldNo = -2;
        if (FActive)
            MakeDefaultFields();
        Event(TDataEvent::deLayoutChange);
        Rebuild(true);
        return;
    case TNStoreChange::Reset: Rebuild(true); return;
    case TNStoreChange::Active:
        if (store.Active() && !FActive) {
            FActive = true;
            MakeDefaultFields();
            SetState(TDataSetState::dsBrowse);
            Rebuild(false);
        } else if (!store.Active() && FActive) {
            // Goes through SetActive, so the close handlers run and a pending edit is cancelled.
            SetActive(false);
        }
        return;
    default: break;
    }
    if (!FActive)
        return;
    FCalcRow = NoRowHandle;
    const bool wasEmpty = FRows.empty();
    const int old = ViewPos(row);
    const bool wasCurrent = old >= 0 && old == FCur;
    // Removed even when the row has only changed, since its new values may give it another place
    // or fail the filter.
    if (old >= 0) {
        FRows.erase(FRows.begin() + old);
        ViewChanged(static_cast<std::size_t>(old));
        if (old < FCur)
            --FCur;
    }
    // The deletion is tested first, so that a deleted row is not read by the range or the filters.
    if (change != TNStoreChange::RowDeleted && InRange(row) && Accepts(row)) {
        const int pos = InsertPosition(row);
        FRows.insert(FRows.begin() + pos, row);
        ViewChanged(static_cast<std::size_t>(pos));
        // The current row stays current wherever its new key puts it.
        if (wasCurrent)
            FCur = pos;
        else if (FCur < 0)
            FCur = 0;
        else if (pos <= FCur && old != FCur)
            ++FCur;
    } else if (wasCurrent || FCur >= static_cast<int>(FRows.size())) {
        // The current row has left the view, so the one that took its place becomes current, or
        // the last one: position 4 with 4 rows left becomes 3. An emptied view gets -1.
        FCur = std::min(old >= 0 ? old : FCur, static_cast<int>(FRows.size()) - 1);
    }
    if (FRows.empty())
        FEof = FBof = true;
    else if (wasEmpty)
        FEof = FBof = false;
    Event(change == TNStoreChange::RowChanged && wasCurrent ? TDataEvent::deRecordChange : TDataEvent::deDataSetChange);
}

void TNDataSet::DataStoreDestroying(TNDataStore& store)
{
    if (&store != FStore)
        return;
    // Dropped before the event, so handlers find a closed data set and do not reach the store that
    // is going away.
    FStore = nullptr;
    FActive = false;
    FRows.clear();
    FCur = -1;
    FState = TDataSetState::dsInactive;
    Event(TDataEvent::deDataSetChange);
}

// ---- searching

std::vector<int> TNDataSet::StoreFields(const std::string& fields) const
{
    // The columns keep the order of the names, because key values are matched to them by position.
    // An unknown name raises, and so does any name while there is no store.
    std::vector<int> out;
    for (const std::string& name : rtl::SplitList(fields, ';')) {
        const int f = FStore ? FStore->GetFieldIndex(name) : -1;
        if (f < 0)
            throw EDataSetError("Набор данных " + Name() + ": поле " + name + " не найдено");
        out.push_back(f);
    }
    return out;
}

// An array is taken as it is. A single value belongs to the first field and the others get Null:
// "A;B" with 5 gives {5, Null}.
TNRow TNDataSet::KeyValues(const std::string& fields, const rtl::Variant& values) const
{
    const std::size_t n = rtl::SplitList(fields, ';').size();
    if (values.IsArray())
        return values.AsArray();
    TNRow row{values};
    row.resize(std::max<std::size_t>(n, 1), rtl::Variant::Null());
    return row;
}

// Position of the first matching row of the view, or -1. Whole keys go through an index of the
// store, partial keys through a scan of the rows.
int TNDataSet::Find(const std::vector<int>& fields, const TNRow& values, unsigned options)
{
    if (!FActive || !FStore || FRows.empty())
        return -1;
    const bool ci = (options & loCaseInsensitive) != 0;
    if ((options & loPartialKey) == 0) {
        // The index covers the whole store, so the rows found are then checked with ViewPos. Their
        // order is not that of the view, hence the search for the smallest position.
        TNIndex& ix = FStore->EnsureIndex(fields, ci);
        TNRow key(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), fields.size())));
        std::vector<TNRowHandle> found;
        try {
            found = ix.FindRange(key);
        } catch (const rtl::EConvertError&) {
            return -1; // a value of another type matches no row
        }
        int best = -1;
        for (TNRowHandle h : found) {
            const int pos = ViewPos(h);
            if (pos >= 0 && (best < 0 || pos < best))
                best = pos;
        }
        return best;
    }
    // The prefixes are put in upper case once, before the scan. A field without a value gets an
    // empty prefix, which matches every text.
    std::vector<std::string> prefixes;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string text = i < values.size() ? rtl::VarToStr(values[i]) : std::string();
        prefixes.push_back(ci ? nd::UpperText(text) : text);
    }
    for (std::size_t p = 0; p < FRows.size(); ++p) {
        const TNRowHandle h = FRows[p];
        bool match = true;
        for (std::size_t i = 0; i < fields.size() && match; ++i) {
            const int f = fields[i];
            // Only text matches by its beginning; numbers, dates and the rest must be equal.
            if (IsText(FStore->FieldDefs(f).DataType)) {
                const std::string_view text = ci ? FStore->HandleUpperText(h, f) : FStore->HandleText(h, f);
                match = text.substr(0, prefixes[i].size()) == prefixes[i];
            } else {
                try {
                    match = FStore->CompareValue(h, f, i < values.size() ? values[i] : rtl::Variant::Null(), ci) == 0;
                } catch (const rtl::EConvertError&) {
                    match = false;
                }
            }
        }
        if (match)
            return static_cast<int>(p);
    }
    return -1;
}

// Searches without moving the current row or posting. An edit in progress is not seen, because the
// stored rows are searched and not FBuffer.
int TNDataSet::FindRow(const std::string& fields, const rtl::Variant& values, unsigned options)
{
    if (!FActive || !FStore)
        return -1;
    return Find(StoreFields(fields), KeyValues(fields, values), options);
}

bool TNDataSet::Locate(const std::string& fields, const rtl::Variant& values, unsigned options)
{
    CheckActive();
    // Posting comes before the search, since it can move rows and make a position found earlier
    // wrong. The edit is thus posted even when nothing is found.
    CheckBrowseMode();
    const int pos = FindRow(fields, values, options);
    if (pos < 0)
        return false;
    SetCurrent(pos, true);
    FBof = FEof = false;
    return true;
}

bool TNDataSet::HasRow(const std::string& fields, const rtl::Variant& values, unsigned options)
{
    return FindRow(fields, values, options) >= 0;
}

// Values of the first matching row, read without moving the current one. One result field gives a
// plain value, several give an array; a closed view or a missing row gives a single Null.
rtl::Variant TNDataSet::Lookup(const std::string& keyFields, const rtl::Variant& keyValues,
                               const std::string& resultFields)
{
    if (!FActive || !FStore)
        return rtl::Variant::Null();
    const int pos = FindRow(keyFields, keyValues, 0);
    if (pos < 0)
        return rtl::Variant::Null();
    const TNRowHandle h = FRows[static_cast<std::size_t>(pos)];
    const std::vector<std::string> names = rtl::SplitList(resultFields, ';');
    rtl::VariantArray out;
    for (const std::string& name : names) {
        TNField* field = FindField(name);
        if (!field)
            throw EDataSetError("Набор данных " + Name() + ": поле " + name + " не найдено");
        out.push_back(FieldValueAt(pos, *field));
    }
    (void)h;
    if (out.size() == 1)
        return out.front();
    return rtl::VarArrayOf(std::move(out));
}

// ---- fields

void TNDataSet::RegisterField(TNField* field)
{
    for (std::size_t i = 0; i < FFields.size(); ++i) {
        TNField* other = FFields[i];
        if (other->FDefault && nd::SameText(other->FieldName(), field->FieldName()) && other->Owner() == this) {
            FFields.erase(FFields.begin() + static_cast<std::ptrdiff_t>(i));
            // Cleared before the delete, so that the destructor does not call UnregisterField on a
            // list already being changed.
            other->FDataSet = nullptr;
            delete other; // the view's own default field gives way to the form's
            break;
        }
    }
    field->FDataSet = this;
    field->FFieldNo = -2;
    FFields.push_back(field);
    // FCalcValues runs parallel to FFields by position, so a change of the field list makes the
    // stored values worthless.
    FCalcValues.assign(FFields.size(), rtl::Variant::Null());
    FCalcRow = NoRowHandle;
    Event(TDataEvent::deLayoutChange);
}

void TNDataSet::UnregisterField(TNField* field)
{
    auto it = std::find(FFields.begin(), FFields.end(), field);
    if (it != FFields.end())
        FFields.erase(it);
    field->FDataSet = nullptr;
    FCalcValues.assign(FFields.size(), rtl::Variant::Null());
    FCalcRow = NoRowHandle;
    // Nobody should be asked to lay out columns of a data set that is being destroyed.
    if (!Destroying())
        Event(TDataEvent::deLayoutChange);
}

TNField& TNDataSet::AddField(const std::string& name, TFieldKind kind, TNFieldType type)
{
    // The members are set directly and the field is registered last, so RegisterField compares the
    // final name and the links get one layout event.
    auto* field = new TNField(this); // owned by this view
    field->FFieldName = name;
    field->FKind = kind;
    field->FDataType = type;
    field->SetDataSet(this);
    return *field;
}

// Adds a field for each column of the store, unless a field that is not a default one exists: such
// a field set is left as it is.
void TNDataSet::MakeDefaultFields()
{
    if (!FStore)
        return;
    bool persistent = false;
    for (TNField* f : FFields)
        persistent = persistent || !f->FDefault;
    if (persistent)
        return;
    for (int i = 0; i < FStore->FieldCount(); ++i) {
        const std::string& name = FStore->FieldDefs(i).Name;
        // Columns that already have a field are skipped, so a call after a change of structure
        // adds just the new ones.
        bool have = false;
        for (TNField* f : FFields)
            have = have || nd::SameText(f->FieldName(), name);
        if (!have)
            AddField(name).FDefault = true;
    }
}

// Finds a field by name in any case. A column of the store without a field gets a default one on
// the spot, which raises a layout event. Do not keep the pointer for long: a default field is
// deleted when another field of the same name is registered.
TNField* TNDataSet::FindField(std::string_view name)
{
    for (TNField* f : FFields)
        if (nd::SameText(f->FieldName(), name))
            return f;
    if (FStore && FStore->GetFieldIndex(name) >= 0) {
        TNField& f = AddField(FStore->FieldDefs(FStore->GetFieldIndex(name)).Name);
        f.FDefault = true;
        return &f;
    }
    return nullptr;
}

TNField& TNDataSet::FieldByName(std::string_view name)
{
    if (TNField* f = FindField(name))
        return *f;
    throw EDataSetError("Набор данных " + Name() + ": поле " + std::string(name) + " не найдено");
}

// Computes the calculated fields of one row into FCalcValues. The state allows the handler to
// write them, and FReadRow makes its reads come from row h. Fields it does not set stay Null.
void TNDataSet::Calculate(TNRowHandle h)
{
    FCalcValues.assign(FFields.size(), rtl::Variant::Null());
    if (!OnCalcFields)
        return;
    const TDataSetState saved = FState;
    const TNRowHandle savedRow = FReadRow;
    FState = TDataSetState::dsCalcFields;
    FReadRow = h;
    try {
        OnCalcFields(this);
    } catch (...) {
        FState = saved;
        FReadRow = savedRow;
        throw;
    }
    FState = saved;
    FReadRow = savedRow;
}

// Single point through which field values are read. FReadRow, set while another row is being
// tested, calculated or shown, goes before the edit buffer, so such reads give stored values even
// during an edit.
rtl::Variant TNDataSet::ReadField(const TNField& field)
{
    const bool editing =
        FReadRow == NoRowHandle && (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert);
    const TNRowHandle h = FReadRow != NoRowHandle ? FReadRow : CurrentHandle();
    switch (field.FieldKind()) {
    case fkData: {
        const int f = field.FieldNo();
        if (f < 0)
            return rtl::Variant::Null();
        if (editing)
            return static_cast<std::size_t>(f) < FBuffer.size() ? FBuffer[static_cast<std::size_t>(f)]
                                                                : rtl::Variant::Null();
        if (h == NoRowHandle)
            return rtl::Variant::Null();
        return FStore->HandleValue(h, f);
    }
    case fkLookup: {
        if (!field.LookupDataSet() || field.KeyFields().empty())
            return rtl::Variant::Null();
        rtl::VariantArray keys;
        for (const std::string& name : rtl::SplitList(field.KeyFields(), ';')) {
            TNField* k = FindField(name);
            keys.push_back(k ? ReadField(*k) : rtl::Variant::Null());
        }
        // A key with a cleared part is not searched for; the lookup gives Null at once.
        for (const rtl::Variant& k : keys)
            if (rtl::VarIsClear(k))
                return rtl::Variant::Null();
        return field.LookupDataSet()->Lookup(field.LookupKeyFields(),
                                             keys.size() == 1 ? keys.front() : rtl::VarArrayOf(keys),
                                             field.LookupResultField());
    }
    case fkCalculated: {
        const auto it = std::find(FFields.begin(), FFields.end(), &field);
        if (it == FFields.end())
            return rtl::Variant::Null();
        const std::size_t i = static_cast<std::size_t>(it - FFields.begin());
        // Inside OnCalcFields the values set so far are returned. Starting a calculation here
        // would call the handler from within itself without end.
        if (FState != TDataSetState::dsCalcFields) {
            if (editing || h == NoRowHandle) {
                Calculate(h);
                FCalcRow = NoRowHandle;
            } else if (FCalcRow != h) {
                Calculate(h);
                FCalcRow = h;
            }
        }
        return i < FCalcValues.size() ? FCalcValues[i] : rtl::Variant::Null();
    }
    }
    return rtl::Variant::Null();
}

// Single point through which field values are written. Calculated fields take values only inside
// OnCalcFields; the others only while editing, and the value goes to FBuffer, not to the store.
void TNDataSet::WriteField(TNField& field, const rtl::Variant& value)
{
    if (field.FieldKind() == fkCalculated) {
        if (FState != TDataSetState::dsCalcFields)
            throw EDataSetError("Вычисляемое поле " + field.FieldName() + " изменяется только при расчете");
        const auto it = std::find(FFields.begin(), FFields.end(), &field);
        FCalcValues.resize(FFields.size());
        FCalcValues[static_cast<std::size_t>(it - FFields.begin())] = value;
        return;
    }
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        throw EDataSetError("Набор данных " + Name() + " не в режиме редактирования");
    if (field.ReadOnly())
        throw EDataSetError("Поле " + field.DisplayLabel() + " изменять нельзя");
    if (field.FieldKind() == fkLookup) {
        // Choosing a lookup value sets the key fields of this row.
        TNDataSet* ds = field.LookupDataSet();
        if (!ds)
            return;
        // Finds the first row of the lookup data set with the chosen value and copies its keys; a
        // value that is not found clears them. The writes go through SetValue, so the key fields
        // are checked and reported like other changes.
        const int pos = ds->FindRow(field.LookupResultField(), value, 0);
        const std::vector<std::string> keys = rtl::SplitList(field.KeyFields(), ';');
        const std::vector<std::string> lookupKeys = rtl::SplitList(field.LookupKeyFields(), ';');
        for (std::size_t i = 0; i < keys.size() && i < lookupKeys.size(); ++i) {
            TNField* target = FindField(keys[i]);
            TNField* source = ds->FindField(lookupKeys[i]);
            if (target && source)
                target->SetValue(pos >= 0 ? ds->FieldValueAt(pos, *source) : rtl::Variant::Null());
        }
        return;
    }
    const int f = field.FieldNo();
    if (f < 0)
        throw EDataSetError("Набор данных " + Name() + ": поле " + field.FieldName() + " не найдено в хранилище");
    // A value that does not convert raises here, before the buffer is touched.
    rtl::Variant v = FStore->ConvertValue(f, value);
    if (v.Type() == rtl::VarType::String && field.Size() > 0)
        v = rtl::Variant(Truncate(v.AsString(), field.Size()));
    // OnValidate runs while FBuffer still holds the old value and finds the new one in FNewValue.
    // An exception from it keeps the new value out of the buffer.
    field.FNewValue = v;
    if (field.OnValidate)
        field.OnValidate(&field);
    field.FNewValue = rtl::Variant();
    if (FBuffer.size() < static_cast<std::size_t>(FStore->FieldCount()))
        FBuffer.resize(static_cast<std::size_t>(FStore->FieldCount()), rtl::Variant::Null());
    FBuffer[static_cast<std::size_t>(f)] = v;
    if (field.OnChange)
        field.OnChange(&field);
    Event(TDataEvent::deFieldChange, &field);
}

// Value of a field in another row, with the current row left alone. Data fields are read straight
// from the store; lookup and calculated ones need FReadRow, because they read further fields of
// the same row.
rtl::Variant TNDataSet::FieldValueAt(int position, TNField& field)
{
    const TNRowHandle h = HandleAt(position);
    if (field.FieldKind() == fkData) {
        const int f = field.FieldNo();
        return f < 0 ? rtl::Variant::Null() : FStore->HandleValue(h, f);
    }
    const TNRowHandle saved = FReadRow;
    FReadRow = h;
    try {
        rtl::Variant v = ReadField(field);
        FReadRow = saved;
        return v;
    } catch (...) {
        FReadRow = saved;
        throw;
    }
}

std::string TNDataSet::DisplayTextAt(int position, TNField& field)
{
    const TNRowHandle saved = FReadRow;
    // HandleAt raises for a bad position before the assignment is made, so FReadRow is still the
    // old value in that case.
    FReadRow = HandleAt(position);
    try {
        std::string text = field.DisplayText();
        FReadRow = saved;
        return text;
    } catch (...) {
        FReadRow = saved;
        throw;
    }
}

// ---- editing

void TNDataSet::Edit()
{
    CheckActive();
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        return;
    // There is nothing to edit in an empty view, so a new row is started instead.
    if (FRows.empty()) {
        Insert();
        return;
    }
    CheckCurrent();
    if (BeforeEdit)
        BeforeEdit(this);
    // The edit works on a copy of the row, and the store keeps its values until Post.
    FBuffer = FStore->GetSafeRow(StoreIndex());
    SetState(TDataSetState::dsEdit);
    if (AfterEdit)
        AfterEdit(this);
    Event(TDataEvent::deRecordChange);
}

// Starts a new row in the buffer with all columns Null. FCur stays where it is, so Cancel returns
// to the same row.
void TNDataSet::Insert()
{
    CheckActive();
    CheckBrowseMode();
    if (BeforeInsert)
        BeforeInsert(this);
    FBuffer.assign(static_cast<std::size_t>(FStore->FieldCount()), rtl::Variant::Null());
    SetState(TDataSetState::dsInsert);
    // Called when the state is already dsInsert, so the handler can assign starting values through
    // the fields.
    if (OnNewRecord)
        OnNewRecord(this);
    if (AfterInsert)
        AfterInsert(this);
    Event(TDataEvent::deRecordChange);
}

void TNDataSet::Append()
{
    // The same as Insert: a posted row gets its place from the order of the view, not from the way
    // it was added.
    Insert();
}

void TNDataSet::Post()
{
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        return;
    // A column is required if its field or the store says so; Null and empty text both fail. The
    // check runs before BeforePost, so values set in that handler come too late for it.
    if (FCheckRequired) {
        for (TNField* field : FFields) {
            const int f = field->FieldNo();
            if (f < 0 || (!field->Required() && !FStore->FieldDefs(f).Required))
                continue;
            const rtl::Variant& v = static_cast<std::size_t>(f) < FBuffer.size() ? FBuffer[static_cast<std::size_t>(f)]
                                                                                 : rtl::Variant::Null();
            if (rtl::VarIsClear(v) || (v.Type() == rtl::VarType::String && v.AsString().empty()))
                throw EDataSetError("Поле \"" + field->DisplayLabel() + "\" должно быть заполнено");
        }
    }
    if (BeforePost)
        BeforePost(this);
    FBuffer.resize(static_cast<std::size_t>(FStore->FieldCount()), rtl::Variant::Null());
    TNRowHandle posted = NoRowHandle;
    if (FState == TDataSetState::dsEdit) {
        const int index = StoreIndex();
        if (index < 0)
            throw EDataSetError("Набор данных " + Name() + ": изменяемая запись удалена");
        // The handle is taken before the store changes, because the change can move the row within
        // the view.
        posted = CurrentHandle();
        // When the store refuses the row, the state and FBuffer are kept, so the edit can be
        // corrected and posted again.
        if (!FStore->SetRow(index, FBuffer))
            throw rtl::EAbort();
    } else {
        const int index = FStore->AddRow(FBuffer);
        if (index < 0)
            throw rtl::EAbort();
        posted = FStore->HandleOf(index);
    }
    FBuffer.clear();
    SetState(TDataSetState::dsBrowse);
    // A posted row that fails the filter or range is not in the view. The current row then stays
    // where DataStoreChanged has put it.
    const int pos = ViewPos(posted);
    if (pos >= 0)
        SetCurrent(pos, false);
    Event(TDataEvent::deRecordChange);
    if (AfterPost)
        AfterPost(this);
}

void TNDataSet::Cancel()
{
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(this);
    FBuffer.clear();
    SetState(TDataSetState::dsBrowse);
    Event(TDataEvent::deRecordChange);
    if (AfterCancel)
        AfterCancel(this);
}

// Deletes the current row of the store. A new row that was not posted is merely cancelled, and
// unsaved changes of an edited row are dropped without the cancel handlers.
void TNDataSet::Delete()
{
    CheckActive();
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    CheckCurrent();
    if (BeforeDelete)
        BeforeDelete(this);
    if (FState == TDataSetState::dsEdit) {
        FBuffer.clear();
        SetState(TDataSetState::dsBrowse);
    }
    // The store reports the deletion back through DataStoreChanged, which takes the row out of
    // FRows and chooses the next current one.
    FStore->DeleteRow(StoreIndex());
    if (AfterDelete)
        AfterDelete(this);
}

// Ends an edit by posting it. If Post raises, for instance for an empty required field, the
// caller's move does not take place and the edit stays open.
void TNDataSet::CheckBrowseMode()
{
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        Post();
}

} // namespace nucpack
