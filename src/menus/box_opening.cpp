// The opening of a treasure box: everything is settled when the menu is made
// (the flag, the trap roll and its lasting effect, the items in the bag), the
// scene that follows only shows it.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/character_data.h"
#include "database/treasure_box.h"
#include "field/player_object.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_members.h"
#include "game/sound_helpers.h"
#include "menus/box_menus.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "ui/pointer_cursor.h"

namespace {

// Halves the damage of the arrow and bomb traps when the opener has it; SetUpTrap leaves the other
// kinds unchanged.
constexpr int32_t kForeseeDanger = 286;
constexpr uint32_t kColourKey = 0xFF008080;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// These values are compared with the box's TrapKind, so the order is part of the data. DrawTrap
// also multiplies by the kind to pick the arrow's image, which relies on the arrows being 0 and 1.
enum TrapKinds : int32_t {
  kArrow = 0, kStrongArrow, kBomb, kStrongBomb, kBoxTeleporter, kPartyTeleporter,
  kSlowGas, kConfusionGas, kJaws, kMoneyBeetle, kShock, kHighVoltage,
};

// The thresholds of each stat's grade; stats 2 and 4 double the difficulty.
constexpr int32_t kLPGrades[9] = {50, 100, 200, 400, 800, 1600, 3200, 4800, 6400};
constexpr int32_t kSpeedGrades[9] = {20, 30, 40, 60, 80, 100, 120, 150, 200};
constexpr int32_t kSPGrades[9] = {3, 6, 12, 20, 30, 50, 80, 100, 130};
// Used for stats 1 to 4, the ones without a table of their own.
constexpr int32_t kStatGrades[9] = {10, 20, 40, 60, 100, 150, 200, 300, 500};

// Null for the teleporters and the electric traps, which draw nothing from TrapTexture; SetUpTrap
// then loads no image.
const char* TrapImage(int32_t kind) {
  switch (kind) {
    case kArrow:
    case kStrongArrow: return "data\\mapobject\\trap00";
    case kJaws: return "data\\mapobject\\trap01";
    case kBomb:
    case kStrongBomb: return "data\\mapobject\\trap02";
    case kMoneyBeetle: return "data\\mapobject\\trap03";
    case kSlowGas:
    case kConfusionGas: return "data\\mapobject\\trap06";
    default: return nullptr;
  }
}

// A member's LP for the traps' percentages: what is left, at least 1.
int32_t LPLeft(const CPlayerData& member) { return std::max(1, member.CurrentLP()); }

// Clamped before the shift so that alpha cannot wrap round in its byte. The rgb argument must have
// an empty top byte, because the two are merged with OR.
uint32_t WithAlpha(int32_t alpha, uint32_t rgb) {
  return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | rgb;
}

}  // namespace

int32_t GetTrapDisarmGrade(const TreasureBoxData& box) {
  const TrapKindData* trap = box.TrapKind < 0 ? nullptr : GetTrapKind(box.TrapKind);
  // Without a trap the grade is the lowest one, not 0.
  if (trap == nullptr) return 1;
  int32_t a = box.TrapDifficulty;
  const int32_t* thresholds = kStatGrades;
  switch (trap->TestedStat) {
    case 0: thresholds = kLPGrades; break;
    case 5: thresholds = kSpeedGrades; break;
    case 6: thresholds = kSPGrades; break;
    case 2:
    case 4: a *= 2; break;
    case 1:
    case 3: break;
    default: return 10;
  }
  // One plus the number of thresholds reached, giving 1 to 10. Difficulty 45 on stat 2 is doubled
  // to 90, which reaches 10, 20, 40 and 60, so the grade is 5.
  int32_t grade = 1;
  for (int32_t i = 0; i < 9; ++i) grade += thresholds[i] <= a ? 1 : 0;
  return grade;
}

CBoxOpenMenu::CBoxOpenMenu(int32_t parameter)
    : Box(parameter & 0xFFFF), OpenerSlot(parameter >> kBoxParameterShift) {
  // The box counts as opened from this moment, before the scene has played. A number outside the
  // flag array is skipped instead of being written past its end.
  if (Box >= 0 && Box < static_cast<int32_t>(sizeof GameState.Box)) GameState.Box[Box] = 1;
  SetPointerCursorTarget(640, 480);
  LoadTextureAsync(BoxTexture, "data\\mapobject\\mapobject100", kColourKey);
  if (OpenerSlot >= 0 && OpenerSlot < GameStateRecord::kActiveSlotCount) {
    char path[48];
    std::snprintf(path, sizeof path, "data\\battlecharacter\\battlecharacter%03d",
                  GameState.PartySlots[OpenerSlot]);
    LoadTextureAsync(ActorTexture, path, kColourKey);
  }
  Window.Open(120, 160, 400, 220);

  const TreasureBoxData& box = GetTreasureBox(Box);
  const int32_t kind = TrapKind();
  if (kind >= 0) {
    CPlayerData* opener = Opener();
    const TrapKindData* trap = GetTrapKind(kind);
    const int32_t power =
        opener != nullptr && trap != nullptr ? TrapDisarmPower(*opener, trap->TestedStat) : 0;
    const int32_t t = box.TrapDifficulty;
    // Disarmed when the roll is below the margin of power over difficulty: power 60 against 40
    // leaves 20, so rolls under 20 succeed. With power no greater than the difficulty, a roll of 0
    // or more always sets the trap off. The doubling used for the star grade is not applied here.
    if (!(Random(t) < power - t)) {
      TrapTriggered = true;
      SetUpTrap(kind);
    }
  }
  // The items go in before the bag may be emptied below, so a trap that does not keep the bag
  // takes them too. The other way round they would survive it.
  for (int32_t i = 0; i < box.ItemCount; ++i) PutItemInBag(GameState, box.Items[i]);
  if (TrapTriggered) {
    const TrapKindData* trap = GetTrapKind(kind);
    if (trap != nullptr && trap->KeepsBag == 0) EmptyBag(GameState, false);
  }
  BoxX = 240;
  BoxY = 80;
}

// Null for a slot out of range or empty. Callers check for it, and the scene still runs to its end
// without an opener.
CPlayerData* CBoxOpenMenu::Opener() {
  if (OpenerSlot < 0 || OpenerSlot >= GameStateRecord::kActiveSlotCount) return nullptr;
  const int32_t character = GameState.PartySlots[OpenerSlot];
  return IsCharacterId(character) ? &GameState.Characters[character] : nullptr;
}

int32_t CBoxOpenMenu::TrapKind() const { return GetTreasureBox(Box).TrapKind; }

// Map change, speed, reversed controls, movement lock and money take effect at once. Damage and SP
// loss are only prepared in TrapA and TrapB, and StepTrap applies them when the trap strikes.
void CBoxOpenMenu::SetUpTrap(int32_t kind) {
  if (const char* image = TrapImage(kind)) LoadTextureAsync(TrapTexture, image, kColourKey);
  CPlayerData* opener = Opener();
  const bool foresees = opener != nullptr && opener->HasAbility(kForeseeDanger);
  switch (kind) {
    case kArrow:
    case kStrongArrow: {
      TrapA = 260;
      const int32_t percent = kind == kArrow ? 10 : 50;
      // Worked out from the LP left now and applied later. A strong arrow against 83 LP gives 41,
      // or 20 when the opener foresees it.
      TrapB = opener != nullptr ? percent * LPLeft(*opener) / 100 : 0;
      if (foresees) TrapB /= 2;
      break;
    }
    case kBomb:
    case kStrongBomb:
      // A percentage here, not a position. Halving drops the remainder, so 5 becomes 2 and 30
      // becomes 15.
      TrapA = kind == kBomb ? 5 : 30;
      if (foresees) TrapA /= 2;
      break;
    case kPartyTeleporter:
      RequestMapChange(SceneChangeFade, -1, 0, 0, 0, 0);
      break;
    case kSlowGas:
      // Nothing happens when the field has no leader object.
      if (CPlayerObject* leader = FieldLeader()) leader->SetBaseSpeed(2 * leader->GetBaseSpeed());
      break;
    case kConfusionGas:
      ReverseControls = true;
      break;
    case kJaws:
      TrapA = 260;
      MoveLockCountdown = 360;
      break;
    case kMoneyBeetle:
      TrapA = 260;
      TrapB = 110;
      // Whole-number halving: 101 becomes 50.
      GameState.Money /= 2;
      break;
    // A divisor for the SP left, so 4 takes a quarter and 2 takes half. StepTrap divides by it, so
    // it must not be 0 for these two kinds.
    case kShock: TrapA = 4; break;
    case kHighVoltage: TrapA = 2; break;
    default: break;
  }
}

// Alternates right and left by frame parity. The traps call it over an even number of consecutive
// frames, so the shifts cancel out and the actor ends where it stood.
void CBoxOpenMenu::Shake() { ActorX += Frame % 2 != 0 ? 4 : -4; }

// One frame of the trap's scene from frame 91; true once it has struck.
bool CBoxOpenMenu::StepTrap(int32_t kind) {
  // Called once per frame until it returns true. Update then sets Done and stops calling, which is
  // why damage written just before a return of true is dealt once.
  const int32_t f = Frame;
  CPlayerData* opener = Opener();
  switch (kind) {
    case kArrow:
    case kStrongArrow:
      if (f == 120) PlaySE(16);
      if (f >= 121 && f <= 140) {
        ActorPose = 8;
        // Twenty steps of 64 carry the arrow from x 260 to -1020, well out of view.
        TrapA -= 64;
        Shake();
      }
      if (f < 141) return false;
      if (opener != nullptr) opener->AddDamageNonLethal(TrapB);
      return true;
    case kBomb:
    case kStrongBomb:
      if (f == 120) PlaySE(36);
      if (f >= 121 && f <= 140) {
        ActorPose = 8;
        Shake();
      }
      if (f < 141) return false;
      for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
        const int32_t character = GameState.PartySlots[slot];
        if (!IsCharacterId(character)) continue;
        CPlayerData& member = GameState.Characters[character];
        // Each member loses a share of their own remaining LP: 200 LP at 30 percent is 60, while
        // 19 LP at 5 percent rounds down to 0.
        member.AddDamageNonLethal(LPLeft(member) * TrapA / 100);
      }
      return true;
    case kBoxTeleporter:
    case kPartyTeleporter:
      if (f == 120) PlaySE(23);
      if (f >= 121 && f <= 140) {
        if (kind == kBoxTeleporter) {
          // Thirty pixels a frame for 20 frames lifts the box, or in the other case the actor, by
          // 600 pixels and out of the window.
          BoxY -= 30;
        } else {
          ActorY -= 30;
          ActorPose = 0;
        }
      }
      return f >= 141;
    case kSlowGas:
    case kConfusionGas:
      if (f == 120) PlaySE(26);
      if (f >= 141 && f <= 170) {
        ActorPose = 8;
        Shake();
      }
      return f >= 171;
    case kJaws:
      if (f == 110) PlaySE(16);
      if (f >= 111 && f <= 130) {
        ActorPose = 8;
        Shake();
        // Just frames 111 to 113 move the jaws, from x 260 to 212; after that they hold still
        // while the actor shakes.
        if (f < 114) TrapA -= 16;
      }
      return f >= 131;
    case kMoneyBeetle:
      if (f == 106) PlaySE(15);
      if (f <= 140) {
        // The step is negative before frame 96, so the beetle first rises from 110 to 95. It then
        // falls faster each frame and reaches the floor at 160 on frame 107, where the minimum
        // holds it.
        TrapB = std::min(160, TrapB + (f - 96));
        TrapA -= 1;
        // From the landing on, the run to the left gains one pixel per frame in speed.
        if (f > 106) TrapA -= f - 106;
      }
      return f >= 141;
    case kShock:
    case kHighVoltage:
      if (f >= 122 && f <= 140 && f % 2 == 0) PlaySE(30);
      if (f >= 121 && f <= 140) {
        ActorPose = 8;
        ActorX += f % 2 != 0 ? 2 : -2;
      }
      if (f < 141) return false;
      if (opener != nullptr) {
        for (int32_t k = 0; k < CCharacterData::kPoolCount; ++k) {
          // Each pool loses its own share, rounded down: 30 SP with divisor 4 loses 7, and a pool
          // smaller than the divisor loses nothing.
          opener->UseSP(k, opener->SPLeft(k) / TrapA);
        }
      }
      return true;
    default:
      // A kind without a scene of its own ends on its first step, so the menu cannot hang waiting
      // for it.
      return true;
  }
}

void CBoxOpenMenu::GiveExperience() {
  CPlayerData* opener = Opener();
  // A roll of 0 gives 135 and a roll of 199 gives 164, before ComputeExpReward takes the box and
  // opener levels into account.
  const int32_t base = (Random(200) + 900) * 150 / 1000;
  if (opener != nullptr) {
    const double reward =
        ComputeExpReward(true, base, GetTreasureBox(Box).BoxLevel, opener->Level);
    // A flat 100 is added to the whole part of the reward. The tiny fraction disappears when
    // DrawResult converts to an integer: a reward of 37.6 is shown as 137.
    Exp = std::trunc(reward) + 100.00001;
    double pool = Exp;
    if (opener->AddExp(Exp, pool)) {
      LevelUpTimer = 1;
      PlaySE(21);
    } else {
      PlaySE(6);
    }
  } else {
    PlaySE(6);
  }
  // Set even without an opener; otherwise the result would not appear and the decide key would go
  // on being ignored.
  Done = true;
}

// Drives the scene by frame number: the walk from 31, a pause at the box, the opening at 90, then
// either the trap's steps or the experience at frame 111. Frame advances only while this menu is
// on top, so an open child menu halts the count.
bool CBoxOpenMenu::Update() {
  const bool top = CMenuData::Update();
  Window.Update();
  if (!top) return false;
  ++Frame;
  if (Done) {
    // Advanced before the key check so that the level-up sign moves without any input.
    if (LevelUpTimer > 0) ++LevelUpTimer;
    if (GameSystem.VirtualKeyCounters[KeyDecide] != 1) return true;
    const TrapKindData* trap = GetTrapKind(TrapKind());
    // The item menu opens when the bag was kept. After a trap that emptied it, the menus under the
    // root are closed instead.
    if (!TrapTriggered || (trap != nullptr && trap->KeepsBag != 0)) {
      OpenMenu(MenuType::OverItemMenu, this, 0);
    } else {
      CMenuData::CloseChildren(MenuRoot);
    }
    return true;
  }
  if (Frame >= 31 && Frame <= 49) {
    // Nineteen frames of 10 pixels bring the actor to x 190, beside the box at 240.
    ActorX += 10;
    // Changes the walking pose every two frames: 32 and 33 use pose 2, 34 and 35 use pose 3.
    ActorPose = (Frame / 2) % 2 != 0 ? 3 : 2;
  } else if (Frame >= 51 && Frame <= 89) {
    ActorPose = 6;
  } else if (Frame == 90) {
    PlaySE(9);
  } else if (Frame >= 91) {
    if (TrapTriggered) {
      if (StepTrap(TrapKind())) {
        Done = true;
        PlaySE(10);
      }
    } else if (Frame == 111) {
      GiveExperience();
    }
  }
  return true;
}

void CBoxOpenMenu::DrawActor(uint32_t colour) {
  // The sheet has four poses of 64 by 64 to a row, so pose 6 is cut from (128, 64). It is drawn at
  // twice that size.
  DrawWindowSprite(&Window, ActorTexture, 2, ActorPose % 4 * 64, ActorPose / 4 * 64, 64, 64, ActorX,
                   ActorY, 128, 128, colour);
}

void CBoxOpenMenu::DrawTrap(int32_t kind) {
  const int32_t f = Frame;
  CPlaneWindow* w = &Window;
  switch (kind) {
    case kArrow:
    case kStrongArrow:
      DrawWindowSprite(w, TrapTexture, 0, f >= 120 ? 32 : 0, 0, 32, 16, 260, 140, 64, 32, 0xFFFFFFFF);
      // The launcher above stays at x 260; the arrow moves with TrapA.
      DrawWindowSprite(w, TrapTexture, 0, 32 * kind, 16, 32, 16, TrapA, 140, 64, 32, 0xFFFFFFFF);
      break;
    case kBomb:
    case kStrongBomb: {
      if (f < 121) break;
      // The blast grows around the fixed point (304, 144) as s is taken off the corner and doubled
      // for the size. Alpha is (136 - f) * 255 / 16, from 239 at frame 121 down to 0 at 136, where
      // drawing stops.
      const int32_t s = (kind == kBomb ? 320 : 640) * (f - 120) / 16;
      // In 64 bits: the 32-bit product would wrap for the first frames.
      const int32_t alpha = static_cast<int32_t>((int64_t{136 - f} * 255 << 20) >> 24);
      if (alpha <= 0) break;
      DrawWindowSprite(w, TrapTexture, 0, 0, 0, 128, 128, 304 - s, 144 - s, 2 * s, 2 * s,
                       WithAlpha(alpha, 0xFFFFFF));
      break;
    }
    case kSlowGas:
    case kConfusionGas: {
      if (f < 121 || f > 184) break;
      // The cloud's half size grows from 10 at frame 121 to 640 at 184, while its alpha fades from
      // 252 to 0.
      const int32_t s = 10 * f - 1200;
      const int32_t alpha = ((184 - f) % 64) * 4;
      SetBlendMode(BlendAdditive);
      DrawWindowSprite(w, TrapTexture, 0, 0, 0, 64, 64, 304 - s, 144 - s, 2 * s, 2 * s,
                       WithAlpha(alpha, kind == kSlowGas ? 0x000080 : 0x800080));
      // Blend mode is a shared setting, so it is put back for whatever is drawn next.
      SetBlendMode(BlendNormal);
      break;
    }
    case kJaws:
      DrawWindowSprite(w, TrapTexture, 0, f > 110 ? 32 : 0, 0, 32, 32, TrapA, 110, 64, 64, 0xFFFFFFFF);
      break;
    case kMoneyBeetle:
      DrawWindowSprite(w, TrapTexture, 0, 0, 0, 16, 16, TrapA, TrapB, 32, 32, 0xFFFFFFFF);
      if (f > 106) {
        DrawWindowSprite(w, TrapTexture, 0, 16, 0, 16, 16, TrapA - 8, TrapB, 32, 32, 0xFFFFFFFF);
      }
      break;
    case kShock:
    case kHighVoltage:
      // Six flashes, at frames 123, 126 and so on to 138, each drawn over the actor that Draw has
      // already put down.
      if (f >= 123 && f <= 138 && f % 3 == 0) {
        SetBlendMode(BlendFlat);
        DrawActor(0xFFFFFFFF);
        SetBlendMode(BlendNormal);
      }
      break;
    default:
      break;
  }
}

void CBoxOpenMenu::DrawResult() {
  CPlaneWindow* w = &Window;
  const int32_t kind = TrapKind();
  const TrapKindData* trap = GetTrapKind(kind);
  int32_t line = 50;
  // A box without a trap is tested first, because TrapTriggered is false both there and after a
  // successful disarming.
  if (kind < 0) {
    DrawWindowText(w, "宝箱を開けました！", 0, 20, 20, kBlue, 0);
  } else if (TrapTriggered) {
    DrawWindowText(w, "トラップ発動！", 0, 0, 0, kRed, 0);
    if (trap != nullptr && trap->Name != nullptr) DrawWindowText(w, trap->Name, 0, 100, 0, 0, 0);
    if (trap != nullptr && trap->Description != nullptr) {
      DrawWindowTextLines(w, trap->Description, 20, 25);
    }
    // The experience line moves down to make room for the trap's text, and further still when the
    // lost-items message is shown.
    line = 70;
    if (trap != nullptr && trap->KeepsBag == 0) {
      DrawWindowText(w, "アイテムを手に入れることは出来ませんでした。", 0, 0, 70, kRed, 0);
      line = 100;
    }
  } else {
    DrawWindowText(w, "トラップ解除に成功しました！", 0, 20, 20, kBlue, 0);
  }
  DrawWindowText(w, "獲得経験値", 0, 40, line, 0xFF008000, 0);
  char text[24];
  // Stays 0 after a triggered trap, since GiveExperience is not called in that case.
  std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(Exp));
  DrawWindowText(w, text, 0, 120, line + 16, 0xFF000000, 0);
}

void CBoxOpenMenu::Draw() {
  Window.Draw(0xFFFFFFFF);
  // From frame 90 the box is cut from the second row of its image, in step with the opening sound.
  DrawWindowSprite(&Window, BoxTexture, 0, 0, Frame >= 90 ? 64 : 0, 64, 64, BoxX, BoxY, 128, 128,
                   0xFFFFFFFF);
  DrawActor(0xFFFFFFFF);
  if (Frame >= 90 && TrapTriggered) DrawTrap(TrapKind());
  if (Done) DrawResult();
  if (LevelUpTimer >= 1) {
    // The sign hops once: it climbs from y 150 to 118 at timer 5, comes down again, and rests at
    // 150 from timer 10 on.
    const int32_t y =
        LevelUpTimer <= 9 ? 150 - static_cast<int32_t>(std::sin(LevelUpTimer * 0.3141592) * 32) : 150;
    DrawWindowSprite(&Window, SystemSheet, 0, 0, 112, 64, 32, 180, y, 64, 32, 0xFFFFFFFF);
  }
}

void CBoxOpenMenu::Close() {
  Window.Close();
  CMenuData::Close();
}
