#include "platform/nucpack/NDateEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace nucpack {

namespace {

constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t Epoch = DaysFromCivil(1899, 12, 30);

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

unsigned DaysInMonth(int y, unsigned m)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

} // namespace

namespace {

bool IsSeparator(char c) { return c == '.' || c == '/' || c == '-'; }

bool OnlyBlanksAndSeparators(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '_' || c == '\t' || IsSeparator(c); });
}

} // namespace

std::string TNDateEdit::DateToText(rtl::TDateTime value)
{
    if (value == 0 || !std::isfinite(value))
        return {};
    std::int64_t days = static_cast<std::int64_t>(std::floor(value));
    int y;
    unsigned m, d;
    CivilFromDays(days + Epoch, y, m, d);
    if (y < 1 || y > 9999)
        return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", d, m, y);
    return buf;
}

bool TNDateEdit::TextToDate(std::string_view text, rtl::TDateTime& value)
{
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
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparator(text[i])) {
            if (i < text.size()) {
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
    if (yearDigits <= 2)
        y += y < 50 ? 2000 : 1900;
    else if (yearDigits == 3)
        return false;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || static_cast<unsigned>(d) > DaysInMonth(y, static_cast<unsigned>(m)))
        return false;
    value = static_cast<rtl::TDateTime>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - Epoch);
    return true;
}

TNDateEdit::TNDateEdit(vcl::TComponent* AOwner) : vcl::TEdit(AOwner) { SetMaxLength(10); }

rtl::TDateTime TNDateEdit::Date() const
{
    rtl::TDateTime value = 0;
    if (!TextToDate(Text(), value))
        return 0;
    return value;
}

void TNDateEdit::SetDate(rtl::TDateTime value) { SetText(DateToText(value)); }

bool TNDateEdit::IsEmpty() const { return OnlyBlanksAndSeparators(Text()); }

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
    if (FWriting)
        return;
    std::string text;
    TNField* field = Field();
    if (field && FDataSet->Active() && FDataSet->RecordCount() > 0 && !field->IsNull())
        text = DateToText(field->AsDateTime());
    else if (field && FDataSet->State() == TDataSetState::dsInsert && !field->IsNull())
        text = DateToText(field->AsDateTime());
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
    bool same = value == 0 ? field->IsNull() : (!field->IsNull() && field->AsDateTime() == value);
    if (same)
        return;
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
        if (!field || field == Field())
            ShowField();
        break;
    }
}

void TNDBDateEdit::DataSetDestroying(TNDataSet& dataSet)
{
    if (&dataSet == FDataSet)
        FDataSet = nullptr;
}

} // namespace nucpack
