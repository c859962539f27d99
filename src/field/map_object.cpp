/*
 * Moves, collides, animates and draws the objects of a field map, held in a fixed table that owns
 * them. Movement is driven by a goal tile: other methods set it, and Update walks there one tile
 * at a time, with StartStep deciding whether the next tile may be entered. Each Update fades the
 * colour, moves the object vertically, settles landings, advances the running step and then picks
 * the next one. Touch serves both blocking and hit triggers, and the drawing methods derive the
 * sprite cell, shadow and sort order from the same position.
 */
#include "field/map_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "field/field_event_service.h"
#include "field/field_trunc.h"
#include "game/database_links.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/entry.h"
#include "platform/random.h"

// A null slot is free. CreateMapObject gives an object its slot number as id, and Update relies on
// that to skip the object itself when it looks for something to land on.
MapObjectList MapObjectTable{};

namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 becomes 3.
int WrapDirection(int dir) { return ((dir % 4) + 4) % 4; }

bool IsWalkerMode(int mode) { return mode == 1 || mode == 2 || mode >= 5; }

// A channel of the colour fade, kept to 8 bits as the game does.
uint32_t FadeChannel(uint32_t colour, uint32_t target, int shift, int frames) {
  // Covers 1/frames of the remaining distance, so a countdown to 1 ends exactly on the target: 0
  // to 100 in 4 frames gives 25, 50, 75, 100. Frames must not be 0.
  const int c = static_cast<int>((colour >> shift) & 0xFF);
  const int t = static_cast<int>((target >> shift) & 0xFF);
  return static_cast<uint32_t>((c + (t - c) / frames) & 0xFF) << shift;
}

}  // namespace

// Direction 0 is -x, 1 is -y, 2 is +x and 3 is +y; the sprite, fence and conveyor code depend on
// this order.
void DirToDelta(int dir, int& dx, int& dy) {
  static constexpr int kDx[4] = {-1, 0, 1, 0};
  static constexpr int kDy[4] = {0, -1, 0, 1};
  const int d = WrapDirection(dir);
  dx = kDx[d];
  dy = kDy[d];
}

CMapObject::~CMapObject() = default;

// The object frees itself here, so its table slot must already be cleared, as DeleteMapObject
// does.
void CMapObject::Delete() {
  image.Release();
  delete this;
}

void CMapObject::Init(int new_id, int tileX, int tileY, int tileZ, int dir, int new_speed,
                      int new_wander, int new_image, bool new_collides, int new_gravity,
                      int new_flags) {
  id = new_id;
  speed = new_speed;
  wanderPeriod = new_wander;
  collides = new_collides;
  gravity = new_gravity;
  flags = new_flags;
  drawOrder = new_flags % 64;
  LoadImage(new_image);
  x = 32.0 * tileX;
  y = 32.0 * tileY;
  z = 16.0 * tileZ;
  if (wanderPeriod > 0) wanderCountdown = Random(512) / wanderPeriod;
  vz = 0;
  goalX = tileX;
  goalY = tileY;
  goalZ = tileZ;
  grounded = true;
  steps = 0;
  hoverCount = 0;
  carried = 0;
  pendingDirection = -1;
  colour = targetColour = 0xFFFFFFFF;
  fadeFrames = 0;
  pose = 0;
  stopped = false;
  const int count = std::max(1, GetDirectionCount());
  // A negative direction from a script wraps instead of indexing below 0.
  direction = ((dir % count) + count) % count;
}

void CMapObject::LoadImage(int number) {
  char name[64];
  std::snprintf(name, sizeof name, "data\\mapobject\\mapobject%03d", number);
  LoadTextureAsync(image, name, 0xFF008080);
  imageNumber = number;
  FixedStepFlag = false;
}

// During a step this is the tile where the step ends, not the one under the object. With x 40,
// direction 2, speed 16 and 12 steps left, 40 + 24 + 16 = 80 gives tile 2, though the object still
// stands on tile 1. The 16 rounds to the nearest tile.
int CMapObject::GetTileX() const {
  if (steps > 0) {
    int dx, dy;
    DirToDelta(direction, dx, dy);
    return Trunc(x + (32.0 / SafeSpeed()) * dx * steps + 16) / 32;
  }
  return Trunc(x + 16) / 32;
}

int CMapObject::GetTileY() const {
  if (steps > 0) {
    int dx, dy;
    DirToDelta(direction, dx, dy);
    return Trunc(y + (32.0 / SafeSpeed()) * dy * steps + 16) / 32;
  }
  return Trunc(y + 16) / 32;
}

// Counts from the end tile of a running step, so the distance is added after that step.
void CMapObject::SetGoalByDirection(int dir, int distance) {
  int dx, dy;
  DirToDelta(dir, dx, dy);
  goalX = GetTileX() + dx * distance;
  goalY = GetTileY() + dy * distance;
  goalZ = Trunc(z + 8) / 16;
}

bool CMapObject::IsAtGoal() const {
  return steps <= 1 && GetTileX() == goalX && GetTileY() == goalY && grounded;
}

void CMapObject::SetTilePos(int tileX, int tileY, int tileZ) {
  x = 32.0 * tileX;
  y = 32.0 * tileY;
  z = 16.0 * tileZ;
  // Ending the step and moving the goal along keeps Update from walking the object back.
  steps = 0;
  goalX = tileX;
  goalY = tileY;
  goalZ = tileZ;
}

bool CMapObject::MoveBy(double dx, double dy) {
  // Taken before the move. An object resting on its goal carries the goal with it; one that is
  // walking keeps its goal and heads there from the new place.
  const bool resting = Trunc(x + 16) / 32 == goalX && Trunc(y + 16) / 32 == goalY;
  x += dx;
  y += dy;
  if (resting && steps <= 0) {
    goalX = Trunc(x + 16) / 32;
    goalY = Trunc(y + 16) / 32;
  }
  return true;
}

void CMapObject::SnapToGrid() {
  x = 32.0 * Trunc((x + 15) / 32);
  y = 32.0 * Trunc((y + 15) / 32);
}

void CMapObject::SetDirection(int dir) {
  if (steps <= 1 && GetTileX() == goalX && GetTileY() == goalY && grounded) {
    direction = WrapDirection(dir);
  } else {
    // A turn during a step must wait, because GetTileX and GetTileY find the step's end from
    // direction. Update applies it once the object rests at its goal.
    pendingDirection = WrapDirection(dir);
  }
}

// Packs the order into one number: diagonal from bit 24, level from bit 16, then drawOrder, then
// the offset within the tile. The + 1 leaves 64 to subtract from, enough for the largest offset of
// 62. X 64, Y 32, Z 16 and drawOrder 0 give (3 * 256 + 1) * 65536 + 64.
uint32_t CMapObject::GetSortKey() {
  const int64_t X = Trunc(x), Y = Trunc(y), Z = Trunc(z);
  const int64_t key = ((((X + Y + 31) / 32) * 256 + Z / 16) * 1024 + drawOrder + 1) * 64 -
                      X % 32 - Y % 32;
  return static_cast<uint32_t>(key);
}

uint32_t CMapObject::GetShadowSortKey(const FieldMapRecord& map) const {
  const int64_t X = Trunc(x), Y = Trunc(y);
  int level = Trunc(z / 16);
  const int tx = Trunc(x + 16) / 32, ty = Trunc(y + 16) / 32;
  // Sinks through cells that let the shadow pass. The key has the same scale as GetSortKey, and
  // level + 1 puts the shadow just below an object standing on that surface.
  while (level > 0 && InMapGrid(tx, ty, level) &&
         (GetChipAttribute(tx, ty, level, map) & ChipShadowPasses)) {
    --level;
  }
  const int64_t key = (((X + Y + 31) / 32) * 256 + level + 1) * 65536;
  return static_cast<uint32_t>(key);
}

void CMapObject::GetScreenPos(int& sx, int& sy) {
  int ox = 0, oy = 0;
  // Values 1 to 3 shift the picture half a tile in direction 0 to 2; the object's own position and
  // collisions stay as they are.
  const int k = (flags >> 13) & 3;
  if (k != 0) {
    DirToDelta(k - 1, ox, oy);
    ox *= 16;
    oy *= 16;
  }
  // Wide enough for a position held at the int range, however far it went.
  const int64_t X = static_cast<int64_t>(Trunc(x)) + ox, Y = static_cast<int64_t>(Trunc(y)) + oy;
  sx = Trunc((X - Y) * FieldZoom / 32);
  sy = Trunc(((X + Y) / 2 - Trunc(z) - 16) * FieldZoom / 32);
}

void CMapObject::GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) {
  GetScreenPos(sx, sy);
  flip = (direction == 1 || direction == 2) ? kFlipHorizontal : 0;
  if (flags & kObjectMirror) flip ^= kFlipHorizontal;
  // Two drawings serve four directions: 0 and 1 share the odd column, and 1 and 2 are mirrored.
  // Direction 1 with pose 5 gives column 3, row 1, flipped.
  const int away = (direction == 0 || direction == 1) ? 1 : 0;
  column = (pose / 4) * 2 + away;
  row = pose % 4;
}

// Returns 1 for contact with a solid object, -1 for overlap with one that does not collide, and 0
// for none. A solid object is tested against the other's step end, or one tile ahead when moving
// is set; otherwise the other's present position counts. A negative tz means the other's own
// height.
int CMapObject::Touch(CMapObject& other, bool moving, int tz) {
  if (tz < 0) tz = Trunc(other.z);
  int result, px, py;
  if (collides) {
    result = 1;
    px = other.GetTileX();
    py = other.GetTileY();
    if (moving) {
      int dx, dy;
      DirToDelta(other.GetDirection(), dx, dy);
      px += dx;
      py += dy;
    }
  } else {
    result = -1;
    px = static_cast<int>((static_cast<int64_t>(Trunc(other.x)) + 16) / 32);
    py = static_cast<int>((static_cast<int64_t>(Trunc(other.y)) + 16) / 32);
  }
  if (px == GetTileX() && py == GetTileY() && z - 32 < tz && tz < z + 32) {
    // The lower id goes first, so the pair fires the same trigger whichever object makes the call.
    // An object meeting itself fires nothing.
    if (id != other.id) FireTrigger(TriggerHit, std::min(id, other.id), std::max(id, other.id));
    return result;
  }
  return 0;
}

// The leader must face this object from the next tile. The check goes through Touch, so it can
// fire the hit trigger as well.
bool CMapObject::Examine(CMapObject& leader) {
  if (Touch(leader, true, -1) == 0) return false;
  return FireTrigger(TriggerTalk, id, -1) > 0;
}

void CMapObject::Draw(int scrollX, int scrollY) {
  if (id < 0 || !visible) return;
  int sx, sy, column, row, flip;
  GetSpriteCell(sx, sy, column, row, flip);
  const double size = 2 * FieldZoom;
  DrawTextureStretched(flip, column * 64, row * 64, 64, 64, sx - scrollX, sy - scrollY, size,
                       size, colour, colour, colour, colour, image);
  // Adds a blue glow while a glide runs down; the full count of 12 set by a landing does not show
  // it.
  if (hoverCount >= 1 && hoverCount <= 11) {
    SetBlendMode(BlendAdditive);
    DrawTextureStretched(flip, column * 64, row * 64, 64, 64, sx - scrollX, sy - scrollY, size,
                         size, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, image);
    SetBlendMode(BlendNormal);
  }
}

void CMapObject::DrawShadow(int scrollX, int scrollY, int floorLevel) {
  if ((flags & kObjectNoShadow) || id < 0 || !visible) return;
  int sx, sy;
  GetScreenPos(sx, sy);
  const double Z = FieldZoom;
  const int left = sx - scrollX;
  // Adds back the height that GetScreenPos took off, so the shadow stays on the floor while the
  // object rises.
  const int shadowY = Trunc((sy - scrollY) + (z - 16.0 * (floorLevel - 2)) * Z / 32);
  if (flags & kObjectTileShadow) {
    FillQuad(Trunc(left + Z), Trunc(shadowY + Z), left, Trunc(shadowY + Z / 2),
             Trunc(left + 2 * Z), Trunc(shadowY + Z / 2), Trunc(left + Z), shadowY, 0x40000000,
             0x40000000, 0x40000000, 0x40000000);
    return;
  }
  int l;
  uint32_t shade;
  if (flags & kObjectFlickerShadow) {
    l = Random(15) - 7;
    shade = 0x40FF8000;
  } else if (flags & kObjectBlueShadow) {
    l = 8;
    shade = 0x808080FF;
  } else {
    l = (flags & kObjectSmallShadow) ? -30 : 0;
    shade = 0x40000000;
  }
  // Half of l is taken off the position, so the shadow grows or shrinks around its centre.
  DrawTextureStretched(0, 32, 32, 32, 32, left + Z / 2 - l / 2.0, shadowY - l / 2.0, Z + l,
                       Z + l, shade, shade, shade, shade, SystemSheet);
}

// Starts a step of one tile towards the goal. On refusal it returns false with the reason in
// result, where a blocking object is its slot plus 1. The direction has changed by then, so a
// refused object still turns to face the obstacle.
bool CMapObject::StartStep(int sizeX, int sizeY, const FieldMapRecord& map,
                           MapObjectList& table, int tx, int ty, bool landed, bool& keep,
                           int& result) {
  const int mode = gravity & kGravityModeMask;
  const int dx = goalX - tx, dy = goalY - ty;
  bool y_axis = dy != 0;
  // The one coin toss of the C runtime's generator, not the game's stream.
  if (dx != 0 && dy != 0) y_axis = (CrtRand() & 1) != 0;
  if (y_axis) {
    direction = dy < 0 ? 1 : 3;
  } else {
    direction = dx < 0 ? 0 : 2;
  }
  int ddx, ddy;
  DirToDelta(direction, ddx, ddy);
  const int nx = tx + ddx, ny = ty + ddy;
  const int level = Trunc(z / 16);
  auto refuse = [&](int code) {
    // The goal falls back to the present tile, so the object rests instead of trying the same step
    // each frame.
    goalX = tx;
    goalY = ty;
    result = code;
    return false;
  };
  if (nx <= 0 || nx >= sizeX || ny <= 0 || ny >= sizeY) return refuse(kMoveLeftMap);

  int allowance = (mode == 0 || mode == 1 || mode == 4) ? 1 : 0;
  if (gravity & kGravityHighStep) allowance *= 2;
  int gap = 0, climb = 0;
  bool room = false;
  // Looks for three clear cells in a row above whatever must be climbed. With allowance 1, a solid
  // cell at level gives climb 1 and room in the next three; one at level + 1 leaves two cells in
  // range, and the step is refused.
  for (int k = level; k < level + allowance + 3; ++k) {
    if (GetChipAttribute(tx, ty, k, map) & ChipFence) {
      const int r = GetMapCell(tx, ty, k, map) % 4;
      // A fence stands on the +x and +y edges of its cell: both for r 0 and 1, +x for 2, +y for 3.
      // The object's own cell therefore blocks leaving that way, and the next cell's fence blocks
      // entering from the opposite side.
      if ((r <= 1 && (direction == 2 || direction == 3)) || (r == 2 && direction == 2) ||
          (r == 3 && direction == 3)) {
        return refuse(kMoveRefusedByMap);
      }
    }
    if (GetChipAttribute(nx, ny, k, map) & ChipFence) {
      const int r = GetMapCell(nx, ny, k, map) % 4;
      if ((r <= 1 && (direction == 0 || direction == 1)) || (r == 2 && direction == 0) ||
          (r == 3 && direction == 1)) {
        return refuse(kMoveRefusedByMap);
      }
    }
    if (GetChipAttribute(nx, ny, k, map) & ChipSolid) {
      climb = k - level + 1;
      gap = 0;
    } else if (++gap == 3) {
      room = true;
      break;
    }
  }
  if (!room) return refuse(kMoveRefusedByMap);

  int new_level = level;
  if (climb > 0) {
    hoverCount = 0;
    vz = mode == 1 ? std::pow(climb, 0.7) * (speed / 16.0 + 3.5) : 3.0;
    new_level = level + climb;
  }
  if (collides) {
    for (int i = 0; i < kMapObjectCount; ++i) {
      if (table[i] && table[i]->Touch(*this, true, 16 * new_level) > 0) {
        // The climb may have set vz already; without this a refused object would hop on the spot.
        vz = 0;
        return refuse(i + 1);
      }
    }
  }
  int refusing = ChipNoEntry;
  if (IsWalkerMode(mode)) {
    refusing |= ChipNoWalk;
    if (!(gravity & kGravityWater)) refusing |= ChipWater;
  }
  // Searches down to the first ground cell, so a step over an edge is judged by what lies below
  // it.
  for (int k = new_level; k >= 0; --k) {
    const int c = GetMapCell(nx, ny, k, map);
    const int a = GetChipAttribute(nx, ny, k, map);
    const bool may_refuse = !(gravity & kGravityOnlyWater) || (a & ChipWater);
    if (may_refuse && (c == 1 || (a & refusing))) {
      vz = 0;
      return refuse(kMoveRefusedByMap);
    }
    if (a & ChipGround) {
      if ((a & ChipWater) && (gravity & kGravityWater) && (gravity & kGravityWaterRun)) {
        keep = true;
        // Must come before steps is set: the goal then counts from the present tile and lies one
        // tile beyond this step.
        SetGoalByDirection(direction, 2);
      }
      break;
    }
  }
  if (landed && (mode == 0 || mode == 4)) vz = 3.0;
  // Speed is the number of frames per tile, so a larger value is slower.
  steps = speed;
  pose = carried == 1 ? 1 : 2;
  return true;
}

// Returns 0, the refusal code from StartStep, or the slot plus 1 of an object landed on.
int CMapObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  int result = 0;
  if (id < 0) return 0;
  if (fadeFrames > 0) {
    uint32_t c = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      c |= FadeChannel(colour, targetColour, shift, fadeFrames);
    }
    colour = c;
    --fadeFrames;
  }

  const int mode = gravity & kGravityModeMask;
  const double sp = SafeSpeed();
  const bool stepping = steps > 0;
  switch (mode) {
    case 0:
      vz = stepping ? std::max(vz - 0.2, 0.0) : std::min(vz + 0.2, 3.2);
      grounded = false;
      break;
    case 3:
      z += vz;
      vz = 0;
      grounded = true;
      break;
    case 4:
      if (!stepping) {
        vz = std::min(vz - 2 / sp, -32 / sp);
      } else {
        const double g = 16.0 * goalZ, s = 32 / sp;
        // During a step the height is steered into a band above goalZ: for goalZ 2 it rises below
        // 47, sinks above 62 and lets the rise die out in between.
        if (z < g + 15) {
          vz = std::min(vz + s / 16, s);
        } else if (z > g + 30) {
          vz = std::max(vz - s / 16, -s);
        } else {
          vz = std::max(vz - 0.2, 0.0);
        }
      }
      grounded = false;
      break;
    case 5:
      vz = std::max(vz - 0.1, -8.0);
      grounded = false;
      break;
    default:
      vz = std::max(vz - 0.5 - (speed < 32 ? 2 / sp : 0.0), -8.0);
      grounded = false;
      break;
  }

  z += vz;
  if (z < 0) FireTrigger(TriggerFall, id, -1);

  bool landed = false;
  if (!grounded) {
    if (z >= 0) {
      const int level = Trunc(z) / 16;
      // Gravity pulls even on a standing object: 16 falls to 15.5, finds ground in level 0 and is
      // put back on 16. The end tile of a step counts only while falling, the tile under the
      // object at any time.
      grounded = ((GetChipAttribute(GetTileX(), GetTileY(), level, map) & ChipGround) && vz < 0) ||
                 (GetChipAttribute(Trunc(x + 16) / 32, Trunc(y + 16) / 32, level, map) &
                  ChipGround);
      if (!grounded && collides) {
        for (int i = 0; i < kMapObjectCount; ++i) {
          if (i == id || !table[i]) continue;
          if (table[i]->Touch(*this, false, -1) > 0) {
            grounded = true;
            result = i + 1;
          }
        }
      }
    }
    if (gravity & kGravityGlide) {
      if (grounded) {
        // A landing refills the glide. Over a gap each falling frame then counts as grounded and
        // uses up one, until 12 are spent; a climb in StartStep clears them.
        hoverCount = 12;
      } else if (hoverCount > 0 && vz < 0) {
        if (hoverCount % 3 == 0) PlaySE(0);
        --hoverCount;
        grounded = true;
      }
    }
    // Only a landing in this frame puts the object on the top of its cell; a
    // mode that counts as grounded all along would otherwise climb 16 a frame.
    if (grounded) {
      z = (Trunc(z) / 16 + 1) * 16.0;
      vz = 0;
      landed = true;
    }
  }
  // Set after the landing test, so these modes can start steps in mid-air without being lifted
  // onto a cell.
  if (mode == 0 || mode == 4 || mode == 5) grounded = true;

  if (steps > 0) {
    const int tx = GetTileX(), ty = GetTileY();
    // Dividing what is left by the steps left brings the object onto the tile with the last step:
    // 32 units at speed 16 move 2 a frame.
    x += (32.0 * tx - x) / steps;
    y += (32.0 * ty - y) / steps;
    if (carried == 1) {
      pose = 1;
    } else if (steps < (speed + 1) / 2) {
      pose = 2;
    } else {
      pose = ((tx + ty) & 1) ? 3 : 1;
    }
    if (steps == 2) FireTrigger(TriggerWalk, id, -1);
  }
  --steps;
  if (steps == 0) SnapToGrid();

  if (steps <= 0) {
    if (vz < 0) {
      pose = 4 + ((Trunc(z) >> 4) & 1);
    } else if (steps < 0) {
      pose = 0;
    }
    const int tx = GetTileX(), ty = GetTileY();
    const int level = Trunc(z + 8) / 16;
    bool keep = false;
    if ((goalX != tx || goalY != ty) && grounded) {
      // A refused step leaves at once, without the conveyor and touch passes below.
      if (!StartStep(sizeX, sizeY, map, table, tx, ty, landed, keep, result)) return result;
    } else {
      if (!stopped) {
        keep = carried > 0;
        if (steps == -1) {
          FireTrigger(TriggerGoal, id, -1);
          if (carried != 0) SetGoalByDirection(direction, 1);
        }
        if (wanderPeriod > 0) {
          if (steps == 0) {
            wanderCountdown = Random(512) / wanderPeriod;
            steps = -1;
          }
          // The countdown is renewed when a step ends. After a refusal it stays at or below zero,
          // so the object tries another random direction when it next rests.
          if (--wanderCountdown <= 0) SetGoalByDirection(Random(4), 1);
        }
        --steps;
      }
      if (pendingDirection >= 0) {
        direction = pendingDirection;
        pendingDirection = -1;
      }
    }

    // Conveyor under the tile where the running step ends.
    int ddx = 0, ddy = 0;
    DirToDelta(direction, ddx, ddy);
    double end_x = x, end_y = y;
    if (steps > 0) {
      end_x += (32 / sp) * ddx * steps;
      end_y += (32 / sp) * ddy * steps;
    }
    const int ex = Trunc(end_x + 16) / 32, ey = Trunc(end_y + 16) / 32;
    const int l = Trunc(z + 8) / 16;
    const int c = GetMapCell(ex, ey, l - 1, map);
    auto mark_carried = [&] {
      if (carried <= 0) {
        // The start tile is saved once, when the ride begins.
        carried = 1;
        savedX = tx;
        savedY = ty;
        savedLevel = level;
      }
    };
    if (GetChipAttribute(ex, ey, l - 1, map) & ChipConveyor) {
      int cx, cy;
      // Chip 28 gives 28 % 20 / 4 = 2, so it carries towards +x.
      DirToDelta((c % 20 / 4) % 4, cx, cy);
      goalX = GetTileX() + cx;
      goalY = GetTileY() + cy;
      goalZ = l;
      mark_carried();
    } else if (keep) {
      mark_carried();
    } else if (carried <= 1) {
      carried = 0;
    }
  }

  if (collides) {
    for (int i = 0; i < kMapObjectCount; ++i) {
      // Run for the hit triggers; the results are not used.
      if (table[i]) table[i]->Touch(*this, false, -1);
    }
  }
  return result;
}

CMapObject* CreateMapObject(int n, int x, int y, int z, int dir, int speed, int wanderPeriod,
                            int image, bool collides, int gravity, int flags) {
  if (n < 0 || n >= kMapObjectCount) return nullptr;
  // Frees the slot's former object, so pointers to it must not be kept.
  DeleteMapObject(n);
  auto* object = new CMapObject();
  MapObjectTable[n] = object;
  object->Init(n, x, y, z, dir, speed, wanderPeriod, image, collides, gravity, flags);
  return object;
}

bool DeleteMapObject(int n) {
  if (n < 0 || n >= kMapObjectCount || !MapObjectTable[n]) return false;
  CMapObject* object = MapObjectTable[n];
  // Cleared before the object is freed, so MapObjectAt cannot return it afterwards.
  MapObjectTable[n] = nullptr;
  object->Delete();
  return true;
}

void DeleteMapObjects(int first) {
  for (int n = std::max(first, 0); n < kMapObjectCount; ++n) DeleteMapObject(n);
}

CMapObject* MapObjectAt(int n) {
  return (n >= 0 && n < kMapObjectCount) ? MapObjectTable[n] : nullptr;
}
