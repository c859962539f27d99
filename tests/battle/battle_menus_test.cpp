// The battle command menus, driven by keys one frame at a time: what each
// asks the battle for, the weapon selector's re-equipping, the cannot-act
// rows, cursor memory by the option, the target list's rows and the move grid.

#include "battle/battle_menus.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "battle/battle_scheduler.h"
#include "battle/battle_targeting.h"
#include "database/action_data.h"
#include "database/item_data.h"
#include "database/status_data.h"
#include "grid_battle_fixture.h"
#include "platform/input.h"
#include "support/sound_effect_log.h"
#include "ui/pointer_cursor.h"

namespace {

class BattleMenus : public GridBattleTest {
 protected:
  void SetUp() override {
    GridBattleTest::SetUp();
    for (int32_t i = 0; i < kPartyCount; ++i) Stand(i, 6, i);
    Stand(4, 2, 1);
    Keys();
    SetBattleState(&BattleScene, 0);
  }
  void TearDown() override {
    Keys();
    BattleScene.BattleMenuRoot.DeleteChain();
    GridBattleTest::TearDown();
  }
  static void Keys(std::initializer_list<int32_t> pressed = {}) {
    for (auto& k : GameSystem.VirtualKeyCounters) k = 0;
    for (int32_t k : pressed) GameSystem.VirtualKeyCounters[k] = 1;
  }
  // One frame with these keys on their first frame.
  static void Frame(std::initializer_list<int32_t> pressed = {}) {
    Keys(pressed);
    BattleScene.BattleMenuRoot.Update();
    Keys();
  }
  template <class Menu>
  static Menu* Open(int32_t type, int32_t param) {
    return static_cast<Menu*>(OpenSubmenu(&BattleScene.BattleMenuRoot, type, param));
  }
  static int32_t State() { return BattleScene.State; }
  static CPlayerData* Member(int32_t m) { return BattleScene.PartyPool[m].Member; }
};

TEST_F(BattleMenus, TurnStartRowsAndChoices) {
  auto* menu = Open<CTurnStart>(BattleMenuType::TurnStart, 0x2);
  EXPECT_EQ(menu->List.Count, 2);  // the battle cannot be fled
  BattleScene.BattleMenuRoot.DeleteChain();
  menu = Open<CTurnStart>(BattleMenuType::TurnStart, 0);
  ASSERT_EQ(menu->List.Count, 3);
  Frame({KeyDecide});
  EXPECT_EQ(State(), 64);
  // The walk opened member 0's command menu after it.
  auto* personal = dynamic_cast<CPersonal*>(menu->Child);
  ASSERT_NE(personal, nullptr);
  EXPECT_EQ(personal->MemberIndex, 0);
  BattleScene.BattleMenuRoot.DeleteChain();
  menu = Open<CTurnStart>(BattleMenuType::TurnStart, 0);
  menu->List.Cursor = 2;
  Frame({KeyDecide});  // run: the menu closes
  EXPECT_EQ(menu->CloseFrames, 1);
}

TEST_F(BattleMenus, ChainFocusAndDeletion) {
  auto* turn = Open<CTurnStart>(BattleMenuType::TurnStart, 0);
  auto* check = Open<CCheck>(BattleMenuType::Check, 0);
  EXPECT_EQ(turn->Child, check);
  EXPECT_TRUE(turn->HasOpenDescendant());
  EXPECT_EQ(turn->BaseColour(), CBattleMenu::kGreyColour);
  Frame({KeyCancel});  // the check menu closes; the turn start has the focus again
  EXPECT_EQ(check->CloseFrames, 1);
  EXPECT_FALSE(turn->HasOpenDescendant());
  for (int32_t i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(turn->Child, check);  // still sliding out
  Frame();
  EXPECT_EQ(turn->Child, nullptr);
  Frame({KeyDecide});
  EXPECT_EQ(State(), 64);
}

TEST_F(BattleMenus, WeaponSelectorEntries) {
  // Without any weapon: one entry, no weapon, and a non-negative entry.
  CPlayerData* d = Member(0);
  for (int32_t row = 0; row < CPlayerData::kItemRows; ++row) {
    if (d->FindEquipSlot(0x10100) < 0) break;
    d->SetItemEntry(d->FindEquipSlot(0x10100), ItemId::None);
  }
  d->MainWeaponRow = -1;
  auto* menu = Open<CPersonal>(BattleMenuType::Personal, 0);
  EXPECT_EQ(menu->WeaponCount, 1);
  EXPECT_EQ(menu->WeaponRows[0], -1);
  EXPECT_EQ(menu->WeaponSelector.Count, 1);
  EXPECT_EQ(menu->WeaponSelector.Index, 0);
  BattleScene.BattleMenuRoot.DeleteChain();

  // With weapons: each of them, then no weapon; the choice is kept in the record.
  CPlayerData* e = Member(1);
  int32_t weapons = 0;
  while (weapons < 16 && e->FindEquipSlot(0x10100 + weapons) >= 0) ++weapons;
  ASSERT_GE(weapons, 1) << "the new game's member 1 carries a weapon";
  menu = Open<CPersonal>(BattleMenuType::Personal, 1);
  EXPECT_EQ(menu->WeaponCount, weapons + 1);
  EXPECT_EQ(menu->WeaponRows[weapons], -1);
  menu->ApplyWeaponChoice(weapons);
  EXPECT_EQ(e->MainWeaponRow, -1);
  menu->ApplyWeaponChoice(0);
  EXPECT_EQ(e->MainWeaponRow, menu->WeaponRows[0]);
  EXPECT_EQ(e->FindEquipSlot(CPlayerData::kMainWeaponGroup), menu->WeaponRows[0]);
  const int32_t weapon = e->GetItemEntry(menu->WeaponRows[0]).Item;
  BattleScene.BattleMenuRoot.DeleteChain();

  // A list of nothing but weapons still ends on the no-weapon entry.
  e->ListSize = CPlayerData::kItemRows;
  for (int32_t row = 0; row < CPlayerData::kItemRows; ++row) e->SetItemEntry(row, weapon);
  menu = Open<CPersonal>(BattleMenuType::Personal, 1);
  EXPECT_EQ(menu->WeaponCount, CPlayerData::kItemRows + 1);
  EXPECT_EQ(menu->WeaponRows[CPlayerData::kItemRows], -1);
  EXPECT_EQ(menu->WeaponSelector.Count, CPlayerData::kItemRows + 1);
}

// Each command row opens its own menu for the member, and the command menu
// slides aside for it and back when it is cancelled; cancel goes back a member.
TEST_F(BattleMenus, CommandMenuChoicesAndCancel) {
  struct Case {
    const char* what;
    int32_t member, row, key, state;
    const std::type_info& opens;  // the menu now at the chain's end
    int32_t mask;                 // the skill list's kind, 0 for other menus
  } cases[] = {
      {"cancel at member 0: back to the turn start", 0, 0, KeyCancel, 1, typeid(CTurnStart), 0},
      {"cancel at member 2: back to member 1", 2, 0, KeyCancel, 208, typeid(CPersonal), 0},
      {"skills", 1, 0, KeyDecide, 64 + 8 + 1, typeid(CSelectSkill), 1},
      {"magic", 1, 1, KeyDecide, 64 + 8 + 2, typeid(CSelectSkill), 32},
      {"specials", 2, 2, KeyDecide, 64 + 16 + 3, typeid(CSelectSkill), 64},
      {"items", 1, 3, KeyDecide, 64 + 8 + 4, typeid(CUseItem), 0},
      {"move", 3, 4, KeyDecide, 64 + 24 + 7, typeid(CMoveCharcter), 0},
  };
  auto member_of = [](CBattleMenu* menu) {
    if (auto* m = dynamic_cast<CPersonal*>(menu)) return m->MemberIndex;
    if (auto* m = dynamic_cast<CSelectSkill*>(menu)) return m->MemberIndex;
    if (auto* m = dynamic_cast<CUseItem*>(menu)) return m->MemberIndex;
    if (auto* m = dynamic_cast<CMoveCharcter*>(menu)) return m->MemberIndex;
    return -1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetBattleState(&BattleScene, 0);
    BattleScene.BattleMenuRoot.DeleteChain();
    auto* menu = Open<CPersonal>(BattleMenuType::Personal, c.member);
    for (bool& usable : menu->CategoryUsable) usable = true;
    menu->List.Cursor = c.row;
    Frame({c.key});
    EXPECT_EQ(State(), c.state);
    CBattleMenu* last = menu;
    while (last->Child != nullptr) last = last->Child;
    ASSERT_TRUE(typeid(*last) == c.opens) << typeid(*last).name();
    const int32_t walked_to = c.key == KeyCancel && c.member > 0 ? c.member - 1 : c.member;
    if (c.state != 1) {
      EXPECT_EQ(member_of(last), walked_to);
    }
    if (c.mask != 0) {
      EXPECT_EQ(static_cast<CSelectSkill*>(last)->CategoryMask, c.mask);
    }
    if (c.key != KeyDecide) continue;
    EXPECT_EQ(menu->List.TargetX, -45);
    EXPECT_EQ(menu->WeaponSelector.TargetX, -45);
    EXPECT_EQ(menu->WeaponSelector.TargetY, 336);
    Frame({KeyCancel});  // the submenu closes: back in place
    EXPECT_EQ(menu->List.TargetX, 5);
    EXPECT_EQ(menu->List.TargetY, 336);
    EXPECT_EQ(menu->WeaponSelector.TargetX, 0);
    EXPECT_EQ(menu->WeaponSelector.TargetY, 312);
  }
  // The turn start's second row looks at the combatants.
  BattleScene.BattleMenuRoot.DeleteChain();
  auto* turn = Open<CTurnStart>(BattleMenuType::TurnStart, 0);
  turn->List.Cursor = 1;
  Frame({KeyDecide});
  EXPECT_EQ(State(), 2);
  EXPECT_NE(dynamic_cast<CCheck*>(turn->Child), nullptr);
}

TEST_F(BattleMenus, ParalysedRowPassesTheTurn) {
  BattleScene.PartyPool[1].AddStatus(StatusId::Paralyse, 2);
  auto* menu = Open<CPersonal>(BattleMenuType::Personal, 1);
  EXPECT_EQ(menu->List.Rows[0]->Value, 5);
  EXPECT_FALSE(menu->CategoryUsable[0]);
  Frame({KeyDecide});
  EXPECT_EQ(State(), 64 + 8 + 8);
  EXPECT_EQ(BattleScene.PartyPool[1].QueuedAction, -1);
}

TEST_F(BattleMenus, CursorMemoryByOption) {
  const int32_t id = Member(0)->Value & 0xFF;
  SetBattleCursor(0x80000000u + id, GameState.BattleCursorMemory, 3);
  SetBattleCursor(0x80000700u + id, GameState.BattleCursorMemory, 1);
  struct Case {
    int32_t option, command_row, item_row;
  } cases[] = {{0, 0, 0}, {1, 3, 0}, {2, 3, 1}};
  for (const Case& c : cases) {
    GameState.BattleCursorMode = c.option;
    BattleScene.BattleMenuRoot.DeleteChain();
    auto* command = Open<CPersonal>(BattleMenuType::Personal, 0);
    EXPECT_EQ(command->List.Cursor, c.command_row) << "option " << c.option;
    auto* items = Open<CUseItem>(BattleMenuType::UseItem, 0);
    ASSERT_GT(items->List.Count, 1) << "room for the remembered row";
    EXPECT_EQ(items->List.Cursor, c.item_row) << "option " << c.option;
  }
  // The slot the special skills share, left on a skill's ActionId: clamped
  // into the item rows.
  SetBattleCursor(0x80000700u + id, GameState.BattleCursorMemory, 150);
  BattleScene.BattleMenuRoot.DeleteChain();
  auto* items = Open<CUseItem>(BattleMenuType::UseItem, 0);
  EXPECT_EQ(items->List.Cursor, items->List.Count - 1);
}

TEST_F(BattleMenus, TargetListRows) {
  CPlayerCharacter& m = BattleScene.PartyPool[0];
  // Nothing queued: only the error row, and decide does nothing.
  m.QueuedAction = -1;
  auto* menu = Open<CSetTarget>(BattleMenuType::SetTarget, 0);
  ASSERT_EQ(menu->List.Count, 1);
  EXPECT_EQ(menu->List.Rows[0]->Value, -1);
  Frame({KeyDecide});
  EXPECT_EQ(State(), 0);
  Frame({KeyCancel});
  EXPECT_EQ(m.Target, -1);
  BattleScene.BattleMenuRoot.DeleteChain();

  // A strike at the enemies: one row per candidate; decide aims and walks on.
  m.QueuedAction = 0;
  menu = Open<CSetTarget>(BattleMenuType::SetTarget, 0);
  ASSERT_EQ(menu->List.Count, 1);
  EXPECT_EQ(menu->Candidates[0], 4);
  EXPECT_TRUE(menu->List.Paging) << "left and right page through a long list";
  Frame();
  EXPECT_EQ(BattleScene.TargetLineFrom, 0);
  EXPECT_EQ(BattleScene.TargetLineTo, 4);
  Frame({KeyDecide});
  EXPECT_EQ(m.Target, 4);
  EXPECT_EQ(State(), 72);
}

// The skill list keeps its cursor under a code of the kind and, for weapon
// skills, of the main weapon's kind.
TEST_F(BattleMenus, SkillListCursorCodes) {
  CPlayerData* d = Member(0);
  const uint32_t id = d->Value & 0xFF;
  const int32_t row = d->FindEquipSlot(0x10100);
  ASSERT_GE(row, 0) << "member 0 carries a weapon";
  auto first_item = [](uint32_t word) {
    for (int32_t item = 0; item < 256; ++item)
      if (ItemTable.Contains(item) && ItemTable[item] != nullptr && ItemTable[item]->Flags == word)
        return item;
    return -1;
  };
  struct Case {
    const char* what;
    uint32_t word;  // the main weapon's, 0 for none
    int32_t kind;
    uint32_t code;
  };
  const Case cases[] = {
      {"sword skills", ItemFlags::SwordWord, 1, 0x80000100},
      {"spear skills", ItemFlags::SpearWord, 1, 0x80000200},
      {"axe skills", ItemFlags::AxeWord, 1, 0x80000300},
      {"bow skills", ItemFlags::BowWord, 1, 0x80000400},
      {"no weapon", 0, 1, 0x80000500},
      {"magic", ItemFlags::SwordWord, 2, 0x80000600},
      {"special", ItemFlags::SwordWord, 3, 0x80000700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleScene.BattleMenuRoot.DeleteChain();
    if (c.word != 0) {
      const int32_t item = first_item(c.word);
      ASSERT_GE(item, 0);
      d->SetItemEntry(row, item);
      d->MainWeaponRow = row;
    } else {
      d->MainWeaponRow = -1;
    }
    auto* menu = Open<CSelectSkill>(BattleMenuType::SelectSkill, 8 * 0 + c.kind);
    EXPECT_EQ(menu->CursorCode, c.code + id);
  }
}

// A whole-side action has the one row "全体", aimed at its usual side, or
// at the other one for a member with ability 382.
TEST_F(BattleMenus, WholeSideActionsAimAtASide) {
  int32_t whole = -1;
  for (int32_t id = 0; id < 256 && whole < 0; ++id) {
    const CComSkillData* row = FindActionRow(id);
    if (row != nullptr && row->AreaType == AreaType::WholeSide && row->TargetSide != 0) whole = id;
  }
  ASSERT_GE(whole, 0);
  CPlayerCharacter& m = BattleScene.PartyPool[0];
  for (bool traitor : {false, true}) {
    SCOPED_TRACE(traitor);
    BattleScene.BattleMenuRoot.DeleteChain();
    if (traitor) GiveCharacterAbility(0, 382);
    m.QueuedAction = whole;
    auto* menu = Open<CSetTarget>(BattleMenuType::SetTarget, 0);
    ASSERT_EQ(menu->List.Count, 1);
    EXPECT_STREQ(menu->List.Rows[0]->GetName(), "全体");
    EXPECT_EQ(menu->Candidates[0], traitor ? kPartyFirst : kEnemyFirst);
    EXPECT_EQ(menu->CursorCode, 0x80000900u + (m.Member->Value & 0xFF)) << "the enemies' code";
  }
}

// Aiming past the front enemy with a blow that it blocks: the preview shows
// the area at the front enemy, which stands ready, and every 60 frames on the
// row the combatants in the area hop.
TEST_F(BattleMenus, TargetPreviewShowsWhoReallyTakesTheBlow) {
  const CComSkillData* strike = FindActionRow(0);
  ASSERT_NE(strike, nullptr);
  ASSERT_NE(strike->ActionFlags & ActionFlags::Contact, 0u) << "action 0 can be blocked";
  CBattleCharacter* front = Stand(4, 3, 1);
  CBattleCharacter* behind = Stand(5, 2, 1);
  CPlayerCharacter& m = BattleScene.PartyPool[1];  // on (6, 1), in line with both
  m.QueuedAction = 0;
  auto* menu = Open<CSetTarget>(BattleMenuType::SetTarget, 1);
  ASSERT_EQ(menu->List.Count, 2);
  EXPECT_EQ(menu->Candidates[0], front->Value);
  EXPECT_EQ(menu->Candidates[1], behind->Value);
  EXPECT_EQ(menu->List.RowValues[1], 1) << "not reachable: grey";

  menu->List.Cursor = 1;
  Frame();
  EXPECT_EQ(menu->Interceptor, front->Value);
  EXPECT_EQ(BattleScene.TargetLineTo, behind->Value);
  EXPECT_NE(BattleScene.AreaGrid[3 * kGridRows + 1], 0) << "the area is where the blow lands";
  EXPECT_EQ(BattleScene.AreaGrid[2 * kGridRows + 1], 0);
  EXPECT_EQ(front->PoseCode, CBattleCharacter::kPoseJump) << "hops on the row's first frame";
  EXPECT_EQ(front->KnockbackFrames, 8);
  EXPECT_EQ(behind->KnockbackFrames, 0);
  EXPECT_EQ(m.KnockbackFrames, 0) << "the member does not hop";

  front->KnockbackFrames = 0;
  for (int32_t i = 1; i < 60; ++i) {
    Frame();
    EXPECT_EQ(front->PoseCode, CBattleCharacter::kPoseReady) << i;
    EXPECT_EQ(front->PoseFrames, 1) << i;
    EXPECT_EQ(front->KnockbackFrames, 0) << i;
  }
  Frame();
  EXPECT_EQ(front->KnockbackFrames, 8) << "again 60 frames on";
}

TEST_F(BattleMenus, MoveGridWrapsAndRefusesTakenCells) {
  auto* menu = Open<CMoveCharcter>(BattleMenuType::MoveCharacter, 0);
  EXPECT_EQ(menu->Column, 6);
  EXPECT_EQ(menu->Row, 0);
  Frame({KeyUp});
  EXPECT_EQ(menu->Row, 3);  // wraps
  Frame({KeyDecide});  // member 3 stands on (6, 3)
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(BattleScene.MoveReserved[0]);
  EXPECT_EQ(menu->CloseFrames, 0);
  Frame({KeyRight, KeyRight});  // one step per frame and key
  Frame({KeyRight});
  Frame({KeyRight});
  EXPECT_EQ(menu->Column, 5);  // 6 -> 7 -> 8 -> 5
  EXPECT_EQ(PointerCursor::TargetX, 64 * 5 + 32) << "the pointer over the cursor's cell";
  EXPECT_EQ(PointerCursor::TargetY, 64 * 3 + 96);
  Frame({KeyDecide});
  EXPECT_EQ(State(), 72);
  EXPECT_TRUE(BattleScene.MoveReserved[0]);
  // A cell another member has reserved is refused too.
  EXPECT_FALSE(ReserveMoveCell(5, 1, 3));
  EXPECT_TRUE(ReserveMoveCell(5, 1, 2));
}

// Opening plays 1, a cancel 2, a refusal 4, a grid step 0.
TEST_F(BattleMenus, Sounds) {
  SoundEffectLog sounds;
  Open<CTurnStart>(BattleMenuType::TurnStart, 0);
  EXPECT_EQ(sounds.Take(), std::vector<int>{1});

  Open<CCheck>(BattleMenuType::Check, 0);
  EXPECT_EQ(sounds.Take(), std::vector<int>{1});
  Frame({KeyCancel});
  EXPECT_EQ(sounds.Take(), std::vector<int>{2});

  // Each category without any skill is refused.
  auto* personal = Open<CPersonal>(BattleMenuType::Personal, 0);
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    personal->CategoryUsable[k] = false;
    personal->List.Cursor = k;
    sounds.Take();
    Frame({KeyDecide});
    EXPECT_EQ(sounds.Take(), std::vector<int>{4});
    EXPECT_EQ(State(), 0);
  }

  struct Case {
    const char* what;
    int32_t type, param;
  };
  const Case lists[] = {
      {"the skill list", BattleMenuType::SelectSkill, 8 * 0 + 1},
      {"the item list", BattleMenuType::UseItem, 0},
      {"the target list", BattleMenuType::SetTarget, 0},
      {"the move grid", BattleMenuType::MoveCharacter, 0},
  };
  for (const Case& c : lists) {
    SCOPED_TRACE(c.what);
    BattleScene.BattleMenuRoot.DeleteChain();
    sounds.Take();
    CBattleMenu* menu = OpenSubmenu(&BattleScene.BattleMenuRoot, c.type, c.param);
    EXPECT_EQ(sounds.Take(), std::vector<int>{1});
    Frame({KeyCancel});
    EXPECT_EQ(sounds.Take(), std::vector<int>{2});
    EXPECT_EQ(menu->CloseFrames, 1);
  }

  BattleScene.BattleMenuRoot.DeleteChain();
  auto* grid = Open<CMoveCharcter>(BattleMenuType::MoveCharacter, 0);
  sounds.Take();
  Frame({KeyUp, KeyLeft});
  EXPECT_EQ(sounds.Take(), (std::vector<int>{0, 0}));
  grid->Column = 6;  // member 3 stands on (6, 3)
  Frame({KeyDecide});
  EXPECT_EQ(sounds.Take(), std::vector<int>{4});
  grid->Column = 5;
  Frame({KeyDecide});
  const std::vector<int> accepted = sounds.Take();
  ASSERT_FALSE(accepted.empty());
  EXPECT_EQ(accepted[0], 1);
  EXPECT_EQ(State(), 72);
}

}  // namespace
