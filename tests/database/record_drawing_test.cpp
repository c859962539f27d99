// The database records as list rows, on the recorder: what each row draws is
// compared strip by strip with the window drawing calls the row is expected
// to make, replayed on the same window.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database/action_data.h"
#include "database/bgm_data.h"
#include "database/item_data.h"
#include "database/record_sources.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "support/fake_links.h"
#include "ui/plane_window.h"
#include "ui/window_fixture.h"

namespace {

constexpr uint32_t kGrey = 0xFFB0B0B0;
constexpr int32_t kRight = 2;

// Packs a count into the row value from bit 16 up, beside the flag that asks for it. The flag
// stays set for a count of 0, which is how a row with no charges left differs from one that was
// not asked to show a count.
int32_t WithCount(int32_t count) { return ItemRowFlags::Count | (count << 16); }

// A window at (100, 50), 400 x 120, fully open; rows are drawn at client
// (20, 10) as a list window draws its first row. The item and status icon
// sheets are loaded from pictures of their own, so each is its own texture.
class RecordDrawing : public WindowDrawFixture {
 protected:
  // The base fixture comes first, then the shared fake sources are reset before sheets are loaded
  // into their handles, since a later reset could undo the loading. The last TakeDraws drops
  // whatever opening the window recorded, so a test starts with an empty recorder.
  void SetUp() override {
    WindowDrawFixture::SetUp();
    FakeRecordSources().Reset();
    FakeWindowSources().Playtime = 0;
    for (int32_t i = 0; i < 5; ++i) LoadSheet(FakeRecordSources().ItemIconSheet(i), "icon", i);
    for (int32_t i = 0; i < 2; ++i) LoadSheet(FakeRecordSources().StatusIconSheet(i), "st", i);
    window.Open(100, 50, 400, 120);
    window.FinishOpening();
    TakeDraws();
  }

  // The sheet handles belong to the shared fake sources and outlive this fixture, so they are
  // released by hand, and before the base fixture is torn down. Removing the files uses an error
  // code, so a file that is already gone does not fail the test.
  void TearDown() override {
    for (int32_t i = 0; i < 5; ++i) FakeRecordSources().ItemIconSheet(i).Release();
    for (int32_t i = 0; i < 2; ++i) FakeRecordSources().StatusIconSheet(i).Release();
    std::error_code ignored;
    for (const std::string& file : files) std::filesystem::remove(file, ignored);
    FakeRecordSources().Reset();
    FakeWindowSources().Playtime = 0;
    WindowDrawFixture::TearDown();
  }

  void LoadSheet(TextureHandle& handle, const char* kind, int32_t number) {
    const std::string name = sheet_path + "_" + kind + std::to_string(number);
    // The low byte differs from sheet to sheet of a kind: 20, 60, 100, 140, 180. It stays below
    // 256 for the five item sheets, so the number never spills into the next colour channel.
    const uint32_t shade = 0xFF000000u | static_cast<uint32_t>(number * 40 + 20);
    ASSERT_TRUE(datagen::WriteBmpFile(
        name, datagen::EncodeBmp24(datagen::PlaceholderPicture(256, 256, shade, 0xFFFFFFFF))));
    LoadTextureAsync(handle, name.c_str(), datagen::kColourKey);
    ASSERT_NE(handle.GetTexture(), host::kNoTexture);
    // The sheet path may hold backslashes, so the name is turned to forward slashes before it is
    // kept for std::filesystem to remove at the end.
    std::string host_name = name;
    for (char& c : host_name) {
      if (c == '\\') c = '/';
    }
    files.push_back(host_name);
  }

  TextureHandle& ItemSheet(int32_t n) { return FakeRecordSources().ItemIconSheet(n); }
  TextureHandle& StatusSheet(int32_t n) { return FakeRecordSources().StatusIconSheet(n); }
  TextureHandle& System() { return FakeWindowSources().SystemSheet(); }

  // The first TakeDraws empties the recorder, so the result holds just the strips of this one row.
  // Replay does the same for the expected calls, which keeps the two lists comparable from index
  // 0.
  std::vector<Call> Drawn(CElement& row, int32_t row_value, uint32_t colour = 0xFFFFFFFF) {
    TakeDraws();
    row.DrawInList(&window, 20, 10, row_value, colour);
    return TakeDraws();
  }

  std::vector<Call> Replay(const std::function<void()>& calls) {
    TakeDraws();
    calls();
    return TakeDraws();
  }

  // The vertices are compared byte for byte, with no tolerance: position, colour and texture
  // coordinates must come out of the same arithmetic. This works because both sides go through the
  // same window drawing functions.
  static bool Same(const Call& a, const Call& b) {
    return a.state == b.state && std::memcmp(a.v, b.v, sizeof a.v) == 0;
  }

  // Strips are compared in order, so the expected calls must be listed in the order the row makes
  // them, back to front. A differing count does not stop the comparison, so the report can still
  // name the first strip that differs; after that one it returns, as later strips would mostly
  // repeat the same shift.
  void ExpectDraws(CElement& row, int32_t row_value, uint32_t colour,
                   const std::function<void()>& expected_calls) {
    const std::vector<Call> drawn = Drawn(row, row_value, colour);
    const std::vector<Call> expected = Replay(expected_calls);
    // Two empty lists would compare equal, so an expectation that draws nothing is refused.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(drawn.size(), expected.size()) << "row value " << std::hex << row_value;
    for (size_t i = 0; i < std::min(drawn.size(), expected.size()); ++i) {
      if (!Same(drawn[i], expected[i])) {
        const PixelBox d = Pixels(drawn[i]), e = Pixels(expected[i]);
        ADD_FAILURE() << "row value " << std::hex << row_value << std::dec << ", strip " << i
                      << " drawn at " << d.x0 << "," << d.y0 << "-" << d.x1 << "," << d.y1
                      << " colour " << std::hex << drawn[i].v[0].color << std::dec
                      << ", expected " << e.x0 << "," << e.y0 << "-" << e.x1 << "," << e.y1
                      << " colour " << std::hex << expected[i].v[0].color;
        return;
      }
    }
  }

  // Two row values draw the same.
  void ExpectSameDraws(CElement& row, int32_t a, int32_t b) {
    const std::vector<Call> first = Drawn(row, a);
    const std::vector<Call> second = Drawn(row, b);
    // The sizes must match before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(first.size(), second.size()) << std::hex << a << " " << b;
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_TRUE(Same(first[i], second[i])) << std::hex << a << " " << b << " strip " << i;
    }
  }

  // The two icon passes of an item row: shadow, then the tinted icon.
  void ItemIcon(int32_t icon, uint32_t colour) {
    // A sheet holds 64 icons, 8 to a row. Icon 283 is on sheet 283 / 64 = 4 at column 283 % 8 = 3
    // and row (283 / 8) % 8 = 3, so its source corner is (96, 96).
    TextureHandle& sheet = ItemSheet(icon / 64);
    const int32_t sx = 32 * (icon % 8), sy = 32 * ((icon / 8) % 8);
    DrawWindowSpriteClipped(&window, sheet, 0, sx, sy, 32, 32, 19, 8, 0x80000000);
    DrawWindowSpriteClipped(&window, sheet, 0, sx, sy, 32, 32, 20, 6, colour);
  }
  void ItemName(const char* name, uint32_t c) { DrawWindowText(&window, name, 0, 60, 14, c, 0); }

  CPlaneWindow window;
  std::vector<std::string> files;
};

TEST_F(RecordDrawing, ItemRowShowsIconNameAndCharges) {
  CItemData& herb = *ItemTable[256];  // produce, icon 256: sheet 4, cell (0, 0)
  // The row colour tints the icon alone; the name and the count keep text colour 0.
  ExpectDraws(herb, WithCount(3), 0xFF00FFFF, [&] {
    ItemIcon(256, 0xFF00FFFF);
    ItemName("薬草", 0);
    DrawWindowText(&window, "( 3 )", 0, 210, 14, 0, 0);
  });
  // Spent produce is greyed and shows no count.
  ExpectDraws(herb, WithCount(0), 0xFFFFFFFF, [&] {
    ItemIcon(256, 0xFFFFFFFF);
    ItemName("薬草", kGrey);
  });
  // Icon 319, the blank cell, is the last cell of sheet 4.
  ExpectDraws(*ItemTable[272], 0, 0xFFFFFFFF, [&] {
    // Written out instead of calling ItemIcon, so the cell arithmetic of that helper is checked
    // against fixed numbers as well: 319 / 64 = 4, and column and row 7 give 7 * 32 = 224.
    DrawWindowSpriteClipped(&window, ItemSheet(4), 0, 224, 224, 32, 32, 19, 8, 0x80000000);
    DrawWindowSpriteClipped(&window, ItemSheet(4), 0, 224, 224, 32, 32, 20, 6, 0xFFFFFFFF);
    ItemName("", 0);
  });
}

// A stackable item shows its quantity from 2 on; other use items from 1 on.
TEST_F(RecordDrawing, ItemCountsShowFromTwoOnForStacks) {
  CItemData& key = *ItemTable[313];
  // One piece of a stack looks the same as a row that was not asked for a count.
  ExpectSameDraws(key, WithCount(1), 0);
  ExpectDraws(key, WithCount(2), 0xFFFFFFFF, [&] {
    ItemIcon(301, 0xFFFFFFFF);
    ItemName("紫のカギ", 0);
    DrawWindowText(&window, "x 2", 0, 210, 14, 0, 0);
  });
  // Charges are written in brackets and quantities with an x, so item 331 shows its single use
  // where item 313 would show nothing.
  ExpectDraws(*ItemTable[331], WithCount(1), 0xFFFFFFFF, [&] {
    ItemIcon(283, 0xFFFFFFFF);
    ItemName("裏庭のカギ", 0);
    DrawWindowText(&window, "( 1 )", 0, 210, 14, 0, 0);
  });
  // Equipment shows no count.
  ExpectSameDraws(*ItemTable[0], WithCount(5), 0);
}

// GreyInField and GreyInBattle grey an item that cannot be used in that place, so the outcome
// depends on the record; Grey applies without asking it. Greying reaches the name, while the icon
// keeps the row colour.
TEST_F(RecordDrawing, ItemGreyingBits) {
  struct Case {
    int32_t id;
    int32_t row_value;
    bool grey;
  } cases[] = {
      {256, ItemRowFlags::GreyInField, false},   // field-and-battle produce
      {260, ItemRowFlags::GreyInField, true},    // battle only
      {284, ItemRowFlags::GreyInField, false},   // field only
      {284, ItemRowFlags::GreyInBattle, true},
      {256, ItemRowFlags::GreyInBattle, false},
      {0, ItemRowFlags::GreyInBattle, true},     // equipment is no use item
      {288, ItemRowFlags::GreyInField, false},
      {288, ItemRowFlags::GreyInBattle, true},
      {0, ItemRowFlags::Grey, true},
      {256, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.id << " row value " << c.row_value);
    CItemData& item = *ItemTable[c.id];
    ExpectDraws(item, c.row_value, 0xFFFFFFFF, [&] {
      ItemIcon(item.Icon, 0xFFFFFFFF);
      ItemName(item.Name, c.grey ? kGrey : 0);
    });
  }
}

TEST_F(RecordDrawing, ItemPrices) {
  // Gold equals the price of item 258, so that row also pins the border: a price of exactly what
  // the party holds is affordable.
  FakeRecordSources().Gold = 500;
  // Affordable, too dear, and "no item", which is greyed and shows no price.
  ExpectDraws(*ItemTable[258], ItemRowFlags::BuyPrice, 0xFFFFFFFF, [&] {
    ItemIcon(257, 0xFFFFFFFF);
    DrawWindowText(&window, "500 M", 0, 20, 14, 0, kRight);
    ItemName("命の草", 0);
  });
  // 2000 is more than the 500 held, so both price and name turn grey, but the icon does not.
  ExpectDraws(*ItemTable[259], ItemRowFlags::BuyPrice, 0xFFFFFFFF, [&] {
    ItemIcon(257, 0xFFFFFFFF);
    DrawWindowText(&window, "2000 M", 0, 20, 14, kGrey, kRight);
    ItemName("奇跡の草", kGrey);
  });
  ExpectDraws(*ItemTable[416], ItemRowFlags::BuyPrice, 0xFFFFFFFF,
              [&] { ItemName("  ．．． ", kGrey); });
  ExpectDraws(*ItemTable[125], ItemRowFlags::SellPrice, 0xFFFFFFFF, [&] {
    ItemIcon(319, 0xFFFFFFFF);
    DrawWindowText(&window, "40 M", 0, 20, 14, 0, kRight);
    ItemName("", 0);
  });
  // Selling has no effect on the "no item" row, not even the grey that the buying bit gives it.
  ExpectSameDraws(*ItemTable[416], ItemRowFlags::SellPrice, 0);
}

TEST_F(RecordDrawing, ItemStorehouseAndFarmCounts) {
  FakeRecordSources().ItemStock[0] = 7;
  ExpectDraws(*ItemTable[0], ItemRowFlags::StoreCount, 0xFFFFFFFF, [&] {
    ItemIcon(0, 0xFFFFFFFF);
    DrawWindowText(&window, "7", 0, 20, 14, 0, kRight);
    DrawWindowText(&window, "×", 0, 50, 14, 0, kRight);
    ItemName("鉄の剣", 0);
  });
  ExpectSameDraws(*ItemTable[416], ItemRowFlags::StoreCount, 0);

  // Crops is counted from the first produce, so entry 0 belongs to item 256. The row shows what is
  // left and then the total: with 2 of 5 taken, " 3 /" and " 5". The remainder stops at 0, so 7
  // taken reads the same as 5, and the row turns grey once nothing is left.
  FakeRecordSources().Crops[0] = 5;
  struct Case {
    int32_t taken;
    const char* left;
    bool grey;
  } cases[] = {{0, " 5 /", false}, {2, " 3 /", false}, {5, " 0 /", true}, {7, " 0 /", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "taken " << c.taken);
    const uint32_t colour = c.grey ? kGrey : 0;
    // The number already taken travels in the row value from bit 24 up, next to the farm bit.
    ExpectDraws(*ItemTable[256], ItemRowFlags::Farm | (c.taken << 24), 0xFFFFFFFF, [&] {
      ItemIcon(256, 0xFFFFFFFF);
      DrawWindowText(&window, c.left, 0, 50, 14, colour, kRight);
      DrawWindowText(&window, " 5", 0, 20, 14, colour, kRight);
      ItemName("薬草", colour);
    });
  }
  // The farm bit means nothing outside the produce.
  ExpectSameDraws(*ItemTable[300], ItemRowFlags::Farm, 0);
}

// Items 93 and 94 lie on either side of the border between weapons and armour. For produce the
// same calls are replayed with colour 0 and an empty label, and the row has to match whatever
// strips they give.
TEST_F(RecordDrawing, ItemKindBandsAndSecondWeapon) {
  struct Case {
    int32_t id;
    uint32_t band;
    const char* label;
    uint32_t label_colour;
  } cases[] = {
      {0, 0x40FF80FF, "MainWeapon", 0xFFB00000}, {93, 0x40FF80FF, "MainWeapon", 0xFFB00000},
      {94, 0x40B0B0FF, "Armor", 0xFF0000B0},     {122, 0x4080FFFF, "Shield", 0xFF00B000},
      {138, 0x4080FFFF, "Helm", 0xFF00B000},     {154, 0x4080FFFF, "Glove", 0xFF00B000},
      {170, 0x4080FFFF, "Shoes", 0xFF00B000},    {186, 0x4080FFFF, "Talisman", 0xFF00B000},
      {256, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.id);
    CItemData& item = *ItemTable[c.id];
    ExpectDraws(item, ItemRowFlags::KindBand, 0xFFFFFFFF, [&] {
      // The band and its label come before the icon and the name, so that they lie behind them.
      FillWindowRect(&window, 50, 22, 1000, 10, c.band);
      DrawWindowText(&window, c.label, 2, 196, 22, c.label_colour, 0);
      ItemIcon(item.Icon, 0xFFFFFFFF);
      ItemName(item.Name, 0);
    });
  }
  // The second weapon has a mark of its own: a band 4 lower and 4 thinner than the kind band, with
  // another label and colour.
  ExpectDraws(*ItemTable[18], ItemRowFlags::SubWeapon, 0xFFFFFFFF, [&] {
    FillWindowRect(&window, 50, 26, 1000, 6, 0x40FF8000);
    DrawWindowText(&window, "SubWeapon", 2, 196, 22, 0xFFB08000, 0);
    ItemIcon(ItemTable[18]->Icon, 0xFFFFFFFF);
    ItemName("鉄の槍", 0);
  });
}

// The new mark blinks through cells 1, 0, 2, 0 of the system sheet, ten
// frames each; "no item" has none.
TEST_F(RecordDrawing, ItemNewMarkBlinks) {
  // The step is play time / 10, wrapping after four. Time 20 is step 2, cell 2, so y = 144 + 2 *
  // 16 = 176; 35 is step 3, back on cell 0 at 144; 40 starts over with cell 1 at 160.
  struct Case {
    int32_t play_time;
    int32_t source_y;
  } cases[] = {{0, 160}, {9, 160}, {10, 144}, {20, 176}, {35, 144}, {40, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "play time " << c.play_time);
    FakeWindowSources().Playtime = c.play_time;
    ExpectDraws(*ItemTable[288], ItemRowFlags::NewMark, 0xFFFFFFFF, [&] {
      ItemIcon(288, 0xFFFFFFFF);
      DrawWindowSpriteClipped(&window, System(), 0, 64, c.source_y, 48, 16, 0, 22, 0xFFFFFFFF);
      ItemName("ガーネット", 0);
    });
  }
  ExpectSameDraws(*ItemTable[416], ItemRowFlags::NewMark, 0);
}

TEST_F(RecordDrawing, SkillRows) {
  CSkillData& ability = SkillTable[168];
  // The row colour has no effect on a skill row: the icon is drawn white and the text in colour 0.
  ExpectDraws(ability, 0, 0xFF00FF00, [&] {
    DrawWindowSpriteClipped(&window, System(), 0, 192, 32, 32, 32, 20, 8, 0xFFFFFFFF);
    DrawWindowText(&window, "LP +15％", 0, 60, 16, 0, 0);
  });
  // The learned band and its text are drawn first, so the icon and the name stay readable on top
  // of them.
  ExpectDraws(ability, SkillRowFlags::Learned, 0, [&] {
    FillWindowRect(&window, 20, 18, 999, 16, 0x40FF80FF);
    DrawWindowText(&window, "習得済！", 0, 10, 16, 0xFFFF0000, kRight);
    DrawWindowSpriteClipped(&window, System(), 0, 192, 32, 32, 32, 20, 8, 0xFFFFFFFF);
    DrawWindowText(&window, "LP +15％", 0, 60, 16, 0, 0);
  });
  // Special moves the name from x 60 to 90 to make room for the tag. The line and the tag come
  // last, over the rest of the row.
  ExpectDraws(SkillTable[0], SkillRowFlags::Special, 0, [&] {
    DrawWindowSpriteClipped(&window, System(), 0, 192, 0, 32, 32, 20, 8, 0xFFFFFFFF);
    DrawWindowText(&window, "LPアップ Lv. 1", 0, 90, 16, 0, 0);
    FillWindowRect(&window, 10, 10, 999, 2, 0xFF808040);
    DrawWindowText(&window, "Special！", 2, 40, 32, 0xFFFF0000, 0);
  });
  // A small special row keeps the indent 20 and stretches its icon to 24.
  ExpectDraws(SkillTable[274], SkillRowFlags::Special | SkillRowFlags::Small, 0, [&] {
    DrawWindowSprite(&window, System(), 0, 224, 32, 32, 32, 20, 8, 24, 24, 0xFFFFFFFF);
    DrawWindowText(&window, "鷹の目", 2, 40, 14, 0, 0);
    FillWindowRect(&window, 10, 10, 999, 2, 0xFF808040);
    DrawWindowText(&window, "Special！", 2, 40, 30, 0xFFFF0000, 0);
  });
  // Placeholders have no icon and no tag.
  ExpectDraws(SkillTable[262], SkillRowFlags::Special, 0, [&] {
    DrawWindowText(&window, " --- ", 0, 90, 16, 0, 0);
    FillWindowRect(&window, 10, 10, 999, 2, 0xFF808040);
  });
  // The empty skill needs no flag to lose its icon and has a name of its own, unlike the
  // placeholders in the table.
  ExpectDraws(EmptySkill(), 0, 0, [&] { DrawWindowText(&window, "－－－", 0, 60, 16, 0, 0); });
  // Hiding an ability replaces its name but leaves the icon, in contrast to a hidden command
  // skill.
  ExpectDraws(ability, SkillRowFlags::Hidden, 0, [&] {
    DrawWindowSpriteClipped(&window, System(), 0, 192, 32, 32, 32, 20, 8, 0xFFFFFFFF);
    DrawWindowText(&window, "？？？", 0, 60, 16, 0, 0);
  });
}

// A command skill draws its action's row without the skill level; hidden, it
// shows "？？？" and no action icon.
TEST_F(RecordDrawing, CommandSkillRowsDrawTheirAction) {
  // The action's own row serves as the expected drawing here, so this test covers just the
  // position, the flags and the colour handed on. What an action row looks like is checked by the
  // action tests below.
  CSkillData& command = SkillTable[48];
  // The action is drawn at (28, 16), 8 right and 6 down from the row, and always gets white
  // instead of the row's colour. A small row moves it to (26, 14).
  ExpectDraws(command, 0, 0xFF00FF00, [&] {
    ActionTable[8].DrawInList(&window, 28, 16, ActionRowFlags::NoLevel, 0xFFFFFFFF);
  });
  const int32_t small_special =
      SkillRowFlags::Small | SkillRowFlags::Special | SkillRowFlags::Learned;
  ExpectDraws(command, small_special, 0, [&] {
                FillWindowRect(&window, 20, 18, 999, 16, 0x40FF80FF);
                DrawWindowText(&window, "習得済！", 0, 10, 16, 0xFFFF0000, kRight);
                ActionTable[8].DrawInList(&window, 26, 14, 0x1A, 0xFFFFFFFF);
                FillWindowRect(&window, 10, 10, 999, 2, 0xFF808040);
                DrawWindowText(&window, "Special！", 2, 40, 30, 0xFFFF0000, 0);
              });
  ExpectDraws(command, SkillRowFlags::Hidden, 0,
              [&] { DrawWindowText(&window, "？？？", 0, 60, 16, 0, 0); });
}

// The icon's cell follows the kind of action and its colour the category, multiplied by the row
// colour: the grey 0xFF808080 on the fire row about halves each colour channel. Text is not
// tinted.
TEST_F(RecordDrawing, ActionRowIconIsAdditiveAndCategoryColoured) {
  struct Case {
    int32_t id;
    uint32_t colour;
    int32_t source_x;
    uint32_t icon_colour;
  } cases[] = {
      {53, 0xFFFFFFFF, 160, 0xFF404040},  // magic of no element: grey
      {54, 0xFF808080, 160, 0xFFFF0060},  // fire
      {62, 0xFFFFFFFF, 160, 0xFF0030FF},  // ice
      {78, 0xFFFFFFFF, 160, 0xFFFF3000},  // earth
      {128, 0xFFFFFFFF, 80, 0xFF404040},  // item use: no category
      {1, 0xFFFFFFFF, 96, 0xFF2040FF},    // sword
      {38, 0xFFFFFFFF, 144, 0xFF00FF40},  // bow
      {92, 0xFFFFFFFF, 176, 0xFF3080FF},  // support (element bits draw no colour)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.id);
    CComSkillData& action = ActionTable[c.id];
    const uint32_t tint = MultiplyColor(c.colour, c.icon_colour);
    ExpectDraws(action, 0, c.colour, [&] {
      // The frame is 18 x 18 from (19, 9), so it shows one pixel around the 16 x 16 icon at (20,
      // 10).
      FillWindowRect(&window, 19, 9, 18, 18, 0xFF808040);
      SetBlendMode(BlendAdditive);
      DrawWindowSpriteClipped(&window, System(), 0, c.source_x, 48, 16, 16, 20, 10, 0x60FFFFFF);
      DrawWindowSpriteClipped(&window, System(), 0, c.source_x, 48, 16, 16, 20, 10, tint);
      SetBlendMode(BlendNormal);
      DrawWindowText(&window, action.Name, 0, 45, 10, 0, 0);
      const std::string level = "SLv: " + std::to_string(action.SkillLevel);
      DrawWindowText(&window, level.c_str(), 0, 20, 10, 0, kRight);
    });
  }
  // The icon's two passes are drawn additively, the rest normally.
  const std::vector<Call> drawn = Drawn(ActionTable[54], 0);
  // Strip 0 is the frame, 1 and 2 are the icon's passes and 3 is the first strip of text, so four
  // are needed before they are indexed. A destination factor of One is what makes a pass additive.
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].state.dst_blend, host::BlendFactor::InvSrcAlpha);
  EXPECT_EQ(drawn[1].state.dst_blend, host::BlendFactor::One);
  EXPECT_EQ(drawn[2].state.dst_blend, host::BlendFactor::One);
  EXPECT_EQ(drawn[3].state.dst_blend, host::BlendFactor::InvSrcAlpha);
  // The row has to put the blend mode back, or whatever is drawn next would be added to the
  // picture too.
  EXPECT_EQ(CurrentBlendMode(), BlendNormal);
}

// Elements 5-7 reuse the first three category colours.
TEST_F(RecordDrawing, ActionElementsBeyondEarthReuseCategoryColours) {
  // The element sits in bits 12 to 14, so 0x6020 is element 6, which gets the same colour as the
  // sword row above; element 5 gets the grey of magic without an element.
  struct Case {
    uint32_t flags;
    uint32_t icon_colour;
  } cases[] = {{0x5020, 0xFF404040}, {0x6020, 0xFF2040FF}, {0x7020, 0xFFD0D000}};
  for (const Case& c : cases) {
    CComSkillData action;
    CComSkillData::Define(action, "x", 0, c.flags, 1, 1, 4, {-1});
    const std::vector<Call> drawn = Drawn(action, ActionRowFlags::NoLevel, 0xFFFFFFFF);
    ASSERT_GE(drawn.size(), 3u);
    // Strip 2 is the tinted pass. The row colour is white, so multiplying leaves the category
    // colour as it is.
    EXPECT_EQ(drawn[2].v[0].color, c.icon_colour) << std::hex << c.flags;
  }
}

TEST_F(RecordDrawing, ActionRowValueBits) {
  CComSkillData& action = ActionTable[69];  // ice, skill level 4
  const uint32_t tint = 0xFF0030FF;
  // Makes the expected frame and two additive passes. The frame follows the icon size plus 2, and
  // the small form needs the stretching call to bring the 16-pixel cell down to 12.
  auto icon = [&](int32_t size, bool small) {
    FillWindowRect(&window, 19, 9, size + 2, size + 2, 0xFF808040);
    SetBlendMode(BlendAdditive);
    for (uint32_t pass : {0x60FFFFFFu, tint}) {
      if (small) {
        DrawWindowSprite(&window, System(), 0, 160, 48, 16, 16, 20, 10, 12, 12, pass);
      } else {
        DrawWindowSpriteClipped(&window, System(), 0, 160, 48, 16, 16, 20, 10, pass);
      }
    }
    SetBlendMode(BlendNormal);
  };
  // Indent moves the name 30 to the right, from 45 to 75. Unusable greys the name and the level,
  // but not the icon.
  ExpectDraws(action, ActionRowFlags::Unusable | ActionRowFlags::Indent, 0xFFFFFFFF, [&] {
    icon(16, false);
    DrawWindowText(&window, "スノーマンラッシュ", 0, 75, 10, kGrey, 0);
    DrawWindowText(&window, "SLv: 4", 0, 20, 10, kGrey, kRight);
  });
  // Without the level the name starts at 52 instead of 45.
  ExpectDraws(action, ActionRowFlags::NoLevel, 0xFFFFFFFF, [&] {
    icon(16, false);
    DrawWindowText(&window, "スノーマンラッシュ", 0, 52, 10, 0, 0);
  });
  ExpectDraws(action, ActionRowFlags::Small | ActionRowFlags::Indent, 0xFFFFFFFF, [&] {
    icon(12, true);
    DrawWindowText(&window, "スノーマンラッシュ", 2, 64, 10, 0, 0);
    DrawWindowText(&window, "SLv: 4", 2, 20, 10, 0, kRight);
  });
  // Hidden also drops the level, which would otherwise give something away, but the name stays at
  // 45 and the icon keeps its category colour.
  ExpectDraws(action, ActionRowFlags::Hidden, 0xFFFFFFFF, [&] {
    icon(16, false);
    DrawWindowText(&window, "？？？", 0, 45, 10, 0, 0);
  });
}

TEST_F(RecordDrawing, StatusRows) {
  // BARRIER! shows its count; the icon is on sheet 1, row 0.
  ExpectDraws(StatusTable[16], 3, 0xFF00FF00, [&] {
    DrawWindowSpriteClipped(&window, StatusSheet(1), 0, 0, 0, 32, 32, 20, 8, 0xFFFFFFFF);
    DrawWindowText(&window, "バリア", 0, 60, 16, 0, 0);
    DrawWindowText(&window, "( 3 )", 0, 30, 16, 0, kRight);
  });
  ExpectDraws(StatusTable[0], 3, 0xFF00FF00, [&] {
    DrawWindowSpriteClipped(&window, StatusSheet(0), 0, 0, 0, 32, 32, 20, 8, 0xFFFFFFFF);
    DrawWindowText(&window, "毒", 0, 60, 16, 0, 0);
  });
  // The icon steps every 16 frames; statuses 8-15 sit in the right half.
  struct Case {
    // Sixteen statuses share a sheet. Status 26 is on sheet 26 / 16 = 1 as number 10 there: the
    // right half, row 10 - 8 = 2. At time 32 the step is 32 / 16 = 2, so the column is 4 + 2 = 6.
    // Time 64 wraps back to step 0.
    int32_t id, play_time, column, row, sheet;
  } cases[] = {
      {9, 0, 4, 1, 0}, {9, 16, 5, 1, 0}, {9, 63, 7, 1, 0}, {9, 64, 4, 1, 0},
      {26, 32, 6, 2, 1}, {25, 16, 5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.id << " play time " << c.play_time);
    FakeWindowSources().Playtime = c.play_time;
    CStatusData& status = StatusTable[c.id];
    ExpectDraws(status, 2, 0, [&] {
      DrawWindowSpriteClipped(&window, StatusSheet(c.sheet), 0, 32 * c.column, 32 * c.row, 32, 32,
                              20, 8, 0xFFFFFFFF);
      DrawWindowText(&window, status.Name, 0, 60, 16, 0, 0);
      if (status.ShowCount) DrawWindowText(&window, "( 2 )", 0, 30, 16, 0, kRight);
    });
  }
}

// Music and category rows draw as plain rows: the name in the row value's colour.
TEST_F(RecordDrawing, MusicAndCategoryRowsDrawTheirName) {
  // The row value is the text colour here. The cast is needed because 0xFFB00000 does not fit a
  // positive int32_t; the row colour passed beside it has no effect.
  ExpectDraws(BGMTable[2], static_cast<int32_t>(0xFFB00000), 0xFFFFFFFF,
              [&] { DrawWindowText(&window, "Home Town", 0, 20, 10, 0xFFB00000, 0); });
  ExpectDraws(ItemCategoryTable[1], 0, 0xFFFFFFFF,
              [&] { DrawWindowText(&window, "武器 - 剣", 0, 20, 10, 0, 0); });
}

}  // namespace
