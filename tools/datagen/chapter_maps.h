#pragma once
// The start maps of the chapters the village sends the party to, one small
// generated map per start map number of the destination table (the first
// chapter's own start map, and the chapters that share it, are map_set's).
// Every chapter that starts on a map has a strip of ground three rows high
// around its entry, at the entry's level: the door home to its left, the save
// point above the entry, a box of the chapter's own without lock or trap
// below it and a field enemy of the chapter's own types standing still three tiles to the right.
// The door home closes the chapter, so that the village offers the next one.
// The last month's chapters (the last of each difficulty's order) also hold a
// person who sends the party against a boss and whose words then end the
// game. Chapters sharing a map share its file; the event branches on the
// chapter, and takes away the terraces of the other chapters that enter
// higher up.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "map_writer.h"

namespace datagen {

// Object numbers of every chapter map's events.
inline constexpr int kChapterDoorObject = 1;       // at (entry x - 1, entry y)
inline constexpr int kChapterSavePointObject = 2;  // at (entry x, entry y - 1)
inline constexpr int kChapterBoxObject = 3;        // at (entry x, entry y + 1)
inline constexpr int kChapterEnemyObject = 4;      // at (entry x + 3, entry y)
inline constexpr int kEndingPersonObject = 5;      // at (entry x + 1, entry y - 1)
inline constexpr int kChapterEnemyDistance = 3;

// The chapters whose person runs the ending: the last month's stories, the
// last chapter of Hard (17) and of Normal (16).
inline constexpr int32_t kEndingChapter = 17;
inline constexpr int32_t kNormalEndingChapter = 16;
bool IsEndingChapter(int32_t chapter);
// The boss the ending person's party fights first: the enemy party row of a
// scripted battle whose defeat goes on with the event (battle flag 0x1).
inline constexpr int32_t kEndingBossParty = 24;

// One chapter's strip on its map.
struct ChapterStrip {
  int32_t chapter = 0;
  int32_t x = 0, y = 0, z = 0;  // the entry
  int32_t box = 0;              // the TreasureBoxTable row of its box
  int32_t enemy_type = 0;       // the field enemy's leader
};

struct ChapterMap {
  int32_t number = 0;
  std::vector<ChapterStrip> strips;  // in chapter order
};

// The chapter maps, in the order their first chapter comes in the table.
std::vector<ChapterMap> ChapterMaps();
MapBuilder ChapterMapGrid(const ChapterMap& map);
std::string ChapterMapEvents(const ChapterMap& map);

}  // namespace datagen
