/*
 * Runs the farm menu, where herbs are put into the active members' rows, and the seed menu, where
 * held seeds are planted, and checks the game state, sounds and drawing after each key. Both work
 * on GameState: seeds raise FarmPlanted, and the farm turns that into a yield from which held and
 * spent herbs are taken off. The farm menu goes from choosing a crop to choosing a row and back,
 * and charges the herbs only on closing. The seed menu plants a kind as soon as it is shown and
 * then plays an animation by its Timer. Tests set the stock and rows first, because both menus act
 * on them while opening.
 */
#include "menus/farm_menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/item_data.h"
#include "datagen/bmp_writer.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "support/help_files.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/chara_data_windows.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr int32_t kHerb = 256;        // crop 0
constexpr int32_t kOtherHerb = 261;   // crop 5
constexpr int32_t kGem = 290;         // not produce
constexpr int32_t kSeed = 384;

class Farm : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    InitPointerCursor();
    GameState = {};
    NewGame(GameState);
    for (CPlayerData& m : GameState.Characters) {
      // Only the rows from the first use-item row onward are emptied; what a new game puts in the
      // rows before them stays.
      for (int32_t row = HerbRow(m, 0); row < m.ListSize; ++row) m.Items[row] = ItemEntry{};
    }
    // Stock, planted seeds and bag start at nothing, so the counts in a test come only from what
    // it sets itself.
    for (int32_t& n : GameState.ItemStock) n = 0;
    for (int32_t& n : GameState.FarmPlanted) n = 0;
    for (ItemBagEntry& entry : GameState.ItemBag) entry = ItemBagEntry{};
    // Party slots 0 to 3 are the active members. Slot 4 lies just past them, which makes this
    // character joined but not active.
    reserve_ = 5;
    GameState.Joined[reserve_] = 1;
    GameState.PartySlots[4] = reserve_;
    // Each herb gets its own text, so a test can tell from HelpText which one the menu is pointing
    // at.
    WriteItemHelpEntry(kHerb, "herb help");
    WriteItemHelpEntry(kOtherHerb, "other herb help");
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    InitPointerCursor();
    ForgetMemberPanels();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }

  // The use-item rows start after 4 fixed rows and the accessory rows, so the index differs
  // between members. With 2 accessory slots, k = 1 is row 4 + 2 + 1 = 7.
  static int32_t HerbRow(const CPlayerData& m, int32_t k) { return 4 + m.AccessorySlots + k; }
  static CPlayerData& Active(int32_t slot) { return GameState.Characters[GameState.PartySlots[slot]]; }
  static CFarmMenu* Open(int32_t parameter = 256) {
    return dynamic_cast<CFarmMenu*>(OpenMenu(MenuType::FarmMenu, MenuRoot, parameter));
  }
  static CSeedMenu* OpenSeeds() {
    return dynamic_cast<CSeedMenu*>(OpenMenu(MenuType::SeedMenu, MenuRoot, 256));
  }
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  static std::vector<int32_t> RowItems(const CListWindow& list) {
    std::vector<int32_t> items;
    // Only Count rows are read, and an empty row comes back as ItemId::None.
    for (int32_t i = 0; i < list.Count; ++i) items.push_back(list.Rows[i]->Value);
    return items;
  }

  int32_t reserve_ = 0;
};

// Produce outside the active party and in the storehouse goes; any other
// item in a produce row stays, and the active members keep theirs.
TEST_F(Farm, OpeningGivesUpProduceOutsideTheActiveParty) {
  CPlayerData& reserve = GameState.Characters[reserve_];
  reserve.Items[HerbRow(reserve, 0)] = {kHerb, 3};
  reserve.Items[HerbRow(reserve, 1)] = {kGem, 0};
  CPlayerData& absent = GameState.Characters[14];
  absent.Items[HerbRow(absent, 0)] = {kOtherHerb, 1};
  Active(1).Items[HerbRow(Active(1), 0)] = {kHerb, 2};
  // Item 0 must not be taken for an empty row: the member list shows 0 here and ItemId::None in
  // the row below.
  Active(0).Items[HerbRow(Active(0), 0)] = {0, 0};  // item 0 is an item too
  GameState.ItemStock[kHerb] = 4;
  // Stock 256 and 287 are both cleared while 290 stays, so the menu has to treat the two as
  // produce and leave the gem alone.
  GameState.ItemStock[287] = 1;
  GameState.ItemStock[kGem] = 6;
  GameState.FarmPlanted[0] = 30;
  GameState.SpentProduce[0] = 2;

  CFarmMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(reserve.Items[HerbRow(reserve, 0)].Item, ItemId::None);
  EXPECT_EQ(reserve.Items[HerbRow(reserve, 0)].Count, 0);
  EXPECT_EQ(reserve.Items[HerbRow(reserve, 1)].Item, kGem) << "not produce: kept";
  EXPECT_EQ(absent.Items[HerbRow(absent, 0)].Item, ItemId::None);
  EXPECT_EQ(Active(1).Items[HerbRow(Active(1), 0)].Item, kHerb);
  EXPECT_EQ(GameState.ItemStock[kHerb], 0);
  EXPECT_EQ(GameState.ItemStock[287], 0);
  EXPECT_EQ(GameState.ItemStock[kGem], 6);
  // A held herb counts once whatever its charge, so the member's {kHerb, 2} adds 1 and not 2. The
  // reserve's herb adds nothing, as it is given up before the counting.
  EXPECT_EQ(menu->TakenCounts[0], 2 + 1) << "one held by an active member, two spent";
  EXPECT_EQ(RowItems(menu->MemberList)[0], 0);
  EXPECT_EQ(RowItems(menu->MemberList)[1], ItemId::None);
}

TEST_F(Farm, TheCropListShowsWhatIsLeftOfEachPlantedCrop) {
  GameState.FarmPlanted[5] = 2;
  GameState.FarmPlanted[0] = 30;
  Active(0).Items[HerbRow(Active(0), 0)] = {kOtherHerb, 1};
  GameState.SpentProduce[5] = 1;
  CFarmMenu* menu = Open();
  EXPECT_EQ(RowItems(menu->CropList), (std::vector<int32_t>{kHerb, kOtherHerb}));
  // The top byte holds the number taken: crop 5 has one held and one spent, so 2 << 24, and crop 0
  // has none. A crop with nothing left keeps its row. The rows go by crop number, not by the order
  // of planting.
  EXPECT_EQ(menu->CropList.RowValues, (std::vector<int32_t>{0x10, 2 << 24 | 0x10}));
  EXPECT_EQ(menu->CropList.X, 5);
  EXPECT_EQ(menu->CropList.Y, 30);
  EXPECT_EQ(menu->CropList.Width, 320);
  EXPECT_EQ(menu->CropList.VisibleRows, 12);
  // 12 rows of 26 and 32 for the frame make 344, and from Y 30 that ends at 374, where the help
  // window starts.
  EXPECT_EQ(menu->CropList.Height, 12 * 26 + 32) << "down to the help window";
  EXPECT_EQ(menu->InfoWindow.X, 5);
  EXPECT_EQ(menu->InfoWindow.Y, 374);
  EXPECT_EQ(menu->InfoWindow.Width, 320);
  EXPECT_EQ(menu->InfoWindow.Height, 70);
  EXPECT_EQ(menu->MemberList.X, 315);
  EXPECT_EQ(menu->MemberList.Y, 140);
  EXPECT_EQ(menu->MemberList.VisibleRows, Active(0).UseItemRows);
  EXPECT_EQ(menu->MemberList.Height, Active(0).UseItemRows * 26 + 32);
  // The first panel is checked by the place it is moving to, the second by where it stands now.
  EXPECT_EQ(MemberPanels[0].TargetX, 315);
  EXPECT_EQ(MemberPanels[0].TargetY, 40);
  EXPECT_EQ(MemberPanels[1].X, 650) << "the others wait off the screen";
  EXPECT_EQ(MemberPanels[1].Y, 40);
  ASSERT_NE(menu->HelpText, nullptr);
  EXPECT_EQ(std::string(menu->HelpText.get()), "herb help");
}

// Decide takes a crop while some is left; the herb goes into the row under
// the member cursor with no charge, and the crop's count taken grows.
TEST_F(Farm, TakingAHerb) {
  GameState.FarmPlanted[0] = 2;
  CPlayerData& member = Active(0);
  const int32_t last = member.UseItemRows - 1;
  ASSERT_GE(last, 1);
  // All rows but the last are filled, so the cursor has to jump there and not merely stay on row
  // 0.
  for (int32_t k = 0; k < last; ++k) member.Items[HerbRow(member, k)] = {kOtherHerb, 1};
  CFarmMenu* menu = Open();
  SoundEffectLog sounds;
  Frame(KeyDecide);
  // In these tests sound 1 goes with an accepted choice, 0 with a cursor or member change, 2 with
  // cancel, 3 with a herb put into a row and 4 with a refusal.
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  EXPECT_EQ(menu->Phase, CFarmMenu::kChoosingRow);
  EXPECT_EQ(menu->MemberList.Cursor, last) << "on the first empty row";
  EXPECT_EQ(menu->HelpText, nullptr) << "no help for an empty row";
  Frame(KeyUp);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  ASSERT_NE(menu->HelpText, nullptr);
  EXPECT_EQ(std::string(menu->HelpText.get()), "other herb help");
  Frame(KeyDown);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(member.Items[HerbRow(member, last)].Item, kHerb);
  EXPECT_EQ(member.Items[HerbRow(member, last)].Count, 0) << "charged when the farm closes";
  EXPECT_EQ(menu->Phase, CFarmMenu::kChoosingCrop);
  EXPECT_EQ(menu->TakenCounts[0], 1);
  // The row value follows at once, without opening the menu again.
  EXPECT_EQ(menu->CropList.RowValues[0], 1 << 24 | 0x10);
  EXPECT_EQ(RowItems(menu->MemberList)[last], kHerb);

  // No empty row left: the cursor stays, and another herb gives way.
  Frame(KeyDecide);
  EXPECT_EQ(menu->MemberList.Cursor, last);
  Frame(KeyUp);
  Frame(KeyDecide);
  // The herb that was in this row is overwritten, not moved elsewhere.
  EXPECT_EQ(member.Items[HerbRow(member, last - 1)].Item, kHerb);
  EXPECT_EQ(menu->TakenCounts[0], 2);
  sounds.Take();
  // Two planted give two herbs and both are taken, so the choice is refused before the row phase
  // begins.
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4}) << "none left";
  EXPECT_EQ(menu->Phase, CFarmMenu::kChoosingCrop);

  // Ability 320 known by any joined character raises the yield by half.
  GameState.Characters[reserve_].AddAbility(320);
  // Two planted now yield 2 * 3 / 2 = 3, so one is left. The ability came while the menu was open
  // and from a character outside the active four, so the yield has to be worked out at the decide
  // and not kept from the opening.
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1}) << "3 now, 2 taken";
}

TEST_F(Farm, TheMemberRowChoice) {
  GameState.FarmPlanted[0] = 30;
  CPlayerData& first = Active(0);
  CPlayerData& second = Active(1);
  for (int32_t k = 0; k < first.UseItemRows; ++k) first.Items[HerbRow(first, k)] = {kOtherHerb, 1};
  // The gem makes row 1 the first empty row of this member, and it also serves for the refusal
  // further down.
  second.Items[HerbRow(second, 0)] = {kGem, 0};
  CFarmMenu* menu = Open();
  SoundEffectLog sounds;
  Frame(KeyRight);
  EXPECT_EQ(menu->MemberSlot, 0) << "the selector waits for the row phase";
  Frame(KeyDecide);
  EXPECT_EQ(menu->MemberList.Cursor, 0) << "all rows full: the cursor stays on row 0";
  sounds.Take();

  Frame(KeyRight);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  EXPECT_EQ(menu->MemberSlot, 1);
  EXPECT_EQ(menu->MemberList.VisibleRows, second.UseItemRows);
  EXPECT_EQ(RowItems(menu->MemberList)[0], kGem);
  // The cursor is placed anew on a change of member; it does not keep the row it had.
  EXPECT_EQ(menu->MemberList.Cursor, 1) << "the new member's first empty row";
  EXPECT_EQ(MemberPanels[1].TargetX, 315);

  // A row holding another item is refused: the herb never takes its place.
  Frame(KeyUp);
  sounds.Take();
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
  EXPECT_EQ(second.Items[HerbRow(second, 0)].Item, kGem);
  // A refusal leaves the phase alone, so another row or member can be tried straight away.
  EXPECT_EQ(menu->Phase, CFarmMenu::kChoosingRow);

  // A herb gives way to the new one.
  Frame(KeyLeft);
  EXPECT_EQ(menu->MemberSlot, 0);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(first.Items[HerbRow(first, 0)].Item, kHerb);

  // Cancel undoes one step at a time: here it goes from the rows back to the crops, and only a
  // cancel among the crops closes the menu.
  Frame(KeyDecide);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(menu->Phase, CFarmMenu::kChoosingCrop);
  EXPECT_EQ(menu->State, 0);
}

// Closing is a full rest for everybody: damage and spent SP gone, every
// herb charged, the spent herbs forgotten.
TEST_F(Farm, ClosingRestsEverybody) {
  GameState.FarmPlanted[0] = 30;
  GameState.SpentProduce[0] = 3;
  CPlayerData& member = Active(0);
  member.Items[HerbRow(member, 0)] = {kHerb, 0};
  member.Damage = 7;
  GameState.Characters[reserve_].Damage = 9;
  CFarmMenu* menu = Open();
  // The panels need 12 frames to open, and the closing check below relies on starting from exactly
  // 12.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(MemberPanels[2].OpenState, 12);
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(member.Items[HerbRow(member, 0)].Count, UseItemTable[0].FullCount);
  // With a full count of 0 the check above would pass without any charging.
  EXPECT_GT(UseItemTable[0].FullCount, 0);
  EXPECT_EQ(member.Damage, 0);
  EXPECT_EQ(GameState.Characters[reserve_].Damage, 0);
  EXPECT_EQ(GameState.SpentProduce[0], 0);
  EXPECT_GT(MemberPanels[2].OpenState, 12) << "its panels close with it";
  EXPECT_FALSE(menu->Selector.Active);
  EXPECT_EQ(MemberPanels[0].TargetX, MemberPanels[0].HomeX);

  // Opened by the month start menu, the panels stay.
  ResetMenusForTest();
  // Here the opener has set the panels up beforehand. The menu must neither move them to 650 nor
  // close them, so X stays 0 and OpenState never passes 12.
  for (int32_t i = 0; i < 4; ++i) MemberPanels[i].Setup(0, 0, GameState.PartySlots[i], false);
  menu = Open(CFarmMenu::kFromMonthStart);
  EXPECT_FALSE(menu->OwnsPanels);
  EXPECT_EQ(MemberPanels[1].X, 0);
  for (int i = 0; i < 12; ++i) Frame();
  Frame(KeyCancel);
  for (int32_t i = 0; i < 4; ++i) EXPECT_LE(MemberPanels[i].OpenState, 12) << i;
}

TEST_F(Farm, TheDrawing) {
  GameState.FarmPlanted[0] = 30;
  CFarmMenu* menu = Open();
  // Only what Draw itself records may be compared; the list below also fixes the order, which
  // decides what covers what.
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      PartBy([menu] { menu->CropList.Draw(0xFFFFFFFF); }),
      PartBy([menu] { menu->InfoWindow.Draw(0xFFFFFFFF); }),
      PartBy([menu] { DrawWindowTextLines(&menu->InfoWindow, "herb help", 0, -20); }),
      PartBy([menu] { menu->Selector.Draw(); }),
      PartBy([menu] { menu->MemberList.Draw(0xFFFFFFFF); }),
  });
}

// Seeds: every kind held is planted in turn, one animation each.
TEST_F(Farm, SeedsArePlantedKindByKind) {
  GameState.ItemStock[kSeed + 7] = 2;
  GameState.ItemStock[kSeed + 3] = 1;
  // A seed in a member's row counts as one although its Count is 0. Kind 3 therefore has 1 + 1 = 2
  // seeds, and the total over both kinds is 2 + 2 = 4.
  Active(0).Items[HerbRow(Active(0), 0)] = {kSeed + 3, 0};
  GameState.FarmPlanted[3] = 4;
  SoundEffectLog sounds;
  CSeedMenu* menu = OpenSeeds();
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  EXPECT_EQ(menu->SeedKind, 3);
  EXPECT_EQ(menu->SeedCount, 2);
  EXPECT_EQ(menu->SeedTotal, 4);
  // The planting is done on opening, 4 + 2 = 6, before the animation has run; the animation only
  // shows it.
  EXPECT_EQ(GameState.FarmPlanted[3], 6);
  EXPECT_EQ(GameState.ItemStock[kSeed + 3], 0);
  EXPECT_EQ(Active(0).Items[HerbRow(Active(0), 0)].Item, ItemId::None);
  EXPECT_EQ(GameState.ItemStock[kSeed + 7], 2) << "the next kind waits";

  // The animation's sounds by its frame; the count drops at frame 220.
  std::vector<std::pair<int32_t, int32_t>> heard;
  for (int32_t frame = 0; frame < 230; ++frame) {
    // The timer is read before the update, so each sound is paired with the value that frame acted
    // on.
    const int32_t timer = menu->Timer;
    Frame();
    for (int32_t se : sounds.Take()) heard.push_back({timer, se});
    if (timer == 219) {
      EXPECT_EQ(menu->SeedTotal, 4);
    }
    if (timer == 220) {
      EXPECT_EQ(menu->SeedTotal, 2);
    }
  }
  EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{16, 18}, {48, 11}, {96, 12}, {144, 12}, {188, 6}}));

  Frame(KeyDecide);
  EXPECT_EQ(menu->SeedKind, 7);
  EXPECT_EQ(menu->SeedTotal, 2);
  EXPECT_EQ(GameState.FarmPlanted[7], 2);
  EXPECT_EQ(menu->Timer, 1);
  EXPECT_TRUE(sounds.Take().empty());

  // A key mid-animation skips to its end with the one landing sound.
  for (int i = 0; i < 50; ++i) Frame();
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{18, 11, 6}));
  EXPECT_EQ(menu->Timer, 221);
  // The total drops only in the frame that acts on 220, and the key jumps straight to 221.
  EXPECT_EQ(menu->SeedTotal, 2) << "the frame-220 step is passed over";
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_TRUE(sounds.Take().empty());
  Frame(KeyMenu);
  EXPECT_EQ(menu->State, 1) << "nothing left: it closes";
  EXPECT_EQ(menu->SeedKind, 7) << "showing the last result while it closes";
  EXPECT_EQ(menu->SeedCount, 2);
}

TEST_F(Farm, SkippingAfterTheLandingIsSilent) {
  GameState.ItemStock[kSeed] = 1;
  GameState.ItemStock[kSeed + 1] = 1;
  CSeedMenu* menu = OpenSeeds();
  // 200 frames are past the landing at 188 but short of 220, so a key still skips forward, with
  // its sound already played.
  for (int i = 0; i < 200; ++i) Frame();
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_TRUE(sounds.Take().empty());
  EXPECT_EQ(menu->Timer, 221);

  // From frame 220 on a key goes on to the next kind.
  Frame(KeyDecide);
  ASSERT_EQ(menu->SeedKind, 1);
  while (menu->Timer < 220) Frame();
  Frame(KeyDecide);
  EXPECT_EQ(menu->State, 1) << "the last kind was shown: it closes";
}

TEST_F(Farm, WithoutSeedsItRefusesAndClosesOnAKey) {
  SoundEffectLog sounds;
  CSeedMenu* menu = OpenSeeds();
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(menu->SeedKind, -1);
  EXPECT_EQ(menu->Timer, CSeedMenu::kNothingToPlant);
  // A frame without a key must not close it; the message stays until one is pressed.
  Frame();
  EXPECT_EQ(menu->State, 0);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);
  Frame(KeyDecide);
  EXPECT_EQ(menu->State, 1);
  EXPECT_TRUE(sounds.Take().empty());
}

// Two kinds are held, 3 and 5, so the total shown is 8 while kind 1 is the one being planted. The
// tests set Timer directly and draw, without running frames, so the total never drops.
class SeedDrawing : public Farm {
 protected:
  void SetUp() override {
    Farm::SetUp();
    GameState.ItemStock[kSeed + 1] = 3;
    GameState.ItemStock[kSeed + 2] = 5;
    // 257 is the herb of seed kind 1; its two-line text is expected once the result is shown.
    WriteItemHelpEntry(257, "grown\nfast");
    // Icon sheets with a picture, so that the icons draw.
    std::filesystem::create_directories("data/itemicon");
    for (int32_t sheet = 0; sheet < 5; ++sheet) {
      const std::string name = "data\\itemicon\\test" + std::to_string(sheet);
      ASSERT_TRUE(datagen::WriteBmpFile(name, datagen::EncodeBmp24(datagen::PlaceholderPicture(256, 256, 0xFF20A040, 0xFFE0E0E0))));
      LoadTextureAsync(FakeRecordSources().ItemIconSheet(sheet), name.c_str(), datagen::kColourKey);
      ASSERT_NE(FakeRecordSources().ItemIconSheet(sheet).GetTexture(), host::kNoTexture);
    }
    menu = OpenSeeds();
    // The windows are brought to full size, since the expected frames are those of open windows.
    menu->CountWindow.FinishOpening();
    menu->FieldWindow.FinishOpening();
  }
  std::vector<Expected> Base(int32_t total, int32_t field_x) {
    // 16 is the inner margin of the window, so positions in the field are counted from 96, 156.
    const int fx = 80 + 16, fy = 140 + 16;
    return {
        FrameAt(80, 100, 240, 40, 0xFFFFFFFF),
        PartBy([this] { ItemTable[kSeed]->DrawInList(&menu->CountWindow, 0, -8, 0, 0xFFFFFFFF); }),
        TextAt(96, 116 - 4, 240 - 24, 40 - 24 + 4, 0, "×" + std::to_string(total), 0, TextRight),
        FrameAt(80, 140, 480, 240, 0xFFFFFFFF),
        SpriteAt(128, 112, 32, 32, fx + field_x, fy + 140, 64, 64, 0xFFFFFFFF),
    };
  }

  void TearDown() override {
    // The sheets belong to a shared source, so the pictures loaded for this fixture are released
    // here.
    for (int32_t sheet = 0; sheet < 5; ++sheet) FakeRecordSources().ItemIconSheet(sheet).Release();
    Farm::TearDown();
  }

  CSeedMenu* menu = nullptr;
};

TEST_F(SeedDrawing, TheSeedFliesInAndTheHerbOut) {
  const int fx = 96, fy = 156;
  TextureHandle& icons = FakeRecordSources().ItemIconSheet(4);
  struct Case {
    int32_t timer;
    int32_t field_x;
    bool seed;
  } cases[] = {{15, 200, false}, {16, 200, true}, {32, 200, true}, {47, 200, true},
               {48, 200, false}, {96, 204, false}, {97, 200, false}, {144, 204, false}};
  // The field picture stands 4 pixels to the right at timers 96 and 144 only, the frames with
  // sound 12, and is back at 97.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    menu->Timer = c.timer;
    std::vector<Expected> golden = Base(8, c.field_x);
    if (c.seed) {
      const int t = c.timer;
      // The seed moves 8 pixels left per frame along an arc that peaks at timer 32. Inside the
      // field, timer 16 gives x 471 and y 256 / 3 + 60 = 145, and timer 32 gives x 343 and y 60.
      // At 15 and 48 no seed is drawn.
      golden.push_back(SpriteAt(224, 96, 32, 32, fx + 599 - 8 * t, fy + (t - 32) * (t - 32) / 3 + 60, 32, 32, 0xFFFFFFFF, 0, &icons));
    }
    TakeDraws();
    menu->Draw();
    ExpectDrawn(golden);
  }

  const int32_t icon = ItemTable[257]->Icon;
  TextureHandle& sheet = FakeRecordSources().ItemIconSheet(icon / 64);
  // A sheet holds 8 by 8 icons of 32 pixels. Icon 75, for example, is on sheet 1 in column 3 and
  // row 1, so at 96, 32.
  const int sx = icon % 8 * 32, sy = icon / 8 % 8 * 32;
  for (int32_t timer : {188, 204, 221, 300}) {
    SCOPED_TRACE(timer);
    menu->Timer = timer;
    // The herb stops at 221, so timer 300 has to give the same picture. Its arc peaks at 204 and
    // ends at x 967 - 884 = 83, y 289 / 3 + 60 = 156.
    const int t = timer < 221 ? timer : 221;
    const int x = fx + 967 - 4 * t, y = fy + (t - 204) * (t - 204) / 3 + 60;
    std::vector<Expected> golden = Base(8, 200);
    // The shadow, a half-transparent black copy one pixel left and two down, has to come first so
    // that the herb covers it.
    golden.push_back(SpriteAt(sx, sy, 32, 32, x - 1, y + 2, 32, 32, 0x80000000, 0, &sheet));
    golden.push_back(SpriteAt(sx, sy, 32, 32, x, y, 32, 32, 0xFFFFFFFF, 0, &sheet));
    // The result text waits for the same point from which a key goes on to the next kind.
    if (timer > 220) {
      golden.push_back(TextAt(fx + 10, fy + 10, 480 - 24 - 10, 240 - 24 - 10, 0, "生産量が上がりました！", 0xFFFF0000));
      golden.push_back(PartBy([this] { ItemTable[257]->DrawInList(&menu->FieldWindow, 30, 40, 0, 0xFFFFFFFF); }));
      golden.push_back(TextAt(fx + 240, fy + 44, 480 - 24 - 240, 240 - 24 - 44, 0, "×3", 0));
      golden.push_back(PartBy([this] { DrawWindowTextLines(&menu->FieldWindow, "grown\nfast", 50, 60); }));
    }
    TakeDraws();
    menu->Draw();
    ExpectDrawn(golden);
  }
}

TEST_F(SeedDrawing, NoSeedsSaysSo) {
  // The menu from SetUp has already planted kind 1, but kind 2 is still in stock. It is dropped
  // and both stocks are cleared, so the new menu finds nothing to plant.
  ResetMenusForTest();
  GameState.ItemStock[kSeed + 1] = 0;
  GameState.ItemStock[kSeed + 2] = 0;
  menu = OpenSeeds();
  menu->CountWindow.FinishOpening();
  menu->FieldWindow.FinishOpening();
  std::vector<Expected> golden = Base(0, 200);
  golden.push_back(TextAt(96 + 10, 156 + 10, 480 - 24 - 10, 240 - 24 - 10, 0, "タネがありません！", 0xFFFF0000));
  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden);
}

}  // namespace
