/*
 * Answers the window, record, panel, game state and party state links from plain values that tests
 * set. Each link has a single fake, made on first use, so its values would carry over from one
 * test to the next; InstallFakeLinks resets all five and then makes them the links in use. An
 * index outside a table gets null, false, zero or the first sheet, or is ignored. FakeLinksInUse
 * compares addresses to tell which fakes are still in place.
 */
#include "support/fake_links.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "database/item_data.h"
#include "platform/texture_cache.h"
#include "ui/element.h"

namespace {

// Rows count the chapter records, entries the positions in a difficulty's list. Both are 19, but
// they are different indices: kChapterOrder turns an entry into a row.
constexpr int32_t kChapterRows = 19;
constexpr int32_t kChapterEntries = 19;
constexpr int32_t kDifficulties = 3;

// The village's chapter order: the DestinationTable row of each entry of the
// chapter list per difficulty, -1 after the last chapter.
constexpr int32_t kChapterOrder[kDifficulties][kChapterEntries] = {
    {0, 0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 14, 16, -1, 0, 0, 0, 0, 0},
    {0, 18, 1, 3, 4, 6, 7, 9, 10, 11, 13, 15, 17, -1, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
};

}  // namespace

// ---------------------------------------------------------------------------
// WindowSourcesFake

struct WindowSourcesFake::Record final : CElement {
  // Value holds the record's own index, the chapter row or the character number, so a test can
  // tell which record an answer gave it.
  Record(const WindowSourcesFake* owner, int32_t value) : owner(owner) { Value = value; }

  // A character's title stands for its name in chapter 17.
  const char* GetName() override {
    // The month is read at each call, so a change of CurrentMonth shows at once. A character
    // without a title keeps its name in chapter 17 too.
    if (owner != nullptr && owner->CurrentMonth == 17 && !title.empty()) return title.c_str();
    return name.c_str();
  }

  const WindowSourcesFake* owner;  // null for chapter records
  std::string name;
  std::string title;
};

WindowSourcesFake::WindowSourcesFake() : sheet_(std::make_unique<TextureHandle>()) {
  // The chapter records are made once and ResetValues only renames them, so pointers to them last
  // as long as the fake.
  for (int32_t row = 0; row < kChapterRows; ++row) chapters_.push_back(std::make_unique<Record>(nullptr, row));
  ResetValues();
}

// Defined here because Record is complete only in this file, and unique_ptr needs the complete
// type to delete one.
WindowSourcesFake::~WindowSourcesFake() = default;

void WindowSourcesFake::ResetValues() {
  for (int32_t row = 0; row < kChapterRows; ++row) {
    char name[32];
    std::snprintf(name, sizeof name, "Chapter %d", row);
    chapters_[row]->name = name;
  }
  // This destroys the character records, so a pointer from CharacterBase must not be kept across a
  // reset.
  characters_.clear();
  Playtime = 0;
  CurrentMonth = 0;
  for (int32_t key = 0; key < 7; ++key) PadButtons[key] = key;
}

TextureHandle& WindowSourcesFake::SystemSheet() { return *sheet_; }

CElement* WindowSourcesFake::ChapterRecord(int32_t difficulty, int32_t entry) {
  if (difficulty < 0 || difficulty >= kDifficulties || entry < 0 || entry >= kChapterEntries) {
    return nullptr;
  }
  // On difficulty 1, entry 1 gives row 18 and entry 13 gives -1, which ends the list with null.
  // The entries after it hold 0 and would give row 0 again, so a caller walking the list has to
  // stop at the first null.
  const int32_t row = kChapterOrder[difficulty][entry];
  if (row < 0 || row >= kChapterRows) return nullptr;
  return chapters_[row].get();
}

CElement* WindowSourcesFake::CharacterBase(int32_t character) {
  if (character < 0 || character >= static_cast<int32_t>(characters_.size())) return nullptr;
  return characters_[character].get();
}

bool WindowSourcesFake::PadButton(int32_t key, int32_t* button) {
  if (key < 0 || key >= 7) return false;
  // The button may be null when the caller only asks whether the key exists.
  if (button != nullptr) *button = PadButtons[key];
  return true;
}

void WindowSourcesFake::SetCharacter(int32_t character, std::string name, std::string title) {
  if (character < 0) return;
  // Fills the gap up to the character: setting number 3 in an empty table makes 0 to 3, the first
  // three with empty names. The records sit behind pointers, so growing the table does not move
  // those already handed out.
  while (static_cast<int32_t>(characters_.size()) <= character) {
    characters_.push_back(std::make_unique<Record>(this, static_cast<int32_t>(characters_.size())));
  }
  characters_[character]->name = std::move(name);
  characters_[character]->title = std::move(title);
}

void WindowSourcesFake::SetChapterName(int32_t row, std::string name) {
  if (row < 0 || row >= kChapterRows) return;
  chapters_[row]->name = std::move(name);
}

// ---------------------------------------------------------------------------
// RecordSourcesFake

struct RecordSourcesFake::Sheets {
  TextureHandle ItemIcons[5];
  TextureHandle StatusIcons[2];
};

RecordSourcesFake::RecordSourcesFake() : sheets_(std::make_unique<Sheets>()) {}
RecordSourcesFake::~RecordSourcesFake() = default;

// Out-of-range sheets fall back to the first one; callers only ask for 0-4 and 0-1.
TextureHandle& RecordSourcesFake::ItemIconSheet(int32_t sheet) {
  return sheets_->ItemIcons[sheet >= 0 && sheet < 5 ? sheet : 0];
}

TextureHandle& RecordSourcesFake::StatusIconSheet(int32_t sheet) {
  return sheets_->StatusIcons[sheet >= 0 && sheet < 2 ? sheet : 0];
}

int32_t RecordSourcesFake::StorehouseCount(int32_t item) {
  return item >= 0 && item < 416 ? ItemStock[item] : 0;
}

int32_t RecordSourcesFake::CropCount(int32_t crop) { return crop >= 0 && crop < 32 ? Crops[crop] : 0; }

void RecordSourcesFake::CountSpentProduce(int32_t crop) {
  // Only tallies the call; the crop's count in Crops stays as it is.
  if (crop >= 0 && crop < 32) ++SpentProduce[crop];
}

// The icon sheets are not touched and keep whatever a test has loaded into them.
void RecordSourcesFake::Reset() {
  Gold = 0;
  std::fill(std::begin(ItemStock), std::end(ItemStock), 0);
  std::fill(std::begin(Crops), std::end(Crops), 0);
  RemoveSpent = false;
  std::fill(std::begin(SpentProduce), std::end(SpentProduce), 0);
}

// ---------------------------------------------------------------------------
// GameStateLinkFake

bool GameStateLinkFake::IsBoxOpened(int32_t box) { return box >= 0 && box < kBoxes && Box[box] != 0; }

void GameStateLinkFake::SetBestiaryFlag(int32_t row, int32_t flag) {
  if (row < 0 || row >= kBestiaryRows || flag < 0 || flag >= kBestiaryFlags) return;
  Bestiary[row][flag] = 1;
}

void GameStateLinkFake::Reset() {
  DifficultyValue = 0;
  std::memset(Box, 0, sizeof(Box));
  std::memset(Bestiary, 0, sizeof(Bestiary));
}

// ---------------------------------------------------------------------------
// PartyStateLinkFake

void PartyStateLinkFake::AddItem(int32_t item, int32_t count) {
  // Noted before the storehouse rule is applied, with the count as given, so tests also see the
  // hand-overs that add nothing to the stock.
  HandOvers.push_back({item, count, false, nullptr});
  // GameState's storehouse rule, without the money bags: produce never
  // enters, stackable items add their count (at least 1), others one unit.
  if (item < 0 || item >= ItemId::None || ItemId::IsProduce(item)) return;
  // An item without a record counts as not stackable and adds one unit.
  const CItemData* record = ItemTable[item];
  const bool stackable = !ItemId::IsEquipment(item) && !ItemId::IsSeed(item) &&
                         record != nullptr && (record->Flags & ItemFlags::Stackable) != 0;
  // With 95 in stock, 10 of a stackable item end at 99, not 105. A stackable count of 0 still adds
  // 1, and a count of 5 for an item that does not stack adds 1.
  Stock[item] = std::min(Stock[item] + (stackable ? std::max(count, 1) : 1), 99);
}

void PartyStateLinkFake::ReturnItemFromCharacter(const CPlayerData& member, int32_t item,
                                                 int32_t count) {
  AddItem(item, count);
  // AddItem notes every call, even for an item it refuses, so the last entry is this one. Only the
  // member's address is kept: the record must still exist if a test reads through it.
  HandOvers.back().Returned = true;
  HandOvers.back().Member = &member;
}

void PartyStateLinkFake::Reset() {
  Month = 0;
  std::fill(std::begin(Stock), std::end(Stock), 0);
  HandOvers.clear();
}

// ---------------------------------------------------------------------------
// PanelSourcesFake

const CPlayerData* PanelSourcesFake::Member(int32_t character) {
  if (character < 0 || character >= kCharacters) return nullptr;
  // Null as well for a character no test has set.
  return Members[character];
}

// ---------------------------------------------------------------------------

WindowSourcesFake& FakeWindowSources() {
  // Never destroyed: its sheet handle must not outlive the texture cache's
  // own statics at exit.
  static WindowSourcesFake* const fake = new WindowSourcesFake;
  return *fake;
}

RecordSourcesFake& FakeRecordSources() {
  static RecordSourcesFake* const fake = new RecordSourcesFake;  // as above
  return *fake;
}

GameStateLinkFake& FakeGameStateLink() {
  // A plain static is enough here, as this fake holds no texture handle.
  static GameStateLinkFake fake;
  return fake;
}

PartyStateLinkFake& FakePartyStateLink() {
  static PartyStateLinkFake fake;
  return fake;
}

PanelSourcesFake& FakePanelSources() {
  static PanelSourcesFake fake;
  return fake;
}

void InstallFakeLinks() {
  FakeWindowSources().ResetValues();
  FakeRecordSources().Reset();
  FakeGameStateLink().Reset();
  FakePartyStateLink().Reset();
  // A fresh object clears the member pointers, which may lead to records of an earlier test. The
  // assignment keeps the fake's address, so an installed link stays valid.
  FakePanelSources() = PanelSourcesFake{};
  InstallWindowSources(&FakeWindowSources());
  InstallRecordSources(&FakeRecordSources());
  InstallGameStateLink(&FakeGameStateLink());
  InstallPartyStateLink(&FakePartyStateLink());
  InstallPanelSources(&FakePanelSources());
}

std::vector<std::string> FakeLinksInUse() {
  std::vector<std::string> fakes;
  // Compared by address, which works because each fake has just one object for the whole run.
  if (&GetWindowSources() == &FakeWindowSources()) fakes.push_back("window sources");
  if (&GetRecordSources() == &FakeRecordSources()) fakes.push_back("record sources");
  if (&GetGameStateLink() == &FakeGameStateLink()) fakes.push_back("game state link");
  if (&GetPartyStateLink() == &FakePartyStateLink()) fakes.push_back("party state link");
  if (&GetPanelSources() == &FakePanelSources()) fakes.push_back("panel sources");
  return fakes;
}
