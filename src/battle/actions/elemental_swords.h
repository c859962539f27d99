#pragma once
// The enemies' elemental sword techniques: a burning dash along a row, an
// ice burst on a plus of cells, a double whirl with gusts, and rock spikes
// over the whole opposing half. One class a technique.

#include <cstdint>

#include "battle/battle_action.h"

// "火炎剣": a leap to the middle and a dash along the target's row that burns
// each column as it passes.
class CAct_180 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "氷雪剣": blue light gathers, then ice bursts on the target.
class CAct_181 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "風陣剣": two whirls, one unavoidable cut, then three gusts.
class CAct_182 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "地隆剣": a strike on the whole half while rock spikes shoot out of it.
class CAct_183 : public CBattleAction {
 public:
  int32_t Update() override;
};
