// What the battle menus draw on the recorder: the move grid's pulsing bars,
// the ghosts of reserved moves and the lifted, lit-up moving member; the
// skill list's SP marker; the result screen's experience bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "battle/battle_menus.h"
#include "battle/battle_result.h"
#include "datagen/system_sheet.h"
#include "effect_fixture.h"

namespace {

using host::BlendFactor;
using host::ColorOp;

struct Rect {
  float x0, y0, x1, y1;
};

// The screen rectangle of a strip; a filled rectangle's near edges stand
// half a pixel up and to the left.
Rect Bounds(const host::RecordingDevice::Call& call) {
  Rect r{call.v[0].x, call.v[0].y, call.v[0].x, call.v[0].y};
  for (const host::Vertex& v : call.v) {
    r.x0 = std::min(r.x0, v.x);
    r.y0 = std::min(r.y0, v.y);
    r.x1 = std::max(r.x1, v.x);
    r.y1 = std::max(r.y1, v.y);
  }
  return {r.x0 + 0.5f, r.y0 + 0.5f, r.x1, r.y1};
}

class MoveGridDrawing : public EffectTest {
 protected:
  void TearDown() override {
    BattleScene.BattleMenuRoot.DeleteChain();
    for (bool& reserved : BattleScene.MoveReserved) reserved = false;
    EffectTest::TearDown();
  }
};

TEST_F(MoveGridDrawing, BarsGhostsAndTheMovingMember) {
  for (bool& reserved : BattleScene.MoveReserved) reserved = false;
  auto* grid = static_cast<CMoveCharcter*>(
      OpenSubmenu(&BattleScene.BattleMenuRoot, BattleMenuType::MoveCharacter, 0));
  ASSERT_NE(grid, nullptr);

  // The moving member alone, drawn where it stands, tells how many strips one
  // figure takes.
  TakeDraws();
  CPlayerCharacter& member = BattleScene.PartyPool[0];
  member.DrawAt(0, 0, 0xFFFFFFFF, 1);
  const size_t figure = TakeDraws().size();
  ASSERT_GT(figure, 0u);

  BattleScene.MoveReserved[0] = true;
  BattleScene.ReservedColumn[0] = 7;
  BattleScene.ReservedRow[0] = 2;
  grid->Column = 8;
  grid->Row = 3;
  for (int32_t frame : {0, 25}) {
    SCOPED_TRACE(frame);
    grid->FrameCount = frame;
    TakeDraws();
    grid->Draw();
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), 10 + 3 * figure) << "ten bars, a ghost and the member twice";

    const int32_t a = static_cast<int32_t>(127 * std::sin(frame * 0.0625 + 24));
    const uint32_t colour = 0x008080FFu | static_cast<uint32_t>(0x80 + a) << 24;
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      const Rect r = Bounds(draws[i]);
      if (i < 5) {  // vertical, 2 wide, from y 96 to 354
        EXPECT_EQ(r.x0, 352 + 64 * i);
        EXPECT_EQ(r.x1, 354 + 64 * i);
        EXPECT_EQ(r.y0, 96);
        EXPECT_EQ(r.y1, 354);
      } else {  // horizontal, 2 high, from x 352 to 610
        EXPECT_EQ(r.x0, 352);
        EXPECT_EQ(r.x1, 610);
        EXPECT_EQ(r.y0, 96 + 64 * (i - 5));
        EXPECT_EQ(r.y1, 98 + 64 * (i - 5));
      }
      for (const host::Vertex& v : draws[i].v) EXPECT_EQ(v.color, colour);
      EXPECT_EQ(draws[i].state.src_blend, BlendFactor::SrcAlpha);
      EXPECT_EQ(draws[i].state.dst_blend, BlendFactor::One);
    }
    // The ghost at its reserved cell, then the member a cell's worth of 16
    // pixels up on the cursor's cell, then again in flat blue, added.
    const host::RecordingDevice::Call& ghost = draws[10];
    const host::RecordingDevice::Call& moving = draws[10 + figure];
    const host::RecordingDevice::Call& lit = draws[10 + 2 * figure];
    EXPECT_EQ(ghost.v[0].color, 0xB0FFFFFFu);
    EXPECT_EQ(ghost.state.dst_blend, BlendFactor::InvSrcAlpha);
    EXPECT_EQ(Bounds(moving).x0 - Bounds(ghost).x0, 64 * (8 - 7));
    EXPECT_EQ(Bounds(moving).y0 - Bounds(ghost).y0, 64 * (3 - 2) + 16 - 32);
    EXPECT_EQ(moving.v[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(moving.state.dst_blend, BlendFactor::InvSrcAlpha);
    EXPECT_EQ(Bounds(lit).x0, Bounds(moving).x0);
    EXPECT_EQ(Bounds(lit).y0, Bounds(moving).y0);
    EXPECT_EQ(lit.v[0].color, 0xFF000080u);
    EXPECT_EQ(lit.state.color_op, ColorOp::VertexColor);
    EXPECT_EQ(lit.state.dst_blend, BlendFactor::One);
  }

  // Nothing but the (hidden) list while it closes.
  grid->Close();
  TakeDraws();
  grid->Draw();
  EXPECT_TRUE(TakeDraws().empty());
}

class MenuDrawing : public EffectTest {
 protected:
  void TearDown() override {
    BattleScene.BattleMenuRoot.DeleteChain();
    EffectTest::TearDown();
  }
};

// The marker slides 40 pixels left per skill level from the infinity sign;
// it turns red over an empty pool.
TEST_F(MenuDrawing, TheSPMarkerSitsOverThePoolOfTheSkillLevel) {
  auto* list = static_cast<CSelectSkill*>(
      OpenSubmenu(&BattleScene.BattleMenuRoot, BattleMenuType::SelectSkill, 8 * 0 + 1));
  ASSERT_NE(list, nullptr);
  list->SPWindow.FinishOpening();
  CCharacterData* d = BattleScene.PartyPool[0].Data;
  ASSERT_NE(d, nullptr);
  for (int32_t pool = 0; pool < 4; ++pool) {
    d->SPMax[pool] = 5;
    d->SPUsed[pool] = pool == 2 ? 5 : 0;  // pool 3 is empty
  }
  struct Case {
    int32_t level;
    uint32_t colour;
  };
  const Case cases[] = {{0, 0x80FF8040}, {1, 0x80FF8040}, {3, 0xFFFF0000}, {4, 0x80FF8040}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    list->ShownLevel = c.level;
    list->LevelMarkerX = 40.0 * c.level;
    TakeDraws();
    list->Draw();
    int found = 0;
    for (const auto& call : TakeDraws()) {
      if (call.state.texture != host::kNoTexture) continue;
      const Rect r = Bounds(call);
      if (r.x1 - r.x0 != 22 || r.y1 - r.y0 != 16) continue;
      ++found;
      EXPECT_EQ(r.x0, list->SPWindow.X + 16 + 215 - 40 * c.level);
      EXPECT_EQ(r.y0, list->SPWindow.Y + 16 - 6);
      EXPECT_EQ(call.v[0].color, c.colour);
    }
    EXPECT_EQ(found, 1);
  }
}

// Each member's bar: a black frame, the grey track, in yellow what it will
// have after the count and in green what it has.
TEST_F(MenuDrawing, ResultScreenExperienceBars) {
  auto* screen = static_cast<CResultExp*>(
      OpenSubmenu(&BattleScene.BattleMenuRoot, BattleMenuType::ResultExp, 0));
  ASSERT_NE(screen, nullptr);
  screen->MemberWindow.FinishOpening();
  CCharacterData* d = BattleScene.PartyPool[0].Data;
  ASSERT_NE(d, nullptr);
  struct Case {
    double exp, gain;
    float yellow, green;
  };
  const Case cases[] = {{500, 200.7, 700 * 190 / 1000, 500 * 190 / 1000},
                        {900, 300, 190, 900 * 190 / 1000}};  // no further than the end
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    d->Exp = c.exp;
    screen->ExpGain[0] = c.gain;
    TakeDraws();
    screen->Draw();
    // Slot 0's block: b = 25, in client coordinates 16 inside the window.
    const float left = static_cast<float>(screen->MemberWindow.X) + 16 + 80;
    const float top = static_cast<float>(screen->MemberWindow.Y) + 16 + 25 + 45;
    std::vector<std::pair<Rect, uint32_t>> bars;
    for (const auto& call : TakeDraws()) {
      const Rect r = Bounds(call);
      if (call.state.texture == host::kNoTexture && r.x0 >= left - 1 && r.x0 <= left &&
          (r.y0 == top || r.y0 == top - 1))
        bars.push_back({r, call.v[0].color});
    }
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].second, 0xFF000000u);
    EXPECT_EQ(bars[0].first.x0, left - 1);
    EXPECT_EQ(bars[0].first.y0, top - 1);
    EXPECT_EQ(bars[0].first.x1 - bars[0].first.x0, 192);
    EXPECT_EQ(bars[0].first.y1 - bars[0].first.y0, 6);
    const uint32_t colours[] = {0xFF606060, 0xFFFFFF00, 0xFF00FF80};
    const float widths[] = {190, c.yellow, c.green};
    for (int i = 1; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(bars[i].second, colours[i - 1]);
      EXPECT_EQ(bars[i].first.x0, left);
      EXPECT_EQ(bars[i].first.y0, top);
      EXPECT_EQ(bars[i].first.x1 - bars[i].first.x0, widths[i - 1]);
      EXPECT_EQ(bars[i].first.y1 - bars[i].first.y0, 4);
    }
  }
}

// The level-up mark: the 64 x 32 cell at (0, 112) of the system sheet,
// unflipped, at client x 200 of the member's block; during its first 10 frames
// it hops up to 31 pixels (a truncated 32) and comes back, then stays still.
TEST_F(MenuDrawing, ResultScreenLevelUpMarkHops) {
  std::filesystem::create_directories("data/otherimg");
  ASSERT_TRUE(datagen::WriteSystemSheet());
  LoadTextureAsync(SystemSheet, "data\\otherimg\\system", datagen::kColourKey);
  const host::TextureId sheet = SystemSheet.GetTexture();
  int w = 0, h = 0;
  ASSERT_TRUE(rec->TextureSize(sheet, &w, &h));
  auto* screen = static_cast<CResultExp*>(
      OpenSubmenu(&BattleScene.BattleMenuRoot, BattleMenuType::ResultExp, 0));
  ASSERT_NE(screen, nullptr);
  screen->MemberWindow.FinishOpening();
  struct Case {
    int32_t timer, lift;  // lift -1: no mark
  };
  const Case cases[] = {{0, -1}, {60, 0}, {58, 18}, {55, 31}, {52, 18}, {50, 0}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    screen->LevelUpTimer[0] = c.timer;
    TakeDraws();
    screen->Draw();
    std::vector<host::RecordingDevice::Call> marks;
    for (const auto& call : TakeDraws()) {
      const Rect r = Bounds(call);
      if (call.state.texture == sheet && r.x1 - r.x0 > 63 && r.x1 - r.x0 < 65 &&
          r.y1 - r.y0 > 31 && r.y1 - r.y0 < 33)
        marks.push_back(call);
    }
    if (c.lift < 0) {
      EXPECT_TRUE(marks.empty());
      continue;
    }
    ASSERT_EQ(marks.size(), 1u);
    const host::RecordingDevice::Call& mark = marks[0];
    float x0 = mark.v[0].x, y0 = mark.v[0].y, u0 = mark.v[0].u, v0 = mark.v[0].v;
    for (const host::Vertex& v : mark.v) {
      if (v.x + v.y < x0 + y0) x0 = v.x, y0 = v.y, u0 = v.u, v0 = v.v;
    }
    // The top-left corner, half a pixel out, shows the cell's top-left texel.
    EXPECT_FLOAT_EQ(x0 + 0.5f, static_cast<float>(screen->MemberWindow.X) + 16 + 200);
    EXPECT_FLOAT_EQ(y0 + 0.5f, static_cast<float>(screen->MemberWindow.Y) + 16 + 25 + 15 - c.lift);
    EXPECT_FLOAT_EQ(u0, 0.0f);
    EXPECT_FLOAT_EQ(v0, 112.0f / h);
  }
  SystemSheet.Release();
}

}  // namespace
