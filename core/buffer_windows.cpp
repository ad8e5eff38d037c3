// Windows has no huge pages for an ordinary program (they need a privilege
// that users lack) and no mremap: big buffers come from the heap as small ones
// do.
#include <cstdlib>
#include <new>

#include "core/buffer.h"

namespace lk {

void* allocateZeroed(std::size_t bytes) {
  void* memory = std::calloc(bytes, 1);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void* growZeroed(void* memory, std::size_t bytes, std::size_t newBytes) {
  void* grown = std::realloc(memory, newBytes);
  if (!grown) throw std::bad_alloc();
  std::memset(static_cast<char*>(grown) + bytes, 0, newBytes - bytes);
  return grown;
}

void releaseZeroed(void* memory, std::size_t) noexcept { std::free(memory); }

}  // namespace lk
