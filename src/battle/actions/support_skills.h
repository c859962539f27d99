#pragma once
// The support skills with scripts of their own: heals for the caster's side
// (first aid, blessing, healing light, radiance of life), negative statuses
// for the opponents (hypnosis, temptation, electric shock, seal, the
// berserker's pressure point), GUARD! and CHARGE! for the caster, and the
// provocation that turns the opponents' anger on the caster.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "応急処置": HP back by 80 percent of the current LP.
class CAct_92 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "祝福": a green orb spirals in, then HP back by half the current LP.
class CAct_93 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "催眠術": a swinging pendulum, then SLEEP.
class CAct_103 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "誘惑": a beating heart, then CHARM.
class CAct_104 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "電気ショック": shocks, then PARALYSE.
class CAct_105 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "封印": a shrinking sigil, then SEAL.
class CAct_106 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "狂戦士のツボ": a blow on the pressure point, then BERSERK.
class CAct_107 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "癒しの光": a band of light, then a full heal and cure for the whole side.
class CAct_111 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "命の輝き": a descending light, then LP, HP with revival, and cure.
class CAct_112 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "防御": GUARD! on the caster.
class CAct_114 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "挑発": "!!!" on every opponent whose action aims at the caster's side.
class CAct_115 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ためる": CHARGE! on the caster.
class CAct_116 : public CBattleAction {
 public:
  int32_t Update() override;
};
