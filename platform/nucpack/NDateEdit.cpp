/*
 * Converts between day-number dates and "dd.mm.yyyy" text, and keeps an edit, optionally bound to
 * a data set field, in step with that text. The text is the only store of the date: reading,
 * checking and leaving the edit go through TextToDate, and showing goes through DateToText. In the
 * bound edit, data set events lead to ShowField, while text changes pass through Change to
 * UpdateRecord. FShowing and FWriting stop these two paths from triggering each other.
 */
#include "platform/nucpack/NDateEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/nucpack/NCalendar.h"
#include "platform/rtl/SysUtils.h"

namespace nucpack {

namespace {

bool IsSeparator(char c)
{
    return c == '.' || c == '/' || c == '-';
}

bool OnlyBlanksAndSeparators(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '_' || c == '\t' || IsSeparator(c); });
}

} // namespace

std::string TNDateEdit::DateToText(rtl::TDateTime value)
{
    // The finite check must precede the cast below, since converting NaN or infinity to an integer
    // is undefined.
    if (value == 0 || !std::isfinite(value))
        return {};
    std::int64_t days = static_cast<std::int64_t>(std::floor(value));
    std::int64_t y;
    unsigned m, d;
    calendar::CivilOfDay(days, y, m, d);
    if (y < 1 || y > 9999)
        return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", d, m, static_cast<int>(y));
    return buf;
}

bool TNDateEdit::TextToDate(std::string_view text, rtl::TDateTime& value)
{
    // Set first, so that every false return leaves 0 in value.
    value = 0;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (OnlyBlanksAndSeparators(text))
        return true;
    // Three groups of digits split by one kind of separator.
    std::vector<std::string_view> parts;
    char separator = 0;
    std::size_t start = 0;
    // Runs one step past the end so that the last group is closed too: "1.2.24" gives "1", "2" and
    // "24".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparator(text[i])) {
            if (i < text.size()) {
                // The first separator fixes the kind, so "1.2/24" is refused.
                if (separator && text[i] != separator)
                    return false;
                separator = text[i];
            }
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        } else if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    if (parts.size() != 3)
        return false;
    // At most four digits per group also keeps number() far from int overflow.
    for (std::string_view p : parts)
        if (p.empty() || p.size() > 4)
            return false;
    auto number = [](std::string_view p) {
        int v = 0;
        for (char c : p)
            v = v * 10 + (c - '0');
        return v;
    };
    int d, m, y;
    std::size_t yearDigits;
    // Only a dash allows the year first: "2024-02-01" is 1 February 2024, while "2024.02.01" fails
    // the two-digit limit on the day below.
    if (parts[0].size() == 4 && separator == '-') {
        y = number(parts[0]);
        m = number(parts[1]);
        d = number(parts[2]);
        yearDigits = 4;
        if (parts[1].size() > 2 || parts[2].size() > 2)
            return false;
    } else {
        if (parts[0].size() > 2 || parts[1].size() > 2)
            return false;
        d = number(parts[0]);
        m = number(parts[1]);
        y = number(parts[2]);
        yearDigits = parts[2].size();
    }
    // Decided by digits typed, not by value: "49" is 2049, "50" is 1950, but "0024" stays year 24.
    if (yearDigits <= 2)
        y += y < 50 ? 2000 : 1900;
    else if (yearDigits == 3)
        return false;
    // The month range is tested before DaysInMonth, which is therefore called only with 1 to 12.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 ||
        static_cast<unsigned>(d) > calendar::DaysInMonth(y, static_cast<unsigned>(m)))
        return false;
    value = static_cast<rtl::TDateTime>(calendar::DayOfCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)));
    return true;
}

TNDateEdit::TNDateEdit(vcl::TComponent* AOwner) : vcl::TEdit(AOwner)
{
    SetMaxLength(10);
}

rtl::TDateTime TNDateEdit::Date() const
{
    rtl::TDateTime value = 0;
    if (!TextToDate(Text(), value))
        return 0;
    return value;
}

void TNDateEdit::SetDate(rtl::TDateTime value)
{
    SetText(DateToText(value));
}

bool TNDateEdit::IsEmpty() const
{
    return OnlyBlanksAndSeparators(Text());
}

bool TNDateEdit::IsValid() const
{
    rtl::TDateTime value;
    return TextToDate(Text(), value);
}

void TNDateEdit::CheckDate() const
{
    if (!IsValid())
        throw rtl::EConvertError("\"" + Text() + "\" не является правильной датой");
}

void TNDateEdit::DoExit()
{
    // Throws before anything else, so bad text stays as typed and the inherited exit handling does
    // not run.
    CheckDate();
    if (IsEmpty()) {
        if (!Text().empty())
            SetText("");
    } else {
        std::string full = DateToText(Date());
        if (full != Text())
            SetText(full);
    }
    vcl::TEdit::DoExit();
}

bool TNDateEdit::UserInsert(const std::u32string& text)
{
    // Pasting "1a.2" inserts "1.2"; input with nothing left is refused without reaching the base
    // edit.
    std::u32string kept;
    for (char32_t c : text)
        if ((c >= U'0' && c <= U'9') || c == U'.' || c == U'/' || c == U'-')
            kept += c;
    if (kept.empty())
        return false;
    return vcl::TEdit::UserInsert(kept);
}

// -------------------------------------------------------------- TNDBDateEdit

TNDBDateEdit::TNDBDateEdit(vcl::TComponent* AOwner) : TNDateEdit(AOwner) {}

TNDBDateEdit::~TNDBDateEdit()
{
    if (FDataSet)
        FDataSet->RemoveLink(this);
}

void TNDBDateEdit::SetDataSource(TNDataSet* dataSet)
{
    // Setting the same data set again must not add a second link.
    if (dataSet == FDataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveLink(this);
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->AddLink(this);
    ShowField();
}

void TNDBDateEdit::SetDataField(const std::string& fieldName)
{
    FDataField = fieldName;
    ShowField();
}

TNField* TNDBDateEdit::Field() const
{
    if (!FDataSet || FDataField.empty())
        return nullptr;
    return FDataSet->FindField(FDataField);
}

void TNDBDateEdit::ShowField()
{
    // During UpdateRecord an event would otherwise rewrite the text under the user, turning
    // "1.2.2" into "01.02.2002" in mid-typing.
    if (FWriting)
        return;
    std::string text;
    TNField* field = Field();
    // The second case shows a row being inserted even while the record count is still 0.
    if (field && FDataSet->Active() && FDataSet->RecordCount() > 0 && !field->IsNull())
        text = DateToText(field->AsDateTime());
    else if (field && FDataSet->State() == TDataSetState::dsInsert && !field->IsNull())
        text = DateToText(field->AsDateTime());
    // Tells Change that this text comes from the field and must not be written back; cleared on an
    // exception too, or later typing would never reach the field.
    FShowing = true;
    try {
        SetText(text);
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
    SetModified(false);
}

void TNDBDateEdit::UpdateRecord()
{
    CheckDate();
    TNField* field = Field();
    if (!field)
        return;
    rtl::TDateTime value = Date();
    // An unchanged date returns here, before Edit, so the data set is not put into edit mode for
    // nothing.
    bool same = value == 0 ? field->IsNull() : (!field->IsNull() && field->AsDateTime() == value);
    if (same)
        return;
    // Raised before Edit, because a state event arriving then would show the old field value over
    // the new text.
    FWriting = true;
    try {
        if (FDataSet->State() == TDataSetState::dsBrowse)
            FDataSet->Edit();
        if (value == 0)
            field->Clear();
        else
            field->SetAsDateTime(value);
    } catch (...) {
        FWriting = false;
        throw;
    }
    FWriting = false;
}

void TNDBDateEdit::Change()
{
    // Half-typed text is skipped, since UpdateRecord would throw on it. Typing "1.2.2024" writes
    // 2002 at "1.2.2", 2020 at "1.2.20", nothing at "1.2.202", then 2024.
    if (!FShowing && IsValid()) {
        TNField* field = Field();
        bool canWrite = field && FDataSet->Active() &&
                        (FDataSet->State() != TDataSetState::dsBrowse || FDataSet->RecordCount() > 0);
        if (canWrite)
            UpdateRecord();
    }
    TNDateEdit::Change();
}

void TNDBDateEdit::DataEvent(TNDataSet& dataSet, TDataEvent event, TNField* field)
{
    switch (event) {
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deLayoutChange:
    case TDataEvent::deUpdateState: ShowField(); break;
    case TDataEvent::deRecordChange:
    case TDataEvent::deFieldChange:
        // An event without a field may concern the bound one, so it refreshes as well.
        if (!field || field == Field())
            ShowField();
        break;
    }
}

void TNDBDateEdit::DataSetDestroying(TNDataSet& dataSet)
{
    // Forgets the pointer so that the destructor and Field() do not touch a destroyed data set.
    if (&dataSet == FDataSet)
        FDataSet = nullptr;
}

} // namespace nucpack
