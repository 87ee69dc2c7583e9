#pragma once
// An allocator whose memory starts zeroed, taken from calloc: a large block then comes from the
// system as untouched zero pages, so the pages a program never draws on or fills cost nothing,
// where a zero-filled vector writes (and so maps) every page at once. Elements made without a
// value are left as the allocation gives them: zero. So a vector with it is made at its size and
// not grown again (growing in place after shrinking would show the old values).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

namespace velgra {

template <typename T>
struct ZeroedAllocator {
  static_assert(std::is_trivially_copyable_v<T>, "zero bytes must be a value");
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  // Value-initialising would write the zeros again.
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) = default;
};

// Memory about to be written whole, mapped in one call rather than a fault at a time (the
// pages wholly inside [data, data + bytes)). Older kernels refuse the advice; the pages then
// come one fault at a time, as without it.
inline void MapPages(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (at + page - 1) / page * page, end = (at + bytes) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)data, (void)bytes;
#endif
}

}  // namespace velgra
