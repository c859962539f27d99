// The battle's frame draw on the recorder, in a battle started from the field
// on the generated data set: the order of the layers, the frozen pictures of
// the victory display and the game over, the typed game-over text, and the
// shell's snapshot of a frozen game-over frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_action.h"
#include "battle/battle_drawing.h"
#include "battle/battle_menus.h"
#include "battle/battle_result.h"
#include "battle/battle_effect.h"
#include "battle/battle_message.h"
#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "database/status_data.h"
#include "game/battle_service.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "ui/plane_window.h"
#include "platform/framework.h"
#include "platform/random.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;
using Call = host::RecordingDevice::Call;

// An effect that draws one rectangle of its own colour, to find its list's
// place among the layers.
class MarkerEffect : public CBattleEffect {
 public:
  explicit MarkerEffect(uint32_t colour) : colour_(colour) {}
  void Draw() override { FillGradientRect(0, 0, 8, 8, colour_, colour_, colour_, colour_); }

 private:
  uint32_t colour_;
};

constexpr uint32_t kBackMarker = 0x11223344, kFrontMarker = 0x55667788;
constexpr uint32_t kTint = 0x20304050;

class BattleDrawing : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    harness_ = std::make_unique<BattleHarness>();
    ASSERT_TRUE(harness_->Ok()) << harness_->Error();
    ASSERT_NO_FATAL_FAILURE(StartSmallEnemyBattle(*harness_));
    harness_->Step(25);
    rec_ = harness_->Driver().Recorder();
    ASSERT_NE(rec_, nullptr);
  }

  // The battle stands in its command phase; a jump straight to its end
  // leaves the turn-start menu that the real flow would have closed.
  static void CloseCommandMenus() { BattleScene.BattleMenuRoot.DeleteChain(); }

  void TearDown() override {
    BattleOutFade = {};
    ClearEffectList(&BattleScene.FrontEffectList);
    ClearEffectList(&BattleScene.BackEffectList);
    harness_.reset();
    ScratchFolderTest::TearDown();
  }

  std::vector<Call> DrawOnce() {
    rec_->ClearCalls();
    DrawBattle();
    return rec_->Draws();
  }

  static host::TextureId Id(TextureHandle& h) { return h.GetTexture(); }

  std::unique_ptr<BattleHarness> harness_;
  host::RecordingDevice* rec_ = nullptr;
};

bool Additive(const Call& c) { return c.state.dst_blend == host::BlendFactor::One; }

// Whether `run` stands in `draws` as consecutive strips, vertex for vertex.
bool HasRun(const std::vector<Call>& draws, const std::vector<Call>& run) {
  auto same = [](const Call& a, const Call& b) {
    if (a.state.texture != b.state.texture) return false;
    for (int k = 0; k < 4; ++k)
      if (a.v[k].x != b.v[k].x || a.v[k].y != b.v[k].y || a.v[k].u != b.v[k].u ||
          a.v[k].v != b.v[k].v || a.v[k].color != b.v[k].color)
        return false;
    return true;
  };
  for (size_t i = 0; i + run.size() <= draws.size(); ++i) {
    size_t k = 0;
    while (k < run.size() && same(draws[i + k], run[k])) ++k;
    if (k == run.size()) return true;
  }
  return false;
}

TEST_F(BattleDrawing, TheLayersAreDrawnInOrder) {
  BattleSceneRecord& scene = BattleScene;
  scene.TintColour = kTint;
  scene.TerrainGrid[0 * 4 + 0] = 1;  // the grid is drawn cell by cell
  scene.AreaGrid[1 * 4 + 2] = 50;
  auto link = [](CBattleEffect* head, uint32_t colour) {
    auto* e = new MarkerEffect(colour);
    e->next = head->next;
    head->next = e;
  };
  link(&scene.BackEffectList, kBackMarker);
  link(&scene.FrontEffectList, kFrontMarker);
  ASSERT_NE(ShowBattleMessage(kEnemyFirst, "12", 0xFFFFFFFF, 0xFFFFFFFF), nullptr);
  harness_->Step(10);  // the pop-up's letters are out

  const std::vector<Call> draws = DrawOnce();
  const host::TextureId member = Id(scene.PartyPool[0].Image);
  ASSERT_NE(member, host::kNoTexture);
  struct Layer {
    const char* name;
    bool (*is)(const Call&, BattleSceneRecord&, host::TextureId);
  };
  const Layer layers[] = {
      {"field", [](const Call& c, BattleSceneRecord& s, host::TextureId) {
         return c.state.texture == Id(s.FieldImage);
       }},
      {"tint", [](const Call& c, BattleSceneRecord&, host::TextureId) {
         return c.state.texture == host::kNoTexture && c.v[0].color == kTint;
       }},
      {"terrain", [](const Call& c, BattleSceneRecord& s, host::TextureId) {
         return c.state.texture == Id(s.FieldEffectImage);
       }},
      {"area", [](const Call& c, BattleSceneRecord&, host::TextureId) {
         return c.state.texture == host::kNoTexture && Additive(c);
       }},
      {"back effects", [](const Call& c, BattleSceneRecord&, host::TextureId) {
         return c.v[0].color == kBackMarker;
       }},
      {"characters", [](const Call& c, BattleSceneRecord&, host::TextureId m) {
         return c.state.texture == m;
       }},
      {"front effects", [](const Call& c, BattleSceneRecord&, host::TextureId) {
         return c.v[0].color == kFrontMarker;
       }},
      {"pop-ups", [](const Call& c, BattleSceneRecord&, host::TextureId) {
         return c.state.texture == Id(SystemSheet) && c.v[2].y - c.v[0].y > 23.0f &&
                c.v[2].y - c.v[0].y < 25.0f && c.v[1].x - c.v[0].x < 17.0f;
       }},
      {"party status", [](const Call& c, BattleSceneRecord&, host::TextureId) {
         return c.v[0].color == 0xFF00D000;  // an HP bar
       }},
  };
  int last_end = -1;
  const char* last_name = "start";
  for (const Layer& layer : layers) {
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
      if (!layer.is(draws[i], scene, member)) continue;
      if (first < 0) first = i;
      last = i;
    }
    ASSERT_GE(first, 0) << layer.name << " not drawn";
    EXPECT_GT(first, last_end) << layer.name << " begins before " << last_name << " ends";
    last_end = last;
    last_name = layer.name;
  }
}

// Without a running action the area pulses (alpha 48-144); a value above 100
// is blue at the pulse's alpha less one (32-bit addition), others run from
// green to red. Each cell is a black shade at half the alpha, then the colour
// added.
TEST_F(BattleDrawing, TheAreaPulsesInItsColours) {
  BattleSceneRecord& scene = BattleScene;
  struct Row {
    int32_t frame, value;
    uint32_t shade, colour;
  };
  const Row rows[] = {
      {0, 50, 0x30000000, 0x607F7F00},     // alpha 96
      {25, 100, 0x47000000, 0x8FFF0000},   // alpha 143, full red
      {75, 1, 0x18000000, 0x3102FC00},     // alpha 49, nearly green
      {0, 150, 0x2F000000, 0x5F0000FF},    // above 100
  };
  for (const Row& row : rows) {
    std::memset(scene.AreaGrid, 0, sizeof scene.AreaGrid);
    scene.AreaGrid[2 * 4 + 1] = row.value;
    scene.FrameCounter = row.frame;
    std::vector<Call> cell;
    for (const Call& c : DrawOnce())
      if (c.state.texture == host::kNoTexture && std::lround(c.v[0].x) == 32 + 128 &&
          std::lround(c.v[0].y) == 96 + 64 && std::lround(c.v[3].x) == 32 + 192 &&
          std::lround(c.v[3].y) == 96 + 128)
        cell.push_back(c);
    ASSERT_EQ(cell.size(), 2u) << row.frame << " " << row.value;
    EXPECT_EQ(cell[0].v[0].color, row.shade) << row.frame << " " << row.value;
    EXPECT_FALSE(Additive(cell[0]));
    EXPECT_EQ(cell[1].v[0].color, row.colour) << row.frame << " " << row.value;
    EXPECT_TRUE(Additive(cell[1]));
  }
}

// The moving parts of the field: the scrolling background's corner moves one
// texel down and right every 4 frames in mirrored addressing (wrapping again
// for the field); the shaken copy of the field lies off by the shake; the
// terrain cells step through the four 32-pixel cells every 16 frames.
TEST_F(BattleDrawing, TheFieldScrollsShakesAndCyclesItsTerrain) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  scene.Flags |= 0x200000;
  LoadTextureAsync(scene.FieldBackgroundImage, "data\\battlefield\\fieldbg", 0);
  scene.ShakeX = 6;
  scene.ShakeY = -4;
  scene.TintColour = kTint;
  scene.TerrainGrid[2 * 4 + 1] = 1;
  auto corner = [](const Call& c) {  // top-left position and texel of a strip
    const host::Vertex* best = &c.v[0];
    for (const host::Vertex& v : c.v)
      if (v.x + v.y < best->x + best->y) best = &v;
    return *best;
  };
  struct Row {
    int32_t frame, scroll, terrain_cell;
  };
  for (const Row& row : {Row{0, 0, 0}, Row{7, 1, 0}, Row{40, 10, 2}, Row{63, 15, 3}, Row{64, 16, 0}}) {
    SCOPED_TRACE(row.frame);
    scene.FrameCounter = row.frame;
    std::vector<Call> background, field, terrain, tint;
    for (const Call& c : DrawOnce()) {
      if (c.state.texture == host::kNoTexture && c.v[0].color == kTint) {
        float x1 = c.v[0].x, y1 = c.v[0].y;
        for (const host::Vertex& v : c.v) x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        if (x1 == 640 && y1 == 480) tint.push_back(c);  // far edges are whole pixels
      }
      if (c.state.texture == Id(scene.FieldBackgroundImage)) background.push_back(c);
      if (c.state.texture == Id(scene.FieldImage)) field.push_back(c);
      if (c.state.texture == Id(scene.FieldEffectImage)) terrain.push_back(c);
    }
    int w = 0, h = 0;
    ASSERT_EQ(background.size(), 1u);
    ASSERT_TRUE(rec_->TextureSize(background[0].state.texture, &w, &h));
    EXPECT_EQ(background[0].state.address, host::AddressMode::Mirror);
    EXPECT_FLOAT_EQ(corner(background[0]).u * w, row.scroll);
    EXPECT_FLOAT_EQ(corner(background[0]).v * h, row.scroll);
    EXPECT_FLOAT_EQ(corner(background[0]).x, -0.5f);

    ASSERT_EQ(field.size(), 2u);
    for (const Call& c : field) EXPECT_EQ(c.state.address, host::AddressMode::Wrap);
    EXPECT_FLOAT_EQ(corner(field[1]).x - corner(field[0]).x, 6);
    EXPECT_FLOAT_EQ(corner(field[1]).y - corner(field[0]).y, -4);
    EXPECT_FLOAT_EQ(corner(field[1]).u, corner(field[0]).u);

    ASSERT_EQ(tint.size(), 1u) << "the tint covers the whole screen";
    EXPECT_FLOAT_EQ(corner(tint[0]).x + 0.5f, 0);
    EXPECT_FLOAT_EQ(corner(tint[0]).y + 0.5f, 0);

    ASSERT_EQ(terrain.size(), 1u);
    ASSERT_TRUE(rec_->TextureSize(terrain[0].state.texture, &w, &h));
    EXPECT_FLOAT_EQ(corner(terrain[0]).u * w, 32 * row.terrain_cell);
    EXPECT_FLOAT_EQ(corner(terrain[0]).x + 0.5f, 32 + 64 * 2);
    EXPECT_FLOAT_EQ(corner(terrain[0]).y + 0.5f, 96 + 64 * 1);
  }
  scene.FieldBackgroundImage.Release();
}

// While an action prepares, the area fades with its frame (alpha 12 a frame
// from 240 at frame -20); from its first frame the area is gone. Combatants in
// the area are drawn again, added in white at half the alpha. The target line
// joins the centres of the two combatants' cells.
TEST_F(BattleDrawing, TheAreaFadesAsTheActionPreparesAndItsCombatantsLightUp) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  CBattleCharacter* enemy = scene.CharacterTable[kEnemyFirst];
  CBattleCharacter* member = scene.CharacterTable[1];
  ASSERT_TRUE(enemy->Present);
  const int32_t cell = enemy->Column * 4 + enemy->Row;
  scene.TargetLineFrom = 1;
  scene.TargetLineTo = kEnemyFirst;
  auto* action = new CBattleAction;
  action->Actor = 0;
  scene.ActiveActionList.push_front(action);
  struct Row {
    int32_t frame;
    uint32_t area;  // the added colour of the enemy's cell, 0 none
  };
  const Row rows[] = {{-20, 0xF0FF0000}, {-10, 0x78FF0000}, {-1, 0x0CFF0000}, {0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frame);
    action->Frame = row.frame;
    scene.AreaGrid[cell] = 100;
    const std::vector<Call> draws = DrawOnce();
    std::vector<uint32_t> added, lit;
    const Call* line = nullptr;
    for (const Call& c : draws) {
      if (c.state.texture == host::kNoTexture && Additive(c)) added.push_back(c.v[0].color);
      if (c.state.texture == Id(enemy->Image) && Additive(c)) {
        lit.push_back(c.v[0].color);
        EXPECT_EQ(c.state.color_op, host::ColorOp::VertexColor);
      }
      if (c.state.texture == host::kNoTexture && c.v[0].color == 0xFF8080FF) line = &c;
    }
    if (row.area == 0) {
      EXPECT_TRUE(added.empty());
      EXPECT_TRUE(lit.empty());
      EXPECT_EQ(scene.AreaGrid[cell], 0);
    } else {
      EXPECT_EQ(added, std::vector<uint32_t>{row.area});
      ASSERT_FALSE(lit.empty());
      for (uint32_t colour : lit) EXPECT_EQ(colour, ((row.area & 0xFF000000) | 0x01FFFFFE) >> 1);
    }
    ASSERT_NE(line, nullptr);
    auto centre = [](CBattleCharacter* c) {
      const int32_t s = c->GetCellSize();
      return std::pair<float, float>((s + 2 * c->Column + 1) * 32, (s + 2 * c->Row + 3) * 32);
    };
    // A thick line's first and third corners lie either side of its start.
    const auto from = centre(member), to = centre(enemy);
    EXPECT_NEAR((line->v[0].x + line->v[2].x) / 2 + 0.5f, from.first, 1e-3);
    EXPECT_NEAR((line->v[0].y + line->v[2].y) / 2 + 0.5f, from.second, 1e-3);
    EXPECT_NEAR((line->v[1].x + line->v[3].x) / 2 + 0.5f, to.first, 1e-3);
    EXPECT_NEAR((line->v[1].y + line->v[3].y) / 2 + 0.5f, to.second, 1e-3);
  }
  scene.ActiveActionList.remove(action);
  delete action;
  scene.TargetLineFrom = -1;
}

// The LP and HP bars of the party status window: 80 pixels for max LP, at
// client x 328 - w with w = 280 - 90 x the slot; none for an absent member.
TEST_F(BattleDrawing, ThePartyStatusBars) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  CPlayerCharacter& member = scene.PartyPool[1];
  ASSERT_TRUE(member.Present);
  member.Data->MaxLP = 200;
  member.Data->Damage = 50;  // current LP 150: a bar of 60
  member.HP = 100;           // 40
  scene.PartyPool[2].Present = false;
  const std::vector<Call> draws = DrawOnce();
  const CPlaneWindow& window = scene.PartyStatusWindow;
  ASSERT_EQ(window.OpenState, CPlaneWindow::kOpenedState);
  const int32_t top = static_cast<int32_t>(window.Y) + 16 + 39;
  auto bars = [&](int32_t slot) {
    const int32_t left = static_cast<int32_t>(window.X) + 16 + 328 - (280 - 90 * slot);
    std::vector<std::pair<uint32_t, long>> found;  // colour, width
    for (const Call& c : draws)
      // A filled rectangle's top-left corner lies half a pixel out.
      if (c.state.texture == host::kNoTexture && std::lround(c.v[0].x + 0.5) == left &&
          std::lround(c.v[0].y + 0.5) == top && std::lround(c.v[3].y) == top + 3)
        found.push_back({c.v[0].color, std::lround(c.v[3].x - c.v[0].x - 0.5)});
    return found;
  };
  using Bars = std::vector<std::pair<uint32_t, long>>;
  EXPECT_EQ(bars(1), (Bars{{0xFF404040, 80}, {0xFFFF0000, 60}, {0xFF00D000, 40}}));
  EXPECT_EQ(bars(2), Bars{}) << "an absent member";
  EXPECT_EQ(bars(0).size(), 3u);
}

// The texts of the party status window, each where the layout puts it:
// right-aligned ends measured from the client's right edge with w = 280 -
// 90 x the slot.
TEST_F(BattleDrawing, ThePartyStatusTexts) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  CPlayerCharacter& member = scene.PartyPool[1];
  ASSERT_TRUE(member.Present);
  CCharacterData* d = member.Data;
  d->MaxLP = 200;
  d->Damage = 50;
  member.HP = 123;
  const int32_t left[4] = {11, 22, 33, 44};
  for (int32_t pool = 0; pool < 4; ++pool) {
    d->SPMax[pool] = 50;
    d->SPUsed[pool] = 50 - left[pool];
  }
  ASSERT_TRUE(member.AddStatus(StatusId::Poison, 3));
  const int32_t shown = PickShownStatus(&member);
  ASSERT_GE(shown, 0);
  const std::vector<Call> draws = DrawOnce();
  CPlaneWindow* window = &scene.PartyStatusWindow;
  const int32_t w = 280 - 90 * 1;
  struct Text {
    const char* text;
    int32_t slot, x, y, format;
  };
  const Text texts[] = {
      {"Name", 0, 0, 0, TextLeft},   {"HP", 0, 0, 25, TextLeft},    {"SP", 0, 0, 55, TextLeft},
      {member.GetName(), 0, w, 0, TextRight},
      {"123", 8, w + 45, 25, TextRight}, {"/", 8, w + 35, 25, TextRight},
      {"150", 8, w, 25, TextRight},
      {"44", 8, w + 65, 52, TextRight},  {"/", 8, w + 55, 52, TextRight},
      {"33", 8, w + 35, 52, TextRight},  {"/", 8, w + 25, 52, TextRight},
      {"22", 8, w + 25, 70, TextRight},  {"/", 8, w + 15, 70, TextRight},
      {"11", 8, w - 5, 70, TextRight},
      {StatusTable[shown].GetName(), 2, w - 4, 94, TextRight},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(std::string(t.text) + " at " + std::to_string(t.x) + ", " + std::to_string(t.y));
    rec_->ClearCalls();
    DrawWindowText(window, t.text, t.slot, t.x, t.y, 0, t.format);
    const std::vector<Call> expected = rec_->Draws();
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(HasRun(draws, expected));
  }
}

// A 2 x 2 enemy lights up as a whole when any one of its four cells is in the
// area, and not for a cell beside it.
TEST_F(BattleDrawing, ALargeEnemyPartlyInTheAreaLightsUpAsAWhole) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  int32_t large = -1;
  for (int32_t type = 0; type < kDefinedEnemyTypes && large < 0; ++type)
    if (EnemyTypeTable[type].CellSize == 2) large = type;
  ASSERT_GE(large, 0);
  CEnemyCharacter& big = scene.EnemyPool[3];
  ASSERT_FALSE(big.Present);
  big.Setup(8, large, 0, 1, 0, false);
  ASSERT_TRUE(big.Present);
  struct Cell {
    int32_t column, row;
    bool lit;
  };
  for (const Cell& cell : {Cell{0, 1, true}, Cell{1, 1, true}, Cell{0, 2, true}, Cell{1, 2, true},
                           Cell{2, 1, false}, Cell{0, 0, false}}) {
    SCOPED_TRACE(cell.column * 10 + cell.row);
    std::memset(scene.AreaGrid, 0, sizeof scene.AreaGrid);
    scene.AreaGrid[cell.column * 4 + cell.row] = 50;
    int lit = 0;
    for (const Call& c : DrawOnce()) lit += c.state.texture == Id(big.Image) && Additive(c) ? 1 : 0;
    EXPECT_EQ(lit > 0, cell.lit);
  }
  big.Present = false;
}

// The skill list's SP window, drawn with the battle: "残りSP" at its left,
// then from the left pools 4 to 1 with "/" between and "∞" at the right
// (right ends 92 ... 250 pixels from the window's left edge, the client's
// right edge lying 8 inside the window's), all in black but the number under
// a red marker, which is white.
TEST_F(BattleDrawing, TheSkillListShowsTheSPLeftInEachPool) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  auto* list = static_cast<CSelectSkill*>(
      OpenSubmenu(&scene.BattleMenuRoot, BattleMenuType::SelectSkill, 8 * 0 + 1));
  ASSERT_NE(list, nullptr);
  list->SPWindow.FinishOpening();
  CCharacterData* d = scene.PartyPool[0].Data;
  const int32_t left[4] = {11, 0, 33, 44};  // pool 2 is empty
  for (int32_t pool = 0; pool < 4; ++pool) {
    d->SPMax[pool] = 50;
    d->SPUsed[pool] = 50 - left[pool];
  }
  for (int32_t level : {2, 3}) {
    SCOPED_TRACE(level);
    list->ShownLevel = level;
    list->LevelMarkerX = 40.0 * level;
    const std::vector<Call> draws = DrawOnce();
    CPlaneWindow* window = &list->SPWindow;
    const uint32_t pool2 = level == 2 ? 0xFFFFFFFF : 0xFF000000;  // red marker over it
    struct Text {
      const char* text;
      int32_t end;
      uint32_t colour;
    };
    const Text texts[] = {{"11", 212, 0xFF000000}, {"0", 172, pool2},      {"33", 132, 0xFF000000},
                          {"44", 92, 0xFF000000},  {"/", 182, 0xFF000000}, {"/", 142, 0xFF000000},
                          {"/", 102, 0xFF000000},  {"∞", 250, 0xFF000000}};
    for (const Text& t : texts) {
      SCOPED_TRACE(std::string(t.text) + " ending at " + std::to_string(t.end));
      rec_->ClearCalls();
      DrawWindowText(window, t.text, 0, window->Width - 8 - t.end, -6, t.colour, TextRight);
      const std::vector<Call> expected = rec_->Draws();
      ASSERT_FALSE(expected.empty());
      EXPECT_TRUE(HasRun(draws, expected));
    }
    rec_->ClearCalls();
    DrawWindowText(window, "残りSP", 0, 0, -6, 0, TextLeft);
    EXPECT_TRUE(HasRun(draws, rec_->Draws()));
  }
}

// The result screen's texts, drawn with the battle once the count is done:
// per member its name, level, the experience to the next level and the gain;
// the money gained and held; the prompt. A right-aligned text ending r pixels
// inside the client's right edge is "right r" (the money's box from 16 to
// W - 18 ends 10 inside it).
TEST_F(BattleDrawing, TheResultScreenTexts) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  auto* screen = static_cast<CResultExp*>(
      OpenSubmenu(&scene.BattleMenuRoot, BattleMenuType::ResultExp, 0));
  ASSERT_NE(screen, nullptr);
  for (int32_t frame = 0; frame < 180; ++frame) scene.BattleMenuRoot.Update();
  ASSERT_TRUE(screen->PromptWindow.Visible);
  for (CPlaneWindow* w : {&screen->MemberWindow, &screen->MoneyWindow, &screen->PromptWindow})
    w->FinishOpening();
  screen->ExpGain[1] = 12.7;
  screen->MoneyGain = 345;
  GameState.Money = 6789;
  CPlayerCharacter& member = scene.PartyPool[1];
  ASSERT_TRUE(member.Present);
  member.Data->Exp = 250.9;
  member.Data->Level = 7;
  const std::vector<Call> draws = DrawOnce();
  const int32_t b = 25 + 100 * 1;
  struct Text {
    CPlaneWindow* window;
    std::string text;
    int32_t x, y, format;
  };
  CPlaneWindow* m = &screen->MemberWindow;
  CPlaneWindow* money = &screen->MoneyWindow;
  const Text texts[] = {
      {m, member.GetName(), 80, b - 25, TextLeft},
      {m, "Lv.", 50, b - 25, TextRight},
      {m, "7", 10, b - 25, TextRight},
      {m, "次のレベルまで", 80, b, TextLeft},
      {m, "750", 10, b, TextRight},
      {m, "獲得経験値", 80, b + 20, TextLeft},
      {m, "12", 10, b + 20, TextRight},
      {money, "獲得金額：", 0, 0, TextLeft},
      {money, "345 M", 10, 0, TextRight},
      {money, "所持金：", 0, 30, TextLeft},
      {money, "6789 M", 10, 30, TextRight},
      {&screen->PromptWindow, "ボタンを押してください。", 0, -8, TextLeft},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    rec_->ClearCalls();
    DrawWindowText(t.window, t.text.c_str(), 0, t.x, t.y, 0, t.format);
    const std::vector<Call> expected = rec_->Draws();
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(HasRun(draws, expected));
  }
}

// Combatants stand on the field with their weapons in hand.
TEST_F(BattleDrawing, MembersAreDrawnWithTheirWeapons) {
  CloseCommandMenus();
  int weapons = 0;
  const std::vector<Call> draws = DrawOnce();
  for (int32_t i = 0; i < kPartyCount; ++i) {
    const host::TextureId weapon = Id(BattleScene.PartyPool[i].WeaponImage);
    if (weapon == host::kNoTexture) continue;
    for (const Call& c : draws) weapons += c.state.texture == weapon ? 1 : 0;
  }
  EXPECT_GT(weapons, 0);
}

// The list holds the newest board first; it is drawn last, over the older
// ones still closing.
TEST_F(BattleDrawing, TheNewestNameBoardIsDrawnOnTop) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  auto board = [&](double x) {
    CBattleActionNameWindow& b = scene.ActionNameWindowList.emplace_back();
    b.ActionId = 0;
    b.Open(CBattleActionNameWindow::kX, CBattleActionNameWindow::kY,
           CBattleActionNameWindow::kWidth, CBattleActionNameWindow::kHeight);
    b.X = x;
    b.OpenState = CPlaneWindow::kOpenedState;
  };
  board(0);    // the newest
  board(400);  // an older one
  const std::vector<Call> draws = DrawOnce();
  scene.ActionNameWindowList.clear();
  // A draw inside one board's strip at the top of the screen.
  auto within = [](const Call& c, float left) {
    for (const auto& v : c.v)
      if (v.y < 0.0f || v.y > 60.0f || v.x < left || v.x > left + 240.0f) return false;
    return true;
  };
  int newest_first = -1, older_last = -1;
  for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
    if (newest_first < 0 && within(draws[i], 0.0f)) newest_first = i;
    if (within(draws[i], 400.0f)) older_last = i;
  }
  ASSERT_GE(newest_first, 0);
  ASSERT_GE(older_last, 0);
  EXPECT_GT(newest_first, older_last);
}

TEST_F(BattleDrawing, TheVictoryDisplayFreezesTheBattleIntoTwoPictures) {
  BattleSceneRecord& scene = BattleScene;
  const host::TextureId copy = Id(scene.ScreenCopy), snapshot = Id(SceneSnapshot.Texture);
  CloseCommandMenus();
  SetBattleState(&scene, 1040);
  std::vector<Call> draws = DrawOnce();
  // Captured into the snapshot and the copy first.
  std::vector<host::TextureId> field_targets;
  for (const Call& c : draws)
    if (c.state.texture == Id(scene.FieldImage)) field_targets.push_back(c.target);
  EXPECT_EQ(field_targets, (std::vector<host::TextureId>{snapshot, copy}));
  // The last three picture draws: the snapshot piled twice onto the copy, the
  // copy into the snapshot, and the copy opaque to the screen in the flash.
  ASSERT_GE(draws.size(), 4u);
  const Call* tail = &draws[draws.size() - 4];
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tail[i].state.texture, snapshot);
    EXPECT_EQ(tail[i].target, copy);
    EXPECT_EQ(tail[i].v[0].color, 0x40FFFFFFu);
  }
  EXPECT_EQ(tail[2].state.texture, copy);
  EXPECT_EQ(tail[2].target, snapshot);
  EXPECT_EQ(tail[2].v[0].color, 0xFFD0D0D0u);
  EXPECT_EQ(tail[3].state.texture, copy);
  EXPECT_EQ(tail[3].target, host::kNoTexture);
  EXPECT_EQ(tail[3].v[0].color, 0xFFF0F0F0u);
  EXPECT_EQ(tail[3].state.dst_blend, host::BlendFactor::Zero);

  // Each frame piles two copies shaken by up to 2 pixels (up to 4 sideways
  // in the game over), x drawn before y; the flash fades to grey in 16 frames.
  auto draw = [](int k, int n) { return 1.0 + (k + 0.5) / n; };
  struct Row {
    int32_t state, frames;
    std::vector<double> draws;
    float dx[2], dy[2];
    uint32_t shown;
  };
  const Row rows[] = {
      {1040, 8, {draw(4, 5), draw(0, 5), draw(0, 5), draw(4, 5)}, {2, -2}, {-2, 2}, 0xFFE0E0E0},
      {1040, 16, {draw(3, 5), draw(1, 5), draw(2, 5), draw(2, 5)}, {1, 0}, {-1, 0}, 0xFFD0D0D0},
      {2049, 20, {draw(8, 9), draw(0, 5), draw(0, 9), draw(4, 5)}, {4, -4}, {-2, 2}, 0xFFD0D0D0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state * 100 + row.frames);
    SetBattleState(&scene, row.state);
    DrawOnce();  // the first frame freezes the battle
    scene.FramesInState = row.frames;
    ScriptRandom(row.draws);
    draws = DrawOnce();
    ScriptRandom({});
    std::vector<const Call*> piled;
    const Call* shown = nullptr;
    for (const Call& c : draws) {
      if (c.state.texture == snapshot && c.target == copy) piled.push_back(&c);
      if (c.state.texture == copy && c.target == host::kNoTexture) shown = &c;
    }
    ASSERT_EQ(piled.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(piled[i]->v[0].x + 0.5f, row.dx[i]) << i;
      EXPECT_FLOAT_EQ(piled[i]->v[0].y + 0.5f, row.dy[i]) << i;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->v[0].color, row.shown);
  }

  // The result screen shows the frozen copy in grey, then its own windows,
  // and draws no battle.
  SetBattleState(&scene, 1041);
  draws = DrawOnce();
  ASSERT_GE(draws.size(), 1u);
  EXPECT_EQ(draws[0].state.texture, copy);
  EXPECT_EQ(draws[0].v[0].color, 0xFFD0D0D0u);
  for (const Call& c : draws) EXPECT_NE(c.state.texture, Id(scene.FieldImage));
}

TEST_F(BattleDrawing, TheGameOverTextIsTypedLetterByLetterAndTheScreenDarkens) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  SetBattleState(&scene, 2049);
  DrawOnce();  // the first frame freezes the battle
  const host::TextureId copy = Id(scene.ScreenCopy), snapshot = Id(SceneSnapshot.Texture);
  struct Row {
    int32_t frames;
    std::map<uint32_t, int> glyphs_by_colour;  // "Gam" are the first three glyphs
    uint32_t cover;                            // the darkening rectangle, 0 none
  };
  const Row rows[] = {
      {31, {}, 0},
      {32, {{0x00010000, 1}, {0x00FFFFFF, 1}}, 0},
      {38, {{0x00010000, 2}, {0x00FFFFFF, 2}, {0x7F000000, 1}, {0x7FFFFFFF, 1}}, 0},
      {44, {{0x00010000, 3}, {0x00FFFFFF, 3}, {0x7F000000, 2}, {0x7FFFFFFF, 2},
            {0xFF000000, 1}, {0xFFFFFFFF, 1}}, 0},
      {300, {{0xFF000000, 11}, {0xFFFFFFFF, 11}}, 0xAF000000},
      {321, {{0xFF000000, 11}, {0xFFFFFFFF, 11}}, 0xFF000000},
  };
  for (const Row& row : rows) {
    scene.FramesInState = row.frames;
    std::map<uint32_t, int> glyphs;
    uint32_t cover = 0;
    for (const Call& c : DrawOnce()) {
      if (c.state.texture == host::kNoTexture) {
        cover = c.v[0].color;
      } else if (c.state.texture != copy && c.state.texture != snapshot) {
        ++glyphs[c.v[0].color];
      }
    }
    EXPECT_EQ(glyphs, row.glyphs_by_colour) << "frame " << row.frames;
    EXPECT_EQ(cover, row.cover) << "frame " << row.frames;
  }
}

TEST_F(BattleDrawing, TheShellsSnapshotOfAFrozenGameOverHoldsTheText) {
  BattleSceneRecord& scene = BattleScene;
  CloseCommandMenus();
  SetBattleState(&scene, 2049);
  DrawOnce();
  scene.FramesInState = 200;
  const host::TextureId copy = Id(scene.ScreenCopy), snapshot = Id(SceneSnapshot.Texture);
  // The battle-out fade freezes the scene: the shell draws it once into its
  // snapshot and shows that.
  BattleOutFade.Active = true;
  BattleOutFade.Counter = 5;
  ASSERT_TRUE(SceneFrozen());
  rec_->ClearCalls();
  DrawGame();
  const std::vector<Call> draws = rec_->Draws();
  // The frozen picture and the text after it all go into the snapshot; then
  // the shell shows the snapshot.
  const auto shown = std::find_if(draws.begin(), draws.end(), [&](const Call& c) {
    return c.state.texture == snapshot && c.target == host::kNoTexture;
  });
  ASSERT_NE(shown, draws.end());
  const auto frozen = std::find_if(draws.begin(), shown, [&](const Call& c) {
    return c.state.texture == copy && c.state.dst_blend == host::BlendFactor::Zero;
  });
  ASSERT_NE(frozen, shown);
  int text = 0;
  for (auto it = frozen; it != shown; ++it) {
    EXPECT_EQ(it->target, snapshot);
    if (it->state.texture != copy && it->state.texture != snapshot &&
        it->v[0].color == 0xFFFFFFFF)
      ++text;
  }
  EXPECT_EQ(text, 11);  // the glyphs of "Game\n  Over..."
}

}  // namespace

namespace {

class BattlePicture : public ScratchFolderTest {};

// The frame the game itself draws in a battle with pop-ups on both sides,
// saved to be looked at: battle_frame.bmp.
TEST_F(BattlePicture, AFrameWithCombatantsPopUpsAndThePartyStatus) {
  BattleHarness::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  if (!harness.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness.Error();
  ASSERT_NO_FATAL_FAILURE(StartSmallEnemyBattle(harness, 6, 2));
  harness.Step(30);
  const int32_t enemy = kEnemyFirst + 1;
  ShowBattleNumber(enemy, 128, CNumberMessage::kElement, "128", 1, 1);
  ShowBattleNumber(enemy, 64, CNumberMessage::kElement, "64!", 6, 1);
  ShowBattleNumber(kEnemyFirst, 12, CNumberMessage::kRed, "12", 0, 1);
  ShowBattleMessage(kEnemyFirst + 2, "MISS!", 0xFFFFFFFF, 0xFFA0A0A0);
  ShowBattleNumber(0, 250, CNumberMessage::kGreen, "250", 0, 2);
  ShowBattleMessage(1, "GUARD", 0xFFFFFFFF, 0xFF80B0FF);
  // The enemy in the area pulses white; two cells of it show the tint.
  BattleScene.AreaGrid[harness.Combatant(enemy)->Column * 4 + harness.Combatant(enemy)->Row] = 100;
  BattleScene.AreaGrid[4 * 4 + 3] = 100;
  BattleScene.AreaGrid[4 * 4 + 2] = 30;
  harness.Step(40);
  std::string error;
  ASSERT_TRUE(harness.Driver().SaveFrameBmp("battle_frame.bmp", &error)) << error;
  std::printf("picture: %s\n", std::filesystem::absolute("battle_frame.bmp").c_str());

  // The green healing number stands on the leader's cell.
  std::vector<uint32_t> shot;
  ASSERT_TRUE(harness.Driver().ReadFrame(&shot));
  CBattleCharacter* leader = harness.Combatant(0);
  const int x0 = static_cast<int>(leader->X) + 96 - 42, y0 = static_cast<int>(leader->Y) + 112;
  int green = 0;
  for (int y = std::max(0, y0); y < std::min(480, y0 + 24); ++y)
    for (int x = std::max(0, x0); x < std::min(640, x0 + 42); ++x)
      if ((shot[y * 640 + x] & 0xFFFFFF) == 0x00FF00) ++green;
  EXPECT_GT(green, 20);
}

}  // namespace

namespace {

// The game over typed out, as the shell shows it when the battle-out fade
// freezes it: the text is in the snapshot. Saved to be looked at:
// game_over_frozen.bmp.
TEST_F(BattlePicture, TheFrozenGameOverShowsItsText) {
  BattleHarness::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  if (!harness.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness.Error();
  int32_t kind = -1;
  for (int32_t type = 0; type < kDefinedEnemyTypes && kind < 0; ++type)
    if (EnemyTypeTable[type].CellSize == 1) kind = type;
  BattleRequestRecord request;
  request.Party = -1;
  request.Leader = kind;
  request.Level = 8;
  request.Count = 3;
  request.Field = 3;
  harness.SetMapEnemies({kind});
  ASSERT_TRUE(harness.StartBattle(request));
  harness.Step(30);
  BattleScene.BattleMenuRoot.DeleteChain();  // the turn-start menu would draw over it
  SetBattleState(&BattleScene, 2049);
  harness.Step(140);  // the text is out, the screen not yet dark
  BattleOutFade.Active = true;
  BattleOutFade.Counter = 5;
  Framework.BeginFrame();
  DrawGame();
  SetSpriteBatch(-1);
  Framework.EndFrame();
  BattleOutFade = {};
  std::string error;
  ASSERT_TRUE(harness.Driver().SaveFrameBmp("game_over_frozen.bmp", &error)) << error;
  std::printf("picture: %s\n", std::filesystem::absolute("game_over_frozen.bmp").c_str());
  std::vector<uint32_t> shot;
  ASSERT_TRUE(harness.Driver().ReadFrame(&shot));
  // The white text, greyed as the shell shows the frozen picture, where the
  // text stands; without it the frozen battle is all that shows there.
  int bright = 0;
  for (int y = 80; y < 200; ++y) {
    for (int x = 50; x < 400; ++x) {
      const uint32_t p = shot[y * 640 + x];
      if ((p >> 16 & 0xFF) > 0x80 && (p >> 8 & 0xFF) > 0x80 && (p & 0xFF) > 0x80) ++bright;
    }
  }
  EXPECT_GT(bright, 200);
}

}  // namespace
