#pragma once
// Rows of the action trace for the action scripts' tables: what the actor
// does, the effects made and steered, the hits and rules asked for, the
// sounds, the release and the end. The targets' own reactions (flinches,
// knock-backs, pop-ups) are the damage rule's and left out of Shown. And a
// way to play an action by hand, frame by frame, for what the trace does
// not show (a shake, flinches, a target moved mid-play).

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "action_trace_fixture.h"

namespace action_rows {

using Rows = std::vector<std::string>;

inline Rows Shown(const Trace& t, int32_t actor) {
  const std::string a = N(actor);
  return SortedRows(t.Of({("pose " + a).c_str(), ("turn " + a).c_str(), ("move " + a).c_str(),
                          "effect", "steer", "at", "colour", "kill", "hit", "InflictStatus",
                          "TryCancelAction", "ChangeStat", "tint", "se", "release", "end"}));
}

inline std::string Pose(int32_t frame, int32_t who, int32_t code, int32_t frames) {
  return R(frame, "pose " + N(who) + " " + N(code) + "/" + N(frames));
}
inline std::string Turn(int32_t frame, int32_t who, bool on) {
  return R(frame, "turn " + N(who) + (on ? " 1" : " 0"));
}
inline std::string Move(int32_t frame, int32_t who, int32_t x, int32_t y) {
  return R(frame, "move " + N(who) + " " + N(x) + "," + N(y));
}
inline uint32_t WhiteAlpha(int32_t alpha) { return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu; }

inline std::string Se(int32_t frame, int32_t n) { return R(frame, "se " + N(n)); }

// An effect made: "#id Class list where params", blend and colour.
inline std::string Made(int32_t frame, int32_t id, const std::string& what, int32_t blend = 2,
                        uint32_t colour = 0xFFFFFFFF) {
  return R(frame, "effect#" + N(id) + " " + what + " blend " + N(blend) + " colour " + Hex(colour));
}
// A hit flash of image n on combatant `on`.
inline std::string Flash(int32_t frame, int32_t id, int32_t on, int32_t image, int32_t flip) {
  return Made(frame, id, "Standard front @c" + N(on) + " img " + N(image) + " flip " + N(flip));
}
inline std::string ScreenFlash(int32_t frame, int32_t id, int32_t frames) {
  return Made(frame, id, "Flash front (0,0) frames " + N(frames), 0);
}
// hit (power, base, type, element, flags, sound) on the listed targets.
inline std::string Hit(int32_t frame, const std::string& targets, int32_t attacker, int32_t power,
                       int32_t base, const char* type, int32_t element, int32_t flags,
                       int32_t sound) {
  return R(frame, "hit([" + targets + "]," + N(attacker) + "," + N(power) + "," + N(base) + "," +
                      type + "," + N(element) + "," + N(flags) + "," + N(sound) + ")");
}

// The effects made on one frame, without their running numbers, and a row
// to find among them.
inline Rows MadeOn(const Trace& trace, int32_t frame) {
  Rows out;
  for (const std::string& row : trace.At(frame, {"effect"}))
    out.push_back(std::regex_replace(row, std::regex("effect#[0-9]+ "), "effect "));
  return out;
}
inline std::string Unnumbered(int32_t frame, const std::string& what, int32_t blend = 2,
                              uint32_t colour = 0xFFFFFFFF) {
  return std::regex_replace(Made(frame, 0, what, blend, colour), std::regex("effect#[0-9]+ "), "effect ");
}
inline size_t CountOf(const Rows& rows, const std::string& row) {
  return static_cast<size_t>(std::count(rows.begin(), rows.end(), row));
}
// A place as the trace shows it when it is no character's centre.
inline std::string Point(int32_t x, int32_t y) { return "(" + N(x) + "," + N(y) + ")"; }
// A velocity as the trace shows it once packed.
inline std::string Vel(double vx, double vy) {
  const int32_t v = PackEffectVector(vx, vy);
  return "vel(" + Num(PackedVectorX(v)) + "," + Num(PackedVectorY(v)) + ")";
}



// Makes the action and runs it by hand until it ends (at most 600 frames):
// `before` runs before each Update, `after` after it, and both effect lists
// are updated after each frame as the battle does. Returns the action's last
// frame, or 0 when it never ended.
inline int32_t PlayByHand(int32_t id, int32_t actor, const std::function<void(CBattleAction&)>& before,
                          const std::function<void(CBattleAction&)>& after) {
  CreateBattleAction(id, actor);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  int32_t r = 0;
  for (int32_t run = 0; r <= 0 && run < 600; ++run) {
    if (before) before(*action);
    r = action->Update();
    if (after) after(*action);
    UpdateEffectList(&BattleScene.FrontEffectList);
    UpdateEffectList(&BattleScene.BackEffectList);
  }
  const int32_t last = r > 0 ? action->Frame : 0;
  for (CBattleEffect* slot : action->EffectSlots) EXPECT_EQ(slot, nullptr) << "a kept effect at the end";
  action->End();
  delete action;
  return last;
}

// The frames on which the combatant started a flinch, by hand (the trace's
// combatants do not count their flinches down).
inline std::vector<int32_t> FlinchFrames(int32_t id, int32_t actor, CBattleCharacter* watched) {
  std::vector<int32_t> frames;
  PlayByHand(
      id, actor, [&](CBattleAction&) { watched->FlinchFrames = 0; },
      [&](CBattleAction& a) {
        if (watched->FlinchFrames > 0) frames.push_back(a.Frame);
      });
  return frames;
}


}  // namespace action_rows
