// Date edits of the kernel: a one-line edit holding a date as "dd.mm.yyyy";
// the date 0 is the empty edit. The data-aware variant shows and writes a
// date field of a data set.
#pragma once

#include <string>
#include <string_view>

#include "platform/nucpack/NDataSet.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/StdCtrls.h"

namespace nucpack {

class TNDateEdit : public vcl::TEdit {
public:
    explicit TNDateEdit(vcl::TComponent* AOwner = nullptr);

    // The date of the text: 0 when the text is empty or is not a date.
    rtl::TDateTime Date() const;
    rtl::TDateTime GetDate() const { return Date(); }
    // Shows the date (its day; the time of day is dropped); 0 empties the
    // edit. Fires OnChange when the text changes.
    void SetDate(rtl::TDateTime value);

    // No text (blanks and date separators alone count as none).
    bool IsEmpty() const;
    // Empty, or a date.
    bool IsValid() const;
    // Raises rtl::EConvertError naming the text when the edit holds text
    // that is not a date.
    void CheckDate() const;

    // Leaving the edit with text that is not a date raises EConvertError and
    // the focus stays; a date typed in a short form ("1.2.24") is shown in
    // full ("01.02.2024") as the focus leaves.
    void DoExit() override;

    // "dd.mm.yyyy" for a date, "" for 0.
    static std::string DateToText(rtl::TDateTime value);
    // Reads "d.m.yyyy", "dd.mm.yy" (years below 50 are 20xx, others 19xx),
    // the separators "." "/" "-" and "yyyy-mm-dd"; years 1 to 9999; surrounding
    // blanks allowed. An empty text (or only separators and blanks) gives
    // true with 0. False for anything else.
    static bool TextToDate(std::string_view text, rtl::TDateTime& value);

protected:
    // Typing and pasting keep digits and date separators only.
    bool UserInsert(const std::u32string& text) override;
};

// The date edit bound to a date field of a data set (DataSource and
// DataField): it shows the field of the current row and follows scrolling
// and changes; a date typed (or set from code) that reads as a date, or an
// emptied text, is written to the field at once, the data set going into
// edit mode when it browses. A Null field shows as empty.
class TNDBDateEdit : public TNDateEdit, private INDataSetLink {
public:
    explicit TNDBDateEdit(vcl::TComponent* AOwner = nullptr);
    ~TNDBDateEdit() override;

    TNDataSet* DataSource() const { return FDataSet; }
    void SetDataSource(TNDataSet* dataSet);
    const std::string& DataField() const { return FDataField; }
    void SetDataField(const std::string& fieldName);
    // The bound field, or nullptr.
    TNField* Field() const;

    // Writes the edit's date to the field now (0 writes Null); raises
    // EConvertError for text that is not a date.
    void UpdateRecord();

protected:
    void Change() override;

private:
    void DataEvent(TNDataSet& dataSet, TDataEvent event, TNField* field) override;
    void DataSetDestroying(TNDataSet& dataSet) override;
    void ShowField();

    TNDataSet* FDataSet = nullptr;
    std::string FDataField;
    bool FShowing = false;
    bool FWriting = false;
};

} // namespace nucpack
