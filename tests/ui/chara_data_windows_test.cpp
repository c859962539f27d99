#include "ui/chara_data_windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "datagen/bmp_writer.h"
#include "golden_draws.h"
#include "ui/panel_sources.h"

namespace {

// A fighter as the battle shows it to its status box.
class Fighter final : public PanelFighter {
 public:
  double ScreenX() const override { return x; }
  double ScreenY() const override { return y; }
  int32_t BattleHP() const override { return hp; }
  const CCharacterData* Data() const override { return data; }
  const char* GetName() const override { return data != nullptr ? name : nullptr; }
  int32_t GetAT() const override { return 11; }
  int32_t GetDF() const override { return 22; }
  int32_t GetMA() const override { return 33; }
  int32_t GetMD() const override { return 44; }
  int32_t GetSPD() const override { return 55; }

  double x = 0, y = 0;
  int32_t hp = 0;
  const CCharacterData* data = nullptr;
  const char* name = "";
};

TEST(MiniWindow, AttachesBesideTheFighterAndStopsAtY200) {
  Fighter fighter;
  fighter.x = 300.7;
  fighter.y = 100.2;
  CCharaDataWindowMini window;
  window.Attach(&fighter);
  EXPECT_TRUE(window.Visible);
  EXPECT_EQ(window.OpenState, 0);
  EXPECT_EQ(window.X, 200);
  EXPECT_EQ(window.Y, 150);
  EXPECT_EQ(window.HomeX, 200);
  EXPECT_EQ(window.Width, 120);
  EXPECT_EQ(window.Height, 136);

  fighter.x = 380.0;
  fighter.y = 260.0;  // low on the screen: the box stops at y 200
  window.Update();
  EXPECT_EQ(window.TargetX, 280);
  EXPECT_EQ(window.TargetY, 200);
  EXPECT_DOUBLE_EQ(window.X, 210.0);
  EXPECT_DOUBLE_EQ(window.Y, 156.25);
  EXPECT_EQ(window.OpenState, 1);
}

// Status texts of the mini window and the member panel go in slot 1 and 0.
class PanelDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ASSERT_TRUE(CreateFontSlot(1, 12, 0, false, "ＭＳ ゴシック"));
  }
  void TearDown() override {
    for (auto& member : StandInPanelSources().Members) member = nullptr;
    GoldenDrawFixture::TearDown();
  }
  // A text by the panel rule for a window at (wx, wy) of w x h.
  static Expected Panel(int wx, int wy, int w, int h, int dx, int dy, int r, int slot,
                        std::string text, uint32_t colour, int format) {
    return TextAt(wx + dx, wy + dy, w - dx - r, h - dy - 8, slot, std::move(text), colour, format);
  }
};

TEST_F(PanelDrawing, MiniWindowOfAFighterWithoutARecordDrawsWithoutIt) {
  Fighter fighter;
  fighter.x = 300.0;
  fighter.y = 100.0;
  fighter.hp = 57;
  CCharaDataWindowMini window;
  window.Attach(&fighter);
  window.FinishOpening();
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  const auto label = [](int dy, const char* t) { return Panel(200, 150, 120, 136, 8, dy, 8, 1, t, 0, 0); };
  const auto value = [](int dy, const char* t) { return Panel(200, 150, 120, 136, 16, dy, 8, 1, t, 0, 2); };
  ExpectDrawn({FrameAt(200, 150, 120, 136, 0xFFFFFFFF),
               LineAt(320, 170, 350, 190, 2.4, 0xFF404020),
               label(23, "HP"), value(23, "57"), label(38, "SP"),
               label(53, "ATK"), value(53, "11"), label(68, "DEF"), value(68, "22"),
               label(83, "MATK"), value(83, "33"), label(98, "MDEF"), value(98, "44"),
               label(113, "SPD"), value(113, "55")});

  // Opening: the leader line starts at the animated frame's right edge and
  // the texts are there but invisible.
  window.OpenState = 6;
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  const auto draws = TakeDraws();
  ASSERT_GE(draws.size(), 11u);
  const auto line = Replay({LineAt(200 + 32 + (120 - 32) * 6 / 12, 170, 350, 190, 2.4, 0xFF404020)});
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(std::memcmp(draws[9].v, line[0].v, sizeof line[0].v), 0);
  for (size_t i = 10; i < draws.size(); ++i) EXPECT_EQ(draws[i].v[0].color, 0x00FFFFFFu);

  // Without a fighter: the frame only.
  window.Character = nullptr;
  window.OpenState = 12;
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  ExpectDrawn({FrameAt(200, 150, 120, 136, 0xFFFFFFFF)});
}

class MemberPanel : public PanelDrawing {
 protected:
  void WritePortrait(int id) {
    std::filesystem::create_directories("data/mapobject");
    char path[40];
    std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", id);
    portrait_path = path;
    ASSERT_TRUE(datagen::WriteBmpFile(path, datagen::EncodeBmp24(datagen::PlaceholderPicture(
                                                 64, 64, 0xFFE0C0A0, 0xFFA08060))));
  }
  void TearDown() override {
    panel.Destroy();
    std::string p = portrait_path;
    for (char& c : p) c = c == '\\' ? '/' : c;
    std::error_code ignored;
    if (!p.empty()) std::filesystem::remove(p, ignored);
    PanelDrawing::TearDown();
  }
  Expected Text(int dx, int dy, int r, std::string text, uint32_t colour, int format = 0) {
    return Panel(100, 50, 320, 100, dx, dy, r, 0, std::move(text), colour, format);
  }

  CCharaDataWindowMenu panel;
  std::string portrait_path;
};

TEST_F(MemberPanel, EmptySlotShowsFrameHighlightAndEmpty) {
  panel.Setup(100, 50, -1, false);
  panel.FinishOpening();
  TakeDraws();
  panel.DrawStatus(true);
  ExpectDrawn({FrameAt(100, 50, 320, 100, 0xFFFFFFFF), FillAt(116, 66 + 34, 288, 34, 0x8080FFB0),
               Text(16, 41, 8, "- Empty -", 0, TextCenter)});
  TakeDraws();
  panel.DrawStatus(false);
  ExpectDrawn({FrameAt(100, 50, 320, 100, 0xFFFFFFFF), Text(16, 41, 8, "- Empty -", 0, TextCenter)});
}

// A reserve member whose record is not there: its frame, name, label and
// portrait, and none of the numbers.
TEST_F(MemberPanel, ReserveMemberWithoutARecordShowsNameAndPortraitOnly) {
  constexpr int kCharacter = 906;
  WritePortrait(kCharacter);
  StandInWindowSources().SetCharacter(kCharacter, "ミナ", "");
  panel.Setup(100, 50, kCharacter, true);
  ASSERT_NE(panel.Portrait.GetTexture(), host::kNoTexture);
  panel.FinishOpening();
  TakeDraws();
  panel.DrawStatus(false);
  ExpectDrawn({FrameAt(100, 50, 320, 100, 0xFFD0D0FF), Text(80, 16, 8, "ミナ", 0xFF808080),
               Text(216, 16, 8, "Reserve", 0xFF0000FF),
               SpriteAt(0, 0, 64, 64, 84, 34, 128, 128, 0x80FFFFFF, 0, &panel.Portrait)});
  panel.Destroy();
  EXPECT_FALSE(panel.Portrait.HasRecord());
}

TEST(MemberPanels, NineteenSharedPanelsStartHidden) {
  for (const CCharaDataWindowMenu& p : MemberPanels) {
    EXPECT_FALSE(p.Visible);
    EXPECT_EQ(p.CharacterId, -1);
  }
}

}  // namespace
