// Kernel utilities: message boxes, identifiers of new rows, the wire text of
// dates, the sorted set of 64-bit values, lists of IDs and the fields a book
// needs of a store.
#pragma once

#include "platform/nucpack/NError.h"
#include "platform/rtl/Variant.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nucpack {

class TNDataStore;

// --- message boxes -------------------------------------------------------------

// Flags (as the Windows API): buttons in the low nibble, icon in the next.
constexpr unsigned NMB_OK = 0x00, NMB_OKCANCEL = 0x01, NMB_YESNOCANCEL = 0x03, NMB_YESNO = 0x04;
constexpr unsigned NMB_ICONERROR = 0x10, NMB_ICONQUESTION = 0x20, NMB_ICONWARNING = 0x30, NMB_ICONINFORMATION = 0x40;
// Buttons given back.
constexpr int NID_OK = 1, NID_CANCEL = 2, NID_YES = 6, NID_NO = 7;

// Shows a message box through the application's user agent (the caption is
// the application's title) and gives the button pressed. Flags: 0 OK,
// 3 Yes/No/Cancel, 4 Yes/No, 0x10 error, 0x24 question Yes/No, 0x30 warning,
// 0x31 warning OK/Cancel, 0x34 warning Yes/No, 0x40 information, 0x44
// information Yes/No.
int ShowMessage(const std::string& text, unsigned flags = NMB_OK);

// --- identifiers of new rows -----------------------------------------------------

// A fresh negative identifier (a row with a negative ID is new), unique in
// the process. Both forms draw from one counter, so they never give the same
// value twice. Gen_ID raises ENError once the counter leaves the 32-bit range.
std::int64_t Gen_ID64();
std::int32_t Gen_ID();

// --- dates -----------------------------------------------------------------------

// The wire text of a date: "dd.mm.yyyy", with " hh:nn:ss" when the time
// (rounded to the second) is not midnight; date 0 gives "". Raises
// rtl::EConvertError for a value outside the years 1..9999.
std::string DateTimeToNString(rtl::TDateTime value);
// "dd.mm.yyyy" only (the time is dropped); 0 gives "".
std::string DateToNString(rtl::TDateTime value);
// Reads "dd.mm.yyyy", "dd.mm.yyyy hh:nn" or "dd.mm.yyyy hh:nn:ss" (day and
// month may have one digit; blanks around are allowed) and also the
// "yyyy-mm-dd[Thh:nn[:ss]]" form; "" (or blanks) gives 0. Anything else,
// including a day that does not exist, raises rtl::EConvertError.
rtl::TDateTime NStringToDateTime(std::string_view text);
// The same, answering false instead of raising.
bool TryNStringToDateTime(std::string_view text, rtl::TDateTime& value);

// "yyyy-mm-dd", with "Thh:nn:ss" when the time is not midnight; 0 gives "".
std::string DateTimeToISOString(rtl::TDateTime value);
// Reads "yyyy-mm-dd[Thh:nn[:ss]]" (a blank instead of "T" is accepted); ""
// gives 0; anything else raises rtl::EConvertError.
rtl::TDateTime ISOStringToDateTime(std::string_view text);

// --- sorted set of 64-bit values -------------------------------------------------

class TInt64List {
public:
    // Adds the value unless it is there; gives its index either way.
    int Add(std::int64_t value);
    // True when the value is there; index receives its position, or the
    // position where it would go.
    bool Find(std::int64_t value, int& index) const;
    bool Find(std::int64_t value) const;
    // The position, or -1.
    int IndexOf(std::int64_t value) const;
    // Removes the value at the index; raises rtl::EInvalidOperation when the
    // index is out of range.
    void Delete(int index);
    // Removes the value when it is there; true when it was.
    bool Remove(std::int64_t value);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // The value at the index (ascending order); raises when out of range.
    std::int64_t operator[](int index) const;
    // Comma text "1,5,9".
    std::string CommaText() const;

    std::vector<std::int64_t>::const_iterator begin() const { return FItems.begin(); }
    std::vector<std::int64_t>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<std::int64_t> FItems;
};

// --- lists of IDs and fields a book needs ----------------------------------------

// The message of a store without a field a book needs (%s: the field's name).
inline constexpr const char* SFieldNotFound = "Не найдено поле \"%s\"";
// A comma list of identifiers with an item that is not a number (%s: where
// the list came from, %s: the item).
inline constexpr const char* SBadIdListItem = "Неверный идентификатор в списке %s: \"%s\"";

// The field's position in the store; raises rtl::Exception SFieldNotFound
// when the store has no such field.
int FieldIndexOrRaise(const TNDataStore& Store, std::string_view FieldName);

// The 64-bit IDs of a comma list ("3, 7,12"); blanks around items and empty
// items are skipped. An item that is not a decimal number raises
// rtl::EConvertError SBadIdListItem naming Source (a key, a control).
std::vector<std::int64_t> ParseIdList(std::string_view List, std::string_view Source);

} // namespace nucpack
