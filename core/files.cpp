#include "core/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/errors.h"

namespace fs = std::filesystem;

namespace lk {

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw cannotOpen(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw cannotOpen(path);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw cannotOpen(path);
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) throw cannotOpen(path);
  return bytes;
}

namespace {

bool hasNoWriteBit(fs::perms p) {
  return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

std::string temporaryNameBeside(const fs::path& target) {
  static std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
  return (target.parent_path() / ("." + target.filename().string() + suffix)).string();
}

}  // namespace

void writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  fs::path target = path;
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);  // write through the link, keep the link
    if (!ec) target = resolved;
  }
  const fs::file_status old = fs::status(target, ec);
  const bool replacing = fs::exists(old);
  // A folder of that name or a read-only file cannot be replaced.
  if (fs::is_directory(old) || (replacing && hasNoWriteBit(old.permissions()))) throw cannotCreate(path);

  const std::string temporary = temporaryNameBeside(target);
  std::FILE* out = std::fopen(temporary.c_str(), "wbx");
  if (!out) throw cannotCreate(path);
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = std::fflush(out) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok && replacing) fs::permissions(temporary, old.permissions(), ec);
  if (ok) {
    fs::rename(temporary, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temporary, ec);
    throw cannotCreate(path);
  }
}

std::string forceExtension(const std::string& name, const std::string& extension) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return name + extension;
  return name.substr(0, dot) + extension;
}

}  // namespace lk
