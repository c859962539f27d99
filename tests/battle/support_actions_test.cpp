// The support actions played face to face: the frame of their results, of
// their release and of their end, and the rules they apply.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "action_trace_fixture.h"
#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/enemy_type.h"
#include "database/status_data.h"
#include "field/map_loading.h"
#include "platform/random.h"

namespace {

using SupportActions = ActionTraceTest;
using Rows = std::vector<std::string>;

// The rows a table of these scripts states: the actor's poses, the effects
// made and steered, the rules called, the sounds, the scene's tint and
// field, the release and the end; left out the rows that begin with one of
// `skip` (the rules' own sounds, the base's ready pose; "112 se": every
// sound of frame 112) and the effects of a class it names (the per-frame
// particles, tested on their own).
Rows Script(const Trace& t, int32_t actor, const std::vector<std::string>& skip = {}) {
  Rows out;
  const std::string a = N(actor);
  for (const std::string& row :
       t.Of({("pose " + a).c_str(), ("turn " + a).c_str(), "effect", "steer", "colour", "kill",
             "hit", "ChangeStat", "InflictStatus", "CureStatuses", "RecoverHP", "RecoverSP",
             "DrainSP", "se", "tint", "field", "release", "end"})) {
    bool keep = true;
    const std::string what = row.substr(row.find(' ') + 1);
    for (const std::string& s : skip)
      keep = keep && what.rfind(s, 0) != 0 && row.rfind(s + " ", 0) != 0 &&
             !(Trace::KindOf(row) == "effect" && what.find(" " + s + " ") != std::string::npos);
    if (keep) out.push_back(row);
  }
  return SortedRows(out);
}

std::string Flash(int32_t frame, int32_t id, int32_t target, const char* tint) {
  return R(frame, "effect#" + N(id) + " FlashCharacter front (0,0) of " + N(target) +
                      " frames 0 blend 5 colour " + tint);
}

class SupportScripts : public SupportActions {
 protected:
  Trace PlayOn(int32_t id, int32_t actor, int32_t target, std::vector<double> stream) {
    Fresh();
    At(actor)->Target = target;
    ScriptRandom(std::move(stream));
    return Play(id, actor);
  }
};

// A stat raised on every target by the actor's magic attack (100 here),
// with a flash and a hit image in the tint; an enemy's image is mirrored.
TEST_F(SupportScripts, ParamUpRaisesItsStat) {
  struct Case {
    int32_t id, actor, target;
    const char* tint;
    Rows changes;  // ChangeStat(amount, source, target, stat)
  };
  const Case cases[] = {
      {56, kMember, kMember, "FF800000", {"ChangeStat(63,0,0,2)", "ChangeStat(63,0,0,8)"}},
      {64, kMember, kMember, "FF000080", {"ChangeStat(31,0,0,16)"}},
      {72, kMember, kMember, "FF008000", {"ChangeStat(56,0,0,32)"}},  // 10 + trunc(10 ln 100)
      {80, kMember, kMember, "FF606000", {"ChangeStat(31,0,0,4)"}},
      {56, kEnemy, kEnemy, "FF800000", {"ChangeStat(63,4,4,2)", "ChangeStat(63,4,4,8)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << " by " << c.actor);
    const Trace t = PlayOn(c.id, c.actor, c.target, {});
    const int32_t f = c.actor == kMember ? 0 : 2;
    Rows expected = {R(10, "pose " + N(c.actor) + " 52/32"), Flash(10, 1, c.target, c.tint),
                     R(10, "effect#2 Standard front @c" + N(c.target) + " img 18 flip " + N(f) +
                               " blend 2 colour " + c.tint),
                     R(10, "release"), R(40, "end")};
    for (const std::string& change : c.changes) expected.push_back(R(10, change));
    ExpectRows(Script(t, c.actor, {"se", "pose " + N(c.actor) + " 4/1"}), expected);
  }
}

// Four drops a frame fall over the chosen target (a flier here, so that its
// ground shows) for 31 frames while it flinches; then the stat is lowered.
TEST_F(SupportScripts, ParamDownRainsThenLowers) {
  struct Case {
    int32_t id;
    const char* tint;
    const char* change;
  };
  const Case cases[] = {{224, "FFFF0000", "ChangeStat(-50,4,0,2)"},   // half the base MA
                        {225, "FF0000FF", "ChangeStat(-50,4,0,4)"}};  // half of GetMA
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    member_->Z = 20;
    enemy_->Data->MagicAttack = 100;
    enemy_->Target = kMember;
    // Random (255) gives 0, 254, 127, 63 in turn.
    ScriptRandom({1.0, 1.999, 1.5, 1.25});
    const Trace t = Play(c.id, kEnemy);
    const int32_t x = GetScreenCenterX(member_) - 127, y = GetScreenGroundY(member_) - 160;
    const std::string drop = " FadeInParticle front (";
    const std::string tail = std::string(",") + N(y) + ") vel(0,32) img 35 life 8 blend 2 colour " + c.tint;
    EXPECT_EQ(t.At(1, {"effect"}),
              (Rows{R(1, "effect#1" + drop + N(x) + tail), R(1, "effect#2" + drop + N(x + 254) + tail),
                    R(1, "effect#3" + drop + N(x + 127) + tail), R(1, "effect#4" + drop + N(x + 63) + tail)}));
    int32_t drops = 0;
    for (const std::string& row : t.Of({"effect"})) drops += row.find("FadeInParticle") != std::string::npos;
    EXPECT_EQ(drops, 4 * 31);
    EXPECT_EQ(t.Frames("draws").back(), 31);
    const Rows expected = {R(1, "se 25"), R(17, "se 25"), R(32, "pose 4 52/32"),
                           Flash(32, 4 * 31 + 1, kMember, c.tint), R(32, c.change),
                           R(32, "se 25"),  // the lowering rule's own
                           R(32, "release"), R(50, "end")};
    ExpectRows(Script(t, kEnemy, {"FadeInParticle", "pose 4 4/1"}), expected);
    EXPECT_EQ(t.Frames("flinch 0").front(), 1);
  }
}

// The circle under the chosen target fades in and out while particles rise
// from its rim and SE 0 ticks; at frame 40 the target is cured, or healed by
// a quarter of its LP when nothing was to cure and the heal flag is set.
TEST_F(SupportScripts, CureCircleParticlesAndCure) {
  struct Case {
    int32_t id, radius, particles;
    bool pose, heal;
  };
  for (const Case& c : {Case{94, 64, 2, true, true}, Case{133, 128, 4, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    // Random (1000) gives 250: the particles start straight below the centre
    // of the circle, at two thirds of its radius.
    const Trace t = PlayOn(c.id, kMember, kEnemy, std::vector<double>(400, 1.25));
    const int32_t px = GetScreenCenterX(enemy_), py = GetScreenCenterY(enemy_) + 32;
    Rows expected = {R(1, "effect#1 Stretch back (" + N(px) + "," + N(py) + ") img 25 flip 0 size " + N(2 * c.radius) + "x" +
                              N(2 * c.radius) + " blend 2 colour FFFFFFFF"),
                     R(40, "CureStatuses(4)"), R(40, "release"), R(64, "kill#1"), R(64, "end")};
    if (c.pose) expected.push_back(R(1, "pose 0 24/58"));
    if (c.heal) expected.push_back(R(40, "RecoverHP(0,4,25000," + N(t.serial) + ",0)"));
    for (int32_t f = 1; f < 64; ++f) {
      expected.push_back(R(f, "colour#1 " + Hex(WithAlpha(0xFFFFFF, 4 * (f < 32 ? f : 64 - f)))));
      if (f % 6 == 0) expected.push_back(R(f, "se 0"));
    }
    ExpectRows(Script(t, kMember, {"Particle", "pose 0 4/1", "se 21"}), expected);
    const std::string spark = " Particle front (" + N(px) + "," + N(py + 2 * c.radius / 3) + ")" +
                              " vel(0,-4) img 26 life 16 blend 2 colour FF00FF00";
    Rows sparks;
    for (int32_t k = 0; k < c.particles; ++k) sparks.push_back(R(63, "effect#" + N(62 * c.particles + 2 + k) + spark));
    EXPECT_EQ(t.At(63, {"effect"}), sparks);
  }
}

// The cloud grows 16 pixels a frame and fades; at frame 30 each target gets
// eight particles, each from its own five draws, and the status at chance
// 100.
TEST_F(SupportScripts, GasCloudParticlesAndStatus) {
  for (const auto& [id, status] : std::vector<std::pair<int32_t, int32_t>>{{102, StatusId::Poison}, {108, StatusId::Rot}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << id);
    // ox, oy, vx, vy and j of each particle: -16, 0, 2, -5, 31.
    std::vector<double> stream;
    for (int32_t k = 0; k < 8; ++k) stream.insert(stream.end(), {1.0, 1.5, 1.999, 1.0, 1.5});
    const Trace t = PlayOn(id, kMember, kEnemy, stream);
    const uint32_t k = StatusTable[status].Colour & 0xFFFFFF;
    Rows expected = {R(5, "pose 0 52/64"), R(5, "se 26"),
                     R(5, "effect#1 Stretch front @c4 img 20 flip 0 size 0x0 blend 2 colour " + Hex(k | 0xFF000000)),
                     R(30, "InflictStatus(100,0,4," + N(status) + ",-1,1)"), R(30, "release"),
                     R(53, "kill#1"), R(60, "end")};
    for (int32_t f = 6; f <= 52; ++f) {
      expected.push_back(R(f, "steer#1 size " + N((f - 5) * 16) + "x" + N((f - 5) * 16)));
      expected.push_back(R(f, "colour#1 " + Hex(WithAlphaOf(k, static_cast<uint32_t>(53 - f) * 0x5500000u))));
    }
    const std::string at = " Particle front (" + N(GetScreenCenterX(enemy_) - 16) + "," +
                           N(GetScreenCenterY(enemy_) + 48) + ") vel(2,-5) img 21 life 24 blend 0 colour " +
                           Hex(k + 31 * 256);
    for (int32_t n = 0; n < 8; ++n) expected.push_back(R(30, "effect#" + N(n + 2) + at));
    ExpectRows(Script(t, kMember, {"pose 0 4/1", "se 25", "pose 0 8/-1"}), expected);
  }
}

TEST_F(SupportScripts, MagicFieldTintsTheScene) {
  const char* tints[] = {"60FF4000", "600000FF", "6000FF00", "60FFFF00", "60FF8000", "608000FF"};
  for (int32_t element = 1; element <= 6; ++element) {
    SCOPED_TRACE(::testing::Message() << "element " << element);
    const Trace t = PlayOn(95 + element, kMember, kEnemy, {});
    const Rows expected = {R(1, "pose 0 52/40"), R(1, "se 5"), R(1, std::string("tint ") + tints[element - 1] + "/48"),
                           R(1, "field " + N(element)), R(1, "release"), R(48, "end")};
    ExpectRows(Script(t, kMember), expected);
  }
}

// A shield image on the target, mirrored on an enemy, fading in to 176 by
// frame 16 and out over frames 33-47; the status for the id's turns.
TEST_F(SupportScripts, ReflectionAndBarrierShields) {
  struct Case {
    int32_t id, target, image, status, turns;
  };
  const Case cases[] = {{89, kEnemy, 55, 20, 2},  {155, kMember, 55, 20, 1}, {218, kEnemy, 55, 20, 5},
                        {149, kEnemy, 40, 16, 3}, {217, kMember, 40, 16, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    const Trace t = PlayOn(c.id, kMember, c.target, {});
    const int32_t g = c.target == kEnemy ? 2 : 0;
    Rows expected = {R(1, "effect#1 Stretch front @c" + N(c.target) + " img " + N(c.image) + " flip " + N(g) +
                              " size 128x128 blend 2 colour 00FFFFFF"),
                     R(1, "InflictStatus(100,0," + N(c.target) + "," + N(c.status) + "," + N(c.turns) + ",1)"),
                     R(1, "release"), R(48, "kill#1"), R(50, "end")};
    for (int32_t f = 1; f <= 16; ++f) expected.push_back(R(f, "colour#1 " + Hex(WithAlpha(0xFFFFFF, 11 * f))));
    for (int32_t f = 33; f <= 47; ++f)
      expected.push_back(R(f, "colour#1 " + Hex(WithAlpha(0xFFFFFF, static_cast<uint32_t>(16 - 11 * f) & 0xFF))));
    ExpectRows(Script(t, kMember, {"pose 0 4/1", "pose 0 8/-1", "se 5"}), expected);
  }
}

// Light shafts over each target that is fallen (or every one, with the
// heal-all flag) under a darkened field; at 64 the tint lifts and the
// targets get their percent of LP back, the fallen revived.
TEST_F(SupportScripts, RevivalLightsAndHeals) {
  struct Case {
    int32_t id, percent;
    bool fallen, lit;
  };
  const Case cases[] = {{95, 35, false, true}, {219, 80, true, true}, {148, 100, true, true},
                        {148, 100, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << (c.fallen ? " on the fallen" : ""));
    Fresh();
    if (c.fallen) enemy_->HP = 0;
    const Trace t = Play(c.id, kMember);
    Rows expected = {R(1, "se 5"), R(1, "effect#1 FieldColor back (0,0) fade 16 to 80000000 blend 0 colour 00000000"),
                     R(64, "steer#1 fade 16 to 00000000"), R(64, "release"), R(80, "end")};
    if (c.lit) {
      expected.push_back(R(1, "effect#2 SpotLight back @c4 img 75 low life 96 fade 32 blend 2 colour 80FFFFFF"));
      expected.push_back(R(1, "effect#3 SpotLight front @c4 img 75 life 96 fade 32 blend 2 colour 80FFFFFF"));
      expected.push_back(R(64, "RecoverHP(0,4," + N(100000 * c.percent / 100) + "," + N(t.serial) + ",1)"));
    }
    ExpectRows(Script(t, kMember, {"pose 0 4/1", "pose 0 8/-1", "se 21"}), expected);
  }
}

// Sixteen sparks close in on the target, SP flies back as a shot and lands
// on the actor; the pool and amount are the id's.
TEST_F(SupportScripts, SkillDrainFliesTheSPBack) {
  struct Case {
    int32_t id, pool, amount;
    const char* tint;
  };
  const Case cases[] = {{194, 0, 3, "FF2020FF"}, {195, 1, 1, "FF20FF20"}, {196, 2, 1, "FFFFFF20"},
                        {197, 3, 1, "FFFF2020"}, {207, 0, 10, "FF2020FF"}, {208, 1, 5, "FF20FF20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    int32_t dx = 0, dy = 0;
    const int32_t flight = static_cast<int32_t>(ComputeStepToward(kEnemy, kMember, 32.0, &dx, &dy));
    const Trace t = PlayOn(c.id, kMember, kEnemy, {});
    const uint32_t shot = static_cast<uint32_t>(std::stoul(c.tint, nullptr, 16)) | 0xFF808080u;
    Rows expected = {R(1, "pose 0 52/24"), R(1, "se 23"), R(24, "se 25"),
                     R(24, "effect#17 SmallShot front @c4 vel(" + N(-dx) + "," + N(-dy) + ") img 54 blend 2 colour " + Hex(shot)),
                     R(24, "DrainSP(" + N(c.pool) + ",4," + N(c.amount) + ")"), R(24, "release"),
                     R(flight + 24, "kill#17"),
                     R(flight + 24, "effect#18 Standard front @c0 img 6 flip 0 blend 2 colour FF0000FF"),
                     R(flight + 24, "RecoverSP(" + N(c.pool) + "," + N(c.amount) + ",0)"),
                     R(flight + 41, "end")};
    for (int32_t k = 0; k < 16; ++k)
      expected.push_back(R(1, "effect#" + N(k + 1) + " Concentrate front @c4 from " + N(360 * k / 16) +
                                  "deg 200 img 21 frames 23 blend 2 colour " + c.tint));
    ExpectRows(Script(t, kMember, {"se 21"}), expected);
    EXPECT_EQ(t.At(24, {"flinch 4"}), Rows{R(24, "flinch 4")});
  }
}

// Sixteen glyphs, each on the cell its draw gives, spiral out from the
// speaker under the tint (its alpha held to 0x80); the status at a chance
// far above a sure roll.
TEST_F(SupportScripts, DeathWordSpiralsAndCurses) {
  struct Case {
    int32_t id, status;
    const char* tint;
  };
  const Case cases[] = {{209, 7, "FF000040"}, {210, 0, "FF40B040"}, {211, 1, "FFB0B0FF"}, {212, 3, "FFFFFF00"},
                        {213, 4, "FF4040FF"}, {214, 2, "FFFF8080"}, {215, 5, "FFFF0000"}, {216, 6, "FFFF00FF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    std::vector<double> cells;
    for (int32_t k = 0; k < 16; ++k) cells.push_back(1.0 + (15 - k) / 16.0 + 0.01);
    const Trace t = PlayOn(c.id, kMember, kEnemy, cells);
    const uint32_t tint = static_cast<uint32_t>(std::stoul(c.tint, nullptr, 16));
    Rows expected = {R(1, "pose 0 52/128"), R(1, "se 40"),
                     R(1, "effect#1 FieldColor back (0,0) fade 112 to " + Hex(tint & 0x80FFFFFF) + " blend 0 colour 00000000"),
                     R(112, "InflictStatus(65535,0,4," + N(c.status) + ",-1,1)"), R(112, "release"), R(132, "end")};
    for (int32_t k = 0; k < 16; ++k) {
      expected.push_back(R(1, "effect#" + N(k + 2) + " SmallAnimation front @c0 img 74 flip 0 blend 0 colour " + c.tint));
      expected.push_back(R(1, "steer#" + N(k + 2) + " cell " + N(15 - k)));
      expected.push_back(R(129, "kill#" + N(k + 2)));
    }
    ExpectRows(Script(t, kMember, {"at#", "112 se", "pose 0 4/1"}), expected);
    // Where glyph k stands on frames 1, 64 and 128.
    const int32_t cx = GetScreenCenterX(member_), cy = GetScreenCenterY(member_);
    for (int32_t g : {1, 64, 128}) {
      Rows spiral;
      for (int32_t k = 0; k < 16; ++k) {
        const double q = g * g * 0.0012 + k * 2 * 3.141592 / 16;
        spiral.push_back(R(g, "at#" + N(k + 2) + " " + N(cx + static_cast<int32_t>(640 * (g / 128.0) * std::cos(q))) +
                                  "," + N(cy + static_cast<int32_t>(320 * (g / 128.0) * std::sin(q)))));
      }
      EXPECT_EQ(SortedRows(t.At(g, {"at"})), SortedRows(spiral)) << "frame " << g;
    }
  }
}

// Four blows from alternating sides: the actor turns round every twelve
// frames, dashes in on 1, 13, 25 and 37 and strikes three frames later.
TEST_F(SupportScripts, BeatingPosesAndBlows) {
  const Trace t = PlayOn(50, kMember, kEnemy, std::vector<double>(400, 1.5));
  Rows expected = {R(12, "turn 0 1"), R(24, "turn 0 0"), R(36, "turn 0 1"), R(40, "release"), R(65, "end")};
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t f = 1 + 12 * k;
    expected.push_back(R(f, "pose 0 38/16"));
    expected.push_back(R(f + 3, "pose 0 45/16"));
    expected.push_back(R(f + 3, "effect#" + N(k + 1) + " Standard front @c4 img 1 flip 0 blend 2 colour FFFFFFFF"));
    expected.push_back(R(f + 3, "hit([4],0,75,0,0xB0,1,0,17)"));
    expected.push_back(R(f + 3, "se 17"));
    expected.push_back(R(f + 6, "pose 0 42/20"));
  }
  ExpectRows(Script(t, kMember), expected);
}

// Notes drift across the field under the song's tint, each from three draws
// in order (x, y, size), to the left for a party member and to the right
// for an enemy; at 80 the status, or 2000 HP with revival for the healing
// song.
TEST_F(SupportScripts, SongNotesAndVerse) {
  struct Case {
    int32_t id, actor, status;
    uint32_t rgb;
  };
  const Case cases[] = {{176, kMember, 2, 0xFF8080}, {177, kMember, 5, 0xFF0000},
                        {178, kEnemy, 7, 0x404040}, {179, kMember, 100, 0x00FF00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    const int32_t target = c.actor == kMember ? kEnemy : kMember;
    std::vector<double> stream;
    // x 420 - 100, y 125, size 40 + 30.
    for (int32_t k = 0; k < 47; ++k) stream.insert(stream.end(), {1.5, 1.25, 1.75});
    const Trace t = PlayOn(c.id, c.actor, target, stream);
    const double speed = static_cast<int32_t>(70 * 0.02 * 64) / 64.0 * (c.actor == kEnemy ? 1 : -1);
    Rows expected = {R(1, "pose " + N(c.actor) + " 52/80"), R(1, "se 48"),
                     R(1, "effect#1 FieldColor back (0,0) fade 64 to " + Hex(c.rgb | 0x80000000) + " blend 0 colour 00000000"),
                     R(80, "release"), R(112, "end")};
    expected.push_back(R(80, c.status == 100 ? "RecoverHP(" + N(c.actor) + "," + N(target) + ",2000," + N(t.serial) + ",1)"
                                             : "InflictStatus(100," + N(c.actor) + "," + N(target) + "," + N(c.status) + ",-1,1)"));
    for (int32_t f = 1; f <= 47; ++f) {
      expected.push_back(R(f, "effect#" + N(f + 1) + " StretchFadeMoveNoSpin front (320,125) vel(" + Num(speed) +
                                  ",0) img 71 life 128 blend 0 colour " + Hex(c.rgb | 0xFF000000)));
      expected.push_back(R(f, "steer#" + N(f + 1) + " size 70x70"));
    }
    ExpectRows(Script(t, c.actor, {"80 se", "pose " + N(c.actor) + " 4/1"}), expected);
  }
}

// The chance each script hands to the status roll shows against a target
// that avoids half of all statuses: the gas's sure roll of 100 becomes an
// even one and can miss, while the curse's 65535 lands on any draw.
TEST_F(SupportScripts, RollsThatMissAndLandAgainstAvoidance) {
  struct Case {
    int32_t id, draws_before;  // the script's own draws before the roll
    int32_t roll;              // per mille
    const char* shown;
  };
  const Case cases[] = {{102, 40, 900, "MISS!"}, {102, 40, 300, "POISON"}, {210, 16, 999, "POISON"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << ", roll " << c.roll);
    Fresh();
    GiveKind(kEnemy, 0x1A, 50);
    std::vector<double> stream(c.draws_before, 1.5);
    stream.push_back(Draw(c.roll, 1000));
    ScriptRandom(stream);
    const Trace t = Play(c.id, kMember);
    bool shown = false;
    for (const std::string& row : t.Of({"popup"})) shown = shown || row.find(std::string(" ") + c.shown + " ") != std::string::npos;
    EXPECT_TRUE(shown) << c.shown;
    EXPECT_EQ(StatusLasts(enemy_, StatusId::Poison), std::string(c.shown) != "MISS!");
  }
}

// Each call brings its own pet, with the call sound.
TEST_F(SupportActions, EachCallBringsItsOwnPet) {
  for (int32_t pet = 0; pet < 10; ++pet) {
    for (int32_t j = 0; j < 3; ++j) At(kPetFirst + j)->Present = false;
    member_->Target = kMember;
    const Trace t = Play(ActionId::FirstPetCall + pet, kMember);
    ASSERT_TRUE(At(kPetFirst)->Present) << pet;
    EXPECT_EQ(At(kPetFirst)->GetId(), pet);
    ExpectRows(t.Of({"pose 0", "se", "end"}), {R(1, "pose 0 52/16"), R(1, "se 46"), R(20, "end")});
  }
}

// The blows alternate sides: a party member first strikes from the side
// that faces the party, then turns round and strikes from behind.
TEST_F(SupportActions, BeatingStrikesFromBothSides) {
  const int32_t front = GetScreenCenterX(enemy_) + 64 * enemy_->GetCellSize() - 48 * member_->GetCellSize();
  const int32_t behind = GetScreenCenterX(enemy_) - 64 * enemy_->GetCellSize() - 48 * member_->GetCellSize();
  CreateBattleAction(50, kMember);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  struct Seen {
    int32_t dest;
    bool turned;
  };
  std::vector<Seen> seen;
  for (int32_t run = 1; run <= 200; ++run) {
    const int32_t r = action->Update();
    const int32_t frame = run - CBattleAction::kPreparationFrames;
    if (frame == 1 || frame == 13 || frame == 25 || frame == 37)
      seen.push_back({member_->DestX, member_->TurnAround});
    if (r > 0) break;
  }
  action->End();
  delete action;
  ASSERT_EQ(seen.size(), 4u);
  const int32_t dest[4] = {front, behind, front, behind};
  for (int32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(seen[k].dest, dest[k]);
    EXPECT_EQ(seen[k].turned, k % 2 == 1);
  }
}

// A call for a pet already on the field fails, and so does one with the
// three pet slots taken by others: the SP its start took goes back and the
// failure script plays to its end.
TEST_F(SupportActions, FailedPetCallGivesBackItsSP) {
  const int32_t id = ActionId::FirstPetCall + 3;
  const int32_t pool = FindActionRow(id)->SkillLevel - 1;
  ASSERT_GE(pool, 0);
  const std::vector<int32_t> placed_first[] = {{3}, {0, 1, 2}};
  for (const std::vector<int32_t>& pets : placed_first) {
    SCOPED_TRACE(::testing::Message() << pets.size() << " pets placed first");
    for (int32_t j = 0; j < 3; ++j) At(kPetFirst + j)->Present = false;
    member_->Target = kMember;
    for (int32_t pet : pets) Play(ActionId::FirstPetCall + pet, kMember);
    int32_t present = 0;
    for (int32_t j = 0; j < 3; ++j) present += At(kPetFirst + j)->Present ? 1 : 0;
    ASSERT_EQ(present, static_cast<int32_t>(pets.size())) << "the first calls place their pets";
    const int32_t used = member_->Data->SPUsed[pool];
    const Trace t = Play(id, kMember);
    EXPECT_EQ(member_->Data->SPUsed[pool], used) << "spent at the start, given back on failure";
    EXPECT_EQ(t.end, 1 + 36) << "the failure script after the call's one frame";

  }
}

// No map enemies: nobody is called, yet every slot's draws are made.
TEST_F(SupportActions, CallFromAnEmptyEnemyListPlacesNobody) {
  MapEnemyCount = 0;
  const int64_t before = RandomDraws();
  const Trace t = Play(159, kEnemy);
  EXPECT_EQ(t.end, 20);
  
  for (int32_t i = 1; i < kEnemyCount; ++i) EXPECT_FALSE(At(kEnemyFirst + i)->Present) << i;
  EXPECT_GE(RandomDraws() - before, 4) << "two draws for each of the two slots at least";
}

// Reinforcements of a one-cell type go only into absent slots below 8, at
// the battle's level base plus the call's bonus less the first roll.
TEST_F(SupportActions, CallsComeAtTheirLevelIntoTheFirstEightSlots) {
  int32_t type = -1;
  for (int32_t k = 0; k < kEnemyTypes && type < 0; ++k)
    if (EnemyTypeTable.Contains(k) && EnemyTypeTable[k].CellSize == 1) type = k;
  ASSERT_GE(type, 0);
  MapEnemyList[0] = type;
  MapEnemyCount = 1;
  ASSERT_LT(BattleBaseLevel() + 20 - 1, 60) << "the bonuses must show below the level cap";
  struct Case {
    int32_t id, bonus;
  };
  for (const Case& c : {Case{159, 0}, Case{169, 60}, Case{175, 20}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    for (int32_t i = 1; i < kEnemyCount; ++i) At(kEnemyFirst + i)->Present = false;
    ScriptRandom(std::vector<double>(2000, 1.5));  // Random (3) gives 1
    Play(c.id, kEnemy);
    int32_t called = 0;
    for (int32_t i = 1; i < kEnemyCount; ++i) {
      CBattleCharacter* e = At(kEnemyFirst + i);
      if (!e->Present) continue;
      ++called;
      EXPECT_LT(i, 8);
      EXPECT_EQ(e->Data->Level, std::min(BattleBaseLevel() + c.bonus - 1, 60)) << i;
    }
    EXPECT_GT(called, 0);
  }

  // Slots 0-7 standing: the absent 8-15 count, but nobody comes.
  for (int32_t i = 1; i < 8; ++i) {
    At(kEnemyFirst + i)->Present = true;
    At(kEnemyFirst + i)->HP = 100;
  }
  for (int32_t i = 8; i < kEnemyCount; ++i) At(kEnemyFirst + i)->Present = false;
  Play(159, kEnemy);
  for (int32_t i = 8; i < kEnemyCount; ++i) EXPECT_FALSE(At(kEnemyFirst + i)->Present) << i;
}

TEST_F(SupportActions, CureHealsOnlyWhatHadNothingToCure) {
  member_->Target = kMember;
  Plain(member_);
  member_->HP = 10;
  member_->AddStatus(StatusId::Poison, 3);
  Play(94, kMember);
  EXPECT_FALSE(StatusLasts(member_, StatusId::Poison));
  EXPECT_EQ(member_->HP, 10) << "cured, not healed";
  Play(94, kMember);
  EXPECT_GT(member_->HP, 10) << "nothing to cure: healed";

  // The clearance has no heal flag: it cures and never heals.
  member_->HP = 10;
  member_->AddStatus(StatusId::Poison, 3);
  Play(133, kMember);
  EXPECT_FALSE(StatusLasts(member_, StatusId::Poison));
  Play(133, kMember);
  EXPECT_EQ(member_->HP, 10);
}

// Without the heal-all flag only the fallen are revived.
TEST_F(SupportActions, ResurrectionPassesOverTheStanding) {
  member_->Target = kEnemy;
  enemy_->HP = 5;
  Play(148, kMember);
  EXPECT_EQ(enemy_->HP, 5);
  enemy_->HP = 0;
  Play(148, kMember);
  EXPECT_GT(enemy_->HP, 0);
}

// The drain takes on frame 24 and gives when the shot has flown back; the
// action ends 40 frames after that.
TEST_F(SupportActions, SkillDrainTakesThenGives) {
  member_->Data->SPUsed[0] = 5;
  const int32_t flight = static_cast<int32_t>(ComputeStepToward(kMember, kEnemy, 32.0, nullptr,
                                                                nullptr));
  const Trace t = Play(194, kMember);

  EXPECT_EQ(t.released, 24);
  EXPECT_EQ(t.end, flight + 41);
  EXPECT_LT(member_->Data->SPUsed[0], 5) << "the drained SP reaches the actor";
}

}  // namespace
