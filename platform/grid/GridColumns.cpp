/*
 * Keeps a grid's columns in display order, along with their sort marks and a text form of their
 * layout. Each column is owned through a unique_ptr, so its address survives insertions and moves,
 * and other code can identify columns by pointer. Changes to the list itself end in Changed, which
 * calls OnChange; changes to sort marks do not. Marked columns carry sort indexes 1, 2, 3 without
 * gaps, which the methods here renumber after each change. Saved text passes through ParseLayout
 * in full before ApplyLayout touches a column.
 */
#include "platform/grid/GridColumns.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace grid {

namespace {

const char* const LayoutHeader = "GRIDLAYOUT 1";
constexpr int MaxWidth = 1000000;

// Folds only a to z, independent of the locale. Other bytes pass through, so field names with
// non-ASCII letters must match in case.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Field names are written with '%', ';', CR and LF escaped as %XX so that a
// line always splits into exactly three parts.
std::string EscapeName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        switch (c) {
        // The percent sign itself has to be escaped, or a field really named "a%3B" would be read
        // back as "a;". It is saved as "a%253B" instead.
        case '%': out += "%25"; break;
        case ';': out += "%3B"; break;
        case '\n': out += "%0A"; break;
        case '\r': out += "%0D"; break;
        default: out += c;
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiUpper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void LayoutError(std::size_t line, const std::string& what)
{
    throw EGridError("Неверный формат раскладки колонок (строка " + std::to_string(line) + "): " + what);
}

std::string UnescapeName(std::string_view text, std::size_t line)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the percent sign; a name ending in "%3" is refused here
        // before the digits are read.
        if (i + 2 >= text.size())
            LayoutError(line, "неполная escape-последовательность в имени поля");
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0)
            LayoutError(line, "неверная escape-последовательность в имени поля");
        // Both hex digits make one byte: "%3B" gives 3 * 16 + 11 = 59, the semicolon.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

} // namespace

bool SameFieldName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------- TGridColumn

TGridColumn::TGridColumn(TGridColumns& owner) : FOwner(&owner) {}

int TGridColumn::Index() const
{
    // The position is searched for each time rather than stored, so moves elsewhere in the list
    // cannot make it stale.
    return FOwner->IndexOf(*this);
}

void TGridColumn::SetIndex(int index)
{
    FOwner->Move(Index(), index);
}

void TGridColumn::SetWidth(int width)
{
    if (width < 0)
        throw EGridError("Ширина колонки не может быть отрицательной: " + std::to_string(width));
    FWidth = width;
}

void TGridColumn::SetCheckValues(std::string checkedValue, std::string uncheckedValue)
{
    FCheckedValue = std::move(checkedValue);
    FUncheckedValue = std::move(uncheckedValue);
}

// Anything other than the two configured values is shown as undetermined: with "1" and "0"
// configured, "2" is grayed, while empty text counts as unchecked. The checked value is compared
// first and wins if the two are equal.
TCheckBoxState TGridColumn::CheckStateOf(std::string_view valueText) const
{
    if (valueText == FCheckedValue)
        return TCheckBoxState::cbChecked;
    if (valueText.empty() || valueText == FUncheckedValue)
        return TCheckBoxState::cbUnchecked;
    return TCheckBoxState::cbGrayed;
}

// --------------------------------------------------------------- TGridColumns

TGridColumn& TGridColumns::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EGridError("Индекс колонки вне диапазона: " + std::to_string(index));
    return *FItems[static_cast<std::size_t>(index)];
}

TGridColumn& TGridColumns::Add()
{
    // Count() is a valid index for Insert, which accepts one position more than Items does.
    return Insert(Count());
}

TGridColumn& TGridColumns::Add(std::string fieldName, std::string caption, int width)
{
    // Insert has already called OnChange by the time the name, caption and width are set below, so
    // a handler cannot rely on them for the new column.
    TGridColumn& column = Add();
    column.SetFieldName(std::move(fieldName));
    column.Title().Caption = std::move(caption);
    column.SetWidth(width);
    return column;
}

TGridColumn& TGridColumns::Insert(int index)
{
    if (index < 0 || index > Count())
        throw EGridError("Индекс колонки вне диапазона: " + std::to_string(index));
    auto it = FItems.insert(FItems.begin() + index, std::make_unique<TGridColumn>(*this));
    Changed();
    return **it;
}

void TGridColumns::Delete(int index)
{
    Items(index); // range check
    FItems.erase(FItems.begin() + index);
    // Keep the sort indexes dense.
    int next = 1;
    // Removing the column marked 2 out of 1, 2, 3 leaves 1 and 3, which become 1 and 2.
    // SortMarkedColumns returns them in sort order, so their relative priority is kept.
    for (TGridColumn* c : SortMarkedColumns())
        c->Title().SortIndex = next++;
    Changed();
}

void TGridColumns::Clear()
{
    FItems.clear();
    Changed();
}

void TGridColumns::Move(int from, int to)
{
    // Both indexes are checked before anything is taken out, so a bad one raises with the list
    // intact.
    Items(from);
    Items(to);
    if (from == to)
        return;
    auto column = std::move(FItems[static_cast<std::size_t>(from)]);
    FItems.erase(FItems.begin() + from);
    // The index refers to the list after removal, which makes it the column's final position:
    // moving 0 to 2 in A, B, C gives B, C, A.
    FItems.insert(FItems.begin() + to, std::move(column));
    Changed();
}

int TGridColumns::IndexOf(const TGridColumn& column) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == &column)
            return static_cast<int>(i);
    return -1;
}

// Returns the first match in display order, so with duplicate field names the result can change
// when columns are moved.
TGridColumn* TGridColumns::FindColumn(std::string_view fieldName) const
{
    for (const auto& c : FItems)
        if (SameFieldName(c->FieldName(), fieldName))
            return c.get();
    return nullptr;
}

TGridColumn& TGridColumns::ColumnByName(std::string_view fieldName) const
{
    TGridColumn* c = FindColumn(fieldName);
    if (!c)
        throw EGridError("Колонка \"" + std::string(fieldName) + "\" не найдена");
    return *c;
}

std::vector<TGridColumn*> TGridColumns::VisibleColumns() const
{
    std::vector<TGridColumn*> out;
    for (const auto& c : FItems)
        if (c->Visible())
            out.push_back(c.get());
    return out;
}

std::vector<TGridColumn*> TGridColumns::SortMarkedColumns() const
{
    std::vector<TGridColumn*> out;
    for (const auto& c : FItems)
        if (c->Title().SortMarker != TSortMarker::smNone)
            out.push_back(c.get());
    // A stable sort keeps columns with equal sort indexes in display order, so the result is
    // predictable even when the indexes were set by hand.
    std::stable_sort(out.begin(), out.end(), [](const TGridColumn* a, const TGridColumn* b) {
        return a->Title().SortIndex < b->Title().SortIndex;
    });
    return out;
}

void TGridColumns::SetSortMarker(TGridColumn& column, TSortMarker marker, bool additive)
{
    // Sort indexes make sense only within one list, so a column of another grid is refused before
    // any mark changes.
    if (&column.Collection() != this)
        throw EGridError("Колонка принадлежит другой сетке");
    std::vector<TGridColumn*> order = SortMarkedColumns();
    // Without additive the column becomes the only sort key: with A and B marked, marking C clears
    // both and gives C index 1.
    if (!additive) {
        for (TGridColumn* c : order)
            if (c != &column) {
                c->Title().SortMarker = TSortMarker::smNone;
                c->Title().SortIndex = 0;
            }
        order.erase(std::remove_if(order.begin(), order.end(), [&](TGridColumn* c) { return c != &column; }),
                    order.end());
    }
    // A column that is already marked keeps its place, so reversing the first of two sort keys
    // leaves it first; a new one joins at the end.
    auto pos = std::find(order.begin(), order.end(), &column);
    if (marker == TSortMarker::smNone) {
        if (pos != order.end())
            order.erase(pos);
    } else if (pos == order.end()) {
        order.push_back(&column);
    }
    column.Title().SortMarker = marker;
    // Reset before the renumbering, which skips a column that has just been unmarked; its index
    // thus stays 0.
    column.Title().SortIndex = 0;
    int next = 1;
    for (TGridColumn* c : order)
        c->Title().SortIndex = next++;
}

void TGridColumns::ClearSortMarkers()
{
    for (const auto& c : FItems) {
        c->Title().SortMarker = TSortMarker::smNone;
        c->Title().SortIndex = 0;
    }
}

std::string TGridColumns::SaveLayout() const
{
    std::string out = LayoutHeader;
    out += '\n';
    for (const auto& c : FItems) {
        // Hidden columns are written as well, with a final 0, so their place and width survive a
        // restore.
        out += EscapeName(c->FieldName());
        out += ';';
        out += std::to_string(c->Width());
        out += ';';
        out += c->Visible() ? '1' : '0';
        out += '\n';
    }
    return out;
}

std::vector<TColumnLayout> TGridColumns::ParseLayout(std::string_view text)
{
    std::vector<TColumnLayout> result;
    std::size_t lineNo = 0;
    bool headerSeen = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines and the header count too, so the number in an error matches what a text
        // editor shows.
        ++lineNo;
        // Accepts text whose line ends were turned into CR LF; without this the header comparison
        // and the visibility flag would fail.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headerSeen) {
            if (line != LayoutHeader)
                LayoutError(lineNo, "ожидался заголовок \"" + std::string(LayoutHeader) + "\"");
            headerSeen = true;
            continue;
        }
        if (line.empty())
            continue;
        // Splits from the right: in "Name;120;1" the separators are found at 8 and then 4. The
        // test for 0 keeps second - 1 from wrapping around when the line starts with its only
        // semicolon.
        std::size_t second = line.rfind(';');
        std::size_t first =
            second == std::string_view::npos || second == 0 ? std::string_view::npos : line.rfind(';', second - 1);
        if (first == std::string_view::npos)
            LayoutError(lineNo, "ожидалось \"поле;ширина;видимость\"");
        TColumnLayout entry;
        entry.FieldName = UnescapeName(line.substr(0, first), lineNo);
        if (entry.FieldName.empty())
            LayoutError(lineNo, "пустое имя поля");
        std::string_view width = line.substr(first + 1, second - first - 1);
        int w = -1;
        auto [ptr, ec] = std::from_chars(width.data(), width.data() + width.size(), w);
        // Requires the number to fill the whole field, so "12px" is refused, as are a negative
        // width and one above MaxWidth.
        if (width.empty() || ec != std::errc() || ptr != width.data() + width.size() || w < 0 || w > MaxWidth)
            LayoutError(lineNo, "неверная ширина \"" + std::string(width) + "\"");
        entry.Width = w;
        std::string_view visible = line.substr(second + 1);
        if (visible != "0" && visible != "1")
            LayoutError(lineNo, "неверный признак видимости \"" + std::string(visible) + "\"");
        entry.Visible = visible == "1";
        result.push_back(std::move(entry));
    }
    // Reached without a header only for empty text, because the first line of any other text
    // either is the header or has already raised.
    if (!headerSeen)
        LayoutError(1, "пустой текст");
    return result;
}

void TGridColumns::RestoreLayout(std::string_view text)
{
    // Parsing finishes before anything is applied, so malformed text raises and leaves the columns
    // unchanged.
    ApplyLayout(ParseLayout(text));
}

void TGridColumns::ApplyLayout(const std::vector<TColumnLayout>& layout)
{
    // Match every saved entry to a distinct column of the grid.
    std::vector<std::pair<TGridColumn*, const TColumnLayout*>> matched;
    std::unordered_set<const TGridColumn*> used;
    for (const TColumnLayout& entry : layout) {
        for (const auto& c : FItems) {
            // Each column is used once, so two entries with the same field name take two such
            // columns in turn. An entry with no column left to match is ignored.
            if (!used.count(c.get()) && SameFieldName(c->FieldName(), entry.FieldName)) {
                used.insert(c.get());
                matched.emplace_back(c.get(), &entry);
                break;
            }
        }
    }
    // Unsaved columns stay where they are; saved ones fill the other slots in
    // the saved order.
    std::vector<std::unique_ptr<TGridColumn>> items(FItems.size());
    std::vector<std::unique_ptr<TGridColumn>> pool;
    // Matching must be complete by now, because this loop empties the pointers in FItems. With
    // columns A, B, C, D and a layout of D, A, the unsaved B and C keep slots 1 and 2 while A and
    // D go to the pool.
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (used.count(FItems[i].get()))
            pool.push_back(std::move(FItems[i]));
        else
            items[i] = std::move(FItems[i]);
    }
    std::size_t next = 0;
    for (auto& [column, entry] : matched) {
        // Finds the next free slot. There are exactly as many free slots as matched columns, so
        // this cannot run off the end; in the example D lands in slot 0 and A in slot 3, giving D,
        // B, C, A.
        while (items[next])
            ++next;
        // A plain local copy, because before C++20 a lambda cannot capture a structured binding.
        TGridColumn* const wanted = column;
        auto it = std::find_if(pool.begin(), pool.end(), [wanted](const auto& p) { return p.get() == wanted; });
        items[next] = std::move(*it);
        column->SetWidth(entry->Width);
        column->SetVisible(entry->Visible);
    }
    FItems = std::move(items);
    // Called once, after the new order, widths and visibility are all in place, so a handler sees
    // the finished layout.
    Changed();
}

void TGridColumns::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace grid
