/*
 * Holds a combatant's battle state and the rules that change it: motion, poses, HP, LP, SP, buffs,
 * statuses and turn order. Setup places the character, Update advances its motion and timers by a
 * frame, and drawing derives screen position and sprite cell from the result. HP is kept here,
 * while lost LP, used SP and abilities are kept in Data; HP is clamped to the LP left when either
 * changes through AddHP or AddLPDamage. Damage passes from TakeDamage to AddLPDamage and, on a
 * fall, to OnKilled, which clears the statuses. Timers run on below zero, and their sign is tested
 * in many places.
 */
#include "battle/battle_character.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/battle_scene.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/random.h"
#include "game/sound_helpers.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

// Set by ShowHelp just before it opens the menu for a character with a negative Value; the menu
// parameter is 256 in that case.
CBattleCharacter* StatusMenuCharacter = nullptr;

namespace {

constexpr int32_t kSkillElementChange = 349;
constexpr int32_t kSkillLonelyDream = 403;
constexpr int32_t kSkillUndying = 365;
constexpr int32_t kSkillSteelGuard = 267;
constexpr int32_t kSkillTenacity = 385;
constexpr int32_t kSkillFlight = 242;
constexpr int32_t kSkillAutoHeal = 251;
constexpr int32_t kSkillPermanence = 426;
constexpr int32_t kSkillSwiftFoot = 268;
constexpr int32_t kSkillSlowFoot = 395;
constexpr int32_t kSkillItemThrow = 374;
constexpr int32_t kActionsPerTurnKind = 0x97;
constexpr int32_t kLonelyDreamAction = 204;
constexpr int32_t kLonelyDreamSound = 43;

// Rounds towards zero on both sides: 3.7 gives 3 and -3.7 gives -3.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// At least 1 even without Data, because callers divide by it.
int32_t MaxLPOf(const CBattleCharacter* c) {
  return c->Data != nullptr && c->Data->MaxLP > 0 ? c->Data->MaxLP : 1;
}

// The quarter of its HP a character of ability 403 is in.
int32_t HPQuarter(const CBattleCharacter* c, int32_t hp) { return (hp * 4 - 4) / MaxLPOf(c); }

// Moves each channel a tenth of the way: 255 towards 0 gives 230. A difference under 10 divides to
// 0, so the colour comes to rest just short of its target.
uint32_t StepColour(uint32_t colour, uint32_t target) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t from = (colour >> shift) & 0xFF;
    const int32_t to = (target >> shift) & 0xFF;
    out |= static_cast<uint32_t>(from + (to - from) / 10) << shift;
  }
  return out;
}

}  // namespace

// Damage counts lost LP. With MaxLP 100, a Damage of 30 gives 70, and 100 or more still gives 1.
int32_t CurrentLP(const CBattleCharacter* character) {
  const CCharacterData* data = character->Data;
  if (data == nullptr) return 1;
  return data->Damage >= data->MaxLP ? 1 : data->MaxLP - data->Damage;
}

bool IsStanding(const CBattleCharacter* character) {
  return character->Present && character->HP > 0;
}

bool HasPassiveSkill(CBattleCharacter* character, int32_t skill) {
  CCharacterData* data = character->Data;
  if (data == nullptr) return false;
  for (int32_t i = 0; i < CCharacterData::kListCapacity; ++i) {
    if (data->Abilities[i] != skill) continue;
    // The question is not a pure read: each hit reports the slot to Data. That is why the
    // character cannot be const here.
    data->OnAbilityApplied(i);
    return true;
  }
  return false;
}

CBattleCharacter::CBattleCharacter() {
  std::fill(std::begin(StatusIds), std::end(StatusIds), -1);
  std::fill(std::begin(StatusTurns), std::end(StatusTurns), -1);
}

CBattleCharacter::~CBattleCharacter() {
  // Loading runs in the background, so it has to be over before the image is released.
  Image.WaitUntilLoaded();
  Image.Release();
}

void CBattleCharacter::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t flags,
                                  uint32_t) {
  const uint32_t colour = (flags & 1) ? 0xFFB0B0B0 : 0xFF000000;
  DrawWindowText(window, GetName(), 0, x, y, colour, 0);
  char text[32];
  if (flags & 2) {
    DrawWindowText(window, "撃破数 -", 0, 60, y, colour, TextRight);
    const int32_t count = GetDefeatCount();
    // A negative count, as the base class returns, leaves the label without a number.
    if (count < 0) return;
    std::snprintf(text, sizeof text, "%d", count);
    DrawWindowText(window, text, 0, 20, y, colour, TextRight);
    return;
  }
  DrawWindowText(window, "Lv.", 0, 40, y, colour, TextRight);
  std::snprintf(text, sizeof text, "%d", Data != nullptr ? Data->Level : 0);
  DrawWindowText(window, text, 0, 20, y, colour, TextRight);
}

void CBattleCharacter::ShowHelp(int32_t) {
  int32_t parameter = Value;
  if (Value < 0) {
    StatusMenuCharacter = this;
    parameter = 256;
  }
  OpenMenu(MenuType::BattleStatusMenu, MenuRoot, parameter);
}

const char* CBattleCharacter::GetName() { return Data != nullptr ? Data->GetName() : ""; }

void CBattleCharacter::Setup(int32_t id, int32_t column, int32_t row, int32_t) {
  if (id < 0) {
    // The other fields keep their old values on this path, so other code has to check Present
    // before it uses them.
    Present = false;
    return;
  }
  Present = true;
  FrameCounter = 0;
  // Radians per frame for the bobbing in Draw, 0.03 plus a random part, so that floating
  // characters do not move in step.
  BobRate = (3000 + Random(4000)) / 100000.0;
  QueuedAction = -1;
  Colour = 0xFFFFFFFF;
  Column = column;
  Row = row;
  // A cell is 64 pixels wide. Position and destination start out equal, so ReturnToCell finds
  // nothing to do.
  DestX = 64 * column;
  DestY = 64 * row;
  X = DestX;
  Y = DestY;
  Z = 0;
  VelX = VelY = VelZ = 0;
  MoveFrames = FlinchFrames = KnockbackFrames = 0;
  Flash = false;
  PoseCode = PoseFrames = 0;
  TurnAround = Jumping = false;
  ActionsThisRound = 0;
  Target = 0;
  ImageId = id;
  // Data has to be set before this call; without it the character starts with 1 HP.
  HP = CurrentLP(this);
  std::fill(std::begin(Buff), std::end(Buff), 0);
  ResetStatusSlots(this);
  LoadImage(id);
}

void CBattleCharacter::LoadImage(int32_t id) {
  char path[64];
  // The number is padded to three digits: id 7 asks for battlecharacter007.
  std::snprintf(path, sizeof path, "data\\battlecharacter\\battlecharacter%03d", id);
  LoadTextureAsync(Image, path, 0xFF008080);
}

void CBattleCharacter::Update() {
  if (!Present) return;
  ++FrameCounter;
  --FlinchFrames;
  --KnockbackFrames;
  --PoseFrames;
  const int32_t fade = GetDeathFade();
  // A fade that has begun grows by 16 a frame and stops at 96. A fade of 0 stays 0, so something
  // else has to begin it.
  if (fade > 0) SetDeathFade(std::min(fade + 16, 96));
  // Taken before the motion, so that the check further down can tell a landing from standing on
  // the ground.
  const bool airborne = Z > 0 || VelZ > 0;
  if (airborne) VelZ -= 0.9;
  X += VelX;
  Y += VelY;
  Z += VelZ;
  // Snaps to the destination, which removes the rounding error the per-frame speeds have built up.
  auto end_move = [this] {
    Jumping = false;
    VelX = VelY = 0;
    X = DestX;
    Y = DestY;
  };
  if (MoveFrames > 0 && --MoveFrames == 0) end_move();
  if (Z <= 0) {
    if (airborne) {
      VelZ = 0;
      // A jump ends when it touches the ground, even if its frame count has not run out.
      if (Jumping) {
        MoveFrames = 0;
        end_move();
      }
      // A living character with no timed pose running crouches for 8 frames after landing; a pose
      // set by an action is left alone.
      if (HP > 0 && PoseFrames <= 0) {
        PoseCode = kPoseWeak;
        PoseFrames = 8;
        FlinchFrames = 0;
        SetWeaponAngle(0);
        TurnAround = false;
      }
    }
    Z = 0;
  }
  if (HasPassiveSkill(this, kSkillElementChange)) {
    static constexpr uint32_t kColours[4] = {0xFFFFFF00, 0xFF00FF00, 0xFF0080FF, 0xFFFF0000};
    // The colour follows the round in a cycle of four, so round 5 uses entry 1, and fades over by
    // a tenth each frame.
    Colour = StepColour(Colour, kColours[BattleScene.Round & 3]);
  }
}

void CBattleCharacter::GetScreenPos(int32_t* x, int32_t* y, int32_t* z) {
  // The offsets grow with the cell size. Size 1 adds 0 to x and 32 to y; size 2 adds -32 to x and
  // -48 + 32 = -16 to y.
  const int32_t s = GetCellSize();
  *x = (64 - 64 * s) / 2 + Trunc(X);
  *y = (192 - 192 * s) / 4 + Trunc(Y) + 32;
  *z = Trunc(Z);
  // Odd frames shift the sprite 4 pixels to the left, which makes it shake.
  if (FlinchFrames > 0 && (FlinchFrames & 1)) *x -= 4;
  if (KnockbackFrames > 0) {
    // Half a sine wave over 8 frames: no offset at 8, the full 20 pixels left and 5 up at 4, and
    // back to none at the end.
    const double a = std::sin(KnockbackFrames * 3.141592 * 0.125);
    *x += Trunc(-20 * a);
    *z += Trunc(5 * a);
  }
}

void CBattleCharacter::GetAnimCell(int32_t* column, int32_t* row, bool* mirror) {
  // Later tests override earlier ones, so their order is the priority: queued action, low HP,
  // statuses, movement, fallen, timed pose, and last ability 403.
  int32_t code = (QueuedAction >= 0 && Target >= 0) ? kPoseReady : kPoseIdle;
  // The limit is 15% of LP left plus MaxLP: with 60 of 100 LP left, HP below 24 looks weak.
  if (HP < 0.15 * (CurrentLP(this) + MaxLPOf(this))) code = kPoseWeak;
  if (StatusLasts(this, StatusId::Guard)) code = kPoseReady;
  if (StatusLasts(this, StatusId::Berserk)) code = kPoseReady;
  if (StatusLasts(this, StatusId::Sleep)) code = kPoseWeak;
  if (StatusLasts(this, StatusId::Gravity)) code = kPoseWeak;
  if (StatusLasts(this, StatusId::Stun)) code = kPoseWeak;
  // Adding 4 selects the next column, so the two step images change every 2 frames.
  if (MoveFrames > 0) code = (Jumping ? kPoseJump : kPoseWalk) + 4 * ((MoveFrames / 2) % 2);
  if (!IsStanding(this)) code = kPoseFallen;
  if (PoseFrames >= 0) code = PoseCode;
  // This ability has its own sheet layout. The column changes every 20 frames and the row follows
  // lost HP: 60 of 100 gives 40 * 4 / 100 = row 1.
  if (HasPassiveSkill(this, kSkillLonelyDream))
    code = 4 * ((FrameCounter / 20) % 4 + 4 * ((MaxLPOf(this) - HP) * 4 / MaxLPOf(this)));
  // The result is stored, so calling this also changes the character. A code of 20 means column 1,
  // row 1.
  PoseCode = code;
  *column = (code / 4) % 4;
  *row = code / 16;
  // Walking right is mirrored and walking left is not; jumping without a timed pose reverses both.
  // When there is no sideways speed the enemy side is mirrored, and TurnAround flips whatever came
  // out.
  bool m = VelX != 0 && PoseFrames <= 0 && MoveFrames > 0 && Jumping;
  if (VelX > 0) m = !m;
  if (VelX == 0 && IsEnemySide()) m = !m;
  if (TurnAround) m = !m;
  *mirror = m;
}

void CBattleCharacter::DrawAt(int32_t x, int32_t y, uint32_t colour, int32_t) {
  int32_t column = 0, row = 0;
  bool mirror = false;
  GetAnimCell(&column, &row, &mirror);
  // Plain white alone is darkened, so other tints stay as given. A fade of 96 leaves 159 in each
  // channel.
  if (!IsStanding(this) && colour == 0xFFFFFFFF) {
    const uint32_t d = std::min(GetDeathFade(), 255);
    colour = 0xFF000000 + 0x10101 * (255 - d);
  }
  const int32_t s = GetCellSize();
  DrawTextureStretched(mirror ? 2 : 0, column * 64 * s, row * 64 * s, 64 * s, 64 * s, x, y,
                       128 * s, 128 * s, colour, colour, colour, colour, Image);
}

void CBattleCharacter::Draw(uint32_t colour, int32_t flag) {
  if (!Present || StatusLasts(this, StatusId::Mole)) return;
  int32_t x = 0, y = 0, z = 0;
  GetScreenPos(&x, &y, &z);
  y -= z;
  // Lifts the sprite by 18 to 30 pixels; a character with no HP left lies on the ground instead.
  if (IsFloating(this) && HP > 0) y += Trunc(std::sin(FrameCounter * BobRate) * 6 - 24);
  if (colour == 0) colour = Colour;
  // The second image appears on every other tick and is drawn first, so the character itself
  // covers it.
  if (StatusLasts(this, StatusId::Double) && GameState.PlayTime % 2 == 0) {
    int32_t column = 0, row = 0;
    bool mirror = false;
    GetAnimCell(&column, &row, &mirror);
    DrawAt(mirror ? x - 16 : x + 16, y - 4, colour, flag);
  }
  // Counting down from 16, this holds at 16, 13, 10, 7, 4 and 1. Negative counts never give 1, so
  // the flashing stops by itself.
  if (FlinchFrames % 3 == 1 && Flash) {
    SetBlendMode(BlendFlat);
    DrawAt(x, y, 0xFFFFFFFF, flag);
    SetBlendMode(BlendNormal);
  } else {
    DrawAt(x, y, colour, flag);
  }
}

int32_t CBattleCharacter::GetDeathFade() { return 0; }
void CBattleCharacter::SetDeathFade(int32_t) {}

void CBattleCharacter::DrawShadow() {
  if (!Present) return;
  int32_t x = 0, y = 0, z = 0;
  // The height is left out of the drawing below, so the shadow stays on the ground under a jumping
  // character.
  GetScreenPos(&x, &y, &z);
  const int32_t s = GetCellSize();
  DrawTextureStretched(0, 0, 144, 64, 48, x + 32 * s, y + 64 * s + 16, 64 * s, 48 * s,
                       0x40000000, 0x40000000, 0x40000000, 0x40000000, SystemSheet);
}

// x and y carry a cell in and pixels out; size is the cell size of what stands there. A character
// of size 2 aiming at size 1 is moved back 32 pixels to share its centre.
void CellToPixel(CBattleCharacter* character, int32_t* x, int32_t* y, int32_t size) {
  const int32_t s = character->GetCellSize();
  const int32_t c = *x, r = *y;
  *x = (size - s + 2 * c) * 64 / 2;
  *y = (size - s + 2 * r) * 64 / 2;
  // Another cell than its own is approached from the side: two of size 1 stand 42 pixels apart,
  // the enemy side on the left.
  if (c != character->Column || r != character->Row) {
    const int32_t step = (s + size - 1) * 128 / 3;
    *x += character->IsEnemySide() ? -step : step;
  }
}

void CBattleCharacter::MoveToPixel(int32_t x, int32_t y, int32_t frames, bool jump, bool force) {
  // A fallen character can still be moved while its flinch count is not negative, so the hit that
  // felled it can also push it.
  if (!IsStanding(this) && !force && FlinchFrames < 0) return;
  DestX = x;
  DestY = y;
  MoveFrames = frames;
  if (frames > 0) {
    VelX = (x - X) / frames;
    VelY = (y - Y) / frames;
  }
  Jumping = jump;
  // Update takes 0.9 from this each frame. A jump of 16 frames starts at 7.2, stops rising after 8
  // and lands at about the time the move ends.
  if (jump) VelZ = frames * 0.9 * 0.5;
}

void CBattleCharacter::WarpToPixel(int32_t x, int32_t y, double z) {
  // The same rule as in MoveToPixel, but with no way to force it.
  if (!IsStanding(this) && FlinchFrames < 0) return;
  X = DestX = x;
  Y = DestY = y;
  Z = z;
  VelX = VelY = 0;
  MoveFrames = 0;
}

void CBattleCharacter::MoveToCell(int32_t column, int32_t row, int32_t frames, int32_t size,
                                  bool jump, bool force) {
  int32_t x = column, y = row;
  CellToPixel(this, &x, &y, size);
  MoveToPixel(x, y, frames, jump, force);
}

void CBattleCharacter::WarpToCell(int32_t column, int32_t row, int32_t size) {
  int32_t x = column, y = row;
  CellToPixel(this, &x, &y, size);
  WarpToPixel(x, y, 0);
}

void CBattleCharacter::SetCell(int32_t column, int32_t row, int32_t frames, bool animate) {
  if (column == Column && row == Row) return;
  // The cell has to change before MoveToCell runs: CellToPixel then sees the character's own cell
  // and adds no sideways step.
  Column = column;
  Row = row;
  if (animate) MoveToCell(column, row, frames, GetCellSize(), false, true);
}

void CBattleCharacter::ReturnToCell(int32_t frames, bool jump, bool force) {
  const int32_t home_x = 64 * Column, home_y = 64 * Row;
  if (Trunc(X) == home_x && Trunc(Y) == home_y) return;
  // A move that already leads home is left to finish instead of being started afresh.
  if (DestX == home_x && DestY == home_y) return;
  MoveToPixel(home_x, home_y, frames, jump, force);
}

bool CBattleCharacter::ConsumeSelectedItem() { return true; }
int32_t CBattleCharacter::GetSelectedItem() { return 0; }
void CBattleCharacter::GetSelectedItemParams(int32_t* a, int32_t* b) {
  if (a != nullptr) *a = 0;
  if (b != nullptr) *b = 0;
}

int32_t CBattleCharacter::AddHP(int32_t n) {
  if (!Present) return 0;
  HP += n;
  ClampHPToLP(this);
  // Zero turns removes the status, so any call for a present character ends Undead and resets the
  // death fade.
  AddStatus(StatusId::Undead, 0);
  SetDeathFade(0);
  // The amount asked for is returned, not the part that fitted under the LP limit.
  return n;
}

int32_t CBattleCharacter::AddLP(int32_t n) {
  // LP of a character with ability 403 is changed by TakeDamage alone among the functions here, so
  // healing and ordinary LP damage return 0.
  if (!Present || Data == nullptr || HasPassiveSkill(this, kSkillLonelyDream)) return 0;
  Data->Damage = std::max(Data->Damage - n, 0);
  return n;
}

int32_t CBattleCharacter::AddLPDamage(int32_t n) {
  if (!Present || Data == nullptr || HasPassiveSkill(this, kSkillLonelyDream)) return 0;
  if (HasPassiveSkill(this, kSkillSteelGuard)) n /= 4;
  const int32_t old = Data->Damage;
  int32_t damage = old + n;
  // At least 1 LP is left: with MaxLP 100 and 90 lost, 20 more gives 99. The old value is the
  // lower bound, so a negative n cannot heal.
  if (damage >= Data->MaxLP) damage = Data->MaxLP - 1;
  Data->Damage = std::max(damage, old);
  ClampHPToLP(this);
  return n;
}

int32_t CBattleCharacter::AddSP(int32_t pool, int32_t n) {
  if (!Present || Data == nullptr) return 0;
  // The field counts used SP, so giving SP back lowers it, down to 0. An unknown pool changes
  // nothing, yet n is returned.
  if (pool >= 0 && pool < CCharacterData::kPoolCount)
    Data->SPUsed[pool] = std::max(Data->SPUsed[pool] - n, 0);
  return n;
}

bool CBattleCharacter::UseSP(int32_t pool, int32_t n) {
  return Present && Data != nullptr && Data->UseSP(pool, n);
}

bool CBattleCharacter::AddStatus(int32_t status, int32_t turns) {
  if (!Present) return false;
  if (turns < 1) {
    RemoveStatus(this, status);
    return false;
  }
  for (int32_t i = 0; i < kStatusSlots; ++i) {
    // Takes the first slot that is free or already has this status, and overwrites the turns even
    // with a smaller number. If all slots hold other statuses the result is false.
    if (StatusIds[i] != status && StatusIds[i] != -1) continue;
    StatusIds[i] = status;
    StatusTurns[i] = turns;
    if (status == StatusId::Charm) Charmed = true;
    // OnKilled empties the slots, so Death itself does not stay listed.
    if (status == StatusId::Death) OnKilled(this);
    return true;
  }
  return false;
}

int32_t CBattleCharacter::GetId() { return ImageId; }

int32_t CBattleCharacter::AddBuff(int32_t* buff, int32_t delta) {
  const int32_t old = *buff;
  // Opposite signs simply add up, so a penalty eats into a bonus.
  if ((old < 0) != (delta < 0)) {
    *buff = old + delta;
  } else {
    const int32_t a = std::abs(old), b = std::abs(delta);
    const int32_t large = std::max(a, b), small = std::min(a, b);
    // For the same sign, the smaller value counts on top of half the larger: 100 and 80 give 130,
    // while 100 and 30 stay at 100. The return value is the change made.
    const int32_t magnitude = std::min(std::max(large, small + large / 2), 9999);
    *buff = delta < 0 ? -magnitude : magnitude;
  }
  return *buff - old;
}

bool CBattleCharacter::IsEnemySide() { return false; }
bool CBattleCharacter::HasSecondWeapon() { return false; }
void CBattleCharacter::SetWeaponAngle(double) {}
int32_t CBattleCharacter::ChooseAction() { return 0; }
int32_t CBattleCharacter::GetCellSize() { return Data != nullptr ? Data->CellSize : 1; }
bool CBattleCharacter::IsInfoRevealed(int32_t) { return true; }
void CBattleCharacter::RevealInfo(int32_t) {}
void CBattleCharacter::OnActionChosen(int32_t) {}
int32_t CBattleCharacter::GetDefeatCount() { return -1; }
void CBattleCharacter::RecordDefeat() {}

// The middle of the sprite as drawn: X + 64 for size 1 and X + 96 for size 2, without the shake or
// knockback offsets.
int32_t GetScreenCenterX(CBattleCharacter* c) {
  return (c->GetCellSize() + 1) * 32 + static_cast<int32_t>(c->X);
}
int32_t GetScreenCenterY(CBattleCharacter* c) {
  return static_cast<int32_t>((c->GetCellSize() + 1) * 32 + c->Y - c->Z);
}
int32_t GetScreenGroundY(CBattleCharacter* c) {
  return (c->GetCellSize() + 1) * 32 + static_cast<int32_t>(c->Y);
}

bool SetForcedPose(CBattleCharacter* c, int32_t frames, int32_t code, bool force) {
  // Without force, a timed pose that is still running wins and false is returned.
  if (c->PoseFrames > 0 && !force) return false;
  c->PoseCode = code;
  c->PoseFrames = frames;
  c->FlinchFrames = 0;
  c->SetWeaponAngle(0);
  return true;
}

void HitReaction(CBattleCharacter* c, bool flash) {
  c->Flash = flash;
  // A guarding character keeps its pose and does not flinch; the flash setting is stored all the
  // same.
  if (StatusLasts(c, StatusId::Guard)) return;
  if (IsStanding(c)) SetForcedPose(c, 16, CBattleCharacter::kPoseHit, true);
  c->KnockbackFrames = 0;
  // Has to follow SetForcedPose, which sets the flinch count to 0.
  c->FlinchFrames = 16;
}

void Knockback(CBattleCharacter* c) {
  c->FlinchFrames = 0;
  c->KnockbackFrames = 8;
  SetForcedPose(c, 8, CBattleCharacter::kPoseJump, true);
}

int32_t TakeDamage(CBattleCharacter* c, bool flash, int32_t damage, int32_t flags) {
  // The share of the damage that also goes to LP: half with the heavy flag, otherwise a tenth.
  const double f = (flags & CBattleCharacter::kDamageHeavyLP) ? 0.5 : 0.1;
  // Standing and old HP are noted before anything changes, since the cases below depend on the
  // state before the hit.
  const bool was_standing = IsStanding(c);
  const int32_t old_hp = c->HP;
  c->Flash = flash;
  if (damage <= 0) return 0;
  if (!(flags & CBattleCharacter::kDamageNoReaction)) HitReaction(c, flash);
  c->HP -= damage;
  if (HasPassiveSkill(c, kSkillLonelyDream)) {
    if (c->HP <= 0) c->HP = 1;
    // A quarter includes its upper limit: with MaxLP 400, 301 HP gives 3 and 300 gives 2.
    const int32_t quarter = HPQuarter(c, c->HP);
    if (quarter != HPQuarter(c, old_hp) && c->Data != nullptr) {
      PlaySE(kLonelyDreamSound);
      CCharacterData* data = c->Data;
      const int32_t damage_for_quarter = data->MaxLP - (quarter + 1) * data->MaxLP / 4;
      // LP falls to the top of the new quarter: quarter 2 of 400 means 100 lost and 300 left.
      // Damage already above that is kept.
      data->Damage = std::max(data->Damage, std::min(damage_for_quarter, data->MaxLP - 1));
      c->HP -= 10;
      c->QueuedAction = kLonelyDreamAction;
      c->OnActionChosen(kLonelyDreamAction);
    }
  }
  auto share = [&](int32_t lp) {
    const int32_t dealt = c->AddLPDamage(lp);
    return (flags & CBattleCharacter::kDamageHeavyLP) ? -dealt : 0;
  };
  // A hit of 51 costs 6 LP, or 26 with the heavy flag. The LP loss is returned as a negative
  // number for heavy hits and as 0 for others.
  if (c->HP > 0) return share(Trunc((damage - 1) * f + 1));
  if (old_hp > 0) {
    if (flags & CBattleCharacter::kDamageSurvive) {
      c->HP = 1;
      // With this flag the character keeps 1 HP, and LP is charged for the HP really lost, not for
      // the whole hit.
      return share(Trunc((old_hp - 2) * f + 1));
    }
    // Reached only from above 0 HP, so hitting a fallen character does not record a second defeat.
    OnKilled(c);
  }
  c->HP = 0;
  const int32_t g = Trunc((damage - 1) * 0.2 + 1);
  // A fall costs a fifth of the damage plus a share of the LP left: 51 damage at 80 LP gives 11 +
  // 8 = 19. The result is negative for the hit that fells, positive for one on a fallen character.
  if (was_standing) return -c->AddLPDamage(g + Trunc(CurrentLP(c) * f));
  return c->AddLPDamage(g);
}

void OnKilled(CBattleCharacter* c) {
  c->HP = 0;
  // Read before the slots are emptied, because Phoenix is put back afterwards with 100 turns.
  const bool phoenix = StatusLasts(c, StatusId::Phoenix);
  ResetStatusSlots(c);
  if (phoenix) c->AddStatus(StatusId::Phoenix, 100);
  c->RecordDefeat();
  if (HasPassiveSkill(c, kSkillUndying)) c->AddStatus(StatusId::Undead, 100);
}

// Moves the remaining entries forward in place and fills the rest with -1. The write index never
// passes the read index, so no entry is lost.
void RemoveStatus(CBattleCharacter* c, int32_t status) {
  int32_t kept = 0;
  for (int32_t i = 0; i < CBattleCharacter::kStatusSlots; ++i) {
    if (c->StatusIds[i] == status) continue;
    c->StatusIds[kept] = c->StatusIds[i];
    c->StatusTurns[kept] = c->StatusTurns[i];
    ++kept;
  }
  for (; kept < CBattleCharacter::kStatusSlots; ++kept) {
    c->StatusIds[kept] = -1;
    c->StatusTurns[kept] = -1;
  }
}

int32_t GetStatusTurns(CBattleCharacter* c, int32_t status) {
  for (int32_t i = 0; i < CBattleCharacter::kStatusSlots; ++i)
    if (c->StatusIds[i] == status) return c->StatusTurns[i];
  return -1;
}

// A missing status gives -1, so one comparison covers both missing and run out.
bool StatusLasts(CBattleCharacter* c, int32_t status) { return GetStatusTurns(c, status) > 0; }

// Either array may be null when just the count or one column is wanted; otherwise it needs room
// for kStatusSlots entries.
int32_t ListStatuses(CBattleCharacter* c, int32_t* ids, int32_t* turns) {
  int32_t count = 0;
  for (int32_t i = 0; i < CBattleCharacter::kStatusSlots; ++i) {
    if (c->StatusIds[i] == -1) continue;
    if (ids != nullptr) ids[count] = c->StatusIds[i];
    if (turns != nullptr) turns[count] = c->StatusTurns[i];
    ++count;
  }
  return count;
}

int32_t PickShownStatus(CBattleCharacter* c) {
  int32_t ids[CBattleCharacter::kStatusSlots];
  const int32_t count = ListStatuses(c, ids, nullptr);
  if (count == 0) return -1;
  // Each status is shown for 64 ticks in turn. The check for 0 above protects the division.
  return ids[(GameState.PlayTime / 64) % count];
}

namespace {
bool ClearStatusesWhere(CBattleCharacter* c, bool negative) {
  bool cleared = false;
  for (int32_t i = 0; i < CBattleCharacter::kStatusSlots; ++i) {
    const int32_t id = c->StatusIds[i];
    // A status that StatusTable does not know stays, whichever kind is being cleared.
    if (id < 0 || !StatusTable.Contains(id)) continue;
    if ((StatusTable[id].Negative != 0) != negative) continue;
    c->StatusIds[i] = -1;
    c->StatusTurns[i] = -1;
    cleared = true;
  }
  return cleared;
}
}  // namespace

bool ClearNegativeStatuses(CBattleCharacter* c) { return ClearStatusesWhere(c, true); }
bool ClearPositiveStatuses(CBattleCharacter* c) { return ClearStatusesWhere(c, false); }

void ResetStatusSlots(CBattleCharacter* c) {
  std::fill(std::begin(c->StatusIds), std::end(c->StatusIds), -1);
  std::fill(std::begin(c->StatusTurns), std::end(c->StatusTurns), -1);
}

// Brings the flags in line with the slots. RemoveStatus leaves them alone, so Charmed drops here
// after the status is gone.
void RefreshStatusFlags(CBattleCharacter* c) {
  ClampHPToLP(c);
  c->Charmed = StatusLasts(c, StatusId::Charm);
  c->Berserk = StatusLasts(c, StatusId::Berserk);
}

bool ClampHPToLP(CBattleCharacter* c) {
  if (!c->Present) return false;
  const int32_t lp = CurrentLP(c);
  if (c->HP <= lp) return false;
  c->HP = lp;
  return true;
}

bool CanAct(CBattleCharacter* c) {
  return IsStanding(c) && !StatusLasts(c, StatusId::Sleep) && !StatusLasts(c, StatusId::Stun);
}

namespace {
// Attack or magic attack: ability 385 adds up to half again as HP runs out.
int32_t OffensiveStat(CBattleCharacter* c, int32_t base, int32_t buff) {
  int32_t v = base + buff;
  if (HasPassiveSkill(c, kSkillTenacity)) {
    // Missing HP in percent of MaxLP: with 25 of 100 HP, a value of 200 gains 200 * 75 * 0.005 =
    // 75.
    const int32_t p = (MaxLPOf(c) - c->HP) * 100 / MaxLPOf(c);
    v += Trunc(v * p * 0.005);
  }
  return std::clamp(v, 1, 9999);
}
int32_t DefensiveStat(CBattleCharacter* c, int32_t base, int32_t buff) {
  int32_t v = base + buff;
  // Halved once, even under both.
  if (StatusLasts(c, StatusId::Rot) || StatusLasts(c, StatusId::Sleep)) v /= 2;
  return std::clamp(v, 1, 9999);
}
}  // namespace

int32_t GetAT(CBattleCharacter* c) {
  return OffensiveStat(c, c->Data ? c->Data->Attack : 0, c->Buff[CBattleCharacter::kBuffAttack]);
}
int32_t GetMA(CBattleCharacter* c) {
  return OffensiveStat(c, c->Data ? c->Data->MagicAttack : 0,
                       c->Buff[CBattleCharacter::kBuffMagicAttack]);
}
int32_t GetDF(CBattleCharacter* c) {
  return DefensiveStat(c, c->Data ? c->Data->Defence : 0, c->Buff[CBattleCharacter::kBuffDefence]);
}
int32_t GetMD(CBattleCharacter* c) {
  return DefensiveStat(c, c->Data ? c->Data->MagicDefence : 0,
                       c->Buff[CBattleCharacter::kBuffMagicDefence]);
}
int32_t GetSPD(CBattleCharacter* c) {
  int32_t v = (c->Data ? c->Data->Speed : 0) + c->Buff[CBattleCharacter::kBuffSpeed];
  if (StatusLasts(c, StatusId::Gravity)) v /= 2;
  // The lower limit of 1 also matters to GetTurnOrderKey, which divides by this value.
  return std::clamp(v, 1, 999);
}

// ids needs room for kListCapacity entries, where collecting stops. Paralyse shuts out mask 1 and
// Seal mask 32, while mask 64 is collected under both.
int32_t ListUsableActions(CBattleCharacter* c, int32_t* ids) {
  if (ids == nullptr || c->Data == nullptr) return 0;
  int32_t count = 0;
  auto collect = [&](int32_t mask) {
    int32_t found[CCharacterData::kListCapacity];
    bool usable[CCharacterData::kListCapacity];
    const int32_t n = c->Data->GetCommandSkills(mask, found, usable, nullptr);
    for (int32_t i = 0; i < n && count < CCharacterData::kListCapacity; ++i)
      if (usable[i]) ids[count++] = found[i];
  };
  if (!StatusLasts(c, StatusId::Paralyse)) collect(1);
  if (!StatusLasts(c, StatusId::Seal)) collect(32);
  collect(64);
  return count;
}

bool IsFloating(CBattleCharacter* c) {
  // Gravity is tested first, so it grounds both SkyWalk and the ability.
  if (StatusLasts(c, StatusId::Gravity)) return false;
  return StatusLasts(c, StatusId::SkyWalk) || HasPassiveSkill(c, kSkillFlight);
}

int32_t GetEffectiveAction(CBattleCharacter* c, bool force) {
  if (!CanAct(c) && !force) return -1;
  // Berserk overwrites the queued action for good, not just the returned value: a level 3 action
  // becomes 163.
  if (StatusLasts(c, StatusId::Berserk) && ActionTable.Contains(c->QueuedAction))
    c->QueuedAction = 160 + ActionTable[c->QueuedAction].SkillLevel;
  return c->QueuedAction;
}

int32_t GetActionsPerTurn(CBattleCharacter* c) {
  int32_t n = c->Data != nullptr ? c->Data->GetAbilityBonus(kActionsPerTurnKind, false) : 0;
  if (n < 1) n = 1;
  // Two extra actions in rounds 0 to 2 while HP is above its lowest quarter, which is 101 or more
  // with MaxLP 400.
  if (HasPassiveSkill(c, kSkillLonelyDream) && HPQuarter(c, c->HP) >= 1 && BattleScene.Round < 3)
    n += 2;
  return n;
}

bool OnRoundEnd(CBattleCharacter* c, BattleSceneRecord* scene) {
  if (!c->Present) return true;
  c->ActionsThisRound = 0;
  c->QueuedAction = -1;
  c->OnActionChosen(-1);
  const double decay = HasPassiveSkill(c, kSkillPermanence) ? 0.9 : 0.7;
  // 100 becomes 70, or 90 with the ability. Rounding towards zero lets small bonuses and penalties
  // vanish.
  for (int32_t& buff : c->Buff) buff = Trunc(buff * decay);
  // Returns false for a character with one of these statuses, with ability 251 while standing, or
  // on a cell with terrain. Its counters and buffs have been updated by then in each case.
  if (StatusLasts(c, StatusId::Poison) || StatusLasts(c, StatusId::Rot) ||
      StatusLasts(c, StatusId::AutoHeal))
    return false;
  if (HasPassiveSkill(c, kSkillAutoHeal) && IsStanding(c)) return false;
  const int32_t cell = c->Column * kGridRows + c->Row;
  return cell < 0 || cell >= kGridCells || scene->TerrainGrid[cell] == 0;
}

uint32_t GetTurnOrderKey(CBattleCharacter* target, CBattleCharacter* actor) {
  const int32_t a = actor->QueuedAction;
  // Larger than any key made below, whose highest value is 0x6FFFFFFF.
  if (a < 0 || !actor->Present || !ActionTable.Contains(a)) return 0x7FFFFFFF;
  const uint32_t f = ActionTable[a].ActionFlags;
  if (f & 0x8000000) return 1;
  if (StatusLasts(actor, StatusId::Rapid)) return 2;
  int32_t v = GetSPD(actor);
  if (HasPassiveSkill(actor, kSkillItemThrow) && (f & 0x80)) v += 200;
  double d = 0;
  if (f & 0x100000) {
    // Without a target the distance is 0. The other branch uses the value this one has at a
    // distance of 4.
    const CBattleCharacter* t = target != nullptr ? target : actor;
    const double distance = std::hypot(actor->Column - t->Column, actor->Row - t->Row);
    d = std::trunc((distance + 4) * 16777215 / v);
  } else {
    d = 0x7FFFFF8 / v;
  }
  // Varies the key from turn to turn. A speed of 100 gives 1342177, and with a factor of 1 and no
  // action taken yet the key is 4 * 1342177 + 2 = 5368710.
  const double factor = (Random(50) + 75) / 100.0;
  // Worked out in 64 bits: slow actors late in the round would overflow 32.
  const uint64_t wide =
      static_cast<uint64_t>(actor->ActionsThisRound + 4) * static_cast<uint64_t>(factor * d) + 2;
  // The limit lies below the 0x20000000 between the groups added next, so speed orders actors
  // within a group and cannot lift one into another.
  uint32_t key = wide > 0xFFFFFFF ? 0xFFFFFFF : static_cast<uint32_t>(wide);
  // The abilities are tested before the action's flags, so they decide the group whatever the
  // action is.
  if (HasPassiveSkill(actor, kSkillSwiftFoot)) return key;
  if (HasPassiveSkill(actor, kSkillSlowFoot)) return key + 0x40000000;
  if (f & 0x4000000) return key + 0x60000000;
  if (f & 0x400000) return key + 0x40000000;
  if (f & 0x200000) return key;
  return key + 0x20000000;
}

void DrawStatusIcon(CBattleCharacter* c) {
  if (!c->Present) return;
  const int32_t t = PickShownStatus(c);
  // There are two sheets of 16 icons, so ids from 32 up are not drawn.
  if (t < 0 || t / 16 >= 2) return;
  const int32_t s = c->GetCellSize();
  // Eight icons to a row and four images for each, changing every 16 ticks. Id 13 starts at x 160,
  // y 128 on the first sheet.
  const int32_t source_x = (t % 8) * 32;
  const int32_t source_y = ((t / 8) % 2) * 128 + ((GameState.PlayTime / 16) % 4) * 32;
  const int32_t cx = (s + 1) * 32 + Trunc(c->X);
  int32_t cy = (s + 1) * 32 + Trunc(c->Y) - Trunc(c->Z);
  if (IsFloating(c)) cy -= 16;
  TextureHandle& sheet = StatusIconSheets[t / 16];
  // A half-transparent black copy, 2 pixels right and down, goes first so that it lies under the
  // icon as its shadow.
  DrawTextureStretched(0, source_x, source_y, 32, 32, cx - 14, cy - 32 * s + 2, 32, 32,
                       0x80000000, 0x80000000, 0x80000000, 0x80000000, sheet);
  DrawTextureStretched(0, source_x, source_y, 32, 32, cx - 16, cy - 32 * s, 32, 32, 0xFFFFFFFF,
                       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, sheet);
}
