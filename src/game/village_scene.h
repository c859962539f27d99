#pragma once
// The village scene (scene 2): between chapters the party stays here. A
// scrolling picture with the leader standing at the chosen place, the list of
// places at the left, a second list (the chapters, or the diary's entries) and
// a small list of the two ways to start the present chapter. InitVillage,
// UpdateVillage and DrawVillage are declared with the scenes in
// game/scene_service.h.

#include <cstdint>

#include "platform/texture_cache.h"
#include "ui/list_rows.h"
#include "ui/list_window.h"

// The DestinationTable row of each chapter list entry per difficulty (entry 0
// unused by the list; the diary's slot rows read entry Month itself).
inline constexpr int32_t kChapterOrderEntries = 19;
extern const int32_t ChapterOrderTable[3][kChapterOrderEntries];

struct VillagePlace {
  const char* Name;
  int32_t Id;
  int32_t Icon;
  int32_t X;
  int32_t Y;
};
inline constexpr int32_t kVillagePlaceCount = 11;
extern const VillagePlace VillagePlaceTable[kVillagePlaceCount];

// Ids of the village places and entries.
enum : int32_t {
  kPlaceAdventure = 0,
  kPlaceFarm = 6,
  kPlaceDiary = 8,
  kPlacePrepare = 9,
  kPlaceMembers = 10,
  kPlaceReset = 11,
  kDiarySave = 32,
  kDiaryLoad = 33,
  kDiaryTitle = 34,
  kStartShortcut = 0,
  kStartFromBeginning = 1,
};

struct VillageSceneRecord {
  TextureHandle Picture;
  TextureHandle LeaderSprite;
  CVillageItem Places[kVillagePlaceCount];  // the rows of VillagePlaceTable
  CItem DiaryEntries[3];
  CItem StartEntries[2];
  CListWindow PlaceList;
  CListWindow SecondList;  // the chapters or the diary entries
  CListWindow StartList;
  int32_t FrameCounter = 0;
  uint8_t ResetRowShown = 0;
  double CameraX = 0.0;
  double CameraY = 0.0;
  // The place list's rows as VillagePlaceTable indices.
  int32_t PlaceRows[kVillagePlaceCount] = {};
  int32_t PlaceRowCount = 0;
};

extern VillageSceneRecord VillageScene;
// The place list's cursor, kept across visits; 0 after every slot load.
extern int32_t VillageCursor;

// The rows and lists built, the textures empty: the state before any visit.
void InitVillageGlobals();
void BuildVillageMenu();
void OpenDestinationList();
void OpenVillageSystemMenu();
void OpenShortcutMenu(int32_t y);
// Starts the chapter of DestinationTable row n.
void GoToDestination(int32_t n);

// True while a list is open (not hidden or closing).
bool VillageListOpen(const CListWindow& list);
