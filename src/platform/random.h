#pragma once
// The one shared random stream of the game (dSFMT, exponent 19937, doubles in
// [1, 2) read from a block of 382). Every random choice of the game draws from
// it, and each draw consumes exactly one number, so the order of draws is part
// of the game's behaviour.

#include <cstdint>
#include <vector>

// An integer in [0, n): trunc((x - 1) * n) for the next number x. Random(0) and
// Random(1) are 0 and still consume a number; a negative n gives n+1 .. 0.
int Random(int n);

// The next number of the stream itself, in [1, 2). Callers that compare
// trunc((x - 1) * 100) against a threshold draw through this.
double RandomDouble();

// Seeds the stream the way start-up does: the generator is initialised with
// the low 32 bits of `calendar_seconds`, then 500,000 numbers are discarded.
// Start-up seeds from the clock's calendar time; tests seed with a fixed value.
void SeedRandom(int64_t calendar_seconds);

// Test seam: the next draws take these numbers (each in [1, 2)) in order,
// then the stream goes on where it was; a new script or a seed drops what is
// left of the old one. RandomDraws counts every draw since start.
void ScriptRandom(std::vector<double> numbers);
int64_t RandomDraws();

// The stream's whole position, taken and put back by a step that may be
// refused after it has drawn (a refused load), so that it changes nothing.
struct RandomStreamPosition;
class RandomStreamMark {
 public:
  RandomStreamMark();
  ~RandomStreamMark();
  RandomStreamMark(const RandomStreamMark&) = delete;
  RandomStreamMark& operator=(const RandomStreamMark&) = delete;
  void Restore() const;

 private:
  RandomStreamPosition* position_;
};

// The C runtime's rand() as the field's one coin toss uses it: the classic
// linear congruential generator, 0..32767, seeded 1 at start.
int CrtRand();
void CrtSrand(uint32_t seed);
