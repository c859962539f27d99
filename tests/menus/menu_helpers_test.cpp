/*
 * Checks the helpers that turn game state into menu rows, and the selector that steps through
 * party members. The tests write GameState and other globals directly, call a helper, then compare
 * the rows, flags, panel targets or draws that result. A key press is simulated by setting the
 * key's counter before Update. The drawing test also depends on the exact number of Update calls,
 * because the arrow cells follow from it.
 */
#include "menus/menu_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/item_data.h"
#include "datagen/bmp_writer.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "menus/member_selector.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/chara_data_windows.h"
#include "ui/golden_draws.h"
#include "ui/list_window.h"

namespace {

class MenuHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    GameState = {};
    NewGame(GameState);
    ResetInput();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
  }
  // The game state, key counters, panels and loader mode outlive a test, so they are put back here
  // to keep one test from shaping the next.
  void TearDown() override {
    GameState = {};
    ResetInput();
    ForgetMemberPanels();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
  }
  static std::vector<int32_t> ItemsOf(const CListWindow& list) {
    std::vector<int32_t> items;
    for (int32_t i = 0; i < list.Count; ++i) items.push_back(list.Rows[i]->Value);
    return items;
  }
};

TEST_F(MenuHelpers, AMembersRowsCarryEquippedCountAndSubWeaponFlags) {
  CPlayerData member;
  member.ListSize = 7;
  for (int32_t row = 0; row < 7; ++row) member.Items[row] = {10 + row, row};
  member.MainWeaponRow = 0;
  member.SecondWeaponRow = 1;
  member.ArmourRow = 3;
  member.AccessorySlots = 1;
  member.AccessoryRows[0] = 4;
  member.Items[8] = {99, 1};  // beyond the list: not shown
  int32_t items[kMemberItemRows];
  int32_t flags[kMemberItemRows];
  EXPECT_EQ(GetCharacterItems(member, items, flags), 7);
  // Worn rows hold 0x1, the second weapon 0x100, and unworn rows 0x400 with the row's second
  // number in the upper half. Row 2 gives 2 << 16 | 0x400 = 0x20400, while row 3, worn as armour,
  // gives plain 0x1 without its 3. The eighth entry is the first row past ListSize 7.
  const int32_t expected_flags[8] = {0x1, 0x100, 2 << 16 | 0x400, 0x1, 0x1, 5 << 16 | 0x400,
                                     6 << 16 | 0x400, 0};
  for (int32_t row = 0; row < 8; ++row) {
    EXPECT_EQ(flags[row], expected_flags[row]) << row;
    EXPECT_EQ(items[row], row < 7 ? 10 + row : ItemId::None) << row;
  }

  // The second weapon's row is marked even when an accessory slot points at it.
  member.AccessoryRows[0] = 1;
  GetCharacterItems(member, items, flags);
  EXPECT_EQ(flags[1], 0x100);

  // Rows beyond the list stay clear, whatever points at them.
  member.AccessorySlots = 2;
  // Slot 1 now counts, but row 9 lies past ListSize 7, so marking must be bounded by the list and
  // not just by AccessorySlots.
  member.AccessoryRows[1] = 9;
  GetCharacterItems(member, items, flags);
  for (int32_t row = 7; row < kMemberItemRows; ++row) EXPECT_EQ(flags[row], 0) << row;
}

TEST_F(MenuHelpers, StorehouseRowsByCategory) {
  std::fill(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), 0);
  CListWindow list;
  FillStorehouseCategory(-1, list, 10, false);
  EXPECT_EQ(ItemsOf(list), std::vector<int32_t>{ItemId::None}) << "never an empty list";
  EXPECT_EQ(list.X, 10);
  EXPECT_EQ(list.Y, 45);
  EXPECT_EQ(list.Width, 320);
  EXPECT_EQ(list.VisibleRows, 15);

  GameState.ItemStock[300] = 2;
  GameState.ItemStock[5] = 1;
  GameState.ItemStock[400] = 4;
  FillStorehouseCategory(-1, list, 0, true);
  // Rows follow item numbers, not the order the stock was set, with one row per item whatever its
  // count. The single None shows that a fill replaces the earlier rows.
  EXPECT_EQ(ItemsOf(list), (std::vector<int32_t>{ItemId::None, 5, 300, 400}));
  EXPECT_EQ(list.RowValues, (std::vector<int32_t>{0, 0x20, 0x20, 0x20}));

  // A category holds only its own range; a mask joins categories in table order.
  int32_t of_five = -1;
  // EndItem is exclusive. The search starts at 1, so category 0 can't be picked.
  for (int32_t k = 1; k < ItemCategoryTable.Count; ++k) {
    if (ItemCategoryTable[k].FirstItem <= 5 && 5 < ItemCategoryTable[k].EndItem) of_five = k;
  }
  ASSERT_GT(of_five, 0);
  FillStorehouseCategory(of_five, list, 0, false);
  EXPECT_EQ(ItemsOf(list), std::vector<int32_t>{5});
  list.SetCursor(0);
  // Bit k of the mask selects category k, and the last argument puts the None row on top.
  FillStorehouseByMask(list, 1 << of_five, true);
  EXPECT_EQ(ItemsOf(list), (std::vector<int32_t>{ItemId::None, 5}));
}

TEST_F(MenuHelpers, IncItemCountCountsAllButProduceUpToNinetyNine) {
  struct Case {
    // 256 and 287 are tested as uncounted, with 255 and 288 as their counted neighbours; 98 to 99
    // is the last step up.
    int32_t item, before, after;
  } cases[] = {{0, 0, 1}, {255, 3, 4}, {256, 0, 0}, {287, 0, 0}, {288, 0, 1}, {415, 98, 99},
               {10, 99, 99}};
  for (const Case& c : cases) {
    GameState.ItemStock[c.item] = c.before;
    IncItemCount(c.item);
    EXPECT_EQ(GameState.ItemStock[c.item], c.after) << c.item;
  }
  // -1 is no valid index into the stock, so it has to be rejected before the array is touched. No
  // expectation follows: the calls just have to return.
  IncItemCount(ItemId::None);
  IncItemCount(-1);
}

TEST_F(MenuHelpers, MemberSelectorSkipsEmptySlots) {
  const int32_t slots[8] = {-1, 5, -1, 1, -1, -1, 7, -1};
  std::copy(std::begin(slots), std::end(slots), GameState.PartySlots);
  std::fill(GameState.PartySlots + 8, GameState.PartySlots + 19, -1);
  MemberPanels[6].SetHome(650, 380);
  // Moves the target away from home first, so the 650 expected below shows that Init sent the
  // panel back.
  MemberPanels[6].MoveTo(0, 0);

  MemberSelector selector;
  // Slot 6 is occupied but in the reserve, which is off here, so Init falls back to slot 1.
  selector.Init(6, false, 100, 200);
  EXPECT_EQ(selector.Slot, 1) << "the first occupied active slot";
  EXPECT_EQ(MemberPanels[6].TargetX, 650) << "the reserve slot's panel went home";
  EXPECT_EQ(MemberPanels[1].TargetX, 100);
  EXPECT_EQ(MemberPanels[1].TargetY, 200);
  EXPECT_EQ(selector.FindNext(+1), 3);
  EXPECT_EQ(selector.FindNext(-1), 3) << "wraps below 0 to slot 3";

  selector.IncludeReserve = true;
  // From slot 1 the walk passes empty 0, wraps to 18 and goes down over empty 18 to 7. FindNext
  // only looks; Slot stays 1.
  EXPECT_EQ(selector.FindNext(-1), 6) << "with the reserve the walk wraps over 19 slots";

  // The press only, and with only one member a step stays.
  selector.IncludeReserve = false;
  SoundEffectLog sounds;
  GameSystem.VirtualKeyCounters[KeyRight] = 1;
  EXPECT_EQ(selector.Update(true), 3);
  EXPECT_EQ(selector.ArrowFlash, 12);
  EXPECT_FALSE(selector.LastLeft);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  // A counter of 21 stands for a held key, which doesn't step again. Update returns -1 for no
  // step, yet the flash still counts down from 12 to 11.
  GameSystem.VirtualKeyCounters[KeyRight] = 21;
  EXPECT_EQ(selector.Update(true), -1);
  EXPECT_EQ(selector.ArrowFlash, 11);
  GameSystem.VirtualKeyCounters[KeyRight] = 1;
  EXPECT_EQ(selector.Update(false), -1) << "no input";
  EXPECT_TRUE(sounds.Take().empty()) << "no step, no sound";
  GameSystem.VirtualKeyCounters[KeyRight] = 0;
  GameSystem.VirtualKeyCounters[KeyLeft] = 1;
  EXPECT_EQ(selector.Update(true), 1);
  EXPECT_TRUE(selector.LastLeft);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  GameSystem.VirtualKeyCounters[KeyLeft] = 0;

  // The selector is standing on slot 1 as it empties; the walk still starts there and passes empty
  // 2 to reach 3.
  GameState.PartySlots[1] = -1;
  EXPECT_EQ(selector.Step(+1), 3);
  GameState.PartySlots[0] = 2;
  EXPECT_EQ(selector.Step(+1), 0) << "past slot 3 the walk wraps to slot 0";
}

TEST_F(MenuHelpers, RosterPanelsWaitRightOfTheScreenDimmed) {
  GameState.PartySlots[4] = 6;
  SetupRosterPanels();
  // X and Y are checked, not the targets: the panels are placed at once instead of sliding there.
  for (int32_t slot = 4; slot < 19; ++slot) {
    EXPECT_EQ(MemberPanels[slot].X, 650) << slot;
    EXPECT_EQ(MemberPanels[slot].Y, 380) << slot;
    EXPECT_TRUE(MemberPanels[slot].Reserve) << slot;
    EXPECT_EQ(MemberPanels[slot].CharacterId, GameState.PartySlots[slot]) << slot;
  }
}

// The chosen panel drawn selected between its two arrows: a normal arrow
// steps through its cells every 20 frames; the arrow of the last move is lit
// for the 12 frames after it.
class MemberSelectorDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    GameState = {};
    NewGame(GameState);
    LoadTextureAsync(SystemSheet, sheet_path.c_str(), datagen::kColourKey);
  }
  // Undoes SetUp in reverse, releasing the sheet before the base fixture is torn down.
  void TearDown() override {
    SystemSheet.Release();
    ForgetMemberPanels();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
  // The drawing at (100, 200) with the left and right arrows' cells.
  static std::vector<Expected> Golden(int32_t slot, int left, int right) {
    // The arrows sit relative to the panel at (100, 200): x is 100 - 16 = 84 and 100 + 304 = 404,
    // y is 200 + 58 = 258. Both use the same row of cells, the left one mirrored. The panel's part
    // comes from its own DrawStatus, so its look isn't spelled out here.
    return {
        PartBy([slot] { MemberPanels[slot].DrawStatus(true); }),
        SpriteAt(left, 32, 32, 16, 84, 258, 32, 16, 0xFFFFFFFF, kFlipHorizontal, &SystemSheet),
        SpriteAt(right, 32, 32, 16, 404, 258, 32, 16, 0xFFFFFFFF, 0, &SystemSheet),
    };
  }
};

TEST_F(MemberSelectorDrawing, ArrowsCycleEveryTwentyFramesAndTheLastMoveLights) {
  for (int32_t slot = 0; slot < 4; ++slot) MemberPanels[slot].Setup(0, 0, GameState.PartySlots[slot], false);
  MemberSelector selector;
  selector.Init(1, false, 100, 200);
  // The frames straddle each change of an 80-frame cycle: cells 64, 96, 64, 128, for 20 frames
  // each.
  const struct {
    int32_t frame;
    int cell;
  } cycle[] = {{0, 64}, {19, 64}, {20, 96}, {39, 96}, {40, 64}, {59, 64}, {60, 128}, {79, 128}, {80, 64}};
  int32_t frames = 0;  // since Init
  for (const auto& c : cycle) {
    SCOPED_TRACE(c.frame);
    // The count carries over between cases, so going from frame 20 to 39 takes 19 more updates.
    // Update(false) ignores keys but still advances the arrows.
    for (; frames < c.frame; ++frames) selector.Update(false);
    TakeDraws();
    selector.Draw();
    ExpectDrawn(Golden(1, c.cell, c.cell));
  }

  GameSystem.VirtualKeyCounters[KeyLeft] = 1;
  ASSERT_EQ(selector.Update(true), 0);  // the 81st frame
  GameSystem.VirtualKeyCounters[KeyLeft] = 0;
  // The move sets the flash to 12 on frame 81, and each pass draws before it updates. The left
  // arrow is therefore lit on frames 81 to 92 and normal again on 93.
  for (int32_t frame = 81; frame <= 93; ++frame) {
    SCOPED_TRACE(frame);
    TakeDraws();
    selector.Draw();
    ExpectDrawn(Golden(0, frame < 93 ? 160 : 64, 64));
    selector.Update(false);
  }
  GameSystem.VirtualKeyCounters[KeyRight] = 1;
  ASSERT_EQ(selector.Update(true), 1);
  GameSystem.VirtualKeyCounters[KeyRight] = 0;
  TakeDraws();
  selector.Draw();
  // The last move was to the right, so the lit cell 160 changes sides.
  ExpectDrawn(Golden(1, 64, 160));

  // An inactive selector draws nothing at all, the panel included.
  selector.Active = false;
  TakeDraws();
  selector.Draw();
  EXPECT_TRUE(TakeDraws().empty());
}

}  // namespace
