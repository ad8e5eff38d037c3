// Whole-file reading and writing. Files are read whole before they are looked at
// and written whole at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lk {

// Throws cannotOpen(path) when the file is missing, a folder or unreadable.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

// Replaces or creates the file atomically: the bytes go to a temporary file in
// the same folder, which is then renamed over the target, so a failure at any
// point leaves an existing file as it was. Throws cannotCreate(path).
void writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The name with its extension replaced from its last "." (unless a "/" follows
// it), or with the extension appended when it has none: a.bmp, ".fon" -> a.fon.
std::string forceExtension(const std::string& name, const std::string& extension);

}  // namespace lk
