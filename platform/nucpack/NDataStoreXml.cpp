// XML import and export of the data store, and its loads from the server.
#include "platform/nucpack/NDataStore.h"

#include "platform/nucpack/NDStoreImpl.h"
#include "platform/nucpack/NDServer.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NucXML.h"
#include "platform/xml/XmlDom.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nucpack {

namespace {

// Attribute name -> field index. Rows of one reply carry their attributes
// in the same order, so the field found at a position is tried first.
// `transient`: the names live only while their row is read (rows parsed one
// by one into the same buffer), so the map keeps copies.
class AttributeMap {
public:
    explicit AttributeMap(const TNDataStore::Impl& store, bool transient = false) : FStore(store), FTransient(transient)
    {}

    int Field(std::size_t position, const char* name)
    {
        if (FTransient)
            return Field(position, std::string_view(name));
        if (position < FNames.size() && FNames[position] &&
            (FNames[position] == name || std::strcmp(FNames[position], name) == 0))
            return FFields[position];
        if (position >= FNames.size()) {
            FNames.resize(position + 1, nullptr);
            FFields.resize(position + 1, -1);
        }
        FNames[position] = name;
        FFields[position] = FStore.FieldIndex(name);
        return FFields[position];
    }

    // The names met at each place, of a map of transient names.
    const std::vector<std::string>& Names() const { return FCopies; }
    // The field of the name met at a place (the name is that of Names()).
    int Known(std::size_t position) const { return FFields[position]; }

    // A name that lives only while its row is read.
    int Field(std::size_t position, std::string_view name)
    {
        if (position < FCopies.size() && FCopies[position] == name)
            return FFields[position];
        if (position >= FCopies.size()) {
            FCopies.resize(position + 1);
            FFields.resize(position + 1, -1);
        }
        // Rows that leave out an attribute shift the later ones: the names
        // met before are known by name.
        FCopies[position] = name;
        auto known = FKnown.find(FCopies[position]);
        if (known == FKnown.end())
            known = FKnown.emplace(FCopies[position], FStore.FieldIndex(name)).first;
        FFields[position] = known->second;
        return FFields[position];
    }

private:
    const TNDataStore::Impl& FStore;
    bool FTransient;
    std::unordered_map<std::string, int> FKnown;
    std::vector<const char*> FNames;
    std::vector<std::string> FCopies;
    std::vector<int> FFields;
};

pugi::xml_node NodeOf(const xml::Element& element, const char* operation)
{
    if (element.isNull())
        throw EDataStoreError(std::string(operation) + ": элемент XML не задан");
    return element.node();
}

void CheckNode(const pugi::xml_node& node, const char* operation)
{
    if (!node || node.type() != pugi::node_element)
        throw EDataStoreError(std::string(operation) + ": элемент XML не задан");
}

pugi::xml_node FirstElement(pugi::xml_node n)
{
    while (n && n.type() != pugi::node_element)
        n = n.next_sibling();
    return n;
}

void SetAttr(pugi::xml_node& node, const char* name, const std::string& value)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.c_str());
}

} // namespace

namespace {

// Fills a candidate slot from an element's attributes.
void FillFromAttributes(TNDataStore::Impl& s, TNRowHandle h, const pugi::xml_node& node, AttributeMap& map,
                        std::vector<int>* fields)
{
    std::size_t position = 0;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute(), ++position) {
        const int f = map.Field(position, a.name());
        if (f < 0)
            continue;
        const char* value = a.value();
        std::string_view text(value);
        if (!s.PutFromText(h, f, text))
            s.BadValue(f, text);
        if (fields)
            fields->push_back(f);
    }
}

// Byte classes of ScanPlainRow.
struct TPlainRowBytes {
    enum : std::uint8_t { Blank = 1, NameStart = 2, Name = 4, EndsValue = 8 };
    std::uint8_t Class[256] = {};
    constexpr TPlainRowBytes()
    {
        for (int c : {' ', '\t', '\n', '\r'})
            Class[c] |= Blank;
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
            if (letter)
                Class[c] |= NameStart | Name;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.')
                Class[c] |= Name;
        }
        for (int c : {'"', '\'', '&', '<', '\t', '\n', '\r', '\0'})
            Class[c] |= EndsValue;
    }
};
constexpr TPlainRowBytes kPlainRowBytes;

// The attributes of a row written as one empty element whose names are
// ASCII and whose values need no decoding (`<ROW A="1" B='x'/>`), as the
// server writes its rows, into `attributes`; false for any other text, which
// the XML parser then reads (it also turns line breaks and tabs inside a
// value into blanks, and decodes references).
// `expected`: the names the rows before had at each place, tried first;
// bit i of `same` tells that attribute i (of the first 64) has that name.
// With `stop` the row may go on after its element: `stop` gets where.
bool ScanPlainRow(std::string_view row, std::vector<std::pair<std::string_view, std::string_view>>& attributes,
                  const std::vector<std::string>& expected, std::uint64_t& same, const char** stop = nullptr)
{
    attributes.clear();
    same = 0;
    const char* p = row.data();
    const char* const end = p + row.size();
    const auto is = [](char c, std::uint8_t what) {
        return (kPlainRowBytes.Class[static_cast<unsigned char>(c)] & what) != 0;
    };
    const auto skipBlanks = [&] {
        while (p < end && is(*p, TPlainRowBytes::Blank))
            ++p;
    };
    skipBlanks();
    if (p == end || *p++ != '<' || p == end || !is(*p, TPlainRowBytes::NameStart))
        return false;
    while (p < end && is(*p, TPlainRowBytes::Name))
        ++p;
    for (;;) {
        const char* const before = p;
        skipBlanks();
        if (p == end)
            return false;
        if (*p == '/')
            break;
        if (p == before || !is(*p, TPlainRowBytes::NameStart))
            return false;
        const char* const name = p;
        const std::size_t at = attributes.size();
        if (const std::size_t n = at < expected.size() ? expected[at].size() : 0;
            n > 0 && static_cast<std::size_t>(end - p) > n && std::memcmp(p, expected[at].data(), n) == 0 &&
            !is(p[n], TPlainRowBytes::Name)) {
            p += n;
            if (at < 64)
                same |= std::uint64_t(1) << at;
        } else {
            while (p < end && is(*p, TPlainRowBytes::Name))
                ++p;
        }
        const std::string_view attribute(name, static_cast<std::size_t>(p - name));
        skipBlanks();
        if (p == end || *p++ != '=')
            return false;
        skipBlanks();
        if (p == end || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;
        const char* const value = p;
        for (;;) {
#if defined(__SSE2__)
            // Sixteen bytes at a time while none of them can end the value;
            // then straight to the first that may.
            {
                const __m128i dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\''), amp = _mm_set1_epi8('&'),
                              lt = _mm_set1_epi8('<'), control = _mm_set1_epi8(0x1F);
                while (end - p >= 16) {
                    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                    const __m128i hit =
                        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, dq), _mm_cmpeq_epi8(x, sq)),
                                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, lt)),
                                                  _mm_cmpeq_epi8(_mm_max_epu8(x, control), control)));
                    if (const int mask = _mm_movemask_epi8(hit); mask != 0) {
                        p += __builtin_ctz(static_cast<unsigned>(mask));
                        break;
                    }
                    p += 16;
                }
            }
#endif
            while (p < end && !is(*p, TPlainRowBytes::EndsValue))
                ++p;
            if (p == end)
                return false;
            if (*p == quote)
                break;
            if (*p != '"' && *p != '\'')
                return false; // a reference, a tag or a character the parser turns into a blank
            ++p;
        }
        attributes.emplace_back(attribute, std::string_view(value, static_cast<std::size_t>(p - value)));
        ++p;
    }
    if (end - p < 2 || p[1] != '>')
        return false;
    if (stop) {
        *stop = p + 2;
        return true;
    }
    for (p += 2; p < end; ++p)
        if (!is(*p, TPlainRowBytes::Blank))
            return false;
    return true;
}

// A store without fields takes them from the attributes (all text).
void FieldsFromAttributes(TNDataStore::Impl& s, const pugi::xml_node& container, bool children)
{
    if (!s.Defs.empty())
        return;
    auto add = [&s](const pugi::xml_node& row) {
        for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute())
            if (s.FieldIndex(a.name()) < 0)
                s.AddFieldDef(TNFieldDef{a.name(), ftString, 0, false});
    };
    if (!children) {
        add(container);
        return;
    }
    for (pugi::xml_node row = FirstElement(container.first_child()); row; row = FirstElement(row.next_sibling()))
        add(row);
}

// Makes candidate rows of the children of `container`; frees them again
// when one of them is refused.
std::vector<TNRowHandle> CandidatesOf(TNDataStore::Impl& s, const pugi::xml_node& container)
{
    FieldsFromAttributes(s, container, true);
    std::size_t count = 0;
    for (pugi::xml_node row = FirstElement(container.first_child()); row; row = FirstElement(row.next_sibling()))
        ++count;
    std::vector<TNRowHandle> rows;
    rows.reserve(count);
    s.ReserveSlots(s.SlotCount + count);
    AttributeMap map(s);
    try {
        for (pugi::xml_node row = FirstElement(container.first_child()); row; row = FirstElement(row.next_sibling())) {
            rows.push_back(s.AllocSlot());
            FillFromAttributes(s, rows.back(), row, map, nullptr);
        }
    } catch (...) {
        for (TNRowHandle h : rows)
            s.FreeSlot(h, true);
        throw;
    }
    return rows;
}

// Reads the plain rows of a text ahead, on a thread of its own, while the
// caller fills the store: each row's values with their fields, handed over
// a block of rows at a time. It stops before the first thing that is not a
// plain row (the container's end tag among them) and says where.
class TRowScanner {
public:
    struct TBlock {
        std::vector<std::pair<int, std::string_view>> Cells; // field, value
        std::vector<std::uint32_t> Ends;                     // the end of each row's cells
        const char* Stop = nullptr;                          // in the last block: where the scan stopped
    };

    TRowScanner(const TNDataStore::Impl& store, const char* from, const char* end)
        : FMap(store, true), FFrom(from), FEnd(end), FThread([this] { Run(); })
    {}
    ~TRowScanner()
    {
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FCancel = true;
        }
        FChanged.notify_all();
        FThread.join();
    }
    TRowScanner(const TRowScanner&) = delete;
    TRowScanner& operator=(const TRowScanner&) = delete;

    // The next block into `block`; false after the last (the one with its
    // Stop set, unless the scan broke off).
    bool Next(TBlock& block)
    {
        std::unique_lock<std::mutex> hold(FLock);
        FChanged.wait(hold, [this] { return !FReady.empty() || FFinished; });
        if (FReady.empty())
            return false;
        block = std::move(FReady.front());
        FReady.pop_front();
        hold.unlock();
        FChanged.notify_all();
        return true;
    }

private:
    static constexpr std::size_t kRows = 1024, kBlocksAhead = 4;

    void Run()
    {
        std::vector<std::pair<std::string_view, std::string_view>> attributes;
        const char* p = FFrom;
        bool more = true;
        try {
            while (more) {
                TBlock block;
                try {
                    block.Cells.reserve(kRows * 32);
                    block.Ends.reserve(kRows);
                    for (std::size_t n = 0; n < kRows; ++n) {
                        while (p < FEnd && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
                            ++p;
                        const char* after = nullptr;
                        std::uint64_t same = 0;
                        if (FEnd - p < 2 || *p != '<' || p[1] == '/' ||
                            !ScanPlainRow(std::string_view(p, static_cast<std::size_t>(FEnd - p)), attributes,
                                          FMap.Names(), same, &after)) {
                            more = false;
                            break;
                        }
                        for (std::size_t i = 0; i < attributes.size(); ++i)
                            if (const int f = FMap.Field(i, attributes[i].first); f >= 0)
                                block.Cells.emplace_back(f, attributes[i].second);
                        block.Ends.push_back(static_cast<std::uint32_t>(block.Cells.size()));
                        p = after;
                    }
                } catch (...) {
                    more = false; // the caller reads on from the row begun
                }
                if (!more)
                    block.Stop = p;
                std::unique_lock<std::mutex> hold(FLock);
                FChanged.wait(hold, [this] { return FReady.size() < kBlocksAhead || FCancel; });
                if (FCancel)
                    break;
                FReady.push_back(std::move(block));
                hold.unlock();
                FChanged.notify_all();
            }
        } catch (...) {
            // No last block: the caller sees that the scan broke off.
        }
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FFinished = true;
        }
        FChanged.notify_all();
    }

    AttributeMap FMap; // the scanning thread's
    const char* const FFrom;
    const char* const FEnd;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TBlock> FReady;
    bool FCancel = false;
    bool FFinished = false;
    std::thread FThread; // last: it starts when the rest is made
};

// Reads the rows of a container written as text where they lie, when the
// text is what the server writes: an optional declaration, the container's
// start tag, its rows as empty elements with blanks between them, its end
// tag. `head` gets the container alone (its name and attributes). False,
// with nothing made, for any other text and for a row refused: the caller
// then parses the whole text, which gives the same rows or the error due.
bool RowsOfText(TNDataStore::Impl& s, std::string_view text, std::vector<TNRowHandle>& rows, pugi::xml_document& head)
{
    if (s.Defs.empty())
        return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto skipBlanks = [&] {
        while (p < end && blank(*p))
            ++p;
    };
    // The end of the tag that starts at p (the '>' outside quotes), or null.
    const auto tagEnd = [&](const char* from) -> const char* {
        char quote = 0;
        for (const char* q = from + 1; q < end; ++q) {
            if (quote) {
                if (*q == quote)
                    quote = 0;
            } else if (*q == '"' || *q == '\'') {
                quote = *q;
            } else if (*q == '>') {
                return q;
            } else if (*q == '<') {
                return nullptr;
            }
        }
        return nullptr;
    };
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    skipBlanks();
    if (end - p >= 5 && std::memcmp(p, "<?xml", 5) == 0) {
        const char* close = static_cast<const char*>(memmem(p, static_cast<std::size_t>(end - p), "?>", 2));
        if (!close)
            return false;
        // Another encoding than UTF-8 is left to the parser.
        std::string declaration(p, close);
        for (char& c : declaration)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (declaration.find("encoding") != std::string::npos && declaration.find("\"utf-8\"") == std::string::npos &&
            declaration.find("'utf-8'") == std::string::npos)
            return false;
        p = close + 2;
        skipBlanks();
    }
    if (p == end || *p != '<')
        return false;
    const char* const rootEnd = tagEnd(p);
    if (!rootEnd)
        return false;
    const bool emptyRoot = rootEnd[-1] == '/';
    std::string rootTag(p, rootEnd);
    if (!emptyRoot)
        rootTag += '/';
    rootTag += '>';
    if (!head.load_buffer(rootTag.data(), rootTag.size()) || !head.document_element() ||
        head.document_element().first_child())
        return false;
    const std::string rootName = head.document_element().name();
    p = rootEnd + 1;

    // Room for as many rows as the text has tags.
    std::size_t tags = 0;
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '<', static_cast<std::size_t>(end - q)))); ++q)
        ++tags;
    AttributeMap map(s, true);
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    pugi::xml_document doc;
    std::string buffer;
    std::future<void> warming; // waited for on the way out
    try {
        rows.reserve(tags);
        s.ReserveSlots(s.SlotCount + tags);
        // The columns of many rows get their pages mapped on another thread
        // while the first rows are read.
        if (tags >= 65536) {
            std::vector<std::pair<void*, std::size_t>> ranges;
            const auto spare = [&ranges](auto& v) {
                ranges.emplace_back(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(v[0]));
            };
            for (nd::Column& c : s.Cols) {
                spare(c.Cells);
                spare(c.Nulls);
                if (c.HasUpper)
                    spare(c.Upper);
            }
            spare(s.RowIdOfSlot);
            spare(rows);
            warming = nd::PrefaultAsync(std::move(ranges));
        }
        // A long text's plain rows are read ahead on another thread while
        // this one fills the store; what follows them, here.
        std::optional<TRowScanner> scanner;
        if (!emptyRoot && text.size() >= (std::size_t(1) << 20)) {
            try {
                scanner.emplace(s, p, end);
            } catch (const std::system_error&) {
                // No thread to spare: all rows are read here.
            }
        }
        if (scanner) {
            TRowScanner::TBlock block;
            bool stopped = false;
            while (scanner->Next(block)) {
                std::size_t cell = 0;
                for (const std::uint32_t rowEnd : block.Ends) {
                    rows.push_back(s.AllocSlot());
                    const TNRowHandle h = rows.back();
                    for (; cell < rowEnd; ++cell)
                        if (!s.PutFromText(h, block.Cells[cell].first, block.Cells[cell].second))
                            throw false;
                }
                if (block.Stop) {
                    p = block.Stop;
                    stopped = true;
                }
            }
            if (!stopped)
                throw false;
            scanner.reset();
        }
        for (;;) {
            if (emptyRoot)
                break;
            skipBlanks();
            if (p == end || *p != '<' || end - p < 2)
                throw false;
            if (p[1] == '/') {
                const std::size_t n = rootName.size();
                if (static_cast<std::size_t>(end - p) < n + 3 || std::memcmp(p + 2, rootName.data(), n) != 0)
                    throw false;
                p += 2 + n;
                skipBlanks();
                if (p == end || *p != '>')
                    throw false;
                ++p;
                break;
            }
            const char* after = nullptr;
            if (std::uint64_t same = 0; ScanPlainRow(std::string_view(p, static_cast<std::size_t>(end - p)), attributes,
                                                     map.Names(), same, &after)) {
                p = after;
                rows.push_back(s.AllocSlot());
                const TNRowHandle h = rows.back();
                for (std::size_t i = 0; i < attributes.size(); ++i) {
                    const int f = map.Field(i, attributes[i].first);
                    if (f >= 0 && !s.PutFromText(h, f, attributes[i].second))
                        throw false;
                }
                continue;
            }
            const char* const rowEnd = tagEnd(p);
            if (!rowEnd || rowEnd[-1] != '/')
                throw false; // a row with content, a comment, anything else
            buffer.assign(p, rowEnd + 1);
            p = rowEnd + 1;
            if (!doc.load_buffer_inplace(buffer.data(), buffer.size()))
                throw false;
            const pugi::xml_node element = FirstElement(doc.first_child());
            if (!element || element.first_child())
                throw false;
            rows.push_back(s.AllocSlot());
            std::size_t position = 0;
            for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++position) {
                const int f = map.Field(position, std::string_view(a.name()));
                if (f >= 0 && !s.PutFromText(rows.back(), f, a.value()))
                    throw false;
            }
        }
        skipBlanks();
        if (p != end)
            throw false;
    } catch (bool) {
        for (TNRowHandle h : rows)
            s.FreeSlot(h, true);
        rows.clear();
        return false;
    } catch (...) {
        for (TNRowHandle h : rows)
            s.FreeSlot(h, true);
        throw;
    }
    return true;
}

} // namespace

// ---- rows

int TNDataStore::AddXMLRow(const xml::Element& element, bool replaceExisting)
{
    return AddXMLRow(NodeOf(element, "AddXMLRow"), replaceExisting);
}

int TNDataStore::AddXMLRow(const pugi::xml_node& element, bool replaceExisting)
{
    CheckNode(element, "AddXMLRow");
    Impl& s = *FImpl;
    FieldsFromAttributes(s, element, false);
    TNRowHandle h = s.AllocSlot();
    AttributeMap map(s);
    try {
        FillFromAttributes(s, h, element, map, nullptr);
    } catch (...) {
        s.FreeSlot(h, true);
        throw;
    }
    if (replaceExisting) {
        for (const auto& ix : s.Indexes) {
            if (!ix->Unique())
                continue;
            TNRowHandle existing = ix->FImpl->FindConflict(h, NoRowHandle);
            if (existing != NoRowHandle) {
                s.FreeSlot(h, true);
                const int index = IndexOfHandle(existing);
                UpdateXMLRow(index, element);
                return index;
            }
        }
    }
    return s.Commit(h);
}

void TNDataStore::GetXMLRow(int index, xml::Element& element) const
{
    pugi::xml_node node = NodeOf(element, "GetXMLRow");
    GetXMLRow(index, node);
}

void TNDataStore::GetXMLRow(int index, pugi::xml_node& element) const
{
    CheckNode(element, "GetXMLRow");
    const Impl& s = *FImpl;
    TNRowHandle h = s.SlotAt(index);
    std::string text;
    for (std::size_t f = 0; f < s.Defs.size(); ++f) {
        if (s.IsNullCell(h, static_cast<int>(f)))
            continue;
        text.clear();
        s.AppendText(text, h, static_cast<int>(f));
        SetAttr(element, s.Defs[f].Name.c_str(), text);
    }
}

void TNDataStore::UpdateXMLRow(int index, const xml::Element& element)
{
    UpdateXMLRow(index, NodeOf(element, "UpdateXMLRow"));
}

void TNDataStore::UpdateXMLRow(int index, const pugi::xml_node& element)
{
    CheckNode(element, "UpdateXMLRow");
    Impl& s = *FImpl;
    TNRowHandle h = s.SlotAt(index);
    TNRowHandle c = s.AllocSlot();
    s.CopyCells(h, c);
    std::vector<int> fields;
    AttributeMap map(s);
    try {
        FillFromAttributes(s, c, element, map, &fields);
    } catch (...) {
        s.FreeSlot(c, false);
        throw;
    }
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    s.CommitUpdate(h, c, fields);
}

void TNDataStore::PutXMLData(const xml::Element& element)
{
    PutXMLData(NodeOf(element, "PutXMLData"));
}

void TNDataStore::PutXMLData(const pugi::xml_node& element)
{
    CheckNode(element, "PutXMLData");
    std::vector<TNRowHandle> rows = CandidatesOf(*FImpl, element);
    FImpl->ReplaceRows(rows, false);
}

void TNDataStore::PutXMLText(std::string_view text)
{
    std::vector<TNRowHandle> rows;
    pugi::xml_document head;
    if (RowsOfText(*FImpl, text, rows, head)) {
        FImpl->ReplaceRows(rows, false);
        return;
    }
    // Any other text: parsed whole.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        throw EDataStoreError(std::string("PutXMLData: текст XML не разобран: ") + parsed.description());
    PutXMLData(doc.document_element());
}

void TNDataStore::GetXMLData(xml::Element& parent, const std::string& rowName) const
{
    pugi::xml_node node = NodeOf(parent, "GetXMLData");
    GetXMLData(node, rowName);
}

void TNDataStore::GetXMLData(pugi::xml_node& parent, const std::string& rowName) const
{
    CheckNode(parent, "GetXMLData");
    if (!xml::IsXMLName(rowName))
        throw EDataStoreError("GetXMLData: недопустимое имя строки \"" + rowName + "\"");
    const Impl& s = *FImpl;
    std::string text;
    for (TNRowHandle h : s.Order) {
        pugi::xml_node row = parent.append_child(rowName.c_str());
        for (std::size_t f = 0; f < s.Defs.size(); ++f) {
            if (s.IsNullCell(h, static_cast<int>(f)))
                continue;
            text.clear();
            s.AppendText(text, h, static_cast<int>(f));
            row.append_attribute(s.Defs[f].Name.c_str()).set_value(text.c_str());
        }
    }
}

// ---- loads

namespace {

std::string BuildRequest(const TNDataStore& store, const TNParams& params, std::int64_t offset, int packetSize)
{
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("DATASTORE");
    e.append_attribute("action").set_value("load");
    e.append_attribute("provider").set_value(store.ProviderName().c_str());
    e.append_attribute("packet_size").set_value(std::to_string(packetSize).c_str());
    e.append_attribute("offset").set_value(std::to_string(offset).c_str());
    for (int i = 0; i < params.Count(); ++i) {
        pugi::xml_node p = e.append_child("PARAM");
        p.append_attribute("NAME").set_value(params.Items(i).Name().c_str());
        p.append_attribute("VALUE").set_value(params.Items(i).AsString().c_str());
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

} // namespace

namespace {

// Fills candidate slots from row texts: a plain row is read where it lies,
// anything else goes through the parser. With a text writer of its own it
// may run on a thread of its own (for slots no other thread writes, whole
// words of the Null bits, and columns that do not grow meanwhile).
class TRowFiller {
public:
    TRowFiller(TNDataStore::Impl& store, nd::TextArena::Writer* texts) : FStore(store), FTexts(texts), FMap(store, true)
    {}

    void Fill(TNRowHandle h, std::string_view row)
    {
        std::uint64_t same = 0;
        if (ScanPlainRow(row, FAttributes, FMap.Names(), same)) {
            for (std::size_t i = 0; i < FAttributes.size(); ++i) {
                const bool known = i < 64 && ((same >> i) & 1) != 0;
                const int f = known ? FMap.Known(i) : FMap.Field(i, FAttributes[i].first);
                if (f >= 0)
                    Put(h, f, FAttributes[i].second);
            }
            return;
        }
        FBuffer.assign(row);
        if (!FDoc.load_buffer_inplace(FBuffer.data(), FBuffer.size()))
            throw EDataStoreError("Ответ сервера на загрузку " + FStore.Provider + " не разобран");
        const pugi::xml_node element = FirstElement(FDoc.first_child());
        if (!element)
            throw EDataStoreError("Ответ сервера на загрузку " + FStore.Provider + " не разобран");
        std::size_t position = 0;
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++position)
            if (const int f = FMap.Field(position, std::string_view(a.name())); f >= 0)
                Put(h, f, a.value());
    }

private:
    void Put(TNRowHandle h, int f, std::string_view text)
    {
        if (FTexts && nd::IsTextType(FStore.Defs[static_cast<std::size_t>(f)].DataType)) {
            // As PutText writes it, into the writer's blocks.
            nd::Column& c = FStore.Cols[static_cast<std::size_t>(f)];
            const std::uint64_t cell = FTexts->Add(text);
            c.Cells[h] = cell;
            if (c.HasUpper)
                c.Upper[h] = nd::UpperIfChanged(text, FUpper) ? FTexts->Add(FUpper) : cell;
            FStore.SetNullBit(h, f, false);
            return;
        }
        if (!FStore.PutFromText(h, f, text))
            FStore.BadValue(f, text);
    }

    TNDataStore::Impl& FStore;
    nd::TextArena::Writer* FTexts;
    AttributeMap FMap;
    pugi::xml_document FDoc;
    std::string FBuffer, FUpper;
    std::vector<std::pair<std::string_view, std::string_view>> FAttributes;
};

// The rows of a large load filled on a few threads while the caller's
// thread gathers the next ones: rows are gathered into batches that end on
// a whole word of Null bits, each batch given its slots in order; a worker
// fills a batch's slots. The first row that fails (in the rows' order) is
// what the load raises.
class TParallelFill {
public:
    static constexpr std::size_t kBatchBytes = std::size_t(1) << 20;

    TParallelFill(TNDataStore::Impl& store, std::vector<TNRowHandle>& rows, std::size_t threads)
        : FStore(store), FRows(rows)
    {
        FFilling = std::make_unique<TBatch>();
        try {
            for (std::size_t i = 0; i < threads; ++i)
                FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // fewer threads
        }
    }
    ~TParallelFill()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FQuit = true;
        }
        FChanged.notify_all();
        for (std::thread& t : FThreads)
            t.join();
    }
    bool Running() const { return !FThreads.empty(); }

    // Caller's thread: one more row (a row after a failed one raises).
    void Add(std::string_view row)
    {
        if (Failed())
            RaiseFirst();
        FFilling->Text.append(row);
        FFilling->Ends.push_back(FFilling->Text.size());
        if (FFilling->Text.size() >= kBatchBytes && ((FStore.SlotCount + FFilling->Ends.size()) & 63) == 0)
            Submit();
    }
    // Caller's thread: rows the caller holds (row i ending at ends[i]), filled
    // before it returns: split among the workers at whole words of Null bits.
    void AddBatch(const char* text, const std::size_t* ends, std::size_t count)
    {
        if (!FFilling->Ends.empty())
            Submit();
        // Nothing is written while the slots are made (the columns may move).
        Drain();
        if (FFailure)
            std::rethrow_exception(FFailure);
        if (count == 0)
            return;
        const TNRowHandle first = FStore.AllocSlots(count);
        const std::size_t row = FRows.size();
        for (std::size_t i = 0; i < count; ++i)
            FRows.push_back(first + static_cast<TNRowHandle>(i));
        // Pieces end where a word of Null bits does (or with the rows): no
        // two workers write one word.
        constexpr std::size_t kLine = 64;
        const std::size_t per = std::max(kLine, (count / FThreads.size() + kLine - 1) & ~(kLine - 1));
        {
            std::lock_guard<std::mutex> lock(FMutex);
            for (std::size_t at = 0; at < count;) {
                const std::size_t end = std::min(count, ((first + at + per) & ~(kLine - 1)) - first);
                auto piece = std::make_unique<TBatch>();
                if (!FSpare.empty()) {
                    piece = std::move(FSpare.back());
                    FSpare.pop_back();
                }
                piece->Data = text;
                piece->RowEnds = ends + at;
                piece->Base = at == 0 ? 0 : ends[at - 1];
                piece->Count = end - at;
                piece->First = first + static_cast<TNRowHandle>(at);
                piece->Row = row + at;
                FReady.push_back(std::move(piece));
                ++FBusy;
                at = end;
            }
        }
        FChanged.notify_all();
        Drain();
        if (FFailure)
            std::rethrow_exception(FFailure);
    }
    // Caller's thread: the rows gathered are filled; raises the first failure.
    void Finish()
    {
        if (!FFilling->Ends.empty())
            Submit();
        Drain();
        if (FFailure)
            std::rethrow_exception(FFailure);
    }
    // Every batch handed out is done (also on the way out after a failure).
    void Drain()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FIdle.wait(lock, [this] { return FBusy == 0; });
    }

private:
    struct TBatch {
        // The rows' own copy, or (Data set) Count rows the caller holds: row
        // i ends at Data + RowEnds[i], the first starting at Data + Base.
        std::string Text;
        std::vector<std::size_t> Ends;
        const char* Data = nullptr;
        const std::size_t* RowEnds = nullptr;
        std::size_t Base = 0, Count = 0;
        TNRowHandle First = 0;
        std::size_t Row = 0; // of the load's rows, that of the first
    };

    bool Failed() const { return FFailedRow.load(std::memory_order_relaxed) != SIZE_MAX; }
    [[noreturn]] void RaiseFirst()
    {
        Drain();
        std::rethrow_exception(FFailure);
    }

    bool Room(std::size_t count) const
    {
        const std::size_t need = FStore.SlotCount + count;
        if (FStore.RowIdOfSlot.capacity() < need)
            return false;
        for (const nd::Column& c : FStore.Cols)
            if (c.Cells.capacity() < need || c.Nulls.capacity() < (need + 63) / 64 ||
                (c.HasUpper && c.Upper.capacity() < need))
                return false;
        return true;
    }

    void Submit()
    {
        std::unique_ptr<TBatch> batch = std::move(FFilling);
        const std::size_t count = batch->Ends.size();
        // Columns that would move are grown while no worker writes them.
        if (!Room(count))
            Drain();
        batch->First = FStore.AllocSlots(count);
        batch->Row = FRows.size();
        for (std::size_t i = 0; i < count; ++i)
            FRows.push_back(batch->First + static_cast<TNRowHandle>(i));
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FIdle.wait(lock, [this] { return FBusy < FThreads.size() + 2; });
            ++FBusy;
            FReady.push_back(std::move(batch));
            if (!FSpare.empty()) {
                FFilling = std::move(FSpare.back());
                FSpare.pop_back();
            }
        }
        FChanged.notify_one();
        if (!FFilling)
            FFilling = std::make_unique<TBatch>();
        if (Failed())
            RaiseFirst();
    }

    void Work()
    {
        nd::TextArena::Writer texts(FStore.Arena, FArenaLock);
        TRowFiller filler(FStore, &texts);
        for (;;) {
            std::unique_ptr<TBatch> batch;
            {
                std::unique_lock<std::mutex> lock(FMutex);
                FChanged.wait(lock, [this] { return FQuit || !FReady.empty(); });
                if (FReady.empty())
                    return;
                batch = std::move(FReady.front());
                FReady.pop_front();
            }
            const bool held = batch->Data != nullptr;
            const char* data = held ? batch->Data : batch->Text.data();
            const std::size_t* ends = held ? batch->RowEnds : batch->Ends.data();
            const std::size_t count = held ? batch->Count : batch->Ends.size();
            std::size_t from = batch->Base;
            for (std::size_t i = 0; i < count; ++i) {
                if (FFailedRow.load(std::memory_order_relaxed) < batch->Row)
                    break; // an earlier row failed
                try {
                    filler.Fill(batch->First + static_cast<TNRowHandle>(i),
                                std::string_view(data + from, ends[i] - from));
                } catch (...) {
                    std::lock_guard<std::mutex> lock(FMutex);
                    if (batch->Row + i < FFailedRow) {
                        FFailure = std::current_exception();
                        FFailedRow = batch->Row + i;
                    }
                    break;
                }
                from = ends[i];
            }
            batch->Text.clear();
            batch->Ends.clear();
            batch->Data = nullptr;
            batch->RowEnds = nullptr;
            batch->Base = batch->Count = 0;
            {
                std::lock_guard<std::mutex> lock(FMutex);
                FSpare.push_back(std::move(batch));
                --FBusy;
            }
            FIdle.notify_all();
        }
    }

    TNDataStore::Impl& FStore;
    std::vector<TNRowHandle>& FRows;
    std::unique_ptr<TBatch> FFilling; // the caller's
    std::mutex FMutex, FArenaLock;
    std::condition_variable FChanged, FIdle;
    std::deque<std::unique_ptr<TBatch>> FReady;
    std::vector<std::unique_ptr<TBatch>> FSpare;
    std::size_t FBusy = 0; // batches handed out and not done
    bool FQuit = false;
    // The first row that failed (SIZE_MAX: none) and its failure, written under FMutex.
    std::atomic<std::size_t> FFailedRow{SIZE_MAX};
    std::exception_ptr FFailure;
    std::vector<std::thread> FThreads;
};

} // namespace

bool TNDataStore::Impl::StreamRows(const std::string& request, std::vector<TNRowHandle>& rows, std::string& head)
{
    TRowFiller filler(*this, nullptr);
    // Slots are made for a block of rows at a time; those of the last block
    // that no row took are freed again.
    constexpr std::size_t kBlock = 4096;
    TNRowHandle next = 0, blockEnd = 0;
    const auto slot = [&] {
        if (next == blockEnd) {
            // Within the room reserved for the rows expected, if any is left.
            const std::size_t room = RowIdOfSlot.capacity() - SlotCount;
            const std::size_t count = room > 0 ? std::min(kBlock, room) : kBlock;
            next = AllocSlots(count);
            blockEnd = next + static_cast<TNRowHandle>(count);
        }
        return next++;
    };
    std::future<void> warming; // waited for on the way out
    struct Unused {
        TNDataStore::Impl& S;
        TNRowHandle& Next;
        TNRowHandle& End;
        ~Unused()
        {
            for (; Next < End; ++Next)
                S.FreeSlot(Next, false);
        }
    } unused{*this, next, blockEnd};
    // Many rows expected: filled on a few threads.
    std::unique_ptr<TParallelFill> parallel;
    try {
        const bool streamed = ExecXMLRows(
            request,
            [&](std::string_view row) {
                if (parallel) {
                    parallel->Add(row);
                    return;
                }
                rows.push_back(slot());
                filler.Fill(rows.back(), row);
            },
            head,
            [&](std::size_t count) {
                // A hint only: the rows are counted as they come. (Told
                // again while rows are filled side by side, it is passed
                // over: the columns must not move meanwhile.)
                if (parallel)
                    return;
                const std::size_t most = std::min<std::size_t>(count, NoRowHandle - 1 - SlotCount);
                ReserveSlots(SlotCount + most);
                rows.reserve(most);
                // The columns of many rows get their pages mapped on another
                // thread while the first rows are read.
                if (most >= kBlock * 16 && !warming.valid()) {
                    std::vector<std::pair<void*, std::size_t>> ranges;
                    const auto spare = [&ranges](auto& v) {
                        ranges.emplace_back(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(v[0]));
                    };
                    for (nd::Column& c : Cols) {
                        spare(c.Cells);
                        spare(c.Nulls);
                        if (c.HasUpper)
                            spare(c.Upper);
                    }
                    spare(RowIdOfSlot);
                    spare(rows);
                    warming = nd::PrefaultAsync(std::move(ranges));
                }
                const std::size_t cores = std::thread::hardware_concurrency();
                if (most >= kBlock * 16 && rows.empty() && !parallel && cores >= 2) {
                    parallel = std::make_unique<TParallelFill>(*this, rows, std::min<std::size_t>(6, cores - 1));
                    if (!parallel->Running())
                        parallel.reset();
                }
            },
            [&](const char* text, const std::size_t* ends, std::size_t count) {
                // Rows the host hands together are filled side by side where they lie.
                if (parallel) {
                    parallel->AddBatch(text, ends, count);
                    return;
                }
                std::size_t from = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    rows.push_back(slot());
                    filler.Fill(rows.back(), std::string_view(text + from, ends[i] - from));
                    from = ends[i];
                }
            });
        if (parallel) {
            parallel->Finish();
            parallel.reset();
        }
        if (!streamed)
            head.clear();
        return streamed;
    } catch (...) {
        if (parallel) {
            parallel->Drain();
            parallel.reset();
        }
        for (TNRowHandle h : rows)
            FreeSlot(h, true);
        rows.clear();
        throw;
    }
}

std::string TNDataStore::BuildLoadRequest(std::int64_t offset) const
{
    return BuildRequest(*this, FParams, offset, FImpl->PacketSize);
}

void TNDataStore::Impl::Load(bool reset, bool preserveIds)
{
    if (Loading)
        throw EDataStoreError("Хранилище данных " + Provider + " уже загружается");
    struct Flag {
        bool& F;
        explicit Flag(bool& f) : F(f) { F = true; }
        ~Flag() { F = false; }
    } flag(Loading);

    if (Self->OnBeforeLoad)
        Self->OnBeforeLoad(Self);
    const std::int64_t offset = reset ? 0 : ServerOffset;
    int packet = PacketSize;
    // A refresh reloads every row already loaded.
    if (reset && preserveIds && PacketSize > 0 && ServerOffset > PacketSize)
        packet = static_cast<int>(std::min<std::int64_t>(ServerOffset, INT32_MAX));
    const std::string request = BuildRequest(*Self, Self->Params(), offset, packet);
    std::vector<TNRowHandle> rows;
    std::string text;
    // The kernel's row form hands the rows over one by one: each is parsed
    // alone into the same buffer, and no text or tree of the whole reply is
    // made. (A store without fields takes them from the whole reply.)
    if (!Handler && !Defs.empty())
        StreamRows(request, rows, text);
    if (text.empty())
        text = Handler ? Handler(request) : nd::ExecServerRequest(request);

    pugi::xml_document doc;
    pugi::xml_node root;
    // A reply as the server writes it is read where it lies, any other is
    // parsed whole.
    const bool direct = rows.empty() && RowsOfText(*this, text, rows, doc);
    try {
        if (!direct) {
            pugi::xml_parse_result parsed = doc.load_buffer_inplace(text.data(), text.size());
            if (!parsed)
                throw EDataStoreError("Ответ сервера на загрузку " + Provider +
                                      " не разобран: " + parsed.description());
        }
        root = FirstElement(doc.first_child());
        if (!root)
            throw EDataStoreError("Ответ сервера на загрузку " + Provider + " пуст");
        if (std::strcmp(root.name(), "ERROR") == 0)
            throw EDataStoreError(root.attribute("MESSAGE").value());
    } catch (...) {
        for (TNRowHandle h : rows)
            FreeSlot(h, true);
        throw;
    }
    if (rows.empty() && !direct)
        rows = CandidatesOf(*this, root);
    const std::int64_t got = static_cast<std::int64_t>(rows.size());
    if (reset)
        ReplaceRows(rows, preserveIds);
    else
        AppendRows(rows);

    Head.clear();
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        Head.emplace_back(a.name(), a.value());
    std::int64_t count = -1;
    if (pugi::xml_attribute rc = root.attribute("RECORD_COUNT"); rc && !nd::ParseInt64(rc.value(), count))
        count = -1;
    ServerCount = count;
    ServerOffset = offset + got;
    if (packet <= 0)
        More = false;
    else if (ServerCount >= 0)
        More = ServerOffset < ServerCount && got > 0;
    else
        More = got >= packet;
    const bool wasActive = Active;
    Active = true;
    if (!wasActive)
        Notify(TNStoreChange::Active, NoRowHandle);
    if (Self->OnAfterLoad)
        Self->OnAfterLoad(Self);
}

void TNDataStore::SetActive(bool value)
{
    Impl& s = *FImpl;
    if (value == s.Active)
        return;
    if (value) {
        if (s.Provider.empty()) {
            // A store of the client's own rows: nothing to load.
            s.Active = true;
            s.Notify(TNStoreChange::Active, NoRowHandle);
            return;
        }
        s.ServerOffset = 0;
        s.Load(true, false);
        return;
    }
    s.Active = false;
    s.More = false;
    s.ServerOffset = 0;
    s.ServerCount = -1;
    s.Head.clear();
    Clear();
    s.Notify(TNStoreChange::Active, NoRowHandle);
}

void TNDataStore::Refresh()
{
    if (!FImpl->Active) {
        Open();
        return;
    }
    if (!FImpl->Provider.empty())
        FImpl->Load(true, true);
}

void TNDataStore::Refetch()
{
    if (!FImpl->Active) {
        Open();
        return;
    }
    if (!FImpl->Provider.empty()) {
        FImpl->ServerOffset = 0;
        FImpl->Load(true, false);
    }
}

bool TNDataStore::FetchNextPacket(bool reload)
{
    Impl& s = *FImpl;
    if (!s.Active) {
        Open();
        return GetRecordCount() > 0;
    }
    if (s.Provider.empty())
        return false;
    if (s.More) {
        const int before = GetRecordCount();
        s.Load(false, false);
        return GetRecordCount() > before;
    }
    if (reload) {
        Refresh();
        return true;
    }
    return false;
}

void TNDataStore::FetchAll()
{
    if (!FImpl->Active)
        Open();
    while (FImpl->Active && FImpl->More)
        FImpl->Load(false, false);
}

} // namespace nucpack
