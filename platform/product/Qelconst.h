// Constants of the product package shared by its books.
#pragma once

#include <array>
#include <cstdint>

namespace product::Qelconst {

// The document classes whose changes may move the execution amounts of an
// earmarked transfer's purpose code (charges, distributions, reservations,
// transfers, limits and their corrections): the transfer cards and the
// transfer tree subscribe to them with the document notifier.
inline constexpr std::array<std::int32_t, 26> PurposefulGrantClasses = {
    2401, 2402, 2403, 2404, 2405, 2406, 2407, 2408, 2409, 2410, 2411, 2412, 2413,
    2414, 2415, 2416, 2417, 2418, 2419, 2420, 2421, 2422, 2423, 2424, 2425, 2426,
};

} // namespace product::Qelconst
