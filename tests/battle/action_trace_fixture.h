#pragma once
// Two combatants face to face (RulesTest) with SP to spend, and a way to play
// one action through the factory to its end and see, frame by frame, what a
// player sees and hears of it and which rules it called.
//
// A row is "frame what", counted in script frames (1 is the 21st run):
//   pose i code/frames      a combatant's pose changed (flinch i [flash],
//                           turn i 0|1, move i x,y for its destination)
//   se n                    a sound effect
//   effect#k Class list @where params blend b colour C
//                           an effect made; @cI / @gI is the centre / ground
//                           point of combatant I, else (x,y) as passed; the
//                           params read c and d as the class's table does
//   steer#k ...             a parameter call by the script (cell, size, vel,
//                           fade, width), at#k x,y / colour#k C / kill#k when
//                           the script moved, recoloured or killed effect k
//   hit([targets],attacker,power,base,0xTYPE,element,flags,sound)
//   Rule(args)              every other rule, its arguments in order
//   popup TEXT top/bottom   a pop-up that appeared
//   tint C/frames, field n  the scene's tint target and FieldMagic
//   draws n                 random numbers drawn in the frame
//   release, end

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_observer.h"
#include "battle/battle_scene.h"
#include "battle/effect_classes.h"
#include "platform/random.h"
#include "rules_fixture.h"
#include "support/sound_effect_log.h"

struct Trace {
  std::vector<std::string> rows;
  int32_t released = 0;  // the frame Busy was first seen cleared
  int32_t end = 0;       // the frame Update returned 1
  int32_t serial = 0;    // the action's Serial

  // The kind of a row: its first word up to a space, '#' or '('.
  static std::string KindOf(const std::string& row) {
    const size_t start = row.find(' ') + 1;
    const size_t stop = row.find_first_of(" #(", start);
    return row.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
  }
  static int32_t FrameOf(const std::string& row) { return std::stoi(row); }

  // The rows of the given kinds, in order; a kind may name more words
  // ("pose 0": the poses of combatant 0).
  std::vector<std::string> Of(std::initializer_list<const char*> kinds) const {
    std::vector<std::string> out;
    for (const std::string& row : rows) {
      const std::string what = row.substr(row.find(' ') + 1);
      for (const std::string kind : kinds)
        if (what.compare(0, kind.size(), kind) == 0 &&
            (what.size() == kind.size() || std::string(" #(").find(what[kind.size()]) != std::string::npos)) {
          out.push_back(row);
          break;
        }
    }
    return out;
  }
  // The rows of the given kinds on one frame.
  std::vector<std::string> At(int32_t frame, std::initializer_list<const char*> kinds) const {
    std::vector<std::string> out;
    for (const std::string& row : Of(kinds))
      if (FrameOf(row) == frame) out.push_back(row);
    return out;
  }
  // The frames of the rows of one kind.
  std::vector<int32_t> Frames(const char* kind) const {
    std::vector<int32_t> out;
    for (const std::string& row : Of({kind})) out.push_back(FrameOf(row));
    return out;
  }
};

// A row of a table: frame and what.
inline std::string R(int32_t frame, const std::string& what) {
  return std::to_string(frame) + " " + what;
}
inline std::string N(int64_t v) { return std::to_string(v); }

// Rows of each frame in one order, so that a table lists a frame's steps in
// the order its script tells them.
inline std::vector<std::string> SortedRows(std::vector<std::string> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
    const int32_t fa = Trace::FrameOf(a), fb = Trace::FrameOf(b);
    return fa != fb ? fa < fb : a < b;
  });
  return rows;
}

// The rows against a table, order within a frame aside; a failure names
// the rows missing and the rows not asked for.
inline void ExpectRows(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  std::multiset<std::string> extra(got.begin(), got.end()), missing;
  for (const std::string& row : want) {
    const auto it = extra.find(row);
    if (it != extra.end()) {
      extra.erase(it);
    } else {
      missing.insert(row);
    }
  }
  std::string text;
  for (const std::string& row : missing) text += "\n  missing: " + row;
  for (const std::string& row : extra) text += "\n  not asked for: " + row;
  EXPECT_TRUE(missing.empty() && extra.empty()) << text;
}

inline std::string Hex(uint32_t v) {
  char s[12];
  std::snprintf(s, sizeof s, "%08X", v);
  return s;
}
inline std::string Num(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

// The class of each EffectType, as the factory's table names it.
inline std::string EffectClassName(const CBattleEffect* e) {
  static const std::map<std::type_index, const char*> names = {
      {typeid(CStandardEffect), "Standard"},
      {typeid(CAnimationEffect), "Animation"},
      {typeid(CSmallAnimationEffect), "SmallAnimation"},
      {typeid(CHaloEffect), "Halo"},
      {typeid(CLargeEffect), "Large"},
      {typeid(CItemEffect), "Item"},
      {typeid(CMoveEffect), "Move"},
      {typeid(CMoveNoSpinEffect), "MoveNoSpin"},
      {typeid(CStretchFadeMoveEffect), "StretchFadeMove"},
      {typeid(CStretchFadeMoveNoSpinEffect), "StretchFadeMoveNoSpin"},
      {typeid(CTailMoveEffect), "TailMove"},
      {typeid(CMagicStartEffect), "MagicStart"},
      {typeid(CSmallShotEffect), "SmallShot"},
      {typeid(CSmallMoveSpinEffect), "SmallMoveSpin"},
      {typeid(CParticleEffect), "Particle"},
      {typeid(CFadeInParticleEffect), "FadeInParticle"},
      {typeid(CSpinParticleEffect), "SpinParticle"},
      {typeid(CFallParticleEffect), "FallParticle"},
      {typeid(CConcentrateEffect), "Concentrate"},
      {typeid(CStretchEffect), "Stretch"},
      {typeid(CLargeStretchEffect), "LargeStretch"},
      {typeid(CSpreadEffect), "Spread"},
      {typeid(CTurnSpreadEffect), "TurnSpread"},
      {typeid(CTurnSpreadSlashEffect), "TurnSpreadSlash"},
      {typeid(CLargeSpreadEffect), "LargeSpread"},
      {typeid(CRotateEffect), "Rotate"},
      {typeid(CStretchRotateEffect), "StretchRotate"},
      {typeid(CCharacterEffect), "Character"},
      {typeid(CFlashCharacterEffect), "FlashCharacter"},
      {typeid(CFlashEffect), "Flash"},
      {typeid(CBoxEffect), "Box"},
      {typeid(CGradationVEffect), "GradationV"},
      {typeid(CLineEffect), "Line"},
      {typeid(CTailLineEffect), "TailLine"},
      {typeid(CBreakEffect), "Break"},
      {typeid(CTornadeEffect), "Tornade"},
      {typeid(CTornadeSpinEffect), "TornadeSpin"},
      {typeid(CTornadeLineEffect), "TornadeLine"},
      {typeid(CBlackHoleEffect), "BlackHole"},
      {typeid(CThunderEffect), "Thunder"},
      {typeid(CSnowManEffect), "SnowMan"},
      {typeid(CSpotLightEffect), "SpotLight"},
      {typeid(CLaserCanonEffect), "LaserCanon"},
      {typeid(CBackGroundEffect), "BackGround"},
      {typeid(CFieldColorEffect), "FieldColor"},
  };
  const auto it = names.find(typeid(*e));
  return it != names.end() ? it->second : typeid(*e).name();
}

// c and d of an effect of `type` read as the factory's table gives them.
inline std::string EffectParams(int32_t type, int32_t c, int32_t d) {
  const int32_t cl = PackedLow(c), ch = PackedHigh(c), dl = PackedLow(d), dh = PackedHigh(d);
  const std::string vel = "vel(" + Num(PackedVectorX(c)) + "," + Num(PackedVectorY(c)) + ")";
  const std::string img = "img " + std::to_string(PackedLow16(d));
  switch (type) {
    case kEffectStandard: case kEffectAnimation: case kEffectSmallAnimation: case kEffectLarge:
      return "img " + std::to_string(c) + " flip " + std::to_string(d);
    case kEffectHalo:
      return "img " + std::to_string(cl) + " of " + std::to_string(ch) + " flip " + std::to_string(d);
    case kEffectItem:
      return "to(" + std::to_string(cl) + "," + std::to_string(ch) + ") item " + std::to_string(d);
    case kEffectMove: case kEffectMoveNoSpin: case kEffectTailMove:
      return vel + " " + img + " flip " + std::to_string(dh);
    case kEffectStretchFadeMove: case kEffectStretchFadeMoveNoSpin: case kEffectParticle:
    case kEffectFadeInParticle: case kEffectSpinParticle: case kEffectFallParticle:
      return vel + " " + img + " life " + std::to_string(dh);
    case kEffectMagicStart:
      return "rgb " + Hex(static_cast<uint32_t>(c) & 0xFFFFFF);
    case kEffectSmallShot:
      return vel + " " + img;
    case kEffectSmallMoveSpin:
      return vel + " " + img + " spin " + std::to_string(dh);
    case kEffectConcentrate:
      return "from " + std::to_string(cl) + "deg " + std::to_string(ch) + " " + img + " frames " +
             std::to_string(dh);
    case kEffectStretch: case kEffectLargeStretch:
      return "img " + std::to_string(cl) + " flip " + std::to_string(ch) + " size " +
             std::to_string(dl) + "x" + std::to_string(dh);
    case kEffectSpread: case kEffectLargeSpread:
      return "img " + std::to_string(cl) + " flip " + std::to_string(ch) + " to " +
             std::to_string(dl) + " in " + std::to_string(dh);
    case kEffectTurnSpread: case kEffectTurnSpreadSlash:
      return "img " + std::to_string(cl) + " turn " + std::to_string(ch) + " to " +
             std::to_string(dl) + " in " + std::to_string(dh);
    case kEffectRotate:
      return "img " + std::to_string(cl) + " turn " + std::to_string(ch) + " pivot(" +
             std::to_string(dl) + "," + std::to_string(dh) + ")";
    case kEffectStretchRotate:
      return "img " + std::to_string(cl) + " turn " + std::to_string(ch) + " size " +
             std::to_string(dl) + "x" + std::to_string(dh);
    case kEffectBlackHole:
      return "img " + std::to_string(cl) + " turn " + std::to_string(ch) + " size " +
             std::to_string(dl);
    case kEffectCharacter:
      return "of " + std::to_string(c) + (d != 0 ? " in place" : " copy");
    case kEffectFlashCharacter: case kEffectFlash:
      return (type == kEffectFlash ? "" : "of " + std::to_string(c) + " ") + "frames " +
             std::to_string(type == kEffectFlash ? c : d);
    case kEffectBox:
      return "size " + std::to_string(c) + "x" + std::to_string(d);
    case kEffectGradationV:
      return "to y " + std::to_string(c) + " bottom " + Hex(static_cast<uint32_t>(d));
    case kEffectLine:
      return "to(" + std::to_string(c) + "," + std::to_string(d) + ")";
    case kEffectTailLine: case kEffectBreak: case kEffectSnowMan:
      return vel + " " + std::to_string(dl) + "/" + std::to_string(dh);
    case kEffectTornade: case kEffectTornadeSpin: case kEffectTornadeLine:
      return "from " + std::to_string(cl) + "deg r " + std::to_string(ch) + " " +
             std::to_string(dl) + "/" + std::to_string(dh);
    case kEffectThunder:
      return "life " + std::to_string(c);
    case kEffectSpotLight:
      return "img " + std::to_string(PackedLow16(c)) + (c > 0xFFFF ? " low" : "") + " life " +
             std::to_string(dl) + " fade " + std::to_string(dh);
    case kEffectLaserCanon:
      return "img " + std::to_string(cl) + " life " + std::to_string(ch) + " to(" +
             std::to_string(dl) + "," + std::to_string(dh) + ")";
    case kEffectFieldColor:
      return "fade " + std::to_string(c) + " to " + Hex(static_cast<uint32_t>(d));
    default:
      return "";
  }
}

// A parameter call on an effect, in the words of its class.
inline std::string SteerWords(const std::string& name, char call, double a, double b) {
  if (name == "Animation" || name == "SmallAnimation" || name == "Halo") return "cell " + Num(a);
  if (call == 'I' && (name.find("Stretch") != std::string::npos || name == "Box"))
    return "size " + Num(a) + "x" + Num(b);
  if (name == "FieldColor")
    return "fade " + Num(a) + " to " + Hex(static_cast<uint32_t>(static_cast<int64_t>(b)));
  if (name == "Line" && call == 'I') return "width " + Num(a);
  if (name == "Line") return "end(" + Num(a) + "," + Num(b) + ")";
  return std::string(1, call) + "(" + Num(a) + "," + Num(b) + ")";
}

class ActionTraceTest : public RulesTest, public BattleObserver {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    sounds_ = std::make_unique<SoundEffectLog>();
    for (CBattleCharacter* c : {member_, enemy_}) {
      for (int32_t pool = 0; pool < CCharacterData::kPoolCount; ++pool) {
        c->Data->SPMax[pool] = 10;
        c->Data->SPUsed[pool] = 0;
      }
    }
    member_->Target = kEnemy;
    enemy_->Target = kMember;
    InstalledBattleObserver = this;
  }

  void TearDown() override {
    InstalledBattleObserver = nullptr;
    sounds_.reset();
    RulesTest::TearDown();
  }

  // Both combatants plain, standing still in their idle pose.
  void Fresh() {
    for (CBattleCharacter* c : {member_, enemy_}) {
      Plain(c);
      c->PoseCode = c->PoseFrames = c->FlinchFrames = 0;
      c->TurnAround = false;
      c->Z = 0;
    }
    member_->Target = kEnemy;
    enemy_->Target = kMember;
  }

  // Makes the action and runs it to its end (at most 400 frames), updating
  // the effect lists after it as the battle does.
  Trace Play(int32_t id, int32_t actor) {
    Trace t;
    trace_ = &t;
    ids_.clear();
    next_id_ = 1;
    sounds_->Take();
    recording_ = true;
    frame_ = 1 - CBattleAction::kPreparationFrames;
    CreateBattleAction(id, actor);
    recording_ = false;
    CBattleAction* action = BattleScene.ActiveActionList.front();
    t.serial = action->Serial;
    Seen seen = Look();
    for (int32_t run = 1; run <= 400 && !BattleScene.ActiveActionList.empty(); ++run) {
      frame_ = run - CBattleAction::kPreparationFrames;
      const int64_t draws = RandomDraws();
      recording_ = true;
      const int32_t r = action->Update();
      recording_ = false;
      for (int32_t n : sounds_->Take()) Row("se " + std::to_string(n));
      Compare(seen, Look());
      if (RandomDraws() != draws) Row("draws " + std::to_string(RandomDraws() - draws));
      if (!action->Busy && t.released == 0) {
        t.released = frame_;
        Row("release");
      }
      if (r > 0) {
        t.end = frame_;
        Row("end");
        for (CBattleEffect* slot : action->EffectSlots) EXPECT_EQ(slot, nullptr);
        action->End();
        BattleScene.ActiveActionList.clear();
        delete action;
      }
      UpdateEffectList(&BattleScene.FrontEffectList);
      UpdateEffectList(&BattleScene.BackEffectList);
      sounds_->Take();
      seen = Look();
    }
    trace_ = nullptr;
    return t;
  }

  // What the player sees of the combatants, the scene and the effects.
  struct Fighter {
    int32_t pose, frames, flinch, dest_x, dest_y;
    bool turned, flash;
  };
  struct Mark {
    double x, y;
    uint32_t colour;
    bool dead;
  };
  struct Seen {
    std::vector<Fighter> fighters;
    std::map<const CBattleEffect*, Mark> effects;
    std::set<const CBattleMessage*> popups;
    uint32_t tint;
    int32_t tint_frames, field;
  };

  Seen Look() {
    Seen s;
    for (CBattleCharacter* c : BattleScene.CharacterTable)
      s.fighters.push_back(c == nullptr ? Fighter{} : Fighter{c->PoseCode, c->PoseFrames,
                                                              c->FlinchFrames, c->DestX, c->DestY,
                                                              c->TurnAround, c->Flash});
    std::map<const CBattleEffect*, int32_t> live;
    for (CBattleEffect* head : {&BattleScene.FrontEffectList, &BattleScene.BackEffectList})
      for (const CBattleEffect* e = head->next; e != nullptr; e = e->next) {
        s.effects[e] = {e->x, e->y, e->colour, e->dead};
        if (ids_.count(e) != 0) live[e] = ids_[e];
      }
    ids_ = live;  // a deleted effect's address may come back for a new one
    for (const CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      s.popups.insert(m);
    s.tint = BattleScene.TintTarget;
    s.tint_frames = BattleScene.TintFrames;
    s.field = BattleScene.FieldMagic;
    return s;
  }

  void Compare(const Seen& before, const Seen& now) {
    for (size_t i = 0; i < now.fighters.size() && i < before.fighters.size(); ++i) {
      const Fighter &a = before.fighters[i], &b = now.fighters[i];
      const std::string who = " " + std::to_string(i);
      if (b.pose != a.pose || b.frames != a.frames)
        Row("pose" + who + " " + std::to_string(b.pose) + "/" + std::to_string(b.frames));
      if (b.flinch > a.flinch) Row("flinch" + who + (b.flash ? " flash" : ""));
      if (b.turned != a.turned) Row("turn" + who + (b.turned ? " 1" : " 0"));
      if (b.dest_x != a.dest_x || b.dest_y != a.dest_y)
        Row("move" + who + " " + std::to_string(b.dest_x) + "," + std::to_string(b.dest_y));
    }
    for (const auto& [e, mark] : now.effects) {
      // One made this frame is compared with what it was made as.
      auto was = before.effects.find(e);
      const Mark* old = was != before.effects.end() ? &was->second : nullptr;
      if (old == nullptr && made_.count(e) != 0) old = &made_[e];
      const auto id = ids_.find(e);
      if (old == nullptr || id == ids_.end()) continue;
      const std::string k = "#" + std::to_string(id->second);
      if (mark.x != old->x || mark.y != old->y) Row("at" + k + " " + Num(mark.x) + "," + Num(mark.y));
      if (mark.colour != old->colour) Row("colour" + k + " " + Hex(mark.colour));
      if (mark.dead && !old->dead) Row("kill" + k);
    }
    made_.clear();
    for (const CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      if (before.popups.count(m) == 0)
        Row(std::string("popup ") + (m->Text != nullptr ? m->Text : "") + " " + Hex(m->ColourTop) +
            "/" + Hex(m->ColourBottom));
    if (now.tint != before.tint || now.tint_frames != before.tint_frames)
      Row("tint " + Hex(now.tint) + "/" + std::to_string(now.tint_frames));
    if (now.field != before.field) Row("field " + std::to_string(now.field));
  }

  // Where an effect was placed: a combatant's centre or ground point, or the
  // pixel given.
  static std::string Where(int32_t x, int32_t y) {
    for (int32_t i = 0; i < kCombatants; ++i) {
      CBattleCharacter* c = BattleScene.CharacterTable[i];
      if (c == nullptr || !c->Present || GetScreenCenterX(c) != x) continue;
      if (GetScreenCenterY(c) == y) return "@c" + std::to_string(i);
      if (GetScreenGroundY(c) == y) return "@g" + std::to_string(i);
    }
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  }

  void RuleCalled(const char* rule, std::initializer_list<int32_t> args,
                  const TargetList* targets) override {
    if (trace_ == nullptr) return;
    std::string row = rule;
    std::vector<int32_t> a(args);
    if (row == "ApplyAttackToTargets" && targets != nullptr && a.size() == 7) {
      row = "hit([";
      for (int32_t i = 0; i < targets->Count; ++i) {
        row += (i > 0 ? "," : "") + std::to_string(TargetIndex((*targets)[i]));
        if (TargetPercent((*targets)[i]) != 100)
          row += "@" + std::to_string(TargetPercent((*targets)[i]));
      }
      char tail[96];
      std::snprintf(tail, sizeof tail, "],%d,%d,%d,0x%X,%d,%d,%d)", a[0], a[1], a[2], a[3], a[4],
                    a[5], a[6]);
      Row(row + tail);
      return;
    }
    row += "(";
    for (size_t i = 0; i < a.size(); ++i) row += (i > 0 ? "," : "") + std::to_string(a[i]);
    Row(row + ")");
  }

  void EffectMade(const CBattleEffect* effect, int32_t type, int32_t x, int32_t y, int32_t c,
                  int32_t d, int32_t blend, uint32_t colour) override {
    if (trace_ == nullptr || !recording_) return;
    const int32_t id = next_id_++;
    ids_[effect] = id;
    made_[effect] = {effect->x, effect->y, effect->colour, effect->dead};
    std::string list = "own";
    for (const CBattleEffect* e = BattleScene.FrontEffectList.next; e != nullptr; e = e->next)
      if (e == effect) list = "front";
    for (const CBattleEffect* e = BattleScene.BackEffectList.next; e != nullptr; e = e->next)
      if (e == effect) list = "back";
    Row("effect#" + std::to_string(id) + " " + EffectClassName(effect) + " " + list + " " +
        Where(x, y) + " " + EffectParams(type, c, d) + " blend " + std::to_string(blend) +
        " colour " + Hex(colour));
  }

  void EffectSteered(const CBattleEffect* effect, char call, double a, double b) override {
    const auto id = ids_.find(effect);
    if (trace_ == nullptr || !recording_ || id == ids_.end()) return;
    Row("steer#" + std::to_string(id->second) + " " +
        SteerWords(EffectClassName(effect), call, a, b));
  }

  void Row(const std::string& what) {
    if (trace_ != nullptr) trace_->rows.push_back(std::to_string(frame_) + " " + what);
  }

  std::unique_ptr<SoundEffectLog> sounds_;

 private:
  Trace* trace_ = nullptr;
  bool recording_ = false;
  int32_t frame_ = 0;
  int32_t next_id_ = 1;
  std::map<const CBattleEffect*, int32_t> ids_;
  std::map<const CBattleEffect*, Mark> made_;
};
