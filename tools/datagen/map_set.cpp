#include "map_set.h"

#include <cstdio>
#include <system_error>

#include "chapter_maps.h"
#include "event_assembler.h"
#include "wav_writer.h"

namespace datagen {

// Object 1 is the person (sprite 20), 2 the box (treasure row 0), 3 the door
// (sprite 50), 4 the save point. A chapter entered afresh opens its month
// start once the map has faded in (the wait lets the fade run first). The leader is object 0, so walking into the
// door raises Hit 0 3.
const char* const kFirstMapEvents = R"(title "はじまりの広場"
trigger LoadMap 0 0 arrive
trigger Talk 1 -1 talk
trigger Hit 0 3 door
arrive:
SetObj 1 2 8 3 0 16 0 20 1 2 0
SetBox 2 4 10 3 0 0
SetObj 3 8 1 3 0 16 0 50 1 2 0
SetSavePoint 4 1 10 3
MapTitle
Wait 1
OpenMenu 0
End
talk:
Stop 2
SetMes "ようこそ、旅の人。" 0 ObjX[1] ObjY[1] ObjZ[1] 0 0
Wait 0
DelMes 0
Store Flag[10] 1
Select2 "腕試しをする\n話を聞く" 1 ObjX[1] ObjY[1] ObjZ[1] 0 fight chat
fight:
Battle 2
Store Flag[11] 2
SetMes "なかなかやるな。" 0 ObjX[1] ObjY[1] ObjZ[1] 0 0
Wait 0
DelMes 0
Stop 0
End
chat:
Store Flag[11] 1
SetMes "北の扉の先に、魔物がいる。" 0 ObjX[1] ObjY[1] ObjZ[1] 0 0
Wait 0
DelMes 0
Stop 0
End
door:
ChangeMap 3 2 2 3 2
End
)";

// Object 5 is the enemy, a wolf (type 2) at level 16 on field 10, penned in
// below the wall of row 5; object 6 is the door home. Its battles have no
// flags: it can be beaten by the party as it starts, or run from.
const char* const kSecondMapEvents = R"(title "北の草原"
trigger LoadMap 0 0 arrive
trigger Hit 0 6 home
arrive:
SetEne 5 5 7 3 0 16 32 0 0 2 16 1 10 0
SetObj 6 6 2 3 0 16 0 50 1 2 0
MapTitle
End
home:
NextMonth
ReturnVillage 1
End
)";

// The keeper (sprite 20) asks whether to buy (the shop's list) or to sell,
// with the reserve in the grid; the door (sprite 50) leads home.
std::string ShopEvents(const ShopPlace& shop) {
  char arrive[160];
  std::snprintf(arrive, sizeof arrive, "SetObj %d %d %d 2 0 16 0 20 1 2 0\nSetObj %d %d %d 2 0 16 0 50 1 2 0\n",
                kShopKeeperObject, shop.keeper_x, shop.keeper_y, kShopDoorObject, shop.door_x, shop.door_y);
  char buy[32];
  std::snprintf(buy, sizeof buy, "Shop %d 1\n", shop.list);
  return std::string("title \"") + shop.title + "\"\n" +
         "trigger LoadMap 0 0 arrive\ntrigger Talk 7 -1 talk\ntrigger Hit 0 8 home\n"
         "arrive:\n" + arrive + "MapTitle\nEnd\n"
         "talk:\nStop 2\n"
         "Select2 \"買う\\n売る\" 1 ObjX[7] ObjY[7] ObjZ[7] 0 buy sell\n"
         "buy:\n" + buy + "Stop 0\nEnd\n"
         "sell:\nSell 1\nStop 0\nEnd\n"
         "home:\nReturnVillage 1\nEnd\n";
}

const ShopPlace kWeaponShop = {kWeaponShopMapNumber, "ジョーイ工房", 3, 5, 5, 2, 3};
const ShopPlace kArmourShop = {kArmourShopMapNumber, "アイアンウォール", 4, 4, 8, 1, 6};

// The person (sprite 20) and the door home (sprite 50) stand on two levels
// of ground (level 0 is never drawn). The game sends the party to level 0,
// inside the ground, where it would fall through: the arrival puts the
// leader on top of it.
const char* const kTrueEndEvents = R"(title "約束の丘"
trigger LoadMap 0 0 arrive
trigger Talk 1 -1 talk
trigger Hit 0 2 home
arrive:
SetObjPos 0 2 2 2
SetObj 1 4 2 2 0 16 0 20 1 2 0
SetObj 2 2 5 2 0 16 0 50 1 2 0
MapTitle
End
talk:
Stop 2
SetMes "ここから、また始まる。" 0 ObjX[1] ObjY[1] ObjZ[1] 0 0
Wait 0
DelMes 0
Stop 0
TrueEnd
End
home:
ReturnVillage 1
End
)";

MapBuilder FirstMap() {
  MapBuilder map(16, 16, 0);
  for (int x = 1; x < map.sizeX; ++x) {
    for (int y = 1; y < map.sizeY; ++y) {
      // Three levels of ground, so that one stands on level 3.
      map.Column(x, y, 0, 2, kGroundChip + (x + y) % 2);
    }
  }
  for (int x = 9; x <= 14; ++x)
    for (int y = 2; y <= 7; ++y) map.Column(x, y, 3, 3, kLedgeChip);
  for (int x = 2; x <= 14; ++x) map.Column(x, 12, 3, 6, kWallChip);
  return map;
}

MapBuilder SecondMap() {
  MapBuilder map(10, 10, 0);
  for (int x = 1; x < map.sizeX; ++x)
    for (int y = 1; y < map.sizeY; ++y) map.Column(x, y, 0, 2, kGroundChip + (x + y) % 2);
  // The pen: a wall too high to climb across the whole map, but for a gap in
  // column 5, above the enemy's start, that lets the party walk in.
  for (int x = 1; x < map.sizeX; ++x)
    if (x != kPenGapX) map.Column(x, 5, 3, 6, kWallChip);
  return map;
}

MapBuilder ShopMap() {
  MapBuilder map(10, 10, 0);
  for (int x = 1; x < map.sizeX; ++x)
    for (int y = 1; y < map.sizeY; ++y) map.Column(x, y, 0, 1, kGroundChip + (x + y) % 2);
  return map;
}

MapBuilder TrueEndMap() {
  MapBuilder map(8, 8, 0);
  for (int x = 1; x < map.sizeX; ++x)
    for (int y = 1; y < map.sizeY; ++y) map.Column(x, y, 0, 1, kGroundChip + (x + y) % 2);
  return map;
}

namespace {

bool WriteMap(const std::filesystem::path& root, int number, const MapBuilder& map,
              std::string_view events) {
  char name[32];
  std::snprintf(name, sizeof name, "mapdata%04d", number);
  if (!WriteFileBytes(root / "data" / "mapdata" / name, EncodeMap(map, MapLayout::RunLength)))
    return false;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!AssembleEvent(events, &bytes, &error)) {
    std::fprintf(stderr, "event%04d: %s\n", number, error.c_str());
    return false;
  }
  std::snprintf(name, sizeof name, "event%04d", number);
  return WriteFileBytes(root / "data" / "event" / name, bytes);
}

}  // namespace

bool WriteMapSet(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::create_directories(root / "data" / "mapdata", ec);
  std::filesystem::create_directories(root / "data" / "event", ec);
  if (!WriteMap(root, kFirstMapNumber, FirstMap(), kFirstMapEvents) ||
      !WriteMap(root, kSecondMapNumber, SecondMap(), kSecondMapEvents) ||
      !WriteMap(root, kWeaponShop.number, ShopMap(), ShopEvents(kWeaponShop)) ||
      !WriteMap(root, kArmourShop.number, ShopMap(), ShopEvents(kArmourShop)) ||
      !WriteMap(root, kTrueEndMapNumber, TrueEndMap(), kTrueEndEvents)) {
    return false;
  }
  for (const ChapterMap& map : ChapterMaps()) {
    if (!WriteMap(root, map.number, ChapterMapGrid(map), ChapterMapEvents(map))) return false;
  }
  return true;
}

}  // namespace datagen
