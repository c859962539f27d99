// The effect lists: the factory's linking, one update per effect per walk
// with deaths and kills, effects added during the walk, clearing, and the
// packed vector.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_effect.h"
#include "battle/effect_classes.h"
#include "platform/texture_cache.h"

namespace {

// An effect that logs its updates and deletion and lives as told.
class Probe : public CBattleEffect {
 public:
  Probe(std::string name, std::vector<std::string>* log, int lives_for = -1)
      : name_(std::move(name)), log_(log), lives_for_(lives_for) {}
  ~Probe() override { log_->push_back("~" + name_); }
  bool Update() override {
    log_->push_back(name_);
    ++frame;
    if (on_update) on_update();
    return lives_for_ < 0 || frame < lives_for_;
  }
  std::function<void()> on_update;

 private:
  std::string name_;
  std::vector<std::string>* log_;
  int lives_for_;
};

class EffectList : public ::testing::Test {
 protected:
  void SetUp() override { SetTextureLoaderMode(TextureLoaderMode::Synchronous); }
  void TearDown() override {
    ClearEffectList(&head);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
  }

  Probe* Append(const std::string& name, int lives_for = -1) {
    auto* probe = new Probe(name, &log, lives_for);
    CBattleEffect* last = &head;
    while (last->next != nullptr) last = last->next;
    last->next = probe;
    return probe;
  }

  std::vector<CBattleEffect*> Members() const {
    std::vector<CBattleEffect*> members;
    for (CBattleEffect* e = head.next; e != nullptr; e = e->next) members.push_back(e);
    return members;
  }

  CBattleEffect head;
  std::vector<std::string> log;
};

TEST_F(EffectList, FactoryAppendsAtTheTailOfTheListOfAnyMember) {
  CBattleEffect* first = CreateBattleEffect(&head, kEffectAnimation, 100, 50, 7, 0, 2, 0x80FF0000);
  ASSERT_NE(first, nullptr);
  // Given the first effect instead of the head, the new one still goes last.
  CBattleEffect* second = CreateBattleEffect(first, kEffectStandard, 10, 20, 7, 2, 0, 0xFFFFFFFF);
  CBattleEffect* third = CreateBattleEffect(first, kEffectAnimation, 0, 0, 7, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(Members(), (std::vector<CBattleEffect*>{first, second, third}));
  EXPECT_EQ(first->blend, 2);
  EXPECT_EQ(first->colour, 0x80FF0000u);
  EXPECT_EQ(first->frame, 0);
  EXPECT_FALSE(first->dead);
  // Init read the place: y is kept 32 lower, as most classes keep it.
  EXPECT_EQ(first->x, 100);
  EXPECT_EQ(first->y, 82);
  EXPECT_NE(dynamic_cast<CAnimationEffect*>(first), nullptr);
  EXPECT_NE(dynamic_cast<CStandardEffect*>(second), nullptr);
}

TEST_F(EffectList, TypeOutsideTheTableMakesNothing) {
  CBattleEffect* only = CreateBattleEffect(&head, kEffectAnimation, 0, 0, 7, 0, 0, 0xFFFFFFFF);
  for (int32_t type : {45, -1, 1000}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(CreateBattleEffect(&head, type, 0, 0, 0, 0, 0, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(Members(), std::vector<CBattleEffect*>{only});
  }
}

TEST_F(EffectList, EveryEffectIsUpdatedOnceAndTheEndedOnesAreDeleted) {
  // B and C are neighbours that both end on their first update; D behind
  // them must still get its update in that walk.
  Probe* a = Append("A");
  Append("B", 1);
  Append("C", 1);
  Probe* d = Append("D");
  Probe* e = Append("E", 1);  // the tail ends too
  (void)e;
  UpdateEffectList(&head);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "~B", "C", "~C", "D", "E", "~E"}));
  EXPECT_EQ(Members(), (std::vector<CBattleEffect*>{a, d}));
  EXPECT_EQ(a->frame, 1);
  EXPECT_EQ(d->frame, 1);
}

TEST_F(EffectList, KilledEffectIsUpdatedOnceMoreThenDeleted) {
  Probe* a = Append("A");
  Probe* b = Append("B");
  b->Kill();
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(Members().size(), 2u) << "Kill only marks";
  UpdateEffectList(&head);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "~B"}));
  EXPECT_EQ(Members(), std::vector<CBattleEffect*>{a});

  // An Update that kills its own effect: deleted in that same walk.
  log.clear();
  a->on_update = [a] { a->Kill(); };
  UpdateEffectList(&head);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "~A"}));
  EXPECT_EQ(head.next, nullptr);
}

TEST_F(EffectList, EffectsAddedDuringTheWalkAreUpdatedInIt) {
  Probe* a = Append("A");
  Append("B");
  int spawned = 0;
  a->on_update = [&] {
    if (spawned++ == 0) Append("A1", 1);
  };
  UpdateEffectList(&head);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A1", "~A1"}));
  EXPECT_EQ(Members().size(), 2u);
}

TEST_F(EffectList, ClearDeletesEveryEffectWithoutUpdating) {
  ClearEffectList(&head);  // empty: nothing happens
  EXPECT_EQ(head.next, nullptr);
  Append("A");
  Append("B");
  ClearEffectList(&head);
  EXPECT_EQ(log, (std::vector<std::string>{"~A", "~B"}));
  EXPECT_EQ(head.next, nullptr);
  UpdateEffectList(&head);
  EXPECT_EQ(log.size(), 2u);
}

TEST(PackedVector, PacksAndReadsBack) {
  struct Case {
    double x, y;
    int32_t packed;
    double read_x, read_y;  // what a class reads back
  };
  const Case cases[] = {
      {0, 0, 0x40004000, 0, 0},
      {1, -1, 0x3FC04040, 1, -1},
      {-1, 1, 0x40403FC0, -1, 1},
      {2.5, -0.25, 0x3FF040A0, 2.5, -0.25},
      {-16, 16, 0x44003C00, -16, 16},  // the first-strike marks' velocity
      {0.01, -0.01, 0x40004000, 0, 0},  // less than 1/64 is truncated away
      {-0.01, 0.01, 0x40004000, 0, 0},  // toward zero, not down
      {256, -256, 0x00008000, 256, -256},
      {-256, 255, 0x7FC00000, -256, 255},
      // Both ends of each axis read back as given; a y of +256 fills the high
      // half to 0x8000, so the int is negative.
      {256, 0, 0x40008000, 256, 0},
      {-256, 0, 0x40000000, -256, 0},
      {0, 256, static_cast<int32_t>(0x80004000u), 0, 256},
      {0, -256, 0x00004000, 0, -256},
      {256, 256, static_cast<int32_t>(0x80008000u), 256, 256},
      {-256, -256, 0x00000000, -256, -256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(PackEffectVector(c.x, c.y), c.packed);
    EXPECT_EQ(PackedVectorX(c.packed), c.read_x);
    EXPECT_EQ(PackedVectorY(c.packed), c.read_y);
  }
}

TEST(PackedPair, HalvesAsTheClassesReadThem) {
  EXPECT_EQ(PackPair(67, 5), 67 + 5 * 65536);
  EXPECT_EQ(PackedLow(PackPair(67, 5)), 67);
  EXPECT_EQ(PackedHigh(PackPair(67, 5)), 5);
  EXPECT_EQ(PackedLow16(0x12345678), 0x5678);
  EXPECT_EQ(PackedHigh(0x12345678), 0x1234);
}

}  // namespace
