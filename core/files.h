// Whole-file reading and writing. Files are read whole before they are looked at
// and written whole at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lk {

// Throws cannotOpen(path) when the file is missing, unreadable or not a regular
// file (a folder, a FIFO, a device, a socket). A symbolic link is read through.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

// Replaces or creates the regular file atomically: the bytes go to a temporary
// file in the same folder (unnamed where the file system allows), synced, given
// the old file's owner, group and permission bits (never set-user or set-group
// id), then renamed over the target and the folder synced. A failure at any
// point leaves an existing file as it was. A symbolic link is written through
// and kept; a dangling one is refused. Hard links to the old file keep the old
// contents. Where the folder allows no temporary file, a file this process may
// write is written over in place instead (not atomic). Throws cannotCreate(path)
// for a target that is not a regular file, one this process may not write, or
// any failure.
void writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Whether both paths name the same existing file (the same device and inode),
// links followed: "a.fon", "./a.fon", a hard or a symbolic link to it.
bool sameFile(const std::string& a, const std::string& b);

// The name with its extension replaced from its last "." (unless a "/" follows
// it), or with the extension appended when it has none: a.bmp, ".fon" -> a.fon.
std::string forceExtension(const std::string& name, const std::string& extension);
// Whether the name ends in the extension, in any letter case.
bool hasExtension(const std::string& name, const std::string& extension);

}  // namespace lk
