#pragma once
// The attacks of the later enemies: a burning magic circle that cuts its
// area down to 1 HP, six floating blades that shoot at targets of their own,
// a silent world of black silhouettes and failing senses, a dark wave that
// shakes the field, an iron ball on a chain, a black bird of death, and a
// laser cannon that gathers light before it fires.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "デスサークル": everyone in the circle is cut down to 1 HP.
class CAct_168 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "フロートブレイド": six blades rise and shoot one by one, each at a target
// drawn when it rises.
class CAct_170 : public CBattleAction {
 public:
  static constexpr int32_t kBlades = 6;
  int32_t Update() override;

 private:
  int32_t frames_[kBlades] = {};                        // flight frames
  int32_t speed_x_[kBlades] = {}, speed_y_[kBlades] = {};  // thousandths of a pixel a frame
  int32_t targets_[kBlades] = {};
};

// "サイレントワールド": the opposing side turns black and may sleep, freeze
// and fall silent.
class CAct_171 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "闇の波動": dark shapes roll across the shaking field, twelve hits.
class CAct_172 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "鉄球投げ": a ball on a chain flies at the target and is pulled back.
class CAct_173 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hit_;
};

// "黒死鳥": a bird glows in and out over the target, then death may follow.
class CAct_174 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "レーザーカノン": light gathers for 95 frames, then a beam hits ten times.
class CAct_198 : public CBattleAction {
 public:
  int32_t Update() override;
};
