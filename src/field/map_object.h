#pragma once
// Everything that stands or moves on the field map apart from the chips: the
// common base of the party leader, people, trees, blocks, lifts, traps, boxes,
// save points, thrown stones and field enemies. It owns the world position and
// tile goal, the per-frame movement (steps, gravity, landing, climbing, the
// refusals by walls, fences, water and other objects, conveyors, wandering),
// the contact test that raises the Hit and Talk triggers, the sprite with its
// shadow, and the draw keys of the renderer's back-to-front order.

#include <array>
#include <cstdint>

#include "field/field_map.h"
#include "platform/texture_cache.h"

class CMapObject;

constexpr int kMapObjectCount = 100;
constexpr int kStoneObjectNumber = 99;  // the thrown stone's entry

// 100 owning pointers; entry 0 is the party leader, 1-99 numbered by events.
using MapObjectList = std::array<CMapObject*, kMapObjectCount>;
extern MapObjectList MapObjectTable;

// Gravity modes (low 8 bits) and flags.
constexpr int32_t kGravityModeMask = 0xFF;
constexpr int32_t kGravityGlide = 0x100;
constexpr int32_t kGravityHighStep = 0x200;   // climb allowance doubled
constexpr int32_t kGravityWater = 0x400;      // water does not refuse
constexpr int32_t kGravityWaterRun = 0x800;   // with 0x400: a step landing on water goes on
constexpr int32_t kGravityOnlyWater = 0x1000; // only water cells can refuse

// Drawing flags.
constexpr int32_t kObjectTileShadow = 0x80;
constexpr int32_t kObjectNoShadow = 0x100;
constexpr int32_t kObjectFlickerShadow = 0x200;
constexpr int32_t kObjectMirror = 0x400;
constexpr int32_t kObjectBlueShadow = 0x8000;
constexpr int32_t kObjectSmallShadow = 0x10000;

// Results of Update and of a step start.
constexpr int kMoveRefusedByMap = -4;
constexpr int kMoveLeftMap = -8;

// Tile step of a direction taken modulo 4 (negative values wrap).
void DirToDelta(int dir, int& dx, int& dy);

class CMapObject {
 public:
  CMapObject() = default;
  virtual ~CMapObject();
  CMapObject(const CMapObject&) = delete;
  CMapObject& operator=(const CMapObject&) = delete;

  virtual void Init(int id, int tileX, int tileY, int tileZ, int dir, int speed,
                    int wanderPeriod, int image, bool collides, int gravity, int flags);
  // One frame of movement: 0 nothing; i + 1 stood on or refused by object i;
  // -4 refused by the map; -8 the step would have left the map.
  virtual int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table);
  virtual void Draw(int scrollX, int scrollY);
  virtual void DrawShadow(int scrollX, int scrollY, int floorLevel);
  virtual uint32_t GetSortKey();
  virtual void SnapToGrid();
  virtual void SetDirection(int dir);
  // Contact of `other` against this object; > 0 blocks it or carries it.
  virtual int Touch(CMapObject& other, bool moving, int z);
  virtual bool Examine(CMapObject& leader);
  virtual int GetDirection() { return direction; }
  virtual int GetDirectionCount() { return 4; }
  virtual int GetKind() { return 0; }  // 1 the party leader, 2 a field enemy
  virtual void SetDash(bool) {}
  virtual void KnockBack(CMapObject*) {}
  virtual bool StartHitBlink(int) { return false; }
  virtual int GetHitBlink() { return 0; }
  virtual int GetBaseSpeed() { return 0; }
  virtual void SetBaseSpeed(int) {}
  virtual void GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip);
  virtual void GetScreenPos(int& sx, int& sy);

  // Waits for the image, drops it and frees the object; the caller empties
  // the table entry.
  void Delete();
  // "data\mapobject\mapobject%03d"; clears FixedStepFlag (loading takes time).
  void LoadImage(int image);
  int GetTileX() const;
  int GetTileY() const;
  void SetGoalByDirection(int dir, int distance);
  bool IsAtGoal() const;
  void SetTilePos(int tileX, int tileY, int tileZ);
  bool MoveBy(double dx, double dy);
  uint32_t GetShadowSortKey(const FieldMapRecord& map) const;

  int32_t id = -1;
  int32_t speed = 16;
  int32_t wanderPeriod = 0;
  int32_t drawOrder = 0;
  int32_t gravity = 0;
  bool collides = false;
  bool visible = true;
  TextureHandle image;
  int32_t imageNumber = -1;
  int32_t flags = 0;
  double x = 0, y = 0, z = 0;
  int32_t direction = 0;
  int32_t pendingDirection = -1;
  double vz = 0;
  bool grounded = true;
  int32_t hoverCount = 0;
  int32_t carried = 0;
  int32_t savedX = 0, savedY = 0, savedLevel = 0;
  int32_t goalX = 0, goalY = 0, goalZ = 0;
  int32_t steps = 0;
  int32_t wanderCountdown = 0;
  int32_t pose = 0;
  bool stopped = false;
  uint32_t colour = 0xFFFFFFFF;
  uint32_t targetColour = 0xFFFFFFFF;
  int32_t fadeFrames = 0;

 protected:
  // The step start of Update; returns its result when the step is refused.
  bool StartStep(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table,
                 int tx, int ty, bool landed, bool& keep, int& result);
  // Steps and tile queries divide by speed; a speed below 1 counts as 1.
  int SafeSpeed() const { return speed > 0 ? speed : 1; }
};

// Deletes entry n if present, makes a base object there and calls Init. n
// outside 0-99 makes nothing and returns none.
CMapObject* CreateMapObject(int n, int x, int y, int z, int dir, int speed, int wanderPeriod,
                            int image, bool collides, int gravity, int flags);
// False when n is outside 0-99 or the entry is empty.
bool DeleteMapObject(int n);
// Empties entries first .. 99 (the map loader keeps the leader with first 1).
void DeleteMapObjects(int first);
// The present object of entry n, or none.
CMapObject* MapObjectAt(int n);
