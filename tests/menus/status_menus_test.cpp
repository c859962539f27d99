#include "menus/status_menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/combatant_kinds.h"
#include "database/action_data.h"
#include "database/item_data.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "datagen/bmp_writer.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

// The left window stands at (20, 30), 280 x 390: its client origin is
// (36, 46) and its client area 256 x 366 (the window less 24 each way).
Expected L(int x, int y, const std::string& text) {
  return TextAt(36 + x, 46 + y, 256 - x, 366 - y, 0, text, 0, TextLeft);
}
Expected R(int right, int y, const std::string& text) {
  return TextAt(36, 46 + y, 256 - right, 366 - y, 0, text, 0, TextRight);
}
// A bar: 1000 wide and 16 high from client (x, y), cut by the client area.
Expected Bar(int x, int y) { return FillAt(36 + x, 46 + y, 256 - x, 16, 0xB0FFFFB0); }

// The texts a drawing writes, in order.
template <class Drawing>
std::vector<std::string> TextsOf(Drawing drawing) {
  static std::vector<std::string>* sink;
  std::vector<std::string> texts;
  sink = &texts;
  DrawnTextObserver = [](const DrawnText& t) { sink->emplace_back(t.Text); };
  drawing();
  DrawnTextObserver = nullptr;
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void Add(std::vector<Expected>& to, const std::vector<Expected>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

std::vector<Expected> StatLine(int line, const char* label, const std::string& total,
                               const std::string& base, const std::string& bonus) {
  const int y = 180 + 25 * line;
  return {L(0, y, label), R(100, y, "("), R(0, y, ")"), R(60, y, base), R(10, y, bonus),
          R(130, y, total)};
}

// Four pools at y, pool 0 rightmost, with the slashes of the SP-left row.
std::vector<Expected> Pools(int y, const char* p0, const char* p1, const char* p2, const char* p3,
                            bool slashes) {
  std::vector<Expected> e = {R(50, y, p0)};
  if (slashes) e.push_back(R(72, y, "/"));
  e.push_back(R(80, y, p1));
  if (slashes) e.push_back(R(102, y, "/"));
  e.push_back(R(110, y, p2));
  if (slashes) e.push_back(R(132, y, "/"));
  e.push_back(R(140, y, p3));
  return e;
}

class StatusMenus : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    InstallDatabaseLinks();  // the enemies' records write the bestiary through it
    InstallWindowSources(&FakeWindowSources());
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    GameState.CurrentMonth = 0;
    SeedRandom(1);
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    StatusMenuCharacter = nullptr;
    GameState = {};
    GoldenDrawFixture::TearDown();
  }

  static void SetSlots(std::vector<int32_t> slots) {
    for (int32_t s = 0; s < GameStateRecord::kPartySlotCount; ++s) {
      GameState.PartySlots[s] = s < static_cast<int32_t>(slots.size()) ? slots[s] : -1;
    }
  }
  template <class Menu = CStatusMenu>
  static Menu* Open(MenuType type, int32_t parameter) {
    return static_cast<Menu*>(OpenMenu(type, MenuRoot, parameter));
  }
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static int32_t ShownCharacter(const CStatusMenu& menu) {
    return menu.Character != nullptr ? menu.Character->GetId() : -1;
  }
  // The page of the fully open left window: the figure first, its corner at
  // the window's position plus 32 - 64 x the cell size, with the weapons.
  void ExpectPage(CStatusMenu& menu, const std::vector<Expected>& golden) {
    menu.StatusWindow.FinishOpening();
    CBattleCharacter* c = menu.Character;
    const int32_t s = c->GetCellSize();
    std::vector<Expected> all = {PartBy([c, s] { c->DrawAt(20 + 32 - 64 * s, 30 + 32 - 64 * s, 0xFFFFFFFF, 1); })};
    all.insert(all.end(), golden.begin(), golden.end());
    TakeDraws();
    menu.DrawPage();
    ExpectDrawn(all);
  }
};

// Left and right step over the list the parameter names, to the next slot
// that holds a character, wrapping; each step replays the left window's
// opening and keeps the page.
TEST_F(StatusMenus, LeftAndRightStepThroughTheListTheParameterNames) {
  struct Case {
    const char* what;
    std::vector<int32_t> slots;
    int32_t parameter;
    int key;
    int32_t index, character;
  } cases[] = {
      {"whole list, right", {0, 1, 2, 3}, 64 + 0, KeyRight, 1, 1},
      {"whole list, left from the first wraps over the empty reserve", {0, 1, 2, 3}, 64 + 0, KeyLeft, 3, 3},
      {"whole list reaches the reserve", {0, 1, 2, 3, 4, 5}, 64 + 3, KeyRight, 4, 4},
      {"whole list, right from the last of the fifteen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 64 + 14, KeyRight, 0, 0},
      {"the active four only", {0, 1, 2, 3, 4, 5}, 3, KeyRight, 0, 0},
      {"holes are stepped over", {0, -1, -1, 3}, 0, KeyRight, 3, 3},
      {"one member: right keeps it", {-1, 2, -1, -1}, 1, KeyRight, 1, 2},
      {"one member: left keeps it", {-1, 2, -1, -1}, 1, KeyLeft, 1, 2},
      {"a reserve of three: right from the third over twelve empty entries", {0, 1, 2, 3, 7, 8, 9}, 32 + 2, KeyRight, 0, 7},
      {"a reserve index from a board, then the active four", {0, 1, 2, 3, 4, 5, 6}, 6, KeyRight, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    SetSlots(c.slots);
    auto* menu = Open(MenuType::StatusMenu, c.parameter);
    ASSERT_EQ(menu->State, 0);
    Frames(12);
    ASSERT_EQ(menu->StatusWindow.OpenState, 12);
    Frame(KeyDecide);
    ASSERT_EQ(menu->Page, CStatusMenu::kCommandSkills);
    Frames(12);
    SoundEffectLog sounds;
    Frame(c.key);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
    EXPECT_EQ(menu->MemberIndex, c.index);
    EXPECT_EQ(ShownCharacter(*menu), c.character);
    EXPECT_EQ(menu->Page, CStatusMenu::kCommandSkills) << "the page stays";
    EXPECT_EQ(menu->StatusWindow.OpenState, 0) << "the left window opens again";
    EXPECT_TRUE(menu->StatusWindow.Visible);
    EXPECT_EQ(menu->PageList.Rows[0], &ActionTable[GameState.Characters[c.character].CommandSkills[0]]);
  }
}

// Opened on an entry that holds nobody, the menu closes at once, builds no
// character and leaves its title and hint windows hidden. An index beyond
// the list it counts in is such an entry.
TEST_F(StatusMenus, AnEmptyEntryClosesTheMenuAtOnce) {
  struct Case {
    const char* what;
    int32_t parameter;
  } cases[] = {
      {"an empty active slot", 2},
      {"an empty reserve entry", 32 + 0},
      {"the whole list's index 20 lies past its fifteen", 64 + 20},
      {"reserve index 20 lies past slot 18", 32 + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    SetSlots({0, 1, -1, 3});
    auto* menu = Open(MenuType::StatusMenu, c.parameter);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->State, 1);
    EXPECT_EQ(menu->Character, nullptr);
    EXPECT_FALSE(menu->PageTitleWindow.Visible);
    EXPECT_FALSE(menu->HintWindow.Visible);
    Frames(13);
    EXPECT_EQ(MenuRoot->Child, nullptr) << "only its closing frames";
  }
}

// The field screen opens on the items and cycles items, command skills,
// abilities; every page's list stands at (300, 70), 320 wide, and ends
// at y 388, where the 32-pixel hint window stands.
TEST_F(StatusMenus, DecideCyclesTheFieldPages) {
  const CPlayerData& member = GameState.Characters[1];
  auto* menu = Open(MenuType::StatusMenu, 64 + 1);
  ASSERT_EQ(menu->State, 0);
  EXPECT_EQ(ShownCharacter(*menu), 1);
  EXPECT_TRUE(menu->OwnsCharacter);
  EXPECT_EQ(menu->PlayerCharacter, menu->Character);
  struct Page {
    int32_t page;
    int32_t visible_rows;
  } pages[] = {{CStatusMenu::kItems, 11},
               {CStatusMenu::kCommandSkills, 13},
               {CStatusMenu::kAbilities, 11},
               {CStatusMenu::kItems, 11}};
  SoundEffectLog sounds;
  for (size_t i = 0; i < std::size(pages); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      Frame(KeyDecide);
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
    }
    EXPECT_EQ(menu->Page, pages[i].page);
    EXPECT_EQ(menu->PageList.X, 300);
    EXPECT_EQ(menu->PageList.Y, 70);
    EXPECT_EQ(menu->PageList.Width, 320);
    EXPECT_EQ(menu->PageList.VisibleRows, pages[i].visible_rows);
    EXPECT_EQ(menu->PageList.Y + menu->PageList.Height, 388);
    EXPECT_EQ(menu->HintWindow.Y, 388);
    EXPECT_EQ(menu->HintWindow.Height, 32);
    EXPECT_EQ(menu->PageTitleWindow.X, 300);
    EXPECT_EQ(menu->PageTitleWindow.Y, 30);
    switch (pages[i].page) {
      case CStatusMenu::kItems:
        ASSERT_EQ(menu->PageList.Count, member.ListSize);
        for (int32_t row = 0; row < member.ListSize; ++row) {
          EXPECT_EQ(menu->PageList.Rows[row], ItemTable[member.Items[row].Item]) << row;
        }
        EXPECT_EQ(menu->PageList.RowValues[member.MainWeaponRow], 1) << "the weapon worn";
        break;
      case CStatusMenu::kCommandSkills:
        for (int32_t row = 0; row < menu->PageList.Count; ++row) {
          EXPECT_EQ(menu->PageList.Rows[row], &ActionTable[member.CommandSkills[row]]) << row;
          EXPECT_EQ(menu->PageList.RowValues[row], 0) << "a member's skills are all known";
        }
        break;
      case CStatusMenu::kAbilities:
        for (int32_t row = 0; row < menu->PageList.Count; ++row) {
          EXPECT_EQ(menu->PageList.Rows[row], &SkillTable[member.Abilities[row]]) << row;
        }
        break;
    }
  }
}

// An item row shows its count and the count mark; the worn rows carry the
// equipped flag; an empty use-item row is "no item".
TEST_F(StatusMenus, TheItemPageShowsTheMembersList) {
  CPlayerData& member = GameState.Characters[0];
  const int32_t use_row = 4 + member.AccessorySlots;
  member.SetItemEntryCount(use_row, 256, 3);
  auto* menu = Open(MenuType::StatusMenu, 64);
  ASSERT_EQ(menu->Page, CStatusMenu::kItems);
  EXPECT_EQ(menu->PageList.Rows[use_row], ItemTable[256]);
  EXPECT_EQ(menu->PageList.RowValues[use_row], 3 * 65536 + 0x400);
  EXPECT_EQ(menu->PageList.Rows[use_row + 1], ItemTable[ItemId::None]);
}

TEST_F(StatusMenus, CancelClosesEveryWindow) {
  auto* menu = Open(MenuType::StatusMenu, 64);
  Frames(12);
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  for (const CPlaneWindow* w : {static_cast<CPlaneWindow*>(&menu->StatusWindow),
                                static_cast<CPlaneWindow*>(&menu->PageList), &menu->PageTitleWindow,
                                &menu->HintWindow}) {
    EXPECT_GT(w->OpenState, 12);
  }
  Frames(13);
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

// The member's page as the field shows it, every value from its record.
TEST_F(StatusMenus, TheFieldPageShowsTheMembersRecord) {
  struct Case {
    const char* what;
    int32_t damage;
    const char* lp;
    int32_t used0;
    const char* left0;
  } cases[] = {
      {"some damage, some SP used", 50, "150", 2, "8"},
      {"damage equal to the maximum shows 1", 200, "1", 10, "0"},
      {"damage past the maximum shows 1", 250, "1", 12, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    CPlayerData& m = GameState.Characters[0];
    m.Level = 12;
    m.Exp = 345.9;
    m.MaxLP = 200;
    m.Damage = c.damage;
    const double maxima[4] = {10.5, 8, 0, 3.9};
    const int32_t used[4] = {c.used0, 8, 0, 1};
    for (int p = 0; p < 4; ++p) {
      m.SPMax[p] = maxima[p];
      m.SPUsed[p] = used[p];
    }
    m.Attack = 120, m.GrowthAttack = 100;
    m.Defence = 80, m.GrowthDefence = 80;
    m.MagicAttack = 40, m.GrowthMagicAttack = 45;
    m.MagicDefence = 66, m.GrowthMagicDefence = 60;
    m.Speed = 30, m.GrowthSpeed = 25;
    m.ListSize = 10;
    m.AccessorySlots = 3;
    m.AccessoryRows[0] = 4;
    m.AccessoryRows[1] = -1;
    m.AccessoryRows[2] = 6;
    for (int32_t row = 7; row < 10; ++row) m.Items[row] = {row == 8 ? ItemId::None : 256, 1};
    auto* menu = Open(MenuType::StatusMenu, 64);
    std::vector<Expected> golden = {
        L(64, 0, std::string(CharacterBaseTable[0].Name) + "\n   " + CharacterBaseTable[0].Surname),
        L(100, 40, "Lv.12"), L(180, 40, "Exp.345"),
        L(0, 80, "LP"), R(100, 80, c.lp), R(90, 80, "/"), R(50, 80, "200"),
        L(0, 110, "SP")};
    Add(golden, Pools(110, c.left0, "0", "0", "2", true));
    golden.push_back(L(0, 135, "最大SP"));
    Add(golden, Pools(135, "10", "8", "0", "3", false));
    Add(golden, StatLine(0, "攻撃力", "120", "100", "+20"));
    Add(golden, StatLine(1, "防御力", "80", "80", "+0"));
    Add(golden, StatLine(2, "魔法攻撃", "40", "45", "-5"));
    Add(golden, StatLine(3, "魔法防御", "66", "60", "+6"));
    Add(golden, StatLine(5, "すばやさ", "30", "25", "+5"));
    // Use-item rows 7-9 (from 4 + 3 accessory slots to the list's end), two
    // of them filled; two of three accessory slots worn.
    Add(golden, {L(0, 342, "消耗品 -"), R(140, 342, " 2/ 3"), L(150, 342, "装飾品 -"), R(5, 342, "2/3")});
    ExpectPage(*menu, golden);
  }
}

// In chapter 17 a character whose base row has a title shows it, with an
// empty second line.
TEST_F(StatusMenus, TheTitleReplacesTheNameInChapter17) {
  int32_t titled = -1;
  for (int32_t id = 0; id < kCharacterCount && titled < 0; ++id) {
    const char* title = CharacterBaseTable[id].Title;
    if (title != nullptr && title[0] != '\0') titled = id;
  }
  ASSERT_GE(titled, 0) << "no character has a title";
  SetSlots({titled});
  for (int32_t month : {16, 17}) {
    SCOPED_TRACE(month);
    ResetMenusForTest();
    GameState.CurrentMonth = month;
    auto* menu = Open(MenuType::StatusMenu, 0);
    menu->StatusWindow.OpenState = 12;
    const std::vector<std::string> texts = TextsOf([menu] { menu->DrawPage(); });
    ASSERT_FALSE(texts.empty());
    const CCharacterBaseData& base = CharacterBaseTable[titled];
    EXPECT_EQ(texts[0], month == 17 ? std::string(base.Title) + "\n   "
                                    : std::string(base.Name) + "\n   " + base.Surname);
  }
}

// Once the left window is fully open the figure stands at twice its cell
// size, its corner at the window's position plus 32 - 64 (one cell);
// while the window opens there is none.
TEST_F(StatusMenus, TheFigureShowsOnceTheWindowIsOpen) {
  std::filesystem::create_directories("data/battlecharacter");
  ASSERT_TRUE(datagen::WriteBmpFile("data/battlecharacter/battlecharacter001",
                                    datagen::EncodeBmp24(datagen::Picture(256, 512))));
  GameState.Characters[1].MainWeaponRow = -1;
  auto* menu = Open(MenuType::StatusMenu, 64 + 1);
  const host::TextureId sheet = menu->Character->Image.GetTexture();
  ASSERT_NE(sheet, host::kNoTexture);
  auto figures = [&] {
    std::vector<PixelBox> boxes;
    for (const Call& c : TakeDraws()) {
      if (c.state.texture == sheet) boxes.push_back(Pixels(c));
    }
    return boxes;
  };
  for (int32_t state : {0, 11, 13}) {
    menu->StatusWindow.OpenState = state;
    TakeDraws();
    menu->DrawPage();
    EXPECT_TRUE(figures().empty()) << state;
  }
  menu->StatusWindow.OpenState = 12;
  TakeDraws();
  menu->DrawPage();
  TakeDraws();
  menu->DrawPage();
  for (const Call& c : TakeDraws()) {
    if (c.state.texture == sheet) {
      EXPECT_EQ(c.v[0].color, 0xFFFFFFFFu) << "untinted";
    }
  }
  menu->DrawPage();
  const auto boxes = figures();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x0, 20 + 32 - 64);
  EXPECT_EQ(boxes[0].y0, 30 + 32 - 64);
  EXPECT_EQ(boxes[0].x1, 20 + 32 - 64 + 128);
  EXPECT_EQ(boxes[0].y1, 30 + 32 - 64 + 128);
}

// The page's name in the title window, and the hint: 40 frames shown, 20
// hidden, on the play-time clock; without member changes it names only the
// list switch.
TEST_F(StatusMenus, TheTitleNamesThePageAndTheHintBlinks) {
  auto* menu = Open(MenuType::StatusMenu, 64);
  Frames(12);
  auto drawn = [menu](const std::string& text) { return Has(TextsOf([menu] { menu->Draw(); }), text); };
  const std::string hint = "左右でキャラクター、決定キーでリスト切り替え";
  for (int32_t time : {0, 39, 40, 59, 60, 99, 100}) {
    GameState.PlayTime = time;
    EXPECT_EQ(drawn(hint), time % 60 < 40) << time;
  }
  GameState.PlayTime = 0;
  const char* names[] = {"アイテム", "技・魔法・特殊", "オート・フィールドスキル"};
  for (const char* name : names) {
    EXPECT_TRUE(drawn(name)) << name;
    menu->SwitchPage();
  }

  // The title at client (0, -4) of its window in slot 0, the hint
  // right-aligned at client y -8 in slot 2, within the width less 24 and
  // the height less 16; the left window last, its page over it.
  ASSERT_EQ(menu->Page, CStatusMenu::kItems) << "three switches come back to the items";
  Frames(12);
  GameState.PlayTime = 0;
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      PartBy([menu] { menu->PageList.Draw(0xFFFFFFFF); }),
      FrameAt(300, 30, 320, 40, 0xFFFFFFFF),
      TextAt(316, 42, 296, 20, 0, "アイテム", 0, TextLeft),
      FrameAt(300, 388, 320, 32, 0xFFFFFFFF),
      TextAt(316, 396, 296, 16, 2, hint, 0, TextRight),
      FrameAt(20, 30, 280, 390, 0xFFFFFFFF),
      PartBy([menu] { menu->DrawPage(); }),
  });
}

// A battle of the new game's four against two wolves (type 2) at level 16,
// the second fallen; everyone else is absent.
class BattleStatusMenu : public StatusMenus {
 protected:
  static constexpr int32_t kWolf = 2;
  void SetUp() override {
    StatusMenus::SetUp();
    BattleScene.LoadBattleField();
    for (int32_t i = 0; i < 4; ++i) BattleScene.PartyPool[i].Setup(GameState.PartySlots[i], 5 + i, i, 0);
    BattleScene.EnemyPool[0].Setup(16, kWolf, 1, 1, 0, true);
    BattleScene.EnemyPool[1].Setup(16, kWolf, 1, 2, 0, false);
    BattleScene.EnemyPool[1].HP = 0;
    enemy = &BattleScene.EnemyPool[0];
    ASSERT_EQ(BattleScene.CharacterTable[4], enemy);
    ASSERT_NE(enemy->Data, nullptr);
  }
  void TearDown() override {
    BattleScene.LoadBattleField();
    StatusMenus::TearDown();
  }
  CEnemyCharacter* enemy = nullptr;
};

// Left and right step over the combatants that stand, wrapping over all 27;
// the page stays. A character without a table index shows alone.
TEST_F(BattleStatusMenu, LeftAndRightStepOverTheCombatantsThatStand) {
  struct Case {
    int32_t from;
    int key;
    int32_t to;
  } cases[] = {{0, KeyRight, 1}, {3, KeyRight, 4}, {4, KeyRight, 0}, {0, KeyLeft, 4}, {4, KeyLeft, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " key " << c.key);
    ResetMenusForTest();
    auto* menu = Open(MenuType::BattleStatusMenu, c.from);
    ASSERT_EQ(menu->State, 0);
    EXPECT_EQ(menu->Character, BattleScene.CharacterTable[c.from]);
    EXPECT_FALSE(menu->OwnsCharacter);
    EXPECT_EQ(menu->PlayerCharacter, nullptr);
    SoundEffectLog sounds;
    Frame(c.key);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
    EXPECT_EQ(menu->MemberIndex, c.to);
    EXPECT_EQ(menu->Character, BattleScene.CharacterTable[c.to]);
    EXPECT_EQ(menu->Page, CStatusMenu::kStatuses);
  }

  ResetMenusForTest();
  StatusMenuCharacter = &BattleScene.EnemyPool[0];
  auto* menu = Open(MenuType::BattleStatusMenu, 256);
  ASSERT_EQ(menu->State, 0);
  EXPECT_FALSE(menu->CanChangeMember);
  SoundEffectLog sounds;
  Frame(KeyRight);
  Frame(KeyLeft);
  EXPECT_TRUE(sounds.Take().empty()) << "left and right do nothing";
  EXPECT_EQ(menu->Character, &BattleScene.EnemyPool[0]);
  GameState.PlayTime = 0;
  menu->HintWindow.FinishOpening();
  EXPECT_TRUE(Has(TextsOf([menu] { menu->Draw(); }), "決定キーでリスト切り替え"));
}

// Nothing to show: an index outside the table, an absent slot without a
// record, no stored character.
TEST_F(BattleStatusMenu, WithoutARecordTheMenuClosesAtOnce) {
  for (int32_t parameter : {27, 200, 256}) {
    SCOPED_TRACE(parameter);
    ResetMenusForTest();
    BattleScene.EnemyPool[5].Data = nullptr;
    auto* menu = Open(MenuType::BattleStatusMenu, parameter);
    EXPECT_EQ(menu->State, 1);
    EXPECT_FALSE(menu->HintWindow.Visible);
    Frames(13);
    EXPECT_EQ(MenuRoot->Child, nullptr);
  }
}

// The battle screen opens on the status list and cycles command skills,
// abilities, statuses: never an item list, even for a party member.
TEST_F(BattleStatusMenu, DecideCyclesThePagesWithoutItems) {
  BattleScene.PartyPool[0].AddStatus(StatusId::Poison, 3);
  BattleScene.PartyPool[0].AddStatus(StatusId::Sleep, 2);
  auto* menu = Open(MenuType::BattleStatusMenu, 0);
  const int32_t pages[] = {CStatusMenu::kStatuses, CStatusMenu::kCommandSkills,
                           CStatusMenu::kAbilities, CStatusMenu::kStatuses};
  for (size_t i = 0; i < std::size(pages); ++i) {
    if (i > 0) Frame(KeyDecide);
    EXPECT_EQ(menu->Page, pages[i]) << i;
    EXPECT_EQ(menu->PageList.Y + menu->PageList.Height, 388) << i;
  }
  ASSERT_EQ(menu->PageList.Count, 2);
  EXPECT_EQ(menu->PageList.Rows[0], &StatusTable[StatusId::Poison]);
  EXPECT_EQ(menu->PageList.RowValues[0], 3) << "the turns left";
  EXPECT_EQ(menu->PageList.Rows[1], &StatusTable[StatusId::Sleep]);
  EXPECT_EQ(menu->PageList.RowValues[1], 2);
}

// An enemy's skills show as "？？？" (row value 4) until the bestiary reveals
// them; an enemy with ability 305 lists no status.
TEST_F(BattleStatusMenu, AnEnemyShowsWhatTheBestiaryRevealed) {
  enemy->AddStatus(StatusId::Poison, 3);
  BestiaryRow& row = GameState.BestiaryTable[kWolf];
  row.Flags[7 + 1] = 1;  // its second command skill
  row.Flags[71 + 0] = 1;  // its first ability
  enemy->Enemy.AddAbility(168);
  enemy->Enemy.AddAbility(172);
  auto* menu = Open(MenuType::BattleStatusMenu, 4);
  EXPECT_EQ(menu->PageList.Count, 1);
  EXPECT_EQ(menu->PageList.Rows[0], &StatusTable[StatusId::Poison]);
  Frame(KeyDecide);
  ASSERT_EQ(menu->Page, CStatusMenu::kCommandSkills);
  ASSERT_GE(menu->PageList.Count, 2);
  for (int32_t i = 0; i < menu->PageList.Count; ++i) {
    EXPECT_EQ(menu->PageList.Rows[i], &ActionTable[enemy->Enemy.CommandSkills[i]]) << i;
    EXPECT_EQ(menu->PageList.RowValues[i], i == 1 ? 0 : 4) << i;
  }
  Frame(KeyDecide);
  ASSERT_EQ(menu->Page, CStatusMenu::kAbilities);
  ASSERT_EQ(menu->PageList.Count, 2);
  EXPECT_EQ(menu->PageList.RowValues[0], 0);
  EXPECT_EQ(menu->PageList.RowValues[1], 4);

  ResetMenusForTest();
  enemy->Enemy.AddAbility(305);
  menu = Open(MenuType::BattleStatusMenu, 4);
  ASSERT_EQ(menu->Page, CStatusMenu::kStatuses);
  ASSERT_EQ(menu->PageList.Count, 1);
  EXPECT_EQ(menu->PageList.Rows[0], &CListWindow::EmptyListRow()) << "項目がありません。";
  Frame(KeyDecide);
  for (int32_t i = 0; i < menu->PageList.Count; ++i) {
    EXPECT_EQ(menu->PageList.RowValues[i], 4) << "ability 305 hides even what was revealed";
  }
}

// A party member in battle: everything revealed, live values with the
// buffs; no defeat count.
TEST_F(BattleStatusMenu, AMembersPageShowsItsLiveValues) {
  CPlayerCharacter& c = BattleScene.PartyPool[0];
  CPlayerData& m = *c.Member;
  m.Level = 9;
  m.MaxLP = 200;
  m.Damage = 20;
  c.HP = 150;
  const double maxima[4] = {10, 6.5, 0, 2};
  const int32_t used[4] = {3, 6, 0, 0};
  for (int p = 0; p < 4; ++p) {
    m.SPMax[p] = maxima[p];
    m.SPUsed[p] = used[p];
  }
  m.Attack = 100, m.Defence = 50, m.MagicAttack = 30, m.MagicDefence = 40, m.Speed = 20;
  c.Buff[CBattleCharacter::kBuffAttack] = 25;
  c.Buff[CBattleCharacter::kBuffSpeed] = -5;
  auto* menu = Open(MenuType::BattleStatusMenu, 0);
  std::vector<Expected> golden = {
      Bar(120, 0), L(120, 0, c.GetName()), R(20, 20, "Lv.9"),
      Bar(0, 70), Bar(40, 90), L(0, 70, "HP / LP / MLP"),
      R(160, 90, "150"), R(150, 90, "/"), R(90, 90, "180"), R(80, 90, "/"), R(20, 90, "200"),
      Bar(0, 120), L(0, 120, "SP")};
  Add(golden, Pools(120, "7", "0", "0", "2", true));
  golden.push_back(L(0, 145, "最大SP"));
  Add(golden, Pools(145, "10", "6", "0", "2", false));
  Add(golden, StatLine(1, "攻撃力", "125", "100", "+25"));
  Add(golden, StatLine(2, "防御力", "50", "50", "+0"));
  Add(golden, StatLine(3, "魔法攻撃", "30", "30", "+0"));
  Add(golden, StatLine(4, "魔法防御", "40", "40", "+0"));
  Add(golden, StatLine(6, "すばやさ", "15", "20", "-5"));
  ExpectPage(*menu, golden);
}

// An enemy with nothing revealed: the damage dealt, the SP spent per pool,
// "???" for every stat's base and total but the signed bonus shown; its
// defeat count from the bestiary.
TEST_F(BattleStatusMenu, AnUnknownEnemyShowsDamageDealtAndSPSpent) {
  CEnemyData& e = enemy->Enemy;
  e.MaxLP = 300;
  enemy->HP = 120;
  const double maxima[4] = {5, 4, 3.5, 0};
  const int32_t used[4] = {1, 4, 0, 0};
  for (int p = 0; p < 4; ++p) {
    e.SPMax[p] = maxima[p];
    e.SPUsed[p] = used[p];
  }
  e.Attack = 60, e.Defence = 70, e.MagicAttack = 80, e.MagicDefence = 90, e.Speed = 40;
  enemy->Buff[CBattleCharacter::kBuffDefence] = -20;
  GameState.BestiaryTable[kWolf].DefeatCount = 3;
  std::vector<Expected> hidden_stats;
  Add(hidden_stats, StatLine(1, "攻撃力", "???", "???", "+0"));
  Add(hidden_stats, StatLine(2, "防御力", "???", "???", "-20"));
  Add(hidden_stats, StatLine(3, "魔法攻撃", "???", "???", "+0"));
  Add(hidden_stats, StatLine(4, "魔法防御", "???", "???", "+0"));
  Add(hidden_stats, StatLine(6, "すばやさ", "???", "???", "+0"));
  auto* menu = Open(MenuType::BattleStatusMenu, 4);
  std::vector<Expected> golden = {
      Bar(120, 0), L(120, 0, enemy->GetName()), R(20, 20, std::string("Lv.") + std::to_string(e.Level)),
      R(20, 40, "撃破数 - 3"),
      Bar(0, 90), L(0, 90, "与えたダメージ"), R(50, 90, "180"),
      Bar(0, 130), L(0, 130, "消費SP")};
  Add(golden, Pools(130, "1", "4", "0", "0", false));
  Add(golden, hidden_stats);
  ExpectPage(*menu, golden);

  // Ability 305 hides both blocks behind "不明", even in a revealed bestiary.
  ResetMenusForTest();
  e.AddAbility(305);
  GameState.EnemyInfoRevealed = 1;
  menu = Open(MenuType::BattleStatusMenu, 4);
  golden = {Bar(120, 0), L(120, 0, enemy->GetName()),
            R(20, 20, std::string("Lv.") + std::to_string(e.Level)), R(20, 40, "撃破数 - 3"),
            L(0, 90, "不明"), L(0, 130, "不明")};
  Add(golden, hidden_stats);
  ExpectPage(*menu, golden);
}

// Ability 403 shows HP, LP and max LP each a quarter of max LP lower, HP
// not below 0.
TEST_F(BattleStatusMenu, TheLonelyDreamShowsAQuarterLess) {
  CPlayerCharacter& c = BattleScene.PartyPool[0];
  c.Member->AddAbility(403);
  c.Member->MaxLP = 400;
  c.Member->Damage = 0;
  struct Case {
    int32_t hp;
    const char* shown;
  } cases[] = {{300, "200"}, {100, "0"}, {60, "0"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.hp);
    ResetMenusForTest();
    auto* menu = Open(MenuType::BattleStatusMenu, 0);
    c.HP = k.hp;
    menu->StatusWindow.OpenState = 13;
    const std::vector<std::string> texts = TextsOf([menu] { menu->DrawPage(); });
    const auto at = std::find(texts.begin(), texts.end(), "HP / LP / MLP");
    ASSERT_LT(at + 5, texts.end());
    EXPECT_EQ(at[1], k.shown);
    EXPECT_EQ(at[3], "300") << "LP 400 less 100";
    EXPECT_EQ(at[5], "300") << "max LP 400 less 100";
  }
}

// Each stat of an enemy shows its numbers once its own bestiary flag (2-6)
// is set; the others stay "???".
TEST_F(BattleStatusMenu, EachStatIsRevealedByItsOwnFlag) {
  CEnemyData& e = enemy->Enemy;
  e.Attack = 61, e.Defence = 62, e.MagicAttack = 63, e.MagicDefence = 64, e.Speed = 65;
  const char* totals[] = {"61", "62", "63", "64", "65"};
  const int lines[] = {1, 2, 3, 4, 6};
  for (int32_t flag = 2; flag <= 6; ++flag) {
    SCOPED_TRACE(flag);
    ResetMenusForTest();
    BestiaryRow& row = GameState.BestiaryTable[kWolf];
    std::fill(std::begin(row.Flags), std::end(row.Flags), 0);
    row.Flags[flag] = 1;
    auto* menu = Open(MenuType::BattleStatusMenu, 4);
    menu->StatusWindow.OpenState = 13;
    const std::vector<std::string> texts = TextsOf([menu] { menu->DrawPage(); });
    for (int32_t stat = 0; stat < 5; ++stat) {
      // A stat line's texts: label, "(", ")", base, bonus, total.
      const char* label[] = {"攻撃力", "防御力", "魔法攻撃", "魔法防御", "すばやさ"};
      const auto at = std::find(texts.begin(), texts.end(), label[stat]);
      ASSERT_LT(at + 5, texts.end()) << lines[stat];
      EXPECT_EQ(at[5], stat == flag - 2 ? totals[stat] : "???") << label[stat];
    }
  }
}

// Left, right and decide each act on the frame they are pressed together.
TEST_F(StatusMenus, KeysPressedTogetherAllAct) {
  SetSlots({0, 1, 2, 3});
  auto* menu = Open(MenuType::StatusMenu, 64 + 1);
  SoundEffectLog sounds;
  GameSystem.VirtualKeyCounters[KeyLeft] = 1;
  GameSystem.VirtualKeyCounters[KeyDecide] = 1;
  MenuRoot->Update();
  ResetInput();
  EXPECT_EQ(menu->MemberIndex, 0);
  EXPECT_EQ(menu->Page, CStatusMenu::kCommandSkills);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 1}));
  GameSystem.VirtualKeyCounters[KeyLeft] = 1;
  GameSystem.VirtualKeyCounters[KeyRight] = 1;
  MenuRoot->Update();
  ResetInput();
  EXPECT_EQ(menu->MemberIndex, 0) << "one step back and one on";
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 1}));
}

// A fallen enemy's figure is drawn in the grey of its death fade.
TEST_F(BattleStatusMenu, AFallenEnemysFigureIsGrey) {
  std::filesystem::create_directories("data/battlecharacter");
  ASSERT_TRUE(datagen::WriteBmpFile("data/battlecharacter/battlecharacter102",
                                    datagen::EncodeBmp24(datagen::Picture(256, 512))));
  CEnemyCharacter& fallen = BattleScene.EnemyPool[1];
  fallen.LoadImage(fallen.ImageId);
  const host::TextureId sheet = fallen.Image.GetTexture();
  ASSERT_NE(sheet, host::kNoTexture);
  fallen.HP = 0;
  fallen.DeathFade = 96;
  auto* menu = Open(MenuType::BattleStatusMenu, 5);
  ASSERT_EQ(menu->Character, &fallen) << "opened on it, though it has fallen";
  menu->StatusWindow.FinishOpening();
  TakeDraws();
  menu->DrawPage();
  int figures = 0;
  for (const Call& c : TakeDraws()) {
    if (c.state.texture != sheet) continue;
    ++figures;
    EXPECT_EQ(c.v[0].color, 0xFF000000u + 0x10101u * (255 - 96));
  }
  EXPECT_EQ(figures, 1);
}

}  // namespace
