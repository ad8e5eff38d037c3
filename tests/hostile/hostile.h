// Helpers of the hostile-input tests: small disks of our own for failing saves.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "core/conversion.h"
#include "tests/support/state_checks.h"
#include "tests/support/test_support.h"

namespace lk::hostile {

namespace fs = std::filesystem;
using testing::Bytes;

using testing::expectIdentical;  // "nothing has changed"
using testing::namesIn;
using testing::readBytes;
using testing::RecordingUi;
using testing::sameStrip;
using testing::TempDir;
using testing::writeBytes;

// A tmpfs of the given size at a folder, mounted in a mount namespace of this
// process alone, so that nothing of it outlives the test even after a crash.
// Needs root (and the right to mount); `why` tells what was missing.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const std::string& size) : at_(at), size_(size) {
    if (geteuid() != 0) {
      why_ = "not running as root, so no tmpfs can be mounted";
      return;
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why_ = std::string("no mount namespace of our own: ") + std::strerror(errno);
      return;
    }
    if (mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size_ + ",mode=0755").c_str()) != 0) {
      why_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  bool makeReadOnly() {
    return mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                 ("size=" + size_).c_str()) == 0;
  }

 private:
  fs::path at_;
  std::string size_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace lk::hostile
