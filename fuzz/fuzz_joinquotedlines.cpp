// JoinQuotedLines on arbitrary lines: the records match a plain character-
// by-character reading of the same lines, read back with comma text to their
// fields, and the delta list leads every record to the line it begins on;
// a TStringList and any other list give the same.
#include "frame/PlanningUtils.h"

#include "platform/rtl/StrUtils.h"
#include "tests/support/VectorStrings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testsupport::TVectorStrings;

// One expected record: its decoded fields, and the zero-based index in the original lines at which
// it begins.
struct TRecord {
    std::vector<std::string> Fields;
    int FirstLine = 0;
};

// The reading as plainly as it can be written.
std::vector<TRecord> Reference(const std::vector<std::string>& lines, char quote, char delim)
{
    std::vector<TRecord> out;
    const int count = static_cast<int>(lines.size());
    // The inner loop advances this same index while a quote is open, so the next pass starts after
    // the last line the record used.
    for (int line = 0; line < count; ++line) {
        TRecord rec;
        rec.FirstLine = line;
        std::string field;
        // Lives outside the line loop so that an open quote carries over a line break. With quote
        // " and delimiter ; the lines "a and b";c give one record with the fields ab and c, and
        // nothing is put in where the lines meet.
        bool quoted = false;
        const auto end = [&] {
            // Only a field that starts with the quote is decoded; quotes further in stay as
            // written. Decoding stops at the first undoubled quote, so "a""b"x becomes a"b and the
            // x is dropped.
            if (!field.empty() && field[0] == quote) {
                std::string text;
                for (std::size_t i = 1; i < field.size(); ++i) {
                    if (field[i] != quote) {
                        text += field[i];
                    } else if (i + 1 < field.size() && field[i + 1] == quote) {
                        text += quote;
                        ++i;
                    } else {
                        break;
                    }
                }
                rec.Fields.push_back(text);
            } else {
                rec.Fields.push_back(field);
            }
            field.clear();
        };
        for (;;) {
            for (char c : lines[static_cast<std::size_t>(line)]) {
                // Tested before the delimiter, so when both are the same character nothing splits
                // and the record has one field. A doubled quote flips the state twice and leaves
                // it unchanged.
                if (c == quote) {
                    quoted = !quoted;
                    field += c;
                } else if (c == delim && !quoted) {
                    end();
                } else {
                    field += c;
                }
            }
            // A quote still open on the last line ends the record there, which also keeps the
            // index in range.
            if (!quoted || line + 1 >= count)
                break;
            ++line;
        }
        // No delimiter follows the last field, so it is closed here; an empty line thus yields one
        // empty field.
        end();
        out.push_back(std::move(rec));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char quotes[] = {'"', '\'', ';', '"'};
    static const char delims[] = {';', ',', '\t', '"'};
    // The low two bits pick the quote and the next two the delimiter: 6 gives ; and a comma.
    const char quote = quotes[data[0] & 3];
    const char delim = delims[(data[0] >> 2) & 3];
    std::vector<std::string> physical;
    std::string current;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n') {
            physical.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // The text after the last newline counts as a line even when empty, while a lone selector byte
    // gives no lines.
    if (!current.empty() || size > 1)
        physical.push_back(current);

    rtl::TStringList lines;
    TVectorStrings other;
    for (const auto& s : physical) {
        lines.Add(s);
        other.Add(s);
    }
    rtl::TStringList delta;
    TVectorStrings otherDelta;
    // Both lists are rewritten in place; physical keeps the original lines for the reference
    // reading.
    frame::JoinQuotedLines(&lines, quote, delim, &delta);
    frame::JoinQuotedLines(&other, quote, delim, &otherDelta);

    const std::vector<TRecord> expected = Reference(physical, quote, delim);
    // Equal counts come first, since the loop below indexes expected by k.
    if (lines.Count() != static_cast<int>(expected.size()) || other.Count() != lines.Count())
        std::abort();
    if (delta.Text() != otherDelta.Text())
        std::abort();
    for (int k = 0; k < lines.Count(); ++k) {
        const TRecord& rec = expected[static_cast<std::size_t>(k)];
        rtl::TStringList written;
        for (const auto& f : rec.Fields)
            written.Add(f);
        if (lines[k] != written.CommaText() || other.Get(k) != lines[k])
            std::abort();
        rtl::TStringList readBack;
        readBack.SetCommaText(lines[k]);
        if (readBack.ToVector() != rec.Fields)
            std::abort();
        if (k + rtl::StrToIntDef(delta.Values(std::to_string(k)), 0) != rec.FirstLine)
            std::abort();
    }
    return 0;
}
