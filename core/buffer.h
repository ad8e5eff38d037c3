// Memory for the big buffers of images: zero-filled, and from 2 MiB on on pages
// of 2 MiB where the kernel has them. Fresh memory costs a page fault for each
// page first touched; in pages of 4 KiB a strip of 16 MB takes 4,000 of them,
// which costs several times the work done on its pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace lk {

// Zero-filled memory of `bytes` bytes, never null (throws std::bad_alloc).
// Below kBigBuffer it comes from operator new; from there on from a mapping of
// its own, aligned to 2 MiB and advised for transparent huge pages, which the
// kernel zero-fills itself. (Such mappings pass neither through operator new
// nor through AddressSanitizer's checks of the heap.)
inline constexpr std::size_t kBigBuffer = std::size_t(2) << 20;
void* allocateZeroed(std::size_t bytes);
void releaseZeroed(void* memory, std::size_t bytes) noexcept;
// Memory of allocateZeroed(bytes) made `newBytes` long (more), its first
// `bytes` as they were and the rest zero. A mapping grows where it lies or
// moves without its pages being copied, so growing a big buffer costs no copy.
void* growZeroed(void* memory, std::size_t bytes, std::size_t newBytes);

// A fixed number of trivially copyable elements, zero when made.
template <class T>
class BigArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  BigArray() = default;
  explicit BigArray(std::size_t size) : size_(size), capacity_(size) {
    // As std::vector refuses a size past what memory can index.
    if (size > std::numeric_limits<std::ptrdiff_t>::max() / sizeof(T)) throw std::length_error("BigArray too large");
    if (size) data_ = static_cast<T*>(allocateZeroed(size * sizeof(T)));
  }
  // Elements of value `fill`; nothing is written for a fill of all zero bytes.
  BigArray(std::size_t size, const T& fill) : BigArray(size) {
    static const T zero{};
    if (std::memcmp(&fill, &zero, sizeof(T)) != 0) std::fill_n(data_, size_, fill);
  }
  BigArray(const BigArray& other) : BigArray(other.size_) {
    if (size_) std::memcpy(data_, other.data_, size_ * sizeof(T));
  }
  BigArray(BigArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  BigArray& operator=(BigArray other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~BigArray() {
    if (data_) releaseZeroed(data_, capacity_ * sizeof(T));
  }

  // Keeps the first elements; new ones are zero. Memory grows by an eighth
  // more than asked, so that an image that widens a column at a time (the
  // glyph editor's edits) does not move its pixels each time.
  void resize(std::size_t size) {
    if (size > capacity_) {
      const std::size_t capacity = size + size / 8;
      if (capacity > std::numeric_limits<std::ptrdiff_t>::max() / sizeof(T))
        throw std::length_error("BigArray too large");
      data_ = static_cast<T*>(data_ ? growZeroed(data_, capacity_ * sizeof(T), capacity * sizeof(T))
                                    : allocateZeroed(capacity * sizeof(T)));
      // What a shrinking left past the size; the memory past the old
      // capacity is fresh.
      std::memset(static_cast<void*>(data_ + size_), 0, (capacity_ - size_) * sizeof(T));
      capacity_ = capacity;
    } else if (size > size_) {
      std::memset(static_cast<void*>(data_ + size_), 0, (size - size_) * sizeof(T));
    }
    size_ = size;
  }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  // A copy, for code that keeps its bytes in vectors.
  operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // elements the memory holds
};

}  // namespace lk
