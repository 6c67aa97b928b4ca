/*
 * Builds an xlsx report from a template workbook and an XML answer. RunReport parses the answer,
 * unpacks the template in memory with ReadZip, lets FillSheet replace the placeholders of the
 * first sheet, packs the parts again with WriteZip into a new temporary file and opens that file.
 * The other parts of the workbook keep their unpacked content. The zip helpers read and write
 * little-endian fields and work on whole archives held in strings. Bad input is reported by
 * throwing rtl::Exception.
 */
#include "platform/spreadsheet/QzExcelRep.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Ssutils {

namespace {

namespace fs = std::filesystem;

// A workbook part larger than this is refused rather than unpacked.
constexpr std::uint32_t MaxEntrySize = 64u << 20;

// Reads two bytes, low byte first. The bounds check lets ReadZip follow offsets found in the
// archive without testing each field itself.
std::uint32_t Get16(const std::string& s, std::size_t at)
{
    if (at + 2 > s.size())
        throw rtl::Exception("архив обрывается");
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

std::uint32_t Get32(const std::string& s, std::size_t at)
{
    return Get16(s, at) | (Get16(s, at + 2) << 16);
}

void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Unpacks one zip entry; size must be the exact unpacked length, because the output buffer is
// allocated once and does not grow.
std::string Inflate(const std::string& data, std::size_t size)
{
    std::string out(size, '\0');
    z_stream z{};
    // Negative window bits select raw deflate data, which is how zip stores it; with a positive
    // value zlib would expect its own header and fail.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        throw rtl::Exception("распаковка недоступна");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call with Z_FINISH is enough because the whole input and the whole output buffer are
    // present.
    const int rc = inflate(&z, Z_FINISH);
    // Released before the result is checked, so that the throw below does not leak the zlib state.
    inflateEnd(&z);
    // Data that ends early, runs past size or unpacks to fewer bytes is refused.
    if (rc != Z_STREAM_END || z.total_out != size)
        throw rtl::Exception("сжатые данные повреждены");
    return out;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw rtl::Exception(rtl::Format(SReportBadTemplate, "файл " + path.string() + " не открывается"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "{NAME}" -> NAME, else "".
std::string Placeholder(const std::string& text)
{
    // The braces must enclose the entire text: "{SUM}" gives SUM, while "Total {SUM}" and "{}"
    // give no name.
    if (text.size() > 2 && text.front() == '{' && text.back() == '}')
        return text.substr(1, text.size() - 2);
    return {};
}

// The text node of an inline-string cell (<c t="inlineStr"><is><t>..</t></is></c>).
pugi::xml_node CellText(pugi::xml_node cell)
{
    // Cells of any other type, shared strings included, give an empty node and are left as they
    // are, so placeholders work only in inline strings.
    if (std::string_view(cell.attribute("t").value()) != "inlineStr")
        return {};
    return cell.child("is").child("t");
}

// Fills one row in place: a placeholder takes the attribute of that name from values. The marker
// only identifies a section row, so its own cell is blanked.
void FillRow(pugi::xml_node row, pugi::xml_node values, const std::string& marker, int rowNumber)
{
    if (rowNumber > 0)
        row.attribute("r").set_value(rowNumber);
    for (pugi::xml_node cell : row.children("c")) {
        if (rowNumber > 0) {
            // The cell reference keeps its column and takes the row.
            std::string ref = cell.attribute("r").value();
            const std::size_t digits = ref.find_first_of("0123456789");
            // Only the digits are replaced: B7 in row 12 becomes B12. Row and cells must agree on
            // the number, so both are updated in this method.
            if (digits != std::string::npos)
                cell.attribute("r").set_value((ref.substr(0, digits) + std::to_string(rowNumber)).c_str());
        }
        pugi::xml_node t = CellText(cell);
        if (!t)
            continue;
        // Cells with ordinary text yield no name and keep their content. A name without a matching
        // attribute yields an empty cell, because pugixml returns an empty value for a missing
        // attribute.
        const std::string name = Placeholder(t.text().get());
        if (name.empty())
            continue;
        if (name == marker)
            t.text().set("");
        else
            t.text().set(values.attribute(name.c_str()).value());
    }
}

bool IsSectionRow(pugi::xml_node row, const std::string& marker)
{
    // The first cell with inline text decides, whatever the later cells hold, so the marker has to
    // come before any other inline text in its row.
    for (pugi::xml_node cell : row.children("c"))
        if (pugi::xml_node t = CellText(cell))
            return Placeholder(t.text().get()) == marker;
    return false;
}

// Rewrites the sheet row by row. An ordinary row is filled from the attributes of the answer's
// root; a section row is repeated once for each child element and filled from that child.
std::string FillSheet(const std::string& sheetXml, pugi::xml_node answer, const std::string& section)
{
    pugi::xml_document sheet;
    if (!sheet.load_buffer(sheetXml.data(), sheetXml.size()))
        throw rtl::Exception(rtl::Format(SReportBadTemplate, "лист не разобран"));
    pugi::xml_node data = sheet.document_element().child("sheetData");
    // The rows are collected beforehand because the loop below inserts and removes rows in the
    // same parent.
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node row : data.children("row"))
        rows.push_back(row);
    std::vector<pugi::xml_node> children;
    // Comments and text between the elements must not produce rows.
    for (pugi::xml_node child : answer.children())
        if (child.type() == pugi::node_element)
            children.push_back(child);

    int next = 0; // the row number the next row gets
    for (pugi::xml_node row : rows) {
        const int own = row.attribute("r").as_int(next + 1);
        // In this loop next holds the last number given out. A row keeps its own number unless
        // earlier rows have grown past it. With a section in row 5 and three children, the copies
        // take 5, 6 and 7 and the old row 6 becomes 8; an old row 10 stays 10.
        const int number = std::max(own, next + 1);
        if (!IsSectionRow(row, section)) {
            FillRow(row, answer, section, number);
            next = number;
            continue;
        }
        int n = number;
        for (pugi::xml_node child : children) {
            // Each copy goes in front of the section row, which keeps the children in order and
            // leaves the row's placeholders intact for the next copy.
            pugi::xml_node copy = data.insert_copy_before(row, row);
            FillRow(copy, child, section, n++);
        }
        // The pattern row itself must not appear in the report. Without children nothing replaces
        // it, n is unchanged and next falls back to the number before it.
        data.remove_child(row);
        next = n - 1;
    }
    std::ostringstream out;
    sheet.save(out, "", pugi::format_raw);
    return out.str();
}

// Joins process id, clock reading and counter into a file name. Only the counter changes between
// tries, and being atomic it gives simultaneous calls different numbers.
std::string FreshPath()
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        const fs::path path =
            fs::temp_directory_path() / ("report-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
                                         std::to_string(counter++) + ".xlsx");
        if (!fs::exists(path))
            return path.string();
    }
}

} // namespace

// Accepts a plain name without any directory part, so that joining it to FTemplateDir cannot lead
// to another folder. The backslash is refused too, although it is an ordinary character in POSIX
// file names.
bool TQzExcelRep::IsBareFileName(const std::string& Name)
{
    if (Name.empty() || Name == "." || Name == ".." || Name.find_first_of("/\\") != std::string::npos ||
        Name.find('\0') != std::string::npos)
        return false;
    return fs::path(Name).filename().string() == Name;
}

void TQzExcelRep::SetTemplateName(const std::string& Name)
{
    // Throws before the assignment, so a refused name leaves the previous template in place.
    if (!IsBareFileName(Name))
        throw rtl::Exception(SReportBadTemplateName);
    FTemplateName = Name;
}

// The integer argument is ignored. Returns the path of the finished file, which stays on disk
// after the call.
std::string TQzExcelRep::RunReport(int, const std::string& AnswerXml)
{
    if (!IsBareFileName(FTemplateName))
        throw rtl::Exception(SReportBadTemplateName);
    pugi::xml_document answer;
    const pugi::xml_parse_result parsed = answer.load_string(AnswerXml.c_str());
    if (!parsed || !answer.document_element())
        throw rtl::Exception(rtl::Format(SReportBadAnswer, parsed ? "пустой ответ" : parsed.description()));

    std::vector<TZipEntry> entries;
    try {
        entries = ReadZip(ReadFile(fs::path(FTemplateDir) / FTemplateName));
    } catch (const rtl::Exception& e) {
        const std::string what = e.what();
        // A message that already begins with that word passes unchanged; the bare texts from
        // ReadZip, such as "это не архив", are wrapped in SReportBadTemplate.
        throw rtl::Exception(what.rfind("Шаблон", 0) == 0 ? what : rtl::Format(SReportBadTemplate, what));
    }
    bool filled = false;
    for (TZipEntry& entry : entries) {
        if (entry.Name == "xl/worksheets/sheet1.xml") {
            entry.Data = FillSheet(entry.Data, answer.document_element(), Section);
            filled = true;
        }
    }
    // Checked before FreshPath, so a workbook without that sheet leaves no file behind.
    if (!filled)
        throw rtl::Exception(rtl::Format(SReportBadTemplate, "в книге нет первого листа"));

    const std::string path = FreshPath();
    {
        // The enclosing block closes the stream, and so flushes it, before ShellOpen hands the
        // file to another program.
        std::ofstream out(path, std::ios::binary);
        const std::string archive = WriteZip(entries);
        out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        if (!out)
            throw rtl::Exception("Не удалось записать отчет " + path);
    }
    vcl::Application().ShellOpen(path);
    return path;
}

// ---- zip

std::vector<TZipEntry> ReadZip(const std::string& Archive)
{
    // The end of the central directory: its signature within the last 64 KB.
    if (Archive.size() < 22)
        throw rtl::Exception("это не архив");
    std::size_t end = std::string::npos;
    // The end record is 22 bytes long, followed by a comment of up to 65535 bytes, hence the limit
    // of 65557. The search runs backwards from the last possible position and has to stop at 0,
    // because the unsigned index would wrap around.
    for (std::size_t at = Archive.size() - 22;; --at) {
        if (Get32(Archive, at) == 0x06054b50) {
            end = at;
            break;
        }
        if (at == 0 || Archive.size() - at > 65557)
            break;
    }
    if (end == std::string::npos)
        throw rtl::Exception("это не архив");
    // Offset 10 of the end record holds the number of entries and offset 16 the start of the
    // directory.
    const std::uint32_t count = Get16(Archive, end + 10);
    std::size_t at = Get32(Archive, end + 16);
    std::vector<TZipEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Get32(Archive, at) != 0x02014b50)
            throw rtl::Exception("оглавление архива повреждено");
        const std::uint32_t method = Get16(Archive, at + 10);
        const std::uint32_t crc = Get32(Archive, at + 16);
        const std::uint32_t packed = Get32(Archive, at + 20);
        const std::uint32_t size = Get32(Archive, at + 24);
        const std::uint32_t nameLength = Get16(Archive, at + 28);
        const std::uint32_t extraLength = Get16(Archive, at + 30);
        const std::uint32_t commentLength = Get16(Archive, at + 32);
        const std::uint32_t local = Get32(Archive, at + 42);
        if (at + 46 + nameLength > Archive.size())
            throw rtl::Exception("оглавление архива повреждено");
        TZipEntry entry{Archive.substr(at + 46, nameLength), {}};
        // Steps to the next directory record: 46 fixed bytes plus three variable fields. For
        // "xl/worksheets/sheet1.xml" with no extra field or comment that is 46 + 24 = 70 bytes.
        at += 46 + nameLength + extraLength + commentLength;

        if (Get32(Archive, local) != 0x04034b50)
            throw rtl::Exception("запись архива повреждена: " + entry.Name);
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the one in the directory, so the start of the data is worked out from here. The sizes
        // come from the directory, because a local header may leave them at zero.
        const std::size_t data = local + 30 + Get16(Archive, local + 26) + Get16(Archive, local + 28);
        if (data + packed > Archive.size())
            throw rtl::Exception("запись архива обрывается: " + entry.Name);
        const std::string raw = Archive.substr(data, packed);
        // Method 0 is stored data, 8 is deflate. The size limit is tested before Inflate, which
        // allocates the declared size at once.
        if (method == 0)
            entry.Data = raw;
        else if (method == 8 && size <= MaxEntrySize)
            entry.Data = Inflate(raw, size);
        else if (method == 8)
            throw rtl::Exception("запись архива слишком велика: " + entry.Name);
        else
            throw rtl::Exception("неизвестный способ сжатия: " + entry.Name);
        // The checksum covers the unpacked bytes, so it also catches damage in stored entries.
        if (crc32(0, reinterpret_cast<const Bytef*>(entry.Data.data()), static_cast<uInt>(entry.Data.size())) != crc)
            throw rtl::Exception("контрольная сумма не сходится: " + entry.Name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Writes each entry uncompressed into out and builds its directory record alongside; the directory
// follows the last entry. Sizes and offsets are 32-bit fields, so the archive must stay below 4
// GB.
std::string WriteZip(const std::vector<TZipEntry>& Entries)
{
    std::string out, directory;
    for (const TZipEntry& entry : Entries) {
        const std::uint32_t crc =
            crc32(0, reinterpret_cast<const Bytef*>(entry.Data.data()), static_cast<uInt>(entry.Data.size()));
        const auto size = static_cast<std::uint32_t>(entry.Data.size());
        // Taken before the header is appended, since the directory must point at the start of the
        // local record.
        const auto offset = static_cast<std::uint32_t>(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, 0x0800); // UTF-8 names
        Put16(out, 0);      // stored
        Put16(out, 0);
        // A DOS date packs years since 1980, month and day: 0 * 512 + 1 * 32 + 1 = 0x21.
        Put16(out, 0x21); // 1980-01-01
        Put32(out, crc);
        // Packed and unpacked size are the same because the data is stored.
        Put32(out, size);
        Put32(out, size);
        Put16(out, static_cast<std::uint32_t>(entry.Name.size()));
        Put16(out, 0);
        out += entry.Name;
        out += entry.Data;

        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, 0x0800);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0x21);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, static_cast<std::uint32_t>(entry.Name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory += entry.Name;
    }
    // Has to be read before the directory is appended, or the end record would point behind it.
    const auto dirOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    // Written twice, for this disk and for the whole archive. ReadZip takes its count from a
    // 16-bit field, so its entries always fit.
    Put16(out, static_cast<std::uint32_t>(Entries.size()));
    Put16(out, static_cast<std::uint32_t>(Entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, dirOffset);
    Put16(out, 0);
    return out;
}

} // namespace Ssutils
