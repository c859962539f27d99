/*
 * Runs the map objects that act on whoever touches them. Each Update leaves the movement to
 * CMapObject::Update and adds its own timing, while Touch decides what contact does. A lift stores
 * its last displacement, and TestContact passes it on to riders; a block uses the same test before
 * it accepts a push. The trap's Update arms it by a clock and its Touch disarms it after a hit.
 * The stone may delete itself inside Update, so a caller must not use it afterwards.
 */
#include "field/mechanism_objects.h"

#include <algorithm>
#include <cstdlib>

#include "field/field_event_service.h"
#include "field/field_scene.h"
#include "field/field_trunc.h"
#include "field/object_kinds_service.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/sound_helpers.h"

namespace {
bool PartyHas(int ability) { return HasPartyAbility(GameState, ability, false); }
constexpr int kEncountTrigger = 3;
}  // namespace

// ---- lifts ----

int CLiftObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  const double ox = x, oy = y;
  const int r = CMapObject::Update(sizeX, sizeY, map, table);
  BeginMovement(x - ox, y - oy);
  return r;
}

void CLiftObject::BeginMovement(double dx, double dy) {
  // Emptying the rider list along with the new displacement lets the same rider be carried again
  // by the next movement.
  lastDx = dx;
  lastDy = dy;
  carried_.clear();
}

uint32_t CLiftObject::GetSortKey() {
  const int64_t X = Trunc(x), Y = Trunc(y), Z = Trunc(z);
  // Packs diagonal, height level and drawOrder into one number, the diagonal weighing most. With X
  // 64, Y 32, Z 16 and drawOrder 0 it is ((3 * 256 + 1) * 1024 + 1) * 64 = 50397248. The position
  // inside the tile takes off at most 62, less than one drawOrder step of 64.
  const int64_t key = ((((X + Y) / 32) * 256 + Z / 16) * 1024 + drawOrder + 1) * 64 - X % 32 - Y % 32;
  return static_cast<uint32_t>(key);
}

int CLiftObject::Touch(CMapObject& other, bool moving, int tz) {
  return TestContact(other, moving, tz, false);
}

int CLiftObject::TestContact(CMapObject& other, bool moving, int tz, bool pushing) {
  int ox = Trunc(other.x), oy = Trunc(other.y);
  if (tz < 0) tz = Trunc(other.z);
  if (collides && moving) {
    int dx, dy;
    DirToDelta(other.GetDirection(), dx, dy);
    ox += 32 * dx;
    oy += 32 * dy;
  }
  // Without this branch a block could not be met from the side, since the rider test below needs
  // tz above z.
  if (pushing && tz <= z) {
    const int r = CMapObject::Touch(other, moving, tz);
    return r > 0 ? 1 : r;
  }
  // A half-open square around the lift: at x 64, ox from 49 to 80 counts. At z 16 a whole tz from
  // 17 to 47 rides, while 16 does not.
  if (x - 16 < ox && ox <= x + 16 && y - 16 < oy && oy <= y + 16 && z < tz && tz < z + 32) {
    if (id != other.id) FireTrigger(TriggerHit, std::min(id, other.id), std::max(id, other.id));
    // The rider goes along, once per movement: carried on every contact test
    // it would move twice as far as the lift over a gap and fall off.
    if (collides && &other != this &&
        std::find(carried_.begin(), carried_.end(), &other) == carried_.end()) {
      carried_.push_back(&other);
      other.MoveBy(lastDx, lastDy);
    }
    return 1;
  }
  return 0;
}

// ---- pushable blocks ----

int CPutObject::Touch(CMapObject& other, bool moving, int tz) {
  const int r = TestContact(other, moving, tz, true);
  // Only the leader, while moving, can push, and only a block that is neither sliding nor leaning.
  // A block carrying both flags needs both skills.
  if (r > 0 && moving && steps <= 0 && other.id == 0 && bumpCounter <= 0) {
    bool can = true;
    if ((flags & kPutNeedsPush) && !PartyHas(kAbilityBlockPush)) can = false;
    if ((flags & kPutNeedsPushPlus) && !PartyHas(kAbilityBlockPushPlus)) can = false;
    if (can) {
      SetGoalByDirection(other.GetDirection(), 1);
      return r;
    }
    SetDirection(other.GetDirection());
    bumpCounter = 1;
    PlaySE(12);
  }
  return r;
}

int CPutObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  if (steps == speed) PlaySE(12);  // the first frame of a slide
  const int r = CLiftObject::Update(sizeX, sizeY, map, table);
  if (bumpCounter > 0) {
    int dx, dy;
    DirToDelta(direction, dx, dy);
    // The lean goes out half a unit a frame for 8 frames, 4 units in all, and back for 9.
    // SnapToGrid removes the extra half unit. It is added after the lift update recorded its
    // displacement, so that record leaves it out.
    if (bumpCounter > 8) dx = -dx, dy = -dy;
    x += dx / 2.0;
    y += dy / 2.0;
    if (bumpCounter > 16) {
      bumpCounter = 0;
      SnapToGrid();
    } else {
      ++bumpCounter;
    }
  }
  return r;
}

void CPutObject::GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) {
  GetScreenPos(sx, sy);
  column = 0;
  row = 0;
  flip = 0;
}

// ---- floor traps ----

int CNormalTrapObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  // A period below 1 would divide by zero; it counts as 1.
  const int phase = counter % std::max(1, period);
  // Armed from phase 0 through 11, showing frames 4, 1 and 5 before returning to 0. The period
  // must exceed 12, or the clock never reaches the phase that disarms it.
  if (phase == 0) {
    if (CMapObject* leader = table[0]) {
      int tx, ty, lx, ly;
      GetScreenPos(tx, ty);
      leader->GetScreenPos(lx, ly);
      if (std::abs(tx - lx) < 320 && std::abs(ty - (ly - 40)) < 240) PlaySE(sound);
    }
    armed = true;
    SetDirection(4);
  } else if (phase == 4) {
    SetDirection(1);
  } else if (phase == 8) {
    SetDirection(5);
  } else if (phase >= 12) {
    armed = false;
    SetDirection(0);
  }
  ++counter;
  return CMapObject::Update(sizeX, sizeY, map, table);
}

int CNormalTrapObject::Touch(CMapObject& other, bool moving, int tz) {
  const int r = CMapObject::Touch(other, moving, tz);
  if (r != 0 && other.id == 0 && armed) {
    TrapDamage(power, *this);
    // One rise hurts the leader once; the next phase 0 arms the trap again.
    armed = false;
    return 2;
  }
  return r;
}

// ---- thrown stones ----

int CStoneObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  const int r = CMapObject::Update(sizeX, sizeY, map, table);
  // A hit on object r - 1 starts its encounter as a first strike.
  if (r > 0) FireTrigger(kEncountTrigger, r - 1, 1);
  if (r > 1 || (vz >= 0 && r != 1)) {
    // Landed, stopped by a wall, or hit anything but the leader. Nothing of
    // this object is used after the delete.
    if (MapObjectTable[kStoneObjectNumber] == this) {
      DeleteMapObject(kStoneObjectNumber);
    }
  }
  return r;
}

CMapObject* CreateStoneObject(int tileX, int tileY, int tileZ, int dir) {
  CStoneObject* stone = PlaceMapObject<CStoneObject>(kStoneObjectNumber);
  stone->Init(kStoneObjectNumber, tileX, tileY, tileZ + 2, 0, 8, 0, 98, true, 5, 0x10001);
  // Update takes vz >= 0 as landed, so the stone has to start with a downward or upward speed
  // below zero.
  stone->vz = -0.01;
  stone->SetGoalByDirection(dir, 255);
  return stone;
}

// ---- factories ----

CLiftObject* CreateLiftObject(int n, int x, int y, int z, int dir, int speed, int wander,
                              int image, int flags) {
  CLiftObject* o = PlaceMapObject<CLiftObject>(n);
  if (o) o->Init(n, x, y, z, dir, speed, wander, image, true, 3, flags);
  return o;
}

CPutObject* CreatePutObject(int n, int x, int y, int z, int speed, int image, int flags) {
  CPutObject* o = PlaceMapObject<CPutObject>(n);
  if (o) o->Init(n, x, y, z, 0, speed, 0, image, true, 2, flags | kObjectTileShadow);
  return o;
}

CNormalTrapObject* CreateNormalTrapObject(int n, int x, int y, int z, int image, int period,
                                          int startTime, int power, int sound, int flags) {
  CNormalTrapObject* o = PlaceMapObject<CNormalTrapObject>(n);
  if (!o) return nullptr;
  o->Init(n, x, y, z, 0, 32, 0, image, false, 3, flags);
  o->period = period;
  o->power = power;
  o->sound = sound;
  // The start time shifts the cycle: with period 60 and start 50, the first rise comes on the 11th
  // update.
  o->counter = startTime;
  o->armed = false;
  return o;
}
