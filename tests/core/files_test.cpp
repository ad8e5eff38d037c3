#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/files.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ForceExtension, ReplacesFromTheLastDotOfTheName) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.bmp", "a.fon"},       {"a", "a.fon"},           {"a.b.c", "a.b.fon"},
      {"dir.v2/font", "dir.v2/font.fon"}, {"/x/y.fon", "/x/y.fon"}, {"a.", "a.fon"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(forceExtension(in, ".fon"), out) << in;
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

std::size_t filesIn(const fs::path& dir) {
  return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(WriteWholeFile, ReplacesAnExistingFileAndLeavesNoTemporaryBehind) {
  TempDir dir;
  writeWholeFile(dir.file("f"), bytes({1, 2, 3}));
  writeWholeFile(dir.file("f"), bytes({4}));
  EXPECT_EQ(readWholeFile(dir.file("f")), bytes({4}));
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(WriteWholeFile, FailuresKeepTheOldFileAndSayCannotCreate) {
  TempDir dir;
  fs::create_directories(dir.file("folder.fon"));
  writeWholeFile(dir.file("readonly.fon"), bytes({7, 7}));
  fs::permissions(dir.file("readonly.fon"), fs::perms::owner_read);
  const std::string cases[] = {dir.file("folder.fon"), dir.file("readonly.fon"), dir.file("missing/x.fon")};
  for (const std::string& path : cases) {
    try {
      writeWholeFile(path, bytes({1}));
      ADD_FAILURE() << path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
  }
  fs::permissions(dir.file("readonly.fon"), fs::perms::owner_all);
  EXPECT_EQ(readWholeFile(dir.file("readonly.fon")), bytes({7, 7}));
  EXPECT_EQ(filesIn(dir.path()), 2u);
}

TEST(WriteWholeFile, WritesThroughASymbolicLink) {
  TempDir dir;
  writeWholeFile(dir.file("real"), bytes({1}));
  fs::create_symlink(dir.file("real"), dir.file("link"));
  writeWholeFile(dir.file("link"), bytes({2}));
  EXPECT_TRUE(fs::is_symlink(dir.file("link")));
  EXPECT_EQ(readWholeFile(dir.file("real")), bytes({2}));
}

}  // namespace
}  // namespace lk
