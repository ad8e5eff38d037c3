// What the tests of the core share: a folder on disk that is removed afterwards,
// whole files in and out, and a Ui that records what it was told.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/conversion.h"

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

}  // namespace lk::testing
