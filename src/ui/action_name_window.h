#pragma once
// The board that names a battle action while it runs: a 240 x 40 window at
// (200, 8) with the action's name centred in font slot 6. It opens like any
// window; while closing it slides down 2 pixels a frame and fades out. The
// battle creates, updates and closes these boards and draws them with
// DrawActionName.

#include <cstdint>

#include "ui/plane_window.h"

class CBattleAction;

class CBattleActionNameWindow : public CPlaneWindow {
 public:
  static constexpr int32_t kX = 200, kY = 8, kWidth = 240, kHeight = 40;

  // Nothing when invisible; an ActionId outside the action table draws the
  // board without a name.
  void DrawActionName();

  CBattleAction* Action = nullptr;  // the action named; not owned
  int32_t ActionId = 0;
};
