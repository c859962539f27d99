#pragma once
// The maps of the generated data set. The first chapter's start map: a
// walking area with a ledge one level up and a wall, so that walking, climbing
// and refusals can be tried; its events name the map, show the title banner
// and place a person to talk to (a message, a two-way choice, a battle), a
// treasure box, a save point and a door to a second small map. The second map
// holds a wandering field enemy in a walled pen and a door back to the village.
// The weapon and armour shops the village sends the party to (both open from
// a new game): their keepers sell and buy.
// The map the game goes to after both endings have been seen: a person whose
// words run the true ending, and a door home to the village.
// The other chapters' start maps are chapter_maps'.

#include <filesystem>
#include <string>

#include "map_writer.h"

namespace datagen {

inline constexpr int kFirstMapNumber = 2;  // the first chapter starts here at (4, 5, 3)
inline constexpr int kSecondMapNumber = 3;  // the door of the first map leads to (2, 2, 3)
inline constexpr int kWeaponShopMapNumber = 52;  // the village's weapon shop: (5, 3, 2)
inline constexpr int kArmourShopMapNumber = 53;  // the village's armour shop: (4, 6, 2)
inline constexpr int kTrueEndMapNumber = 648;    // arrived at (2, 2, 0), set on the ground at (2, 2, 2)

// Map object numbers of the first map's events.
inline constexpr int kPersonObject = 1;     // at (2, 8)
inline constexpr int kBoxObject = 2;        // at (4, 10)
inline constexpr int kDoorObject = 3;       // at (8, 1)
inline constexpr int kSavePointObject = 4;  // at (1, 10)
// And of the second map's.
inline constexpr int kEnemyObject = 5;       // in the pen below row 5
inline constexpr int kPenGapX = 5;           // the pen wall's gap, above the enemy's start
inline constexpr int kReturnDoorObject = 6;  // at (6, 2)
// And of the shops': the keeper two rows below the arrival, the door home
// three columns to its left.
inline constexpr int kShopKeeperObject = 7;  // weapons (5, 5), armour (4, 8)
inline constexpr int kShopDoorObject = 8;    // weapons (2, 3), armour (1, 6)
// And of the map after both endings.
inline constexpr int kTrueEndPersonObject = 1;  // at (4, 2)
inline constexpr int kTrueEndDoorObject = 2;    // at (2, 5)
// Flags the person's lines set, so that one sees which line ran.
inline constexpr int kGreetingFlag = 10;  // 1 once the greeting is done
inline constexpr int kAnswerFlag = 11;    // 1: the chat line; 2: after the battle

// Chips: the ground of sheet 1, the ledge of sheet 4, the wall of sheet 5.
inline constexpr int32_t kGroundChip = 20;
inline constexpr int32_t kLedgeChip = 80;
inline constexpr int32_t kWallChip = 100;

MapBuilder FirstMap();
MapBuilder SecondMap();
MapBuilder ShopMap();  // both shops' floor
MapBuilder TrueEndMap();
// The maps' event scripts, in the assembler's language.
extern const char* const kFirstMapEvents;
extern const char* const kSecondMapEvents;
// A shop of the village: its map, name, shop list, keeper and door.
struct ShopPlace {
  int number;
  const char* title;
  int list;
  int keeper_x, keeper_y;
  int door_x, door_y;
};
extern const ShopPlace kWeaponShop;
extern const ShopPlace kArmourShop;
std::string ShopEvents(const ShopPlace& shop);
extern const char* const kTrueEndEvents;

// Writes "root/data/mapdata/mapdata%04d" and "root/data/event/event%04d" of
// these maps and of the chapter maps (the folders are made).
bool WriteMapSet(const std::filesystem::path& root);

}  // namespace datagen
