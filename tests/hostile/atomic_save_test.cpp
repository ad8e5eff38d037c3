// Saves that cannot complete: a folder that cannot be written and a disk that
// fills up, for the .fon save and the BMP export. Each is reported as "Cannot
// create file <name>", leaves the old file byte for byte and no temporary file.
//
// As root the folder is a tmpfs of the test's own (read-only, or small); without
// root both are skipped (a folder without write bits would take the save in
// place, see foreign_files_test.cpp).
//
// And saves that do complete are durable and whole: the data is synced before
// the rename and the folder after it, and a save killed while it writes leaves
// the old or the new file and nothing else. A save whose file is written but
// whose load of it fails says that the file was saved.
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "core/errors.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "tests/hostile/hostile.h"
#include "tests/support/address_limit.h"

namespace lk::hostile {
namespace {

enum class Operation { SaveFont, ExportBitmap };
enum class Failure { ReadOnlyFolder, DiskSmallerThanTheFile, DiskAlreadyFull };

struct SaveCase {
  const char* name;
  Operation operation;
  Failure failure;
};

// A well-formed font of glyphs of these widths with some pixels, grey palette.
Bytes fontOf(int height, const std::vector<int>& widths) {
  Bytes file{std::uint8_t(widths.size()), std::uint8_t(height)};
  for (int w : widths) {
    file.push_back(std::uint8_t(w));
    for (int i = 0; i < w * height; ++i) file.push_back(std::uint8_t(i % 200));
  }
  for (int i = 0; i < 256; ++i) file.insert(file.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  return file;
}

// Writes into the folder until its disk has no byte left.
void fillUp(const fs::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::setvbuf(f, nullptr, _IONBF, 0);
  const std::vector<char> block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
  }
  while (std::fwrite(block.data(), 1, 1, f) == 1) {
  }
  std::fclose(f);
}

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class FailingSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(FailingSave, KeepsTheOldFileAndSaysCannotCreate) {
  const SaveCase& c = GetParam();
  TempDir dir;
  const std::string target = dir.file(c.operation == Operation::SaveFont ? "font.fon" : "strip.bmp");
  const Bytes old = fontOf(3, {2, 1});  // any bytes do: they must survive unchanged

  // A save larger than the small disk, or one far smaller than it.
  ConversionState state;
  loadFont(state, c.failure == Failure::DiskSmallerThanTheFile ? fontOf(255, {255, 255}) : fontOf(2, {3, 0, 4}));
  const ConversionState before = state;

  SmallDisk disk(dir.path(), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "needs a tmpfs of its own: " << disk.why();
  writeBytes(target, old);
  std::vector<std::string> names = namesIn(dir.path());
  switch (c.failure) {
    case Failure::ReadOnlyFolder: ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno); break;
    case Failure::DiskSmallerThanTheFile: break;
    case Failure::DiskAlreadyFull:
      fillUp(dir.path() / "filler");
      names = namesIn(dir.path());
      break;
  }

  RecordingUi ui;
  try {
    if (c.operation == Operation::SaveFont)
      saveFont(state, target, ui);
    else
      exportStrip(state, defaultStripFormat(), target, ui);
    ADD_FAILURE() << "the save went through";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + target);
  }
  EXPECT_EQ(readBytes(target), old);
  EXPECT_EQ(namesIn(dir.path()), names);  // no temporary file left behind

  // No reload took place: the state is as before, the header as the save set it
  // (the same here), and the progress panel is hidden again.
  expectIdentical(state, before);
  if (c.operation == Operation::SaveFont) {
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.back(), "finished");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FailingSave,
    ::testing::Values(SaveCase{"FontIntoReadOnlyFolder", Operation::SaveFont, Failure::ReadOnlyFolder},
                      SaveCase{"FontLargerThanTheDisk", Operation::SaveFont, Failure::DiskSmallerThanTheFile},
                      SaveCase{"FontOntoAFullDisk", Operation::SaveFont, Failure::DiskAlreadyFull},
                      SaveCase{"BitmapIntoReadOnlyFolder", Operation::ExportBitmap, Failure::ReadOnlyFolder},
                      SaveCase{"BitmapLargerThanTheDisk", Operation::ExportBitmap, Failure::DiskSmallerThanTheFile},
                      SaveCase{"BitmapOntoAFullDisk", Operation::ExportBitmap, Failure::DiskAlreadyFull}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines of `strace -y` (file descriptors shown with their paths) of one save.
std::optional<std::vector<std::string>> traceSave(const fs::path& target, const fs::path& log) {
  if (std::system("strace -o /dev/null true 2>/dev/null") != 0) return std::nullopt;
  // LeakSanitizer cannot run under ptrace; the sanitizer build's helper goes without it.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -qq -y -o '" + log.string() +
                              "' -e trace=write,fsync,fdatasync,rename,renameat,renameat2 " LK_SAVE_ONCE " '" +
                              target.string() + "' 4096";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::vector<std::string> lines;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One line of `strace -y`: write(4</folder/#123>(deleted), "xx"..., 4096) = 4096,
// fsync(3</folder>) = 0, renameat(3</folder>, ".x.tmp", 3</folder>, "font.fon") = 0.
struct Call {
  std::string name, fd, path, result;
  bool namesTheFont = false;
};

Call parseCall(const std::string& line) {
  Call call;
  const std::size_t open = line.find('('), result = line.rfind("= ");
  if (open == std::string::npos || result == std::string::npos) return call;
  call.name = line.substr(0, open);
  std::size_t i = open + 1;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) call.fd += line[i++];
  if (i < line.size() && line[i] == '<') call.path = line.substr(i + 1, line.find('>', i) - i - 1);
  call.result = line.substr(result + 2);
  call.namesTheFont = line.find("font.fon\"") != std::string::npos;
  return call;
}

// A power cut must find the old file or the new one, never an empty one: the
// data reaches the disk before the new name does, and the name after the rename.
TEST(DurableSave, SyncsTheDataBeforeTheRenameAndTheFolderAfter) {
  for (const bool replacing : {false, true}) {
    TempDir dir, logs;
    const fs::path folder = fs::canonical(dir.path());
    if (replacing) writeBytes(folder / "font.fon", {1, 2, 3});
    const std::optional<std::vector<std::string>> trace = traceSave(folder / "font.fon", logs.path() / "trace");
    if (!trace) GTEST_SKIP() << "needs strace, able to trace";
    EXPECT_EQ(readBytes(folder / "font.fon"), Bytes(4096, 'x'));

    std::string dataFd;
    bool dataSynced = false, renamed = false, folderSynced = false;
    for (const std::string& line : *trace) {
      const Call call = parseCall(line);
      const bool synced = (call.name == "fsync" || call.name == "fdatasync") && call.result == "0";
      if (call.name == "write" && call.result == "4096")
        dataFd = call.fd;
      else if (synced && !renamed && !dataFd.empty() && call.fd == dataFd)
        dataSynced = true;
      else if (call.name.starts_with("rename") && call.namesTheFont && call.result == "0")
        renamed = dataSynced;
      else if (synced && renamed && call.path == folder.string())
        folderSynced = true;
    }
    EXPECT_TRUE(dataSynced && renamed) << "replacing " << replacing << ": no sync of the data before the rename";
    EXPECT_TRUE(folderSynced) << "replacing " << replacing << ": no sync of the folder after the rename";
  }
}

// Whether the child holds a temporary file of the folder open, not yet written
// whole: it is then inside the write, or about to write, with the sync (and so
// the rename) still ahead of it.
bool writingTemporary(pid_t child, const fs::path& folder, const fs::path& target, std::size_t size) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec)) {
    const std::string file = fs::read_symlink(entry.path(), ec).string();
    if (ec || file.rfind(folder.string() + "/", 0) != 0 || file == target.string()) continue;
    std::ifstream info("/proc/" + std::to_string(child) + "/fdinfo/" + entry.path().filename().string());
    std::string key;
    std::size_t pos = 0;
    if (info >> key >> pos && key == "pos:" && pos < size) return true;
  }
  return false;
}

// A save killed while it writes leaves the old or the new file whole. With
// unnamed temporary files it leaves nothing else; a file system without them
// keeps the named one, which a killed process cannot remove.
TEST(KilledSave, LeavesTheOldOrTheNewFileWholeAndNoLitter) {
  TempDir dir;
  const fs::path folder = fs::canonical(dir.path());
  const fs::path target = folder / "font.fon";
  const std::size_t size = 8 << 20;
  Bytes a(size), b(size);
  for (std::size_t i = 0; i < size; ++i) {
    a[i] = std::uint8_t(i * 7);
    b[i] = std::uint8_t(i * 13 + 1);
  }
  writeBytes(target, a);
  const int probe = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  const bool unnamed = probe >= 0;
  if (unnamed) close(probe);

  for (int round = 0; round < 4; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        for (int i = 0;; ++i) writeWholeFile(target.string(), i % 2 ? a : b);
      } catch (...) {
      }
      _exit(1);
    }
    // The bound only keeps a save that is never seen from hanging the test.
    bool seen = false;
    for (int look = 0; look < 2000000 && !seen; ++look) seen = writingTemporary(child, folder, target, size);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(seen) << "the save was never seen writing";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";

    const Bytes now = readBytes(target);
    EXPECT_TRUE(now == a || now == b) << "round " << round << ": a torn file of " << now.size() << " bytes";
    std::vector<std::string> names = namesIn(folder);
    if (!unnamed) {
      std::erase_if(names, [](const std::string& n) { return n.rfind(".letterkiln-", 0) == 0; });
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != target) fs::remove(entry.path());
    }
    EXPECT_EQ(names, std::vector<std::string>{"font.fon"}) << "round " << round;
  }
}

// The largest font's strip is 16.6 MB; with the address space capped a little
// above what the encoded file needs, the save writes the file and its load of
// it runs out of memory: that is reported as a save that happened.
TEST(SavedBut, AReloadThatRunsOutOfMemoryIsToldAsSuch) {
  if (!testing::kAddressLimit) GTEST_SKIP() << "the address sanitizer reserves more address space than any cap leaves";
  TempDir dir;
  const std::string path = dir.file("big.fon");
  ConversionState state;
  RecordingUi ui;
  Bitmap image = Bitmap::indexed(255 * 256, 255, testing::greys(), 1);
  for (int x = 255; x < image.width(); x += 256) image.indexRow(0)[x] = 200;
  ASSERT_TRUE(importImage(state, {8, std::move(image)}, ui));
  scan(state, ui);
  ASSERT_EQ(state.widths.size(), 255u);
  EXPECT_EQ(testing::withinAddressSpace(std::size_t(24) << 20,
                                        [&]() -> std::string {
                                          try {
                                            saveFont(state, path, ui);
                                            return "saved and loaded again";
                                          } catch (const SavedButError& e) {
                                            if (std::string(e.what()) !=
                                                messages::savedBut(path, messages::outOfMemory))
                                              return e.what();
                                            std::error_code ec;
                                            const bool whole =
                                                std::filesystem::file_size(path, ec) == 2 + 255 * (1 + 255 * 255) + 768;
                                            return whole ? "" : "the file is not whole";
                                          }
                                        }),
            "");
}

}  // namespace
}  // namespace lk::hostile
