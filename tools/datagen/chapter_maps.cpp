#include "chapter_maps.h"

#include <algorithm>
#include <cstdio>

#include "database/month_data.h"
#include "database/treasure_box.h"
#include "map_set.h"

namespace datagen {

namespace {

std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
  return text;
}

// The last box of the chapter's list that has neither lock nor trap, so that
// the party can open it as it arrives; the last box when none is (the first
// boxes of some lists are the first map's, and a box opened there would stand
// open here too).
int32_t OpenableBox(const CMonthData& chapter) {
  for (int32_t i = chapter.BoxCount - 1; i >= 0; --i) {
    const TreasureBoxData& box = GetTreasureBox(chapter.Boxes[i]);
    if (box.LockMask == 0 && box.TrapKind < 0) return chapter.Boxes[i];
  }
  return chapter.BoxCount > 0 ? chapter.Boxes[chapter.BoxCount - 1] : 0;
}

int32_t GroundLevel(const ChapterMap& map) {
  int32_t ground = 30;
  for (const ChapterStrip& s : map.strips) ground = std::min(ground, s.z - 1);
  return ground;
}

int32_t TerraceChip(size_t strip) { return kLedgeChip + static_cast<int32_t>(strip); }

}  // namespace

bool IsEndingChapter(int32_t chapter) { return chapter == kEndingChapter || chapter == kNormalEndingChapter; }

std::vector<ChapterMap> ChapterMaps() {
  std::vector<ChapterMap> maps;
  for (int32_t row = 0; row < kDestinations; ++row) {
    const CMonthData& chapter = DestinationTable[row];
    if (chapter.StartMap == kFirstMapNumber) continue;
    auto map = std::find_if(maps.begin(), maps.end(),
                            [&](const ChapterMap& m) { return m.number == chapter.StartMap; });
    if (map == maps.end()) map = maps.insert(maps.end(), ChapterMap{chapter.StartMap, {}});
    ChapterStrip strip;
    strip.chapter = row;
    strip.x = chapter.StartX;
    strip.y = chapter.StartY;
    strip.z = chapter.StartZ;
    strip.box = OpenableBox(chapter);
    strip.enemy_type = chapter.EnemyTypeCount > 0 ? chapter.EnemyTypes[0] : 0;
    map->strips.push_back(strip);
  }
  return maps;
}

MapBuilder ChapterMapGrid(const ChapterMap& map) {
  int32_t size_x = 10, size_y = 10;
  for (const ChapterStrip& s : map.strips) {
    size_x = std::max(size_x, s.x + kChapterEnemyDistance + 4);
    size_y = std::max(size_y, s.y + 4);
  }
  const int32_t ground = GroundLevel(map);
  MapBuilder grid(size_x, size_y, 0);
  for (int x = 1; x < size_x; ++x)
    for (int y = 1; y < size_y; ++y) grid.Column(x, y, 0, ground, kGroundChip + (x + y) % 2);
  // A chapter entering higher up stands on a terrace of its own, a chip of
  // its own above the ground so that the other chapters' events can take it
  // away: standing in front of a lower strip it would hide it.
  for (size_t i = 0; i < map.strips.size(); ++i) {
    const ChapterStrip& s = map.strips[i];
    for (int x = 1; x < size_x; ++x)
      for (int y = s.y - 1; y <= s.y + 1; ++y) grid.Column(x, y, ground + 1, s.z - 1, TerraceChip(i));
  }
  return grid;
}

std::string ChapterMapEvents(const ChapterMap& map) {
  std::string events = "trigger LoadMap 0 0 arrive\n";
  events += Format("trigger Hit 0 %d home\n", kChapterDoorObject);
  const bool ending = std::any_of(map.strips.begin(), map.strips.end(),
                                  [](const ChapterStrip& s) { return IsEndingChapter(s.chapter); });
  if (ending) events += Format("trigger Talk %d -1 ending\n", kEndingPersonObject);
  const int32_t ground = GroundLevel(map);
  events += "arrive:\n";
  for (const ChapterStrip& s : map.strips) {
    events += Format("If CurrentMonth %d 0 chapter%d\n", s.chapter, s.chapter);
  }
  // Sent here by no chapter of its own: the first chapter's strip.
  events += Format("Goto chapter%d\n", map.strips.front().chapter);
  for (const ChapterStrip& s : map.strips) {
    events += Format("chapter%d:\n", s.chapter);
    events += std::string("ChangeMapTitle \"") + DestinationTable[s.chapter].Name + "\"\n";
    for (size_t other = 0; other < map.strips.size(); ++other) {
      if (map.strips[other].z - 1 > ground && map.strips[other].chapter != s.chapter) {
        events += Format("ChangeAllChip %d 0\n", TerraceChip(other));
      }
    }
    events += Format("SetObj %d %d %d %d 0 16 0 50 1 2 0\n", kChapterDoorObject, s.x - 1, s.y, s.z);
    events += Format("SetSavePoint %d %d %d %d\n", kChapterSavePointObject, s.x, s.y - 1, s.z);
    events += Format("SetBox %d %d %d %d 0 %d\n", kChapterBoxObject, s.x, s.y + 1, s.z, s.box);
    // Standing still and looking for nobody: the party walks up to it.
    events += Format("SetEne %d %d %d %d 0 16 0 0 0 %d 0 1 %d 0\n", kChapterEnemyObject,
                     s.x + kChapterEnemyDistance, s.y, s.z, s.enemy_type, s.chapter);
    if (IsEndingChapter(s.chapter)) {
      events += Format("SetObj %d %d %d %d 0 16 0 20 1 2 0\n", kEndingPersonObject, s.x + 1, s.y - 1, s.z);
    }
    // The month start once the map has faded in: the fade stands still under a menu.
    events += "MapTitle\nWait 1\nOpenMenu 0\nEnd\n";
  }
  events += "home:\nNextMonth\nReturnVillage 1\nEnd\n";
  if (ending) {
    const std::string at = Format("ObjX[%d] ObjY[%d] ObjZ[%d]", kEndingPersonObject, kEndingPersonObject,
                                  kEndingPersonObject);
    events += "ending:\nStop 2\n";
    events += "SetMes \"最後の敵が来る！\" 0 " + at + " 0 0\nWait 0\nDelMes 0\n";
    events += Format("Battle %d\n", kEndingBossParty);
    events += "SetMes \"長い一年だった。ありがとう。\" 0 " + at + " 0 0\n";
    events += "Wait 0\nDelMes 0\nStop 0\nEnding\nEnd\n";
  }
  return events;
}

}  // namespace datagen
