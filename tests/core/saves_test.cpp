// The saves and reads as both systems make them: names in any script, what is
// refused, a save that fails part way, and on Windows what a replacement keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/errors.h"
#include "core/files.h"
#include "core/platform.h"
#include "tests/support/test_support.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<std::uint8_t> bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

// The UTF-8 name of a file in the folder (TempDir::file would take the name in
// the ANSI code page on Windows).
std::string inFolder(const TempDir& dir, const std::string& name) {
  return platform::nameOf(dir.path() / platform::pathOf(name));
}

std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
    names.push_back(platform::nameOf(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

std::string errorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// Each name is made, replaced, read in each way and found in its folder under
// the very same name.
TEST(Saves, NamesInAnyScript) {
  const std::string names[] = {"ïndexé.fon", "Шрифт кириллица.fon", "Ελληνικά.bmp", "日本語.png"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = inFolder(dir, name);
    writeWholeFile(path, bytes({1, 2, 3}));
    writeWholeFile(path, bytes({4, 5}));
    EXPECT_EQ(readWholeFile(path), bytes({4, 5}));
    const FileBytes head(path, 1, 1);
    EXPECT_EQ(head.size(), 2u);
    EXPECT_EQ(head.tail()[0], 5);
    std::uint8_t second = 0;
    EXPECT_EQ(FileAt(path).read(1, {&second, 1}), 1u);
    EXPECT_EQ(second, 5);
    EXPECT_TRUE(sameFile(path, path));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{name});
  }
}

// A device is neither read nor replaced, under its own name or in a folder
// (Windows takes NUL and CON there too); no temporary file stays beside it.
TEST(Saves, DevicesAreRefused) {
  TempDir dir;
#ifdef _WIN32
  const std::string devices[] = {"NUL", "CON", "nul", inFolder(dir, "NUL"), "\\\\.\\NUL"};
#else
  const std::string devices[] = {"/dev/null", "/dev/zero"};
#endif
  for (const std::string& device : devices) {
    SCOPED_TRACE(device);
    EXPECT_EQ(errorOf([&] { writeWholeFile(device, bytes({1})); }), "Cannot create file " + device);
    EXPECT_EQ(errorOf([&] { readWholeFile(device); }), messages::cannotOpen(device));
    EXPECT_EQ(errorOf([&] { FileAt{device}; }), messages::cannotOpen(device));
  }
  EXPECT_TRUE(namesIn(dir).empty());
}

// Folders and read-only files are refused alike, for reading (a folder) and
// for saving, and stay as they were.
TEST(Saves, FoldersAndReadOnlyFilesAreRefused) {
  TempDir dir;
  fs::create_directories(dir.path() / "dossier.fon");
  const std::string readOnly = inFolder(dir, "lecture seule.fon");
  writeWholeFile(readOnly, bytes({7}));
  fs::permissions(platform::pathOf(readOnly), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string folder = inFolder(dir, "dossier.fon");
  EXPECT_EQ(errorOf([&] { readWholeFile(folder); }), messages::cannotOpen(folder));
  for (const std::string& path : {folder, readOnly}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(errorOf([&] { writeWholeFile(path, bytes({1})); }), "Cannot create file " + path);
  }
  fs::permissions(platform::pathOf(readOnly), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(readWholeFile(readOnly), bytes({7}));
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"dossier.fon", "lecture seule.fon"}));
}

// Contents that fail after their first piece leave the old file whole, a new
// name unmade, and no temporary file.
TEST(Saves, ASaveThatFailsPartWayLeavesTheOldFileAndNothingElse) {
  TempDir dir;
  const std::string old = inFolder(dir, "ïndexé.fon"), fresh = inFolder(dir, "nouveau.fon");
  writeWholeFile(old, bytes({1, 2, 3}));
  const std::vector<std::uint8_t> piece(100000, 9);
  for (const std::string& path : {old, fresh}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(writeWholeFile(path, 2 * piece.size(),
                                [&](const PieceSink& put) {
                                  put(piece);
                                  throw std::runtime_error("the contents failed");
                                }),
                 std::runtime_error);
  }
  EXPECT_EQ(readWholeFile(old), bytes({1, 2, 3}));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"ïndexé.fon"});
}

#ifdef _WIN32
DWORD attributesOf(const std::string& path) { return GetFileAttributesW(platform::pathOf(path).c_str()); }

// A replacement keeps the old file's attributes (Linux's owner and modes are
// in files_test.cpp); a new file has none of them.
TEST(Saves, AReplacementKeepsTheAttributes) {
  TempDir dir;
  const std::string path = inFolder(dir, "caché.fon");
  writeWholeFile(path, bytes({1}));
  ASSERT_TRUE(SetFileAttributesW(platform::pathOf(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  writeWholeFile(path, bytes({2}));
  EXPECT_EQ(attributesOf(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), DWORD(FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(readWholeFile(path), bytes({2}));
  writeWholeFile(inFolder(dir, "new.fon"), bytes({3}));
  EXPECT_EQ(attributesOf(inFolder(dir, "new.fon")) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"caché.fon", "new.fon"}));
}

// A file another program holds open without sharing (the game, running) is not
// replaced: the save fails with the system's reason, and nothing is left.
TEST(Saves, AFileHeldOpenIsLeftAsItWas) {
  TempDir dir;
  const std::string path = inFolder(dir, "held.fon");
  writeWholeFile(path, bytes({1}));
  const HANDLE held = CreateFileW(platform::pathOf(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(errorOf([&] { writeWholeFile(path, bytes({2})); }), "Cannot create file " + path);
  CloseHandle(held);
  EXPECT_EQ(readWholeFile(path), bytes({1}));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"held.fon"});
}

// What the command line asks before it writes, in Windows' names: letter case
// and either slash name the same file.
TEST(Saves, SameFileInWindowsNames) {
  TempDir dir;
  fs::create_directories(dir.path() / "sub");
  const std::string font = inFolder(dir, "Police.fon");
  writeWholeFile(font, bytes({1}));
  writeWholeFile(inFolder(dir, "twin.fon"), bytes({1}));
  ASSERT_TRUE(
      CreateHardLinkW(platform::pathOf(inFolder(dir, "hard.fon")).c_str(), platform::pathOf(font).c_str(), nullptr));
  const std::string folder = platform::nameOf(dir.path());
  const std::pair<std::string, bool> cases[] = {
      {folder + "\\police.FON", true},          {folder + "/sub/../Police.fon", true},
      {folder + "\\sub\\..\\Police.fon", true}, {inFolder(dir, "hard.fon"), true},
      {inFolder(dir, "twin.fon"), false},       {inFolder(dir, "missing.fon"), false},
  };
  for (const auto& [other, same] : cases) EXPECT_EQ(sameFile(font, other), same) << other;
}

// Names as a script or a Unix-minded user types them: forward slashes, and a
// name relative to the current folder. Each is replaced as well as made.
TEST(Saves, ForwardSlashesAndRelativeNamesAreReplaced) {
  TempDir dir;
  std::string forward = platform::nameOf(dir.path());
  std::replace(forward.begin(), forward.end(), '\\', '/');
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  for (const std::string& path :
       {forward + "/slashes.fon", std::string("relative.fon"), std::string("./relative.fon")}) {
    SCOPED_TRACE(path);
    writeWholeFile(path, bytes({1}));
    writeWholeFile(path, bytes({2, 3}));
    EXPECT_EQ(readWholeFile(path), bytes({2, 3}));
  }
  fs::current_path(before);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"relative.fon", "slashes.fon"}));
}

// A name ends its folder's part at either slash.
TEST(Saves, ExtensionsAfterABackslash) {
  EXPECT_EQ(forceExtension("dir.v2\\font", ".fon"), "dir.v2\\font.fon");
  EXPECT_EQ(forceExtension("C:\\fonts\\a.bmp", ".fon"), "C:\\fonts\\a.fon");
}
#endif

}  // namespace
}  // namespace lk
