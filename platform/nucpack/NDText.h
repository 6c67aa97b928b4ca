// Text rules of the data store: the wire text of values (as the server
// sends and expects them) and upper-case keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nucpack::nd {

// Decimal integer, optional sign, surrounding blanks allowed.
bool ParseInt64(std::string_view text, std::int64_t& value);
// "." or "," as decimal separator, exponent allowed.
bool ParseDouble(std::string_view text, double& value);
// Money: decimal text to 1/10000 units, exact; more decimals round half
// away from zero.
bool ParseCurrency(std::string_view text, std::int64_t& raw);
// "1"/"0", "true"/"false" (any case), "-1".
bool ParseBoolean(std::string_view text, bool& value);
// "dd.mm.yyyy", "dd.mm.yyyy hh:nn[:ss]" or "yyyy-mm-dd[Thh:nn[:ss]]" to
// days since 1899-12-30.
bool ParseDateTime(std::string_view text, double& value);

void AppendInt64(std::string& out, std::int64_t value);
// Shortest text that reads back to the same double, "." separator.
void AppendDouble(std::string& out, double value);
// Money without trailing zeros after the point ("12.5", "100").
void AppendCurrency(std::string& out, std::int64_t raw);
// "dd.mm.yyyy", with " hh:nn:ss" unless the time is midnight (or dateOnly).
// A value outside IsDateTimeInRange is written as a number (AppendDouble).
void AppendDateTime(std::string& out, double value, bool dateOnly);
// True when the value, rounded to the second, is a moment of the years
// 1..9999 (what ParseDateTime reads and AppendDateTime writes as a date).
bool IsDateTimeInRange(double value);
// The value as a date field (dateOnly: the day) or a date-time field (to the
// second) keeps it: the value its text reads back to.
double NormalizeDateTime(double value, bool dateOnly);

// Upper case by the Unicode simple case mapping; invalid UTF-8 bytes stay.
std::string UpperText(std::string_view text);
// True when UpperText would change the text.
bool NeedsUpper(std::string_view text);
// UpperText into `upper` when it differs from the text (true); false, and
// `upper` left as it was, when the text is its own upper case. One pass.
bool UpperIfChanged(std::string_view text, std::string& upper);
// Byte position of `needle` in `text`, npos when absent (0 for an empty
// needle). Candidates are found by two bytes of the needle at once, chosen
// so that a UTF-8 lead byte shared by a whole alphabet is not one of them.
std::size_t FindBytes(std::string_view text, std::string_view needle);
// Case-insensitive equality of ASCII names ("id" = "ID"); other bytes
// compare by upper case mapping too.
bool SameText(std::string_view a, std::string_view b);
// Number of code points.
std::size_t CharLength(std::string_view text);

} // namespace nucpack::nd
