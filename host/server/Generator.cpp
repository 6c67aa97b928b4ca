// Large generated data sets for benchmarks and load tests (the books'
// generators are in generators/), and the INN check digits they (and the
// sample organizations) carry.
#include "host/server/AppServer.h"
#include "host/server/Generators.h"
#include "host/server/RecordKeys.h"
#include "host/server/Sqlite.h"
#include "host/server/XmlText.h"

#include <algorithm>
#include <map>

namespace appserver {

namespace {

// Reads as many digits as there are weights, so the text must be at least that long. For 123456789
// with kWeights10 the sum is 279, 279 % 11 is 4 and the digit is 4; a remainder of 10 becomes 0.
int CheckDigit(std::string_view digits, std::initializer_list<int> weights)
{
    int sum = 0;
    std::size_t i = 0;
    for (const int w : weights)
        sum += (digits[i++] - '0') * w;
    return sum % 11 % 10;
}

// Empty text passes, so callers test the length as well.
bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

constexpr std::initializer_list<int> kWeights10 = {2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::initializer_list<int> kWeights12a = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::initializer_list<int> kWeights12b = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};

} // namespace

bool IsValidInn(std::string_view inn)
{
    if (!AllDigits(inn))
        return false;
    if (inn.size() == 10)
        return CheckDigit(inn, kWeights10) == inn[9] - '0';
    if (inn.size() == 12)
        return CheckDigit(inn, kWeights12a) == inn[10] - '0' && CheckDigit(inn, kWeights12b) == inn[11] - '0';
    return false;
}

std::string CompleteInn(std::string_view digits)
{
    if (!AllDigits(digits) || (digits.size() != 9 && digits.size() != 10))
        throw EAppServerError("Для ИНН нужны 9 или 10 цифр: \"" + std::string(digits) + "\"");
    std::string inn(digits);
    if (inn.size() == 9) {
        inn += static_cast<char>('0' + CheckDigit(inn, kWeights10));
    } else {
        // The order matters: the last digit is computed over eleven digits, this one among them.
        // 1234567890 gets 4 and then 7, giving 123456789047.
        inn += static_cast<char>('0' + CheckDigit(inn, kWeights12a));
        inn += static_cast<char>('0' + CheckDigit(inn, kWeights12b));
    }
    return inn;
}

namespace {

// The table is built on first use, so a static initializer in another unit can register a
// generator whatever the order in which units are initialized.
std::map<std::string, TGenerator>& GeneratorTable()
{
    static std::map<std::string, TGenerator> table;
    return table;
}

} // namespace

// Progress is reported as index + 1, which equals the number of rows written when the generator
// goes through the indexes in order from 0.
void TGeneratedRows::Write(std::int64_t index, const std::string& attrs)
{
    FInsert.Bind(1, FBook).Bind(2, Id(index)).Bind(3, attrs);
    FInsert.Exec();
    if (FProgress)
        FProgress(index + 1, FCount);
}

void RegisterGenerator(std::string name, std::string book, TGeneratorFunction run)
{
    // The key is taken before name is moved from.
    const std::string key = UpperAscii(name);
    GeneratorTable()[key] = TGenerator{std::move(name), std::move(book), std::move(run)};
}

const TGenerator* FindGenerator(std::string_view name)
{
    const std::string key = UpperAscii(name);
    const auto& table = GeneratorTable();
    if (const auto found = table.find(key); found != table.end())
        return &found->second;
    // Reached only when no name matches, so a name wins over a book. If several generators share a
    // book, the first in key order is returned.
    for (const auto& [_, generator] : table)
        if (UpperAscii(generator.Book) == key)
            return &generator;
    return nullptr;
}

std::vector<const TGenerator*> Generators()
{
    std::vector<const TGenerator*> result;
    for (const auto& [_, generator] : GeneratorTable())
        result.push_back(&generator);
    // The table is ordered by upper-cased names, which can differ from the order of the names as
    // written.
    std::sort(result.begin(), result.end(), [](const TGenerator* a, const TGenerator* b) { return a->Name < b->Name; });
    return result;
}

std::string GeneratorNames()
{
    std::string names;
    for (const TGenerator* generator : Generators()) {
        if (!names.empty())
            names += ", ";
        names += generator->Name;
    }
    return names;
}

std::int64_t TAppServer::Generate(const std::string& book, std::int64_t count)
{
    if (count < 0)
        throw EAppServerError("Число записей не может быть отрицательным: " + std::to_string(count));
    const TGenerator* generator = FindGenerator(book);
    if (!generator)
        throw EAppServerError("Генератор не знает справочника " + book + " (есть: " + GeneratorNames() + ")");
    // Tested after the lookup, so an unknown name is an error even for zero rows.
    if (count == 0)
        return 0;
    TTransaction tx(*FDb);
    const std::int64_t firstId = ReserveIds(count);
    TBulkRecordKeys keys(*FDb);
    TStatement insert(*FDb, "INSERT INTO record(book, id, version, attrs, children) VALUES (?, ?, 1, ?, '')");
    // Rows are stored under the generator's own book, since the argument may be its name instead.
    // With firstId 100 and count 3 they get the identifiers 100 to 102.
    TGeneratedRows rows(insert, generator->Book, firstId, count,
                        [this](std::int64_t done, std::int64_t total) { GenerateProgress(done, total); });
    generator->Run(rows);
    // Finish runs before the commit, so that its work belongs to the same transaction as the rows.
    keys.Finish();
    tx.Commit();
    return count;
}

} // namespace appserver
