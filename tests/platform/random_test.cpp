#include "platform/random.h"

#include <dSFMT.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The expected stream comes from the library's sequential generator, not the
// block fill the game uses, so the two paths check each other.
std::vector<double> SequentialDraws(uint32_t seed, int discard, int count) {
  dsfmt_t g;
  dsfmt_init_gen_rand(&g, seed);
  for (int i = 0; i < discard; ++i) dsfmt_genrand_close1_open2(&g);
  std::vector<double> out;
  for (int i = 0; i < count; ++i) out.push_back(dsfmt_genrand_close1_open2(&g));
  return out;
}

TEST(Random, FollowsTheLibrarySequenceAfterSeeding) {
  const uint32_t seed = 0x5EED1234;
  const auto expected = SequentialDraws(seed, 500000, 2000);
  SeedRandom(seed);
  // Spans several block refills.
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(RandomDouble(), expected[i]) << "draw " << i;
  }
}

TEST(Random, IntegerDrawTruncatesTowardZero) {
  const auto expected = SequentialDraws(7, 500000, 400);
  SeedRandom(7);
  const int ns[] = {1000, 100, 7, 1, 0, -5, 2147483647};
  for (size_t i = 0; i < expected.size(); ++i) {
    const int n = ns[i % std::size(ns)];
    const int want = static_cast<int>((expected[i] - 1.0) * n);
    const int got = Random(n);
    ASSERT_EQ(got, want) << "draw " << i << " n=" << n;
    if (n > 0) {
      EXPECT_GE(got, 0);
      EXPECT_LT(got, n);
    } else if (n < 0) {
      EXPECT_GT(got, n);
      EXPECT_LE(got, 0);
    } else {
      EXPECT_EQ(got, 0);
    }
  }
}

TEST(Random, SameSecondGivesSameSequence) {
  // Only the low 32 bits of the calendar time count.
  const int64_t second = (int64_t{3} << 32) | 1766000000;
  SeedRandom(second);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random(1 << 30));
  SeedRandom(1766000000);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random(1 << 30), first[i]);
}

TEST(CrtRand, ClassicSequenceFromSeedOne) {
  CrtSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int v : expected) EXPECT_EQ(CrtRand(), v);
}

}  // namespace
