/*
 * Adds the leader's own states to the common movement: dash, knock-back, action pose and the
 * return to a saved place. Update prepares speed, goal and gravity flags first, lets
 * CMapObject::Update move, then reads the result to decide on a knock-back. Speed counts frames
 * per tile, so a smaller value is faster, and a change of speed must rescale the steps still to
 * go. The drawing methods read the timers that Update counts down.
 */
#include "field/player_object.h"

#include <cmath>

#include "field/field_trunc.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/sound_helpers.h"

int32_t MoveLockCountdown = 0;
bool ReverseControls = false;

namespace {

constexpr int kHighJump = 276;
constexpr int kSuperDash = 277;
constexpr int kGlide = 281;
constexpr int kNoDash = 293;
constexpr int kWaterWalk = 341;

// With the base speed of 16 these factors give 11 frames per tile for a dash and 6 for a super
// dash.
constexpr double kDashFactor = 1.4545454545454546;
constexpr double kSuperDashFactor = 2.6666666666666665;
constexpr int kKnockFrames = 20;

bool PartyHas(int skill) { return HasPartyAbility(GameState, skill, false); }

}  // namespace

void CPlayerObject::SetDash(bool on) {
  if (PartyHas(kNoDash)) on = false;
  // Resetting the idle counter is why the leader's Goal trigger fires on
  // every idle frame.
  if (steps < 0) steps = 0;
  if (on && !dashing) {
    if (PartyHas(kSuperDash)) {
      const int old_speed = speed > 0 ? speed : 1;
      const int new_speed = Trunc(baseSpeed / kSuperDashFactor);
      const int old_steps = steps;
      steps = Trunc(static_cast<double>(steps) * new_speed / old_speed);
      // A step with more than one frame left keeps at least two: 2 of 16 would scale to 0.75 and
      // be cut to 0.
      if (old_steps > 1 && steps <= 1) steps = 2;
      speed = new_speed;
    } else {
      speed = Trunc(baseSpeed / kDashFactor);
      if (steps > 0) {
        // Raised to 4 first, so that 4 / 1.45 still leaves 2 frames; a plain 2 would shrink to 1.
        if (steps == 2 || steps == 3) steps = 4;
        steps = Trunc(steps / kDashFactor);
      }
    }
    dashing = true;
  } else if (!on && dashing && knockTimer <= 0) {
    speed = baseSpeed;
    // The same factor whichever dash was running, as the game has it.
    steps = Trunc(steps * kDashFactor);
    dashing = false;
  }
}

void CPlayerObject::KnockBack(CMapObject* source) {
  knockTimer = kKnockFrames;
  steps = -1;
  pendingDirection = -1;
  int dx, dy;
  if (source) {
    dx = Trunc(x) - Trunc(source->x);
    dy = Trunc(y) - Trunc(source->y);
  } else {
    DirToDelta(direction, dx, dy);
    dx = -dx;
    dy = -dy;
  }
  int d;
  if (dx == 0 && dy == 0) {
    d = direction + 2;
  } else {
    // Turns the offset from the source into a direction away from it. An offset of (32, 0) gives
    // 6.68, cut to 6, which is direction 2; (0, 32) gives 7.68 and direction 3. The 8 keeps the
    // value positive, so truncation always rounds down.
    d = Trunc(8 + 2 * (-std::atan2(dx, dy) - 0.5) / 3.141592);
  }
  direction = ((d % 4) + 4) % 4;
  if (carried == 1) carried = 2;
  SetGoalByDirection(direction, 1);
}

void CPlayerObject::SetBaseSpeed(int frames) {
  // A base speed of 0 or below would divide by zero; it changes nothing.
  if (frames <= 0) return;
  // The initial -1 gives ratio 1, so the first call keeps the speed set by Init. Later calls scale
  // a running dash too: going from 16 to 8 turns 11 into 5.
  const double ratio = baseSpeed >= 0 ? static_cast<double>(baseSpeed) / frames : 1.0;
  baseSpeed = frames;
  const int new_speed = Trunc(speed / ratio);
  if (speed > 0) steps = Trunc(static_cast<double>(steps) * new_speed / speed);
  speed = new_speed;
}

bool CPlayerObject::StartHitBlink(int value) {
  if (actionTimer > 0) return false;
  actionValue = value;
  actionTimer = 32;
  return true;
}

int CPlayerObject::GetHitBlink() {
  if (actionTimer == 24) return actionValue;
  if (actionTimer > 0) return -actionTimer;
  return 0;
}

int CPlayerObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  if (knockTimer > 0) {
    SetDash(true);
    // The first frame keeps the goal set by KnockBack so that the slide can start; after that the
    // goal is the leader's own tile, so no further step is asked for.
    if (knockTimer < kKnockFrames) {
      goalX = GetTileX();
      goalY = GetTileY();
      goalZ = Trunc(z + 8) / 16;
    }
    if (--knockTimer == 0) direction = (direction + 2) % 4;
  }
  --actionTimer;
  // Ability flags are rebuilt every frame, so a gained or lost skill takes effect at once. A flag
  // set here from elsewhere would be wiped.
  gravity &= kGravityModeMask;
  if (PartyHas(kGlide)) {
    gravity |= kGravityGlide;
  } else {
    hoverCount = 0;
  }
  if (PartyHas(kHighJump)) gravity |= kGravityHighStep;
  if (PartyHas(kWaterWalk)) gravity |= kGravityWater | kGravityWaterRun;

  const int result = CMapObject::Update(sizeX, sizeY, map, table);
  if (carried == 1 && result < 0) {
    PlaySE(17);
    KnockBack(nullptr);
  } else if (carried >= 2) {
    // KnockBack moves carried from 1 to 2; the 19th update after that reaches 21 and restores the
    // saved tile.
    if (++carried > 20) {
      SetTilePos(savedX, savedY, savedLevel);
      carried = 0;
    }
  }
  return result;
}

void CPlayerObject::Draw(int scrollX, int scrollY) {
  if (carried % 3 == 2) return;  // blinks while being put back
  CMapObject::Draw(scrollX, scrollY);
}

void CPlayerObject::GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) {
  if (actionTimer > 24) {
    pose = 6;
  } else if (actionTimer > 0) {
    pose = 7;
  }
  CMapObject::GetSpriteCell(sx, sy, column, row, flip);
  if (knockTimer > 0) {
    // Seen facing the source while sliding away from it.
    column ^= 1;
    flip ^= 2;
  }
}

int CPlayerObject::Touch(CMapObject& other, bool moving, int tz) {
  if (other.GetKind() == 2 && steps > 0) moving = false;
  return CMapObject::Touch(other, moving, tz);
}

CPlayerObject* CreatePlayerObject(int tileX, int tileY, int tileZ, int dir) {
  DeleteMapObject(0);
  auto* leader = new CPlayerObject();
  MapObjectTable[0] = leader;
  leader->Init(0, tileX, tileY, tileZ, dir, 16, 0, GameState.PartySlots[0], true, 1, 1);
  // Must follow Init, which sets the speed; a base speed left at -1 would give a dash speed of 0.
  leader->SetBaseSpeed(16);
  return leader;
}

CPlayerObject* FieldLeader() {
  // Also none when entry 0 holds an object of another kind.
  return dynamic_cast<CPlayerObject*>(MapObjectTable[0]);
}
