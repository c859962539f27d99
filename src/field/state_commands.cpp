/*
 * Runs the event commands that change the saved game or open a menu: items, party, shops, treasure
 * boxes, the return to the village and the endings. RunStateCommand answers with a flow for the
 * opcodes it knows and with nullopt for others, so the caller can tell "not mine" from "done".
 * Item and character numbers are checked before they index GameState, and a bad one makes the
 * command do nothing. CloseChapter ends the current month for NextMonth and for both endings.
 */
#include "field/state_commands.h"

#include <algorithm>

#include "database/month_data.h"
#include "field/battle_request.h"
#include "field/event_file.h"
#include "field/event_interpreter.h"
#include "field/field_scene.h"
#include "field/script_expression.h"
#include "game/ending_scene.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/inventory.h"
#include "ui/menu_service.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/shop_stock.h"
#include "game/sound_helpers.h"

namespace {

enum : int {
  kOpenBox = 14, kGetItem = 36, kReturnVillage = 40, kNextMonth = 42, kOpenMenuCommand = 45,
  kSetFriend = 46, kSetParty = 47, kShop = 48, kSpendItem = 51, kSell = 53, kFleaMarket = 55,
  kFarm = 56, kHealAll = 66, kSeed = 68, kLeaveParty = 70, kShopMan = 72, kEnding = 77,
  kSetEggFriend = 79, kAddMarket = 80, kTutorial = 82, kTrueEnd = 85,
};

// Added to a menu's parameter next to a shop number, so shop numbers have to stay below 256 for
// the two to be told apart.
constexpr int kReserveBit = 256;

int32_t Arg(EventCommand& command, int i) { return EvalScriptExpression(&command.Args[i]); }
bool IsCharacter(int32_t n) { return n >= 0 && n < GameStateRecord::kCharacterCount; }
bool IsItem(int32_t n) { return n >= 0 && n < GameStateRecord::kItemCount; }
// The script's argument works the other way round: 0 sets the bit, anything else leaves it out.
// Shop 3 with argument 0 opens with 259, with argument 1 with 3.
int32_t ReserveParameter(int32_t reserve) { return reserve == 0 ? kReserveBit : 0; }
void Open(MenuType type, int32_t parameter) { OpenMenu(type, MenuRoot, parameter); }

// Takes n out of the active slots; a character who has joined moves to the first reserve slot, any
// other just leaves. Someone already in the reserve is not touched. n must be a valid character
// number, since it indexes Joined.
void LeaveParty(int32_t n) {
  GameStateRecord& s = GameState;
  for (int slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    if (s.PartySlots[slot] != n) continue;
    s.PartySlots[slot] = -1;
    if (s.Joined[n]) {
      // Room is needed only when the first reserve slot is taken. The entries then move up by one,
      // copied from the back because the ranges overlap: 7, 8 becomes n, 7, 8.
      if (s.PartySlots[GameStateRecord::kActiveSlotCount] != -1) {
        // The last reserve entry drops out of a full reserve.
        std::move_backward(s.PartySlots + GameStateRecord::kActiveSlotCount,
                           s.PartySlots + GameStateRecord::kPartySlotCount - 1,
                           s.PartySlots + GameStateRecord::kPartySlotCount);
      }
      s.PartySlots[GameStateRecord::kActiveSlotCount] = n;
    }
  }
  NormalizeParty(s);
}

// Mode 0 lets the player decide in a menu. Otherwise the map change is requested at once, and the
// mode is a set of bits: 1 heals everyone, 2 leaves out the music fade, so 3 heals without fading.
void ReturnVillage(int32_t mode) {
  if (mode == 0) {
    Open(MenuType::ReturnVillage, 0);
  } else {
    if (mode & 1) HealAll(GameState);
    if (!(mode & 2)) FadeOutBGM(10);
    RequestMapChange(SceneChangeFade, -1, 0, 0, 0, 0);
    BGMRestartCountdown = -1;
    GameState.FieldBGM = 2;  // the village music
  }
  // The stock is rolled in both cases, even when mode 0 has only opened the menu.
  RollShopStock(GameState);
}

}  // namespace

// Safe to repeat: a second call finds CurrentMonth at -1 and returns. CurrentMonth must be cleared
// last, because the month's data is looked up by it. A month without data unlocks nothing but is
// closed all the same.
void CloseChapter() {
  if (GameState.CurrentMonth < 0) return;
  if (const CMonthData* month = GetDestination(GameState.CurrentMonth)) {
    // The next month is unlocked, up to 12: month 4 unlocks 5, month 12 stays at 12.
    UnlockMonth(GameState, std::min(month->Month + 1, 12));
  }
  GameState.Shortcut.Map = -1;
  GameState.CurrentMonth = -1;
}

std::optional<CommandFlow> RunStateCommand(EventContext& context, EventCommand& command) {
  const bool skipping = EventsBeingSkipped();
  switch (command.Opcode) {
    case kGetItem: {
      const int32_t item = Arg(command, 0);
      if (!IsItem(item)) return CommandFlow::Next;
      // The bag has to be emptied before the item goes in, or the new item would be cleared out
      // with the rest.
      EmptyBag(GameState, true);
      PutItemInBag(GameState, item);
      Open(MenuType::OverItemMenu, 0);
      return CommandFlow::Next;
    }
    case kSpendItem: {
      const int32_t item = Arg(command, 0);
      if (!IsItem(item)) return CommandFlow::Next;
      // The storehouse counts as reachable just for this removal; the old value is put back
      // afterwards, so the command does not change what the player can reach.
      const uint8_t reachable = GameState.StorehouseReachable;
      GameState.StorehouseReachable = 1;
      RemoveItem(GameState, item, false);
      GameState.StorehouseReachable = reachable;
      return CommandFlow::Next;
    }
    case kAddMarket: {
      const int32_t item = Arg(command, 0);
      if (IsItem(item)) {
        GameState.MarketStock[item] += 1;
        GameState.MarketNew[item] = 1;
      }
      return CommandFlow::Next;
    }
    case kHealAll: HealAll(GameState); return CommandFlow::Next;
    // One body serves both commands; the opcode picks whether Joined or EggFriend is marked.
    case kSetFriend:
    case kSetEggFriend: {
      const int32_t n = Arg(command, 0);
      if (!IsCharacter(n)) return CommandFlow::Next;
      (command.Opcode == kSetFriend ? GameState.Joined : GameState.EggFriend)[n] = 1;
      NormalizeParty(GameState);
      return CommandFlow::Next;
    }
    case kSetParty: {
      const int32_t n = Arg(command, 0);
      if (IsCharacter(n)) JoinActiveParty(n);
      return CommandFlow::Next;
    }
    case kLeaveParty: {
      const int32_t n = Arg(command, 0);
      if (IsCharacter(n)) LeaveParty(n);
      return CommandFlow::Next;
    }
    case kOpenMenuCommand:
      switch (Arg(command, 0)) {
        case 0:
          // Opens once per month: PreviousMonth is set at the same time, so running the command
          // again does nothing until CurrentMonth changes.
          if (GameState.PreviousMonth != GameState.CurrentMonth) {
            GameState.PreviousMonth = GameState.CurrentMonth;
            Open(MenuType::MonthStartMenu, 0);
          }
          break;
        case 1: Open(MenuType::StartMenu, 0); break;
        case 2: Open(MenuType::ChangeMemberMenu, 0); break;
        default: break;
      }
      return CommandFlow::Next;
    case kShop: {
      const int32_t n = Arg(command, 0);
      Open(MenuType::ShopMenu, n + ReserveParameter(Arg(command, 1)));
      return CommandFlow::Next;
    }
    case kShopMan: {
      const int32_t reserve = Arg(command, 0);
      int32_t goods[8];
      // Arguments 1 to 8 are the goods to pick from. The menu is the flea market's, so the goods
      // are picked before it opens.
      for (int i = 0; i < 8; ++i) goods[i] = Arg(command, i + 1);
      PickShopManGoods(GameState, goods);
      Open(MenuType::FleaMarketMenu, ReserveParameter(reserve));
      return CommandFlow::Next;
    }
    case kFleaMarket: Open(MenuType::FleaMarketMenu, ReserveParameter(Arg(command, 0))); return CommandFlow::Next;
    case kFarm: Open(MenuType::FarmMenu, ReserveParameter(Arg(command, 0))); return CommandFlow::Next;
    case kSeed: Open(MenuType::SeedMenu, ReserveParameter(Arg(command, 0))); return CommandFlow::Next;
    case kSell: Open(MenuType::SellMenu, ReserveParameter(Arg(command, 0))); return CommandFlow::Next;
    case kTutorial: {
      const int32_t n = Arg(command, 0);
      // Tutorials appear only at difficulty 0 or below, and not while events are skipped.
      if (!skipping && GameState.Difficulty <= 0) Open(MenuType::TutorialMenu, n);
      return CommandFlow::Next;
    }
    case kReturnVillage: ReturnVillage(Arg(command, 0)); return CommandFlow::Next;
    case kNextMonth: CloseChapter(); return CommandFlow::Next;
    case kOpenBox: {
      // The box number comes from the event's first parameter, not from an argument. A box already
      // opened or out of range opens no menu, and the event ends either way.
      const int32_t box = context.ParamA;
      // sizeof stands for the number of boxes, which holds only while each entry of Box is one
      // byte.
      if (box >= 0 && box < static_cast<int32_t>(sizeof GameState.Box) && !GameState.Box[box]) {
        Open(MenuType::BoxStartMenu, box);
      }
      return CommandFlow::End;
    }
    case kEnding:
      GlobalSettings.SoundTestUnlocked = 1;
      WriteGlobalSettings(GlobalSettings);
      // Bit 1 records an ending at difficulty 0, bit 2 one at another difficulty; earlier bits are
      // kept.
      GameState.ProgressFlags |= GameState.Difficulty != 0 ? 2 : 1;
      CloseChapter();
      HealAll(GameState);
      // The progress above is recorded either way; a skipped event only passes over the scene and
      // its music and leaves the ending directly.
      if (!skipping) {
        PlayBGM(23, false);
        BeginEnding(kEndingTitleStage);
      } else {
        LeaveEnding(false);
      }
      return CommandFlow::Next;
    case kTrueEnd:
      CloseChapter();
      // Skipping is turned off before the ending begins, so unlike the ordinary ending this one
      // has no skipped path.
      EndEventSkip();
      HealAll(GameState);
      BeginEnding(kTrueEndPictureStage);
      return CommandFlow::Next;
    default: return std::nullopt;
  }
}
