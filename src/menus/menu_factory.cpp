/*
 * Turns a MenuType into a menu object and hangs it at the end of a chain. One table, indexed by
 * type, serves both ways: its creator builds the menu, and its class record lets an open menu be
 * found again by type. The table is built on first use and doesn't change afterwards. Opening a
 * menu also notifies an optional listener, plays a sound and turns the wipe toward covering.
 */
#include "menus/menu_factory.h"

#include <array>
#include <utility>

#include "game/sound_helpers.h"
#include "menus/birthstone_board.h"
#include "menus/birthstone_removal.h"
#include "menus/box_menus.h"
#include "menus/closet_menu.h"
#include "menus/config_menus.h"
#include "menus/diary_menus.h"
#include "menus/dungeon_info_menu.h"
#include "menus/farm_menus.h"
#include "menus/formation_menus.h"
#include "menus/free_space_menus.h"
#include "menus/free_space_pick.h"
#include "menus/help_popups.h"
#include "menus/item_menus.h"
#include "menus/menu_data.h"
#include "menus/month_start_menus.h"
#include "menus/over_item_menu.h"
#include "menus/sell_menus.h"
#include "menus/shop_menus.h"
#include "menus/skill_placement.h"
#include "menus/sound_test_menu.h"
#include "menus/start_menu.h"
#include "menus/status_menus.h"
#include "menus/system_questions.h"
#include "menus/tutorial_menu.h"

namespace {

// Held inside a function so that it is constructed on first use, even when a listener is set
// during the start-up of another source file.
OpenMenuListener& Listener() {
  static OpenMenuListener listener;
  return listener;
}

// Each menu class needs a constructor that takes the one int32_t parameter, whose meaning is its
// own. The object comes from plain new and belongs to the chain, which deletes it after closing or
// on a reset. The type_info lives as long as the program, so its address may be kept.
template <class Menu>
MenuFactoryRow Row() {
  return {[](int32_t parameter) -> CMenuData* { return new Menu(parameter); }, &typeid(Menu)};
}

std::array<MenuFactoryRow, kMenuTypeCount> BuildTable() {
  // Starts with empty rows, so a type without a line below has no creator, and OpenMenu answers
  // null for it.
  std::array<MenuFactoryRow, kMenuTypeCount> table{};
  // Rows are placed by enumerator value, so the order of the lines doesn't matter, but a repeated
  // type would replace the earlier row. A new enumerator must stay below kMenuTypeCount, as the
  // index isn't checked here.
  auto set = [&table](MenuType type, MenuFactoryRow row) {
    table[static_cast<size_t>(type)] = row;
  };
  set(MenuType::StartMenu, Row<CStartMenu>());
  set(MenuType::BoxStartMenu, Row<CBoxStartMenu>());
  set(MenuType::BoxSelectMenu, Row<CBoxSelectMenu>());
  set(MenuType::BoxOpenMenu, Row<CBoxOpenMenu>());
  set(MenuType::ItemHelp, Row<CItemHelp>());
  set(MenuType::EquipmentHelp, Row<CEquipmentHelp>());
  set(MenuType::SkillHelp, Row<CSkillHelp>());
  set(MenuType::ComSkillHelp, Row<CComSkillHelp>());
  set(MenuType::StatusHelp, Row<CStatusHelp>());
  set(MenuType::CallPetHelp, Row<CCallPetHelp>());
  set(MenuType::SelectDifficult, Row<CSelectDifficult>());
  set(MenuType::ExitYesNo, Row<CExitYesNo>());
  set(MenuType::SuccessSaveDataMenu, Row<CSuccessSaveDataMenu>());
  set(MenuType::FreeSpaceMenu, Row<CFreeSpaceMenu>());
  set(MenuType::FSBirthStoneMenu, Row<CFSBirthStoneMenu>());
  set(MenuType::FSSelectSkillMenu, Row<CFSSelectSkillMenu>());
  set(MenuType::FarmMenu, Row<CFarmMenu>());
  set(MenuType::SeedMenu, Row<CSeedMenu>());
  set(MenuType::ItemMenu, Row<CItemMenu>());
  set(MenuType::ItemSubMenu, Row<CItemSubMenu>());
  set(MenuType::ExchangeItem, Row<CExchangeItem>());
  set(MenuType::DumpItem, Row<CDumpItem>());
  set(MenuType::UIMenuSelectCharacter, Row<CUIMenuSelectCharacter>());
  set(MenuType::OverItemMenu, Row<COverItemMenu>());
  set(MenuType::ClosetMenu, Row<CClosetMenu>());
  set(MenuType::PreciousItemMenu, Row<CPreciousItemMenu>());
  set(MenuType::ShopMenu, Row<CShopMenu>());
  set(MenuType::FleaMarketMenu, Row<CFleaMarketMenu>());
  set(MenuType::SellMenu, Row<CSellMenu>());
  set(MenuType::SellYesNoMenu, Row<CSellYesNoMenu>());
  set(MenuType::FormationMenu, Row<CFormationMenu>());
  set(MenuType::ChangeMemberMenu, Row<CChangeMemberMenu>());
  set(MenuType::RemoveBirthStoneMenu, Row<CRemoveBirthStoneMenu>());
  set(MenuType::RemoveBSPersonal, Row<CRemoveBSPersonal>());
  set(MenuType::BirthStoneMenu, Row<CBirthStoneMenu>());
  set(MenuType::LearnSkillMenu, Row<CLearnSkillMenu>());
  set(MenuType::LearnSkillYesNo, Row<CLearnSkillYesNo>());
  set(MenuType::DiaryMenu, Row<CDiaryMenu>());
  set(MenuType::BypathMenu, Row<CBypathMenu>());
  set(MenuType::EventSkipMenu, Row<CEventSkipMenu>());
  set(MenuType::StatusMenu, Row<CStatusMenu>());
  set(MenuType::BattleStatusMenu, Row<CBattleStatusMenu>());
  set(MenuType::MonthStartMenu, Row<CMonthStartMenu>());
  set(MenuType::ReturnVillage, Row<CReturnVillage>());
  set(MenuType::ConfigMenu, Row<CConfigMenu>());
  set(MenuType::KeyConfigMenu, Row<CKeyConfigMenu>());
  set(MenuType::GlobalConfigMenu, Row<CGlobalConfigMenu>());
  set(MenuType::TutorialMenu, Row<CTutorialMenu>());
  set(MenuType::SoundTestMenu, Row<CSoundTestMenu>());
  set(MenuType::DInfoMenu, Row<CDInfoMenu>());
  return table;
}

const std::array<MenuFactoryRow, kMenuTypeCount>& Table() {
  static const std::array<MenuFactoryRow, kMenuTypeCount> table = BuildTable();
  return table;
}

}  // namespace

// Null only for a number outside the table. A row inside it may still be empty, so callers test
// Create or Class as well.
const MenuFactoryRow* FindMenuFactoryRow(MenuType type) {
  const int32_t n = static_cast<int32_t>(type);
  if (n < 0 || n >= kMenuTypeCount) return nullptr;
  return &Table()[static_cast<size_t>(n)];
}

// Replaces the previous listener; an empty one ends the notifications.
void SetOpenMenuListener(OpenMenuListener listener) { Listener() = std::move(listener); }

// The listener, the sound and the wipe come before the checks, so they happen even when the answer
// is null. The returned menu stays owned by the chain and must not be deleted by the caller.
CMenuData* OpenMenu(MenuType type, CMenuData* parent, int32_t parameter) {
  if (Listener()) Listener()(type, parent, parameter);
  PlaySE(1);
  RewindMenuWipe();
  const MenuFactoryRow* row = FindMenuFactoryRow(type);
  if (row == nullptr || row->Create == nullptr || parent == nullptr) return nullptr;
  // The parent may already have menus after it; the new one goes behind the last of them, where it
  // gets the input.
  CMenuData* last = LastMenuOf(parent);
  // The end of the chain is fixed before the constructor runs. A constructor must therefore not
  // open a menu on the same chain, because this assignment would overwrite that link.
  last->Child = row->Create(parameter);
  return last->Child;
}

// Searches from MenuRoot and matches the exact class, so asking for ItemMenu passes over an open
// CExchangeItem, although that class derives from CItemMenu.
CMenuData* FindOpenMenu(MenuType type) {
  const MenuFactoryRow* row = FindMenuFactoryRow(type);
  return row == nullptr || row->Class == nullptr ? nullptr : FindOpenMenu(*row->Class);
}
