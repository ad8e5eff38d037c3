// Saves that cannot complete: a folder that cannot be written and a disk that
// fills up, for the .fon save and the BMP export. Each is reported as "Cannot
// create file <name>", leaves the old file byte for byte and no temporary file.
//
// As root the folder is a tmpfs of the test's own (read-only, or small); without
// root the read-only folder is a folder without write bits and the full disk is
// skipped.
#include <cstdio>
#include <optional>

#include "core/errors.h"
#include "tests/hostile/hostile.h"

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

  std::optional<SmallDisk> disk;
  if (geteuid() == 0 || c.failure != Failure::ReadOnlyFolder) {
    disk.emplace(dir.path(), "64k");
    if (!disk->mounted()) GTEST_SKIP() << "needs a tmpfs of its own: " << disk->why();
  }
  writeBytes(target, old);
  std::vector<std::string> names = namesIn(dir.path());
  switch (c.failure) {
    case Failure::ReadOnlyFolder:
      if (disk) ASSERT_TRUE(disk->makeReadOnly()) << std::strerror(errno);
      else fs::permissions(dir.path(), fs::perms(0555));
      break;
    case Failure::DiskSmallerThanTheFile:
      break;
    case Failure::DiskAlreadyFull:
      fillUp(dir.path() / "filler");
      names = namesIn(dir.path());
      break;
  }

  RecordingUi ui;
  try {
    if (c.operation == Operation::SaveFont) savefon(state, target, ui);
    else exportBitmap(state, target, ui);
    ADD_FAILURE() << "the save went through";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + target);
  }
  EXPECT_EQ(readBytes(target), old);
  EXPECT_EQ(namesIn(dir.path()), names);  // no temporary file left behind

  // No reload took place: the state is as before, the header as the save set it
  // (the same here), and the progress panel is hidden again.
  expectSameState(state, before);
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

}  // namespace
}  // namespace lk::hostile
