// Whole-file writes that either replace the file completely or leave it as it was.
#pragma once

#include <string>

namespace com {

// Writes the text to a temporary file in the same folder (created when
// missing), flushes it to disk and renames it over path, keeping the old
// file's permissions. Raises ERegistryError (REGDB_E_WRITEREGDB) naming the
// file; on failure the old file is untouched and the temporary file removed.
void WriteFileAtomically(const std::string& path, const std::string& text);

} // namespace com
