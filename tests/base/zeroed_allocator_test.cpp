#include "base/zeroed_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velgra {
namespace {

// Made at their size, the elements are zero: also in heap blocks that held other values before,
// small and large, and through a copy.
TEST(ZeroedAllocator, VectorsMadeAtTheirSizeAreZero) {
  for (const std::size_t n : {std::size_t{7}, std::size_t{1000}, std::size_t{300000}}) {
    for (int round = 0; round < 3; ++round) {
      void* dirty = std::malloc(n * sizeof(float));
      std::memset(dirty, 0x5A, n * sizeof(float));
      std::free(dirty);
      std::vector<float, ZeroedAllocator<float>> v(n);
      ASSERT_TRUE(std::all_of(v.begin(), v.end(), [](float f) { return f == 0.0f; })) << n;
      v[n / 2] = 3;
      const auto copy = v;
      EXPECT_EQ(copy, v);
      std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> bytes(n, 9);  // a given value is kept
      EXPECT_EQ(bytes[n - 1], 9);
    }
  }
}

}  // namespace
}  // namespace velgra
