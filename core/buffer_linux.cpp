#include "core/buffer.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace lk {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t wholeHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* allocateZeroed(std::size_t bytes) {
  if (bytes < kBigBuffer) return std::memset(::operator new(bytes), 0, bytes);
  // A 2 MiB page needs a 2 MiB-aligned stretch of address space: one page more
  // is mapped, and what lies outside the aligned part is given back.
  const std::size_t length = wholeHugePages(bytes);
  if (length < bytes || length + kHugePage < length) throw std::bad_alloc();
  void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  ::munmap(reinterpret_cast<void*>(aligned + length), start + kHugePage - aligned);
  void* memory = reinterpret_cast<void*>(aligned);
  // Advice only: without huge pages the memory works in small ones.
  ::madvise(memory, length, MADV_HUGEPAGE);
  return memory;
}

void* growZeroed(void* memory, std::size_t bytes, std::size_t newBytes) {
  if (bytes < kBigBuffer) {
    void* bigger = allocateZeroed(newBytes);
    std::memcpy(bigger, memory, bytes);
    releaseZeroed(memory, bytes);
    return bigger;
  }
  const std::size_t length = wholeHugePages(newBytes);
  if (length < newBytes) throw std::bad_alloc();
  void* moved = ::mremap(memory, wholeHugePages(bytes), length, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) throw std::bad_alloc();
  ::madvise(moved, length, MADV_HUGEPAGE);
  return moved;
}

void releaseZeroed(void* memory, std::size_t bytes) noexcept {
  if (bytes < kBigBuffer)
    ::operator delete(memory);
  else
    ::munmap(memory, wholeHugePages(bytes));
}

}  // namespace lk
