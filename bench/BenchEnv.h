// Sizes a benchmark run takes from the environment.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace bench {

// The positive number in the environment variable `name`, else `def`.
inline std::size_t EnvSize(const char* name, std::size_t def)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return def;
    const long long n = std::atoll(v);
    return n > 0 ? static_cast<std::size_t>(n) : def;
}

} // namespace bench
