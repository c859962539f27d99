#pragma once
// Map objects that stand or animate in place, and the two the party leader
// examines: tall objects and trees that can be cut, animated objects, big
// objects with a three-by-three footprint, treasure boxes and save points.

#include <cstdint>

#include "field/map_object.h"

constexpr int kAbilityLumberjack = 302;
constexpr int kAbilityBypath = 355;
constexpr int kTreasureBoxCount = 512;

// 64 x 128 cells (rows 129 pixels apart), drawn 2Z higher so the foot stands
// where a normal object's does; contact reaches 96 units up.
class CHighObject : public CMapObject {
 public:
  void Draw(int scrollX, int scrollY) override;
  int Touch(CMapObject& other, bool moving, int z) override;
};

// A tree: the leader with the lumberjack's skill cuts it into a stump.
class CWoodObject : public CHighObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
  int Touch(CMapObject& other, bool moving, int z) override;
  void GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) override;
  void StartCut(CMapObject& leader);

  int32_t cutCountdown = 0;
};

// Frames 0-15 of a 4 x 4 sheet; the direction is the frame.
class CAniObject : public CMapObject {
 public:
  void Init(int id, int tileX, int tileY, int tileZ, int dir, int speed, int wanderPeriod,
            int image, bool collides, int gravity, int flags) override;
  void SetDirection(int f) override;
  int GetDirection() override { return frame; }
  void GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) override;

  int32_t frame = 0;
};

// Frames 0-7 of tall cells.
class CHighAniObject : public CHighObject {
 public:
  void Init(int id, int tileX, int tileY, int tileZ, int dir, int speed, int wanderPeriod,
            int image, bool collides, int gravity, int flags) override;
  void SetDirection(int f) override;
  int GetDirection() override { return frame; }
  void GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) override;

  int32_t frame = 0;
};

// Cycles frameCount frames, framePeriod frames each (four frames use the
// 2 x 2 block 0, 1, 4, 5).
class CAutoAniObject : public CAniObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;

  int32_t frameCounter = 0;
  int32_t frameCount = 1;
  int32_t framePeriod = 1;
};

// 128 x 128 cells covering the 3 x 3 tiles that end at its own tile.
class CBigObject : public CMapObject {
 public:
  void Draw(int scrollX, int scrollY) override;
  void DrawShadow(int scrollX, int scrollY, int floorLevel) override;
  int Touch(CMapObject& other, bool moving, int z) override;
};

class CBigAniObject : public CBigObject {
 public:
  void GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) override;
};

// Shows open once its GameState Box flag is set; examined, it raises OpenBox
// with its treasure number and then Talk with its own.
class CBoxObject : public CMapObject {
 public:
  void Draw(int scrollX, int scrollY) override;
  bool Examine(CMapObject& leader) override;

  int32_t treasure = 0;
};

// A bobbing, pulsing stone with four sparkles circling it; examined, it keeps
// the leader's tile and facing for the save and opens the diary.
class CSavePoint : public CAniObject {
 public:
  void Setup(int n, int x, int y, int z);
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
  void Draw(int scrollX, int scrollY) override;
  void DrawSparkles(double x, double y, bool front);
  bool Examine(CMapObject& leader) override;

  int32_t frameCounter = 0;
  int32_t sparkleAngle[4] = {};
  int32_t sparklePhase[4] = {};
  int32_t sparkleSpeed[4] = {};
  int32_t sparkleColour[4] = {};
};

// The colour of a step through a pastel rainbow of 384 steps.
uint32_t RainbowColor(int step);

// Factories of the event commands. Each replaces entry n and returns the new
// object; none (entry n kept) for n outside 0-99 or, for a box, a treasure
// number outside 0-511.
CHighObject* CreateHighObject(int n, int x, int y, int z, int dir, int speed, int wander,
                              int image, bool collides, int gravity, int flags);
CWoodObject* CreateWoodObject(int n, int x, int y, int z, int dir, int speed, int wander,
                              int image, bool collides, int gravity, int flags);
CAniObject* CreateAniObject(int n, int x, int y, int z, int dir, int speed, int wander, int image,
                            bool collides, int gravity, int flags);
CHighAniObject* CreateHighAniObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                    int image, bool collides, int gravity, int flags);
CAutoAniObject* CreateAutoAniObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                    int image, int frameCount, int framePeriod, bool collides,
                                    int gravity, int flags);
CBigObject* CreateBigObject(int n, int x, int y, int z, int dir, int speed, int wander, int image,
                            bool collides, int gravity, int flags);
CBigAniObject* CreateBigAniObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                  int image, bool collides, int gravity, int flags);
CBoxObject* CreateBoxObject(int n, int x, int y, int z, int dir, int treasure);
CSavePoint* CreateSavePoint(int n, int x, int y, int z);

// Entry n emptied and a new object of kind T stored there; none outside 0-99.
template <class T>
T* PlaceMapObject(int n) {
  if (n < 0 || n >= kMapObjectCount) return nullptr;
  DeleteMapObject(n);
  T* object = new T;
  MapObjectTable[n] = object;
  return object;
}
