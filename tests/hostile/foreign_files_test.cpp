// Files that a save or a read must not take as they are. A device, a FIFO, a
// socket or a folder, named directly or through a symbolic link, is neither read
// nor replaced and stays what it was; so does a dangling link. An ordinary user
// may not take a file of root's over by replacing it, yet writes a file of their
// own in a folder of root's (in place); set-id bits never reach new contents.
//
// The ordinary user is a child process that drops to nobody; without root the
// cases that need it are skipped. As root the saves onto devices run on a /dev
// of the test's own, so that a save gone wrong cannot replace the machine's
// /dev/null.
#include <csignal>
#include <functional>
#include <map>
#include <optional>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>

#include "core/errors.h"
#include "core/files.h"
#include "tests/hostile/hostile.h"

namespace lk::hostile {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

void makeFifo(const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0666), 0) << std::strerror(errno); }

// A socket file stays after its socket is closed.
void makeSocket(const fs::path& at) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(at.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, at.c_str());
  EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  close(s);
}

// What the folders hold, down to the inode and the link text, and what /dev/null
// and /dev/zero are: to see that nothing changed and nothing was left behind.
using Snapshot = std::map<std::string, std::string>;

std::string describe(const fs::path& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "missing";
  std::string text = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_rdev) +
                     " " + std::to_string(st.st_size);
  if (S_ISLNK(st.st_mode)) text += " -> " + fs::read_symlink(path).string();
  return text;
}

Snapshot snapshot(const std::vector<fs::path>& folders) {
  Snapshot s;
  for (const fs::path& folder : folders)
    for (const std::string& name : namesIn(folder)) s[(folder / name).string()] = describe(folder / name);
  s["/dev/null"] = describe("/dev/null");
  s["/dev/zero"] = describe("/dev/zero");
  return s;
}

// As root, a /dev of this process alone holding null and zero (nodev: they are
// never opened). An ordinary user cannot replace anything in the real one.
class OwnDev {
 public:
  OwnDev() {
    if (geteuid() != 0) return;
    disk_.emplace("/dev", "64k");
    if (!disk_->mounted()) {
      why_ = disk_->why();
      return;
    }
    if (mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod("/dev/zero", S_IFCHR | 0666, makedev(1, 5)) != 0)
      why_ = std::string("mknod: ") + std::strerror(errno);
  }
  // Empty when saves onto devices can be tried.
  const std::string& why() const { return why_; }

 private:
  std::optional<SmallDisk> disk_;
  std::string why_;
};

struct Foreign {
  const char* name;
  // Makes the thing in `here` (and maybe `elsewhere`) and returns the path to give.
  std::function<std::string(const fs::path& here, const fs::path& elsewhere)> make;
  bool device = false;
};

// Makes a symbolic link at `at` to `target` and gives the link's path.
std::string link(const fs::path& target, const fs::path& at) {
  fs::create_symlink(target, at);
  return at.string();
}

const Foreign kForeign[] = {
    {"Fifo",
     [](auto& here, auto&) {
       makeFifo(here / "fifo.fon");
       return (here / "fifo.fon").string();
     }},
    {"LinkToAFifoInAnotherFolder",
     [](auto& here, auto& elsewhere) {
       makeFifo(elsewhere / "fifo");
       return link(elsewhere / "fifo", here / "link.fon");
     }},
    {"LinkToALinkToAFifo",
     [](auto& here, auto& elsewhere) {
       makeFifo(elsewhere / "fifo");
       return link(link(elsewhere / "fifo", elsewhere / "inner"), here / "link.fon");
     }},
    {"Socket",
     [](auto& here, auto&) {
       makeSocket(here / "sock.bmp");
       return (here / "sock.bmp").string();
     }},
    {"LinkToASocket",
     [](auto& here, auto& elsewhere) {
       makeSocket(elsewhere / "sock");
       return link(elsewhere / "sock", here / "link.bmp");
     }},
    {"LinkToDevNull", [](auto& here, auto&) { return link("/dev/null", here / "null.bmp"); }, true},
    {"LinkToDevZero", [](auto& here, auto&) { return link("/dev/zero", here / "zero.fon"); }, true},
    {"DevNullItself", [](auto&, auto&) { return std::string("/dev/null"); }, true},
    {"LinkToAFolder", [](auto& here, auto& elsewhere) { return link(elsewhere, here / "dir.fon"); }},
    // Refused rather than followed: a save would create a file at a place the
    // user never named, in a folder perhaps of someone else's choosing.
    {"DanglingLink", [](auto& here, auto& elsewhere) { return link(elsewhere / "missing.fon", here / "link.fon"); }},
    {"LinkLoop",
     [](auto& here, auto&) {
       link(here / "a.fon", here / "b.fon");
       return link(here / "b.fon", here / "a.fon");
     }},
};

void PrintTo(const Foreign& f, std::ostream* os) { *os << f.name; }

class NotARegularFile : public ::testing::TestWithParam<Foreign> {
 protected:
  void SetUp() override { path_ = GetParam().make(here_.path(), elsewhere_.path()); }
  TempDir here_, elsewhere_;
  std::string path_;
};

TEST_P(NotARegularFile, IsNotReplacedAndStaysWhatItWas) {
  const OwnDev dev;
  if (GetParam().device && !dev.why().empty()) GTEST_SKIP() << "needs a /dev of its own: " << dev.why();
  const Snapshot before = snapshot({here_.path(), elsewhere_.path()});
  try {
    writeWholeFile(path_, Bytes(100, 7));
    ADD_FAILURE() << "the save went through";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + path_);
  }
  EXPECT_EQ(snapshot({here_.path(), elsewhere_.path()}), before);
}

// The machine's own devices: reading does them no harm, whole or mapped.
TEST_P(NotARegularFile, IsNotRead) {
  const Snapshot before = snapshot({here_.path(), elsewhere_.path()});
  alarm(20);  // a FIFO that is opened waits for a writer: fail rather than hang
  const std::function<void()> reads[] = {[&] { readWholeFile(path_); },
                                         [&] { const FileBytes file(path_, kRecordsLimit, kPaletteBytes); }};
  for (const auto& read : reads) {
    try {
      read();
      ADD_FAILURE() << "it was read";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + path_);
    }
  }
  alarm(0);
  EXPECT_EQ(snapshot({here_.path(), elsewhere_.path()}), before);
}

INSTANTIATE_TEST_SUITE_P(Targets, NotARegularFile, ::testing::ValuesIn(kForeign),
                         [](const auto& info) { return std::string(info.param.name); });

// What a child that dropped to nobody made of a save: nullopt when it could not
// drop, "" when the save went through, else the error's text.
std::optional<std::string> asNobody(const std::function<void()>& save) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string report = "!";
    umask(022);
    if (setgroups(0, nullptr) == 0 && setresgid(kNogroup, kNogroup, kNogroup) == 0 &&
        setresuid(kNobody, kNobody, kNobody) == 0) {
      try {
        save();
        report = "+";
      } catch (const std::exception& e) {
        report = std::string("-") + e.what();
      }
    }
    const bool sent = write(channel[1], report.data(), report.size()) == ssize_t(report.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, std::size_t(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (report.empty() || report[0] == '!') return std::nullopt;
  return report.substr(1);
}

struct UserCase {
  const char* name;
  bool usersFolder;            // the folder is nobody's, else root's (0755)
  std::optional<uid_t> owner;  // of the file there before, none for a new file
  mode_t mode;
  std::size_t newSize;  // the old file holds 1000 bytes
  bool smallDisk;       // the folder is a 64k tmpfs
  bool saved;
  bool inPlace;  // the same inode afterwards
  uid_t ownerAfter;
  mode_t modeAfter;
};

void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

class OrdinaryUser : public ::testing::TestWithParam<UserCase> {};

TEST_P(OrdinaryUser, SavesOnlyWhatTheUserMayWrite) {
  const UserCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make the files of two users";
  TempDir dir;
  std::optional<SmallDisk> disk;
  if (c.smallDisk) {
    disk.emplace(dir.path(), "64k");
    if (!disk->mounted()) GTEST_SKIP() << "needs a tmpfs of its own: " << disk->why();
  }
  ASSERT_EQ(chown(dir.path().c_str(), c.usersFolder ? kNobody : 0, c.usersFolder ? kNogroup : 0), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);

  const std::string path = dir.file("font.fon");
  Bytes old(1000), fresh(c.newSize);
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = std::uint8_t(i);
  for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] = std::uint8_t(255 - i % 200);
  struct stat before {};
  if (c.owner) {
    writeBytes(path, old);
    ASSERT_EQ(chown(path.c_str(), *c.owner, *c.owner == 0 ? 0 : kNogroup), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    ASSERT_EQ(stat(path.c_str(), &before), 0);
  }
  std::vector<std::string> names = namesIn(dir.path());

  const std::optional<std::string> error = asNobody([&] { writeWholeFile(path, fresh); });
  if (!error) GTEST_SKIP() << "cannot drop to nobody";

  struct stat after {};
  if (c.saved) {
    EXPECT_EQ(*error, "");
    EXPECT_EQ(readBytes(path), fresh);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, c.ownerAfter);
    EXPECT_EQ(after.st_mode & 07777, c.modeAfter) << std::oct << after.st_mode;
    if (c.inPlace) {
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
    if (!c.owner) names.push_back("font.fon");
  } else {
    EXPECT_EQ(*error, "Cannot create file " + path);
    if (c.owner) {
      EXPECT_EQ(readBytes(path), old);
      ASSERT_EQ(stat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
  }
  EXPECT_EQ(namesIn(dir.path()), names);  // nothing left behind
}

INSTANTIATE_TEST_SUITE_P(
    Saves, OrdinaryUser,
    ::testing::Values(
        // Appending to it is refused, so replacing it is too.
        UserCase{"RootsFileInTheUsersFolder", true, 0, 0644, 10, false, false, false, 0, 0},
        // Root's owner cannot be kept by an ordinary user: the file becomes theirs.
        UserCase{"RootsFileAnyoneMayWrite", true, 0, 0666, 10, false, true, false, kNobody, 0666},
        UserCase{"UsersSetIdFile", true, kNobody, 06755, 10, false, true, false, kNobody, 0755},
        UserCase{"NewFileInTheUsersFolder", true, std::nullopt, 0, 10, false, true, false, kNobody, 0644},
        // No temporary file can be made beside it: written in place.
        UserCase{"UsersFileInRootsFolderGrows", false, kNobody, 0644, 5000, false, true, true, kNobody, 0644},
        UserCase{"UsersFileInRootsFolderShrinks", false, kNobody, 0640, 10, false, true, true, kNobody, 0640},
        UserCase{"UsersFileInRootsFolderEmptied", false, kNobody, 0644, 0, false, true, true, kNobody, 0644},
        UserCase{"UsersSetIdFileInRootsFolder", false, kNobody, 04755, 10, false, true, true, kNobody, 0755},
        UserCase{"NewFileInRootsFolder", false, std::nullopt, 0, 10, false, false, false, 0, 0},
        // In place, the room is claimed before anything is overwritten.
        UserCase{"UsersFileInRootsFolderOnTooSmallADisk", false, kNobody, 0644, 200000, true, false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk::hostile
