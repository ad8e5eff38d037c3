#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/files.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::TempDir;

TEST(ForceExtension, ReplacesFromTheLastDotOfTheName) {
  const std::pair<const char*, const char*> cases[] = {{"a.bmp", "a.fon"},       {"a", "a.fon"},
                                                       {"a.b.c", "a.b.fon"},     {"dir.v2/font", "dir.v2/font.fon"},
                                                       {"/x/y.fon", "/x/y.fon"}, {"a.", "a.fon"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(forceExtension(in, ".fon"), out) << in;
}

// Copying through iterators converts each int to a byte, so tests can pass plain literals without
// casts; a value over 255 would wrap silently.
std::vector<std::uint8_t> bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

// Counts the direct entries of any kind, subfolders included, and does not descend into them.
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

// Links, owners, modes and the umask are Linux's; saves_test.cpp has the
// saves of both systems, Windows' attributes and refusals among them.
#ifndef _WIN32
TEST(WriteWholeFile, WritesThroughASymbolicLink) {
  TempDir dir;
  fs::create_directories(dir.file("sub"));
  writeWholeFile(dir.file("sub/real"), bytes({1}));
  fs::create_symlink("sub/real", dir.file("link"));         // relative to the link's folder
  fs::create_symlink(dir.file("link"), dir.file("link2"));  // a link to a link
  writeWholeFile(dir.file("link"), bytes({2}));
  writeWholeFile(dir.file("link2"), bytes({2, 3}));
  EXPECT_TRUE(fs::is_symlink(dir.file("link")));
  EXPECT_TRUE(fs::is_symlink(dir.file("link2")));
  EXPECT_EQ(readWholeFile(dir.file("sub/real")), bytes({2, 3}));
  EXPECT_EQ(readWholeFile(dir.file("link2")), bytes({2, 3}));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"link", "link2", "sub"}));
  EXPECT_EQ(namesIn(dir.file("sub")), std::vector<std::string>{"real"});
}

// The temporary name must not grow with the target's: a name of up to 255 bytes
// is the file system's limit, not ours.
TEST(WriteWholeFile, NamesUpToTheFileSystemsLimitAreWritten) {
  TempDir dir;
  for (std::size_t length : {234u, 255u}) {
    // The suffix takes four of the bytes, so the whole name is exactly 234 or 255 bytes long.
    const std::string path = dir.file(std::string(length - 4, 'n') + ".fon");
    writeWholeFile(path, bytes({1}));
    writeWholeFile(path, bytes({2, 2}));
    EXPECT_EQ(readWholeFile(path), bytes({2, 2})) << length;
  }
  const std::string tooLong = dir.file(std::string(256, 'n'));
  try {
    writeWholeFile(tooLong, bytes({1}));
    ADD_FAILURE() << "a name of 256 bytes was written";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + tooLong);
  }
  EXPECT_EQ(filesIn(dir.path()), 2u);
}

// A replacement is a new file under the old name: other names of the old one
// still show the old contents.
TEST(WriteWholeFile, HardLinksToTheOldFileKeepTheOldContents) {
  TempDir dir;
  writeWholeFile(dir.file("f.fon"), bytes({1, 2}));
  fs::create_hard_link(dir.file("f.fon"), dir.file("other.fon"));
  writeWholeFile(dir.file("f.fon"), bytes({3}));
  EXPECT_EQ(readWholeFile(dir.file("f.fon")), bytes({3}));
  EXPECT_EQ(readWholeFile(dir.file("other.fon")), bytes({1, 2}));
  EXPECT_FALSE(sameFile(dir.file("f.fon"), dir.file("other.fon")));
}

// As root the owner and group of the old file are kept (an ordinary user's saves
// are in tests/hostile/foreign_files_test.cpp); the set-id bits never are.
TEST(WriteWholeFile, AReplacementKeepsOwnerGroupAndPermissionsButNoSetIdBits) {
  const std::pair<mode_t, mode_t> cases[] = {{0644, 0644},  {0600, 0600},  {0640, 0640},  {0666, 0666},
                                             {06755, 0755}, {04700, 0700}, {02775, 0775}, {01644, 0644}};
  const bool root = geteuid() == 0;
  for (const auto& [before, after] : cases) {
    TempDir dir;
    const std::string path = dir.file("f.fon");
    writeWholeFile(path, bytes({1}));
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), before), 0);
    writeWholeFile(path, bytes({2}));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, after) << std::oct << before;
    if (root) {
      EXPECT_EQ(st.st_uid, 1234u) << std::oct << before;
      EXPECT_EQ(st.st_gid, 5678u) << std::oct << before;
    }
    EXPECT_EQ(readWholeFile(path), bytes({2}));
  }
}

TEST(WriteWholeFile, ANewFileTakesTheUmask) {
  // The expected mode is 0666 without the mask's bits: 0666 with 022 taken away is 0644.
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {002, 0664}}) {
    TempDir dir;
    const mode_t saved = umask(mask);
    writeWholeFile(dir.file("new.fon"), bytes({1}));
    // The umask belongs to the whole process, so it is put back right after the write, before it
    // can affect other files.
    umask(saved);
    struct stat st;
    ASSERT_EQ(stat(dir.file("new.fon").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mask;
  }
}

TEST(ReadWholeFile, ReadsAWholeFileThroughLinks) {
  TempDir dir;
  // The shift binds first, giving 1048577 bytes: one past a mebibyte, so reading in blocks of a
  // power of two ends on a partial block.
  std::vector<std::uint8_t> large(1 << 20 | 1);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = std::uint8_t(i * 7);
  for (const std::vector<std::uint8_t>& contents : {bytes({}), bytes({9}), large}) {
    writeWholeFile(dir.file("f"), contents);
    fs::create_symlink(dir.file("f"), dir.file("link"));
    EXPECT_EQ(readWholeFile(dir.file("f")), contents);
    EXPECT_EQ(readWholeFile(dir.file("link")), contents);
    // The next round creates the link again, which would fail if the name still existed.
    fs::remove(dir.file("link"));
  }
}

TEST(FileBytes, HoldsAWholeFileReadThroughLinks) {
  TempDir dir;
  std::vector<std::uint8_t> large(1 << 20 | 1);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = std::uint8_t(i * 7);
  for (const std::vector<std::uint8_t>& contents : {bytes({}), bytes({9}), large}) {
    writeWholeFile(dir.file("f"), contents);
    fs::create_symlink(dir.file("f"), dir.file("link"));
    for (const std::string& path : {dir.file("f"), dir.file("link")}) {
      const FileBytes file(path);
      EXPECT_EQ(std::vector<std::uint8_t>(file.bytes().begin(), file.bytes().end()), contents);
      EXPECT_EQ(file.size(), contents.size());
      EXPECT_TRUE(file.tail().empty());
    }
    fs::remove(dir.file("link"));
  }
}

#endif

// A file of 10,000 bytes read up to a limit: its head up to the limit, and its
// last bytes, from the head when it holds them and from the file past it.
TEST(FileBytes, ReadsUpToTheLimitAndTheTailWhereverItLies) {
  TempDir dir;
  std::vector<std::uint8_t> contents(10000);
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = std::uint8_t(i * 13 + i / 256);
  writeWholeFile(dir.file("f"), contents);
  struct Case {
    std::uint64_t limit;
    std::size_t tail;
    std::size_t head;  // the bytes read from the start
  };
  const Case cases[] = {{20000, 768, 10000}, {10000, 768, 10000}, {9999, 768, 9999}, {100, 768, 100},
                        {100, 20000, 100},   {0, 768, 0},         {4096, 0, 4096},   {10000, 0, 10000}};
  for (const Case& c : cases) {
    const FileBytes file(dir.file("f"), c.limit, c.tail);
    EXPECT_EQ(std::vector<std::uint8_t>(file.bytes().begin(), file.bytes().end()),
              std::vector<std::uint8_t>(contents.begin(), contents.begin() + std::ptrdiff_t(c.head)))
        << c.limit << " " << c.tail;
    const std::size_t tail = std::min(c.tail, contents.size());
    EXPECT_EQ(std::vector<std::uint8_t>(file.tail().begin(), file.tail().end()),
              std::vector<std::uint8_t>(contents.end() - std::ptrdiff_t(tail), contents.end()))
        << c.limit << " " << c.tail;
    EXPECT_EQ(file.size(), 10000u);
  }
}

#ifndef _WIN32
// A file that tells no size, as those of /proc, is read to its end.
TEST(FileBytes, ReadsAFileOfNoSizeToItsEnd) {
  const FileBytes status("/proc/self/status");
  const std::string text(status.bytes().begin(), status.bytes().end());
  EXPECT_NE(text.find("Name:"), std::string::npos);
  EXPECT_EQ(status.size(), status.bytes().size());
  const FileBytes head("/proc/self/status", 5, 0);
  EXPECT_EQ(std::string(head.bytes().begin(), head.bytes().end()), "Name:");
}

#endif

TEST(WriteWholeFile, TakesTheFileInPieces) {
  TempDir dir;
  const std::vector<std::uint8_t> a{1, 2, 3}, none, b(70000, 9);
  // The total, 70003 here, is given before any piece; the callback then hands over the pieces in
  // order, and an empty one adds nothing.
  writeWholeFile(dir.file("f"), a.size() + b.size(), [&](const PieceSink& put) {
    put(a);
    put(none);
    put(b);
  });
  std::vector<std::uint8_t> whole = a;
  whole.insert(whole.end(), b.begin(), b.end());
  EXPECT_EQ(readWholeFile(dir.file("f")), whole);
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

// Pieces that do not add up to the size are a fault of the caller: the old file
// stays, nothing is left behind, and no more than the size is written.
TEST(WriteWholeFile, PiecesThatMissTheSizeAreRefused) {
  TempDir dir;
  writeWholeFile(dir.file("f"), bytes({5, 5}));
  for (std::uint64_t size : {2u, 4u}) {
    EXPECT_THROW(writeWholeFile(dir.file("f"), size,
                                [](const PieceSink& put) {
                                  put(bytes({1, 2, 3}));
                                }),
                 std::logic_error)
        << size;
    EXPECT_EQ(readWholeFile(dir.file("f")), bytes({5, 5}));
    EXPECT_EQ(filesIn(dir.path()), 1u);
  }
}

#ifndef _WIN32
// What the CLI asks before it writes: whether the output would be the input.
TEST(SameFile, TellsByDeviceAndInode) {
  TempDir dir;
  fs::create_directories(dir.file("sub"));
  writeWholeFile(dir.file("font.bmp"), bytes({1}));
  writeWholeFile(dir.file("twin.bmp"), bytes({1}));  // the same bytes, another file
  fs::create_hard_link(dir.file("font.bmp"), dir.file("hard"));
  fs::create_symlink("font.bmp", dir.file("soft"));
  fs::create_symlink("missing", dir.file("dangling"));
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {dir.file("font.bmp"), dir.file("font.bmp"), true},
      {dir.file("font.bmp"), dir.file("sub/../font.bmp"), true},
      {dir.file("font.bmp"), dir.file("hard"), true},
      {dir.file("soft"), dir.file("font.bmp"), true},
      {dir.file("font.bmp"), dir.file("twin.bmp"), false},
      {dir.file("font.bmp"), dir.file("font"), false},  // a name not made yet
      {dir.file("missing"), dir.file("missing"), false},
      {dir.file("dangling"), dir.file("missing"), false},
      {dir.file("sub"), dir.file("sub/."), true},
  };
  for (const Case& c : cases) EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

#endif

}  // namespace
}  // namespace lk
