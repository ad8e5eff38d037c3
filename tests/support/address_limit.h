// Runs a piece of work in a child process whose address space may grow only a
// little past what the test already uses, so that a decoder that trusts a
// file's sizes fails there with std::bad_alloc instead of passing on a machine
// with memory to spare.
#pragma once

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace lk::testing {

#ifdef _WIN32
// Windows has no fork and no limit of a process's address space that a test
// can set for a piece of work: the work runs here, unlimited, as under
// AddressSanitizer.
inline constexpr bool kAddressLimit = false;

inline std::string withinAddressSpace(std::size_t, const std::function<std::string()>& work) {
  try {
    return work();
  } catch (...) {
    return "work threw";
  }
}
#else
// AddressSanitizer reserves terabytes of shadow memory and its own allocator
// cannot work under a tight address-space limit; there the work runs unlimited.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressLimit = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressLimit = false;
#else
inline constexpr bool kAddressLimit = true;
#endif
#else
inline constexpr bool kAddressLimit = true;
#endif

// The address space this process has mapped, in bytes.
inline std::size_t addressSpaceInUse() {
  unsigned long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return std::size_t(pages) * std::size_t(sysconf(_SC_PAGESIZE));
}

// Runs work in a child limited to `extra` bytes of address space above the
// current use. Returns what work returned (empty when all was well), or how the
// child ended when it did not end by returning.
inline std::string withinAddressSpace(std::size_t extra, const std::function<std::string()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    std::string result;
    const rlimit limit{addressSpaceInUse() + extra, addressSpaceInUse() + extra};
    if (kAddressLimit && setrlimit(RLIMIT_AS, &limit) != 0) {
      result = "setrlimit failed";
    } else {
      try {
        result = work();
      } catch (...) {
        result = "work threw";
      }
    }
    for (std::size_t at = 0; at < result.size();) {
      const ssize_t n = write(fds[1], result.data() + at, result.size() - at);
      if (n <= 0) break;
      at += std::size_t(n);
    }
    _exit(0);  // no destructors, no flushed buffers of the parent's
  }
  close(fds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.append(buffer, std::size_t(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return result + "child killed by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return result + "child exited with " + std::to_string(WEXITSTATUS(status));
  return result;
}
#endif

}  // namespace lk::testing
