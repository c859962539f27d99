/*
 * Implements the standing scenery: tall objects, trees that can be felled, animated and big
 * objects, treasure boxes and save points. The factories place an object in its table entry and
 * initialise it; from then on Update advances its counters, GetSpriteCell turns them into a sheet
 * cell, and Draw uses that cell. Touch answers 0 for no contact and, for tall and big kinds, 1
 * when the object blocks and -1 when it lets pass. Trees, boxes and save points build their
 * reaction to the leader on that answer.
 */
#include "field/scenery_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "field/field_event_service.h"
#include "field/field_trunc.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "ui/menu_service.h"
#include "game/party_helpers.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Brings negative values into range as well: Mod(-1, 16) is 15, where a plain % would give -1 and
// a cell outside the sheet.
int Mod(int v, int m) { return ((v % m) + m) % m; }
double SinDeg(double degrees) { return std::sin(degrees * kPi / 180.0); }
int MirrorFlip(int flags) { return (flags & kObjectMirror) ? kFlipHorizontal : 0; }

// The other's tile for the tall and big kinds: always its own tile, plus its
// facing step when this object collides and the other is moving.
void OtherTile(const CMapObject& self, CMapObject& other, bool moving, int& px, int& py) {
  px = other.GetTileX();
  py = other.GetTileY();
  if (self.collides && moving) {
    int dx, dy;
    DirToDelta(other.GetDirection(), dx, dy);
    px += dx;
    py += dy;
  }
}

void RaiseHit(const CMapObject& self, const CMapObject& other) {
  // The smaller id goes first, so a pair raises the same trigger arguments whichever of the two
  // tested the contact. An object tested against itself raises nothing.
  if (self.id != other.id) FireTrigger(TriggerHit, std::min(self.id, other.id), std::max(self.id, other.id));
}

}  // namespace

// ---- tall objects and trees ----

void CHighObject::Draw(int scrollX, int scrollY) {
  if (id < 0 || !visible) return;
  int sx, sy, column, row, flip;
  GetSpriteCell(sx, sy, column, row, flip);
  const double Z = FieldZoom;
  // Rows lie 129 pixels apart in the sheet though a cell is 128 high. The sprite is drawn four
  // zoom units tall, starting two above the screen position.
  DrawTextureStretched(flip, column * 64, row * 129, 64, 128, sx - scrollX, sy - scrollY - 2 * Z,
                       2 * Z, 4 * Z, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, image);
}

int CHighObject::Touch(CMapObject& other, bool moving, int tz) {
  if (tz < 0) tz = Trunc(other.z);
  int px, py;
  OtherTile(*this, other, moving, px, py);
  // Tiles must match exactly, while the height window is wide: for an object at z 0, whole tz
  // values from -31 to 95 touch it.
  if (px == GetTileX() && py == GetTileY() && z - 32 < tz && tz < z + 96) {
    RaiseHit(*this, other);
    return collides ? 1 : -1;
  }
  return 0;
}

int CWoodObject::Touch(CMapObject& other, bool moving, int tz) {
  const int r = CHighObject::Touch(other, moving, tz);
  // Cutting is stricter than contact: the levels, rounded to the nearest 16, may differ by one at
  // most. For a tree at z 0, a leader at 23 is on level 1 and cuts, but at 24 is on level 2 and
  // does not.
  if (r != 0 && other.id == 0 && std::abs(Trunc(other.z + 8) / 16 - Trunc(z + 8) / 16) < 2) {
    StartCut(other);
  }
  return r;
}

void CWoodObject::StartCut(CMapObject& leader) {
  // A countdown already running is not restarted, and a stump, which no longer collides, cannot be
  // cut again.
  if (cutCountdown != 0 || !collides || !HasPartyAbility(GameState, kAbilityLumberjack, false)) return;
  cutCountdown = 32;
  // The leader's action timer also starts at 32, so pose and tree run side by side. The result is
  // ignored: the tree falls even if the leader's pose was refused.
  leader.StartHitBlink(1);
}

int CWoodObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  if (cutCountdown > 0) {
    --cutCountdown;
    // At 24 the blow is heard; the shaking in GetSpriteCell starts one frame later and lasts until
    // the image changes.
    if (cutCountdown == 24) PlaySE(19);
    if (cutCountdown == 0) {
      LoadImage(imageNumber == 193 ? 96 : 97);
      drawOrder = 0;
      collides = false;  // the stump lets everything pass
    }
  }
  return CMapObject::Update(sizeX, sizeY, map, table);
}

void CWoodObject::GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) {
  CMapObject::GetSpriteCell(sx, sy, column, row, flip);
  // Only the drawn position moves, by 3 pixels to alternate sides; x and y stay, so contact is
  // unaffected.
  if (cutCountdown > 0 && cutCountdown < 24) sx += (cutCountdown % 2) ? 3 : -3;  // it shakes
}

// ---- animated objects ----

void CAniObject::Init(int n, int tileX, int tileY, int tileZ, int dir, int sp, int wander,
                      int img, bool coll, int grav, int fl) {
  CMapObject::Init(n, tileX, tileY, tileZ, dir, sp, wander, img, coll, grav, fl);
  // dir doubles as the starting frame, wrapped to the 16 cells of the sheet.
  frame = Mod(dir, 16);
}
// Changes the picture and leaves the direction field as it was, so for this kind a turn order
// selects a frame.
void CAniObject::SetDirection(int f) { frame = Mod(f, 16); }
void CAniObject::GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) {
  GetScreenPos(sx, sy);
  // Frames run down the columns, four to each: frame 6 is column 1, row 2.
  column = frame / 4;
  row = frame % 4;
  flip = MirrorFlip(flags);
}

void CHighAniObject::Init(int n, int tileX, int tileY, int tileZ, int dir, int sp, int wander,
                          int img, bool coll, int grav, int fl) {
  CMapObject::Init(n, tileX, tileY, tileZ, dir, sp, wander, img, coll, grav, fl);
  frame = Mod(dir, 8);
}
void CHighAniObject::SetDirection(int f) { frame = Mod(f, 8); }
void CHighAniObject::GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) {
  GetScreenPos(sx, sy);
  // Tall cells leave room for two rows only, so frame 5 is column 2, row 1.
  column = frame / 2;
  row = frame % 2;
  flip = MirrorFlip(flags);
}

int CAutoAniObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  const int r = CMapObject::Update(sizeX, sizeY, map, table);
  ++frameCounter;
  // A period or count below 1 would divide by zero; it counts as 1.
  const int period = std::max(1, framePeriod), count = std::max(1, frameCount);
  int f = (frameCounter / period) % count;
  // Short animations skip frames 2 and 3: a count of 4 plays 0, 1, 4, 5. With period 8, counter 17
  // gives 2, shown as frame 4.
  if (count <= 4 && f >= 2) f += 2;
  SetDirection(f);
  return r;
}

// ---- big objects ----

void CBigObject::Draw(int scrollX, int scrollY) {
  if (id < 0 || !visible) return;
  int sx, sy, column, row, flip;
  GetSpriteCell(sx, sy, column, row, flip);
  const double Z = FieldZoom;
  DrawTextureStretched(flip, column * 128, row * 128, 128, 128, sx - scrollX - Z / 2,
                       sy - scrollY - 2 * Z, 4 * Z, 4 * Z, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                       0xFFFFFFFF, image);
}

void CBigObject::DrawShadow(int scrollX, int scrollY, int floorLevel) {
  if ((flags & kObjectNoShadow) || id < 0 || !visible) return;
  int sx, sy;
  GetScreenPos(sx, sy);
  const double Z = FieldZoom;
  // Moves the shadow from the object's height down to the floor, where one level is 16 units of z
  // and half a zoom unit on screen. At z 48 over floor level 1 the drop is one full zoom unit.
  const int Y = Trunc((sy - scrollY) + (z - 16.0 * floorLevel) * Z / 32 - Z / 2);
  DrawTextureStretched(0, 0, 144, 64, 48, sx - scrollX + Z / 2, Y + Z / 2, 3 * Z, 1.875 * Z,
                       0x40000000, 0x40000000, 0x40000000, 0x40000000, SystemSheet);
}

int CBigObject::Touch(CMapObject& other, bool moving, int tz) {
  if (tz < 0) tz = Trunc(other.z);
  int px, py;
  OtherTile(*this, other, moving, px, py);
  const int tx = GetTileX(), ty = GetTileY();
  // Covers three by three tiles, with the object's own tile at the high corner: at tile (10, 10)
  // both coordinates count from 8 to 10.
  if (tx - 3 < px && px <= tx && ty - 3 < py && py <= ty && z - 64 < tz && tz < z + 64) {
    RaiseHit(*this, other);
    return collides ? 1 : -1;
  }
  return 0;
}

void CBigAniObject::GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) {
  GetScreenPos(sx, sy);
  // Uses direction itself as the frame, two to a column: 3 is column 1, row 1.
  column = direction / 2;
  row = direction % 2;
  flip = MirrorFlip(flags);
}

// ---- treasure boxes ----

void CBoxObject::Draw(int scrollX, int scrollY) {
  // Read from the game state at every draw, so a box opened earlier or by other means shows its
  // second pose without being told.
  pose = GameState.Box[treasure] ? 1 : 0;
  CMapObject::Draw(scrollX, scrollY);
}

bool CBoxObject::Examine(CMapObject& leader) {
  // The -1 makes the test use the leader's own height, and true marks the leader as moving. No
  // contact means nothing is triggered below.
  if (Touch(leader, true, -1) == 0) return false;
  FireTrigger(5, treasure, -1);  // OpenBox: the built-in trigger opens the box menu
  FireTrigger(TriggerTalk, id, -1);
  return true;
}

// ---- save points ----

uint32_t RainbowColor(int step) {
  // Six stretches of 64 steps each move one channel by 2 per step between 127 and 255, and
  // neighbouring stretches meet without a jump. Step 100 gives red 183, green 255, blue 127.
  // Wrapping at 384 lets callers pass an ever-growing counter.
  const int s = Mod(step, 384);
  int r, g, b;
  if (s < 64) {
    r = 255, g = 127 + 2 * s, b = 127;
  } else if (s < 128) {
    r = 383 - 2 * s, g = 255, b = 127;
  } else if (s < 192) {
    r = 127, g = 255, b = 2 * s - 129;
  } else if (s < 256) {
    r = 127, g = 639 - 2 * s, b = 255;
  } else if (s < 320) {
    r = 2 * s - 385, g = 127, b = 255;
  } else {
    r = 255, g = 127, b = 895 - 2 * s;
  }
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

void CSavePoint::Setup(int n, int tx, int ty, int tz) {
  Init(n, tx, ty, tz, 0, 32, 0, 99, true, 2, 0x8001);
  frameCounter = 0;
  for (int k = 0; k < 4; ++k) {
    // The four sparkles start a quarter turn apart; random phases, speeds and colours keep them
    // from bobbing and changing in unison.
    sparkleAngle[k] = 90 * k;
    sparklePhase[k] = Random(360);
    sparkleSpeed[k] = Random(32);
    sparkleColour[k] = Random(384);
  }
}

int CSavePoint::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  ++frameCounter;
  return CMapObject::Update(sizeX, sizeY, map, table);
}

void CSavePoint::Draw(int scrollX, int scrollY) {
  if (id < 0 || !visible) return;
  const int t = frameCounter;
  const double Z = FieldZoom;
  int sx, sy, column, row, flip;
  GetSpriteCell(sx, sy, column, row, flip);
  const int bob = Trunc(std::sin(0.05 * t) * Z * -0.0625);
  const double left = sx - scrollX, top = sy - scrollY - bob;
  int b = (t % 128) / 2;
  // Folds 0 to 63 into a rise to 32 and a fall back, so the brightness pulses every 128 frames.
  // The peak adds 0x20 to 0xDF in each channel, exactly 0xFF, so nothing carries into the next
  // channel.
  if (b > 32) b = 64 - b;
  const uint32_t c = 0xFFDFDFDFu + static_cast<uint32_t>(b) * 0x010101u;
  // Far sparkles, then the body, then near ones: this order makes them appear to circle around it.
  DrawSparkles(left, top, false);
  DrawTextureStretched(flip, column * 64, row * 64, 64, 64, left, top, 2 * Z, 2 * Z, c, c, c, c, image);
  DrawSparkles(left, top, true);
}

void CSavePoint::DrawSparkles(double left, double top, bool front) {
  const int t = frameCounter;
  const double Z = FieldZoom;
  for (int k = 0; k < 4; ++k) {
    const int a = 3 * t + sparkleAngle[k];
    // The half turn from -90 to 89 degrees lies behind the body. The two passes use opposite
    // values of front, so each sparkle is drawn once per frame, 3 degrees further along.
    const bool back = Mod(a + 90, 360) < 180;
    if (back == front) continue;
    const uint32_t colour = RainbowColor(sparkleColour[k] + t);
    // Height swings at a separate rate for each sparkle, at least half a degree per frame because
    // of the added 5.
    const int c = ((sparkleSpeed[k] + 5) * t) / 10 + sparklePhase[k];
    DrawTextureStretched(0, 64, 64, 32, 32, left + Z / 2 + 0.7 * Z * SinDeg(a),
                         top + Z / 2 + 0.4 * Z * SinDeg(c), Z / 2, Z / 2, colour, colour, colour,
                         colour, image);
  }
}

bool CSavePoint::Examine(CMapObject& leader) {
  if (Touch(leader, true, -1) == 0) return false;
  // The leader's place, level and facing are stored before the menu opens, so they are already set
  // when it starts.
  PendingDestination.X = leader.GetTileX();
  PendingDestination.Y = leader.GetTileY();
  PendingDestination.Z = Trunc(leader.z + 8) / 16;
  PendingDestination.Dir = leader.GetDirection();
  const bool bypath = HasPartyAbility(GameState, kAbilityBypath, false);
  OpenMenu(bypath ? MenuType::BypathMenu : MenuType::DiaryMenu, MenuRoot, 0);
  return true;
}

// ---- factories ----

namespace {
template <class T>
T* MakeKind(int n, int x, int y, int z, int dir, int speed, int wander, int image, bool collides,
            int gravity, int flags) {
  T* o = PlaceMapObject<T>(n);
  // Init is virtual, so kinds that keep a frame set it here from dir. For a number out of range no
  // object exists and none is returned.
  if (o) o->Init(n, x, y, z, dir, speed, wander, image, collides, gravity, flags);
  return o;
}
}  // namespace

CHighObject* CreateHighObject(int n, int x, int y, int z, int dir, int speed, int wander,
                              int image, bool collides, int gravity, int flags) {
  return MakeKind<CHighObject>(n, x, y, z, dir, speed, wander, image, collides, gravity, flags);
}
CWoodObject* CreateWoodObject(int n, int x, int y, int z, int dir, int speed, int wander,
                              int image, bool collides, int gravity, int flags) {
  // Trees are created without a shadow whatever flags the caller passes.
  return MakeKind<CWoodObject>(n, x, y, z, dir, speed, wander, image, collides, gravity,
                               flags | kObjectNoShadow);
}
CAniObject* CreateAniObject(int n, int x, int y, int z, int dir, int speed, int wander, int image,
                            bool collides, int gravity, int flags) {
  return MakeKind<CAniObject>(n, x, y, z, dir, speed, wander, image, collides, gravity, flags);
}
CHighAniObject* CreateHighAniObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                    int image, bool collides, int gravity, int flags) {
  return MakeKind<CHighAniObject>(n, x, y, z, dir, speed, wander, image, collides, gravity, flags);
}
CAutoAniObject* CreateAutoAniObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                    int image, int frameCount, int framePeriod, bool collides,
                                    int gravity, int flags) {
  CAutoAniObject* o =
      MakeKind<CAutoAniObject>(n, x, y, z, dir, speed, wander, image, collides, gravity, flags);
  if (o) {
    o->frameCount = frameCount;
    o->framePeriod = framePeriod;
    o->frameCounter = 0;
  }
  return o;
}
CBigObject* CreateBigObject(int n, int x, int y, int z, int dir, int speed, int wander, int image,
                            bool collides, int gravity, int flags) {
  return MakeKind<CBigObject>(n, x, y, z, dir, speed, wander, image, collides, gravity, flags);
}
CBigAniObject* CreateBigAniObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                  int image, bool collides, int gravity, int flags) {
  return MakeKind<CBigAniObject>(n, x, y, z, dir, speed, wander, image, collides, gravity, flags);
}
CBoxObject* CreateBoxObject(int n, int x, int y, int z, int dir, int treasure) {
  // Checked before the entry is replaced, so a bad number leaves the old object in place. Draw
  // indexes the box table with this value every time and relies on the check.
  if (treasure < 0 || treasure >= kTreasureBoxCount) return nullptr;
  CBoxObject* o = MakeKind<CBoxObject>(n, x, y, z, dir, 32, 0, 100, true, 2, 0x101);
  if (o) o->treasure = treasure;
  return o;
}
CSavePoint* CreateSavePoint(int n, int x, int y, int z) {
  CSavePoint* o = PlaceMapObject<CSavePoint>(n);
  if (o) o->Setup(n, x, y, z);
  return o;
}
