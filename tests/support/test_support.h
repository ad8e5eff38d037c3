// What the tests of the core, the fuzz targets and the benchmarks share: a
// folder on disk that is removed afterwards, whole files in and out, a Ui that
// records what it was told, comparisons of bitmaps, strips and whole states,
// a grey palette, and the output of other programs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "core/ui.h"

// The third-party programs are Linux programs, which a Windows build of the
// tests, run under Wine, cannot start: its tests against them are skipped, and
// the same code is held to them by the Linux build.
#ifdef _WIN32
#define LK_SKIP_WITHOUT_THIRD_PARTY() GTEST_SKIP() << "the third-party programs are Linux programs"
#else
#define LK_SKIP_WITHOUT_THIRD_PARTY()
#endif

namespace lk::testing {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class TempDir {
 public:
  TempDir() {
    std::random_device r;
    path_ = fs::temp_directory_path() / ("letterkiln-test-" + std::to_string(r()) + std::to_string(r()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);  // a test may have taken them
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// The command's standard output; throws when it fails.
inline std::string commandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return out;
}

inline Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct RecordingUi : Ui {
  std::vector<std::string> messages;
  std::vector<std::string> progress;  // "started N", "k", "finished"
  void message(const std::string& text) override { messages.push_back(text); }
  void saveStarted(int count) override { progress.push_back("started " + std::to_string(count)); }
  void saveProgress(int k) override { progress.push_back(std::to_string(k)); }
  void saveFinished() override { progress.push_back("finished"); }
};

// A Ui that keeps nothing, for the benchmarks: recording would be timed too.
struct QuietUi : Ui {
  void message(const std::string&) override {}
};

inline bool sameBitmap(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) return false;
  if (a.isIndexed() && a.palette() != b.palette()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.isIndexed() ? a.indexRow(y)[x] != b.indexRow(y)[x] : a.rgbRow(y)[x] != b.rgbRow(y)[x]) return false;
  return true;
}

// Strips are the same when they have the same form and every pixel the same
// colour, and in indexed form the same palette and indices.
inline bool sameStrip(const GlyphStrip& a, const GlyphStrip& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.isIndexed() != b.isIndexed()) return false;
  if (a.isIndexed()) return sameBitmap(a.pixels(), b.pixels());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.colour(x, y) != b.colour(x, y)) return false;
  return true;
}

inline bool sameState(const ConversionState& a, const ConversionState& b) {
  return a.header == b.header && a.fontPalette == b.fontPalette && sameStrip(a.strip, b.strip) &&
         a.widths == b.widths && a.widthsNotKept == b.widthsNotKept && a.paletteStrip == b.paletteStrip &&
         a.separator == b.separator && a.caption == b.caption;
}

// A grey ramp, entry i = (i, i, i): the palette of the sample font.
inline Palette greys() {
  Palette p;
  for (int i = 0; i < 256; ++i) p[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
  return p;
}

// An image's indices, colours and palette as the plain bytes other programs
// print for them (top row first, then red, green, blue).
inline Bytes indicesOf(const Bitmap& b) {
  Bytes out;
  for (int y = 0; y < b.height(); ++y) out.insert(out.end(), b.indexRow(y), b.indexRow(y) + b.width());
  return out;
}

inline Bytes coloursOf(const Bitmap& b) {
  Bytes out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const Rgb c = b.colour(x, y);
      out.insert(out.end(), {c.r, c.g, c.b});
    }
  return out;
}

inline Bytes paletteBytes(const Palette& p, int entries = 256) {
  Bytes out;
  for (int i = 0; i < entries; ++i) out.insert(out.end(), {p[i].r, p[i].g, p[i].b});
  return out;
}

// Little-endian fields of a file made or read by hand.
inline std::uint32_t get32(const Bytes& f, std::size_t at) {
  return std::uint32_t(f[at]) | std::uint32_t(f[at + 1]) << 8 | std::uint32_t(f[at + 2]) << 16 |
         std::uint32_t(f[at + 3]) << 24;
}
inline std::uint16_t get16(const Bytes& f, std::size_t at) { return std::uint16_t(f[at] | f[at + 1] << 8); }
inline void put32(Bytes& f, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) f[at + i] = std::uint8_t(v >> 8 * i);
}
inline void put16(Bytes& f, std::size_t at, std::uint32_t v) {
  f[at] = std::uint8_t(v);
  f[at + 1] = std::uint8_t(v >> 8);
}

}  // namespace lk::testing
