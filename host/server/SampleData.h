// The sample data files of host/data, built into the server so that a new
// database is seeded wherever the host runs.
#pragma once

#include <string_view>
#include <vector>

namespace appserver {

struct TSampleFile {
    std::string_view Name;
    std::string_view Text;
};

// In file-name order.
const std::vector<TSampleFile>& SampleFiles();

} // namespace appserver
