// Generators of sample records for `kadref-host generate NAME=COUNT`: each
// book's generator registers itself beside the book's sample data, in a unit
// of host/server/generators, with one line at namespace scope:
//
//     KADREF_REGISTER_GENERATOR("refinrates", "REFINRATE", GenerateRefinRates);
//
// The server looks a generator up by its name or by its book (any case),
// reserves the identifiers of all rows and writes them in one transaction; the
// generator only makes the attributes of each row.
#pragma once

#include "host/server/XmlText.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace appserver {

class TStatement;

// The rows a generator writes: Count() rows with the identifiers Id(0)..Id(Count()-1).
class TGeneratedRows {
public:
    // progress (may be empty): told (rows written, Count()) after each row.
    using TProgress = std::function<void(std::int64_t done, std::int64_t total)>;
    TGeneratedRows(TStatement& insert, std::string book, std::int64_t firstId, std::int64_t count,
                   TProgress progress = {})
        : FInsert(insert), FBook(std::move(book)), FFirstId(firstId), FCount(count), FProgress(std::move(progress))
    {}
    std::int64_t Count() const { return FCount; }
    std::int64_t Id(std::int64_t index) const { return FFirstId + index; }
    // Stores row `index` with its attributes ("<ROW ID=... VERSION=\"1\" .../>").
    void Write(std::int64_t index, const std::string& attrs);

private:
    TStatement& FInsert;
    std::string FBook;
    std::int64_t FFirstId;
    std::int64_t FCount;
    TProgress FProgress;
};

using TGeneratorFunction = std::function<void(TGeneratedRows& rows)>;

struct TGenerator {
    std::string Name; // "refinrates": what `generate` is given
    std::string Book; // "REFINRATE": the book its records belong to (also accepted as the name)
    TGeneratorFunction Run;
};

// Registers (or replaces) the generator of that name; safe from static initializers.
void RegisterGenerator(std::string name, std::string book, TGeneratorFunction run);
// The generator whose name or book is `name` (any case), or nullptr.
const TGenerator* FindGenerator(std::string_view name);
// The registered generators sorted by name.
std::vector<const TGenerator*> Generators();
// "orgs, refinrates": the names, for help and errors.
std::string GeneratorNames();

// Helpers for generators.

// A small, fast, reproducible source of numbers (splitmix64).
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FState(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t FState;
};

// The value in decimal, zero-padded to `width` digits.
inline std::string Digits(std::uint64_t value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(value));
    return buf;
}

// Appends ` name="value"` (escaped) to a row's text.
inline void Attr(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscapedAttr(out, value);
    out += '"';
}

namespace detail {
struct TGeneratorRegistration {
    TGeneratorRegistration(std::string name, std::string book, TGeneratorFunction run)
    {
        RegisterGenerator(std::move(name), std::move(book), std::move(run));
    }
};
} // namespace detail

} // namespace appserver

#define KADREF_GENERATOR_CONCAT2(a, b) a##b
#define KADREF_GENERATOR_CONCAT(a, b) KADREF_GENERATOR_CONCAT2(a, b)
// Registers generator `fn` (void(TGeneratedRows&)) under `name` for `book` at load time.
#define KADREF_REGISTER_GENERATOR(name, book, fn)                                                                      \
    [[maybe_unused]] static const ::appserver::detail::TGeneratorRegistration KADREF_GENERATOR_CONCAT(                 \
        kadrefGenerator_, __COUNTER__)(name, book, fn)
