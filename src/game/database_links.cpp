/*
 * Answers what the database, the windows and the panels ask about the running game, through five
 * adapter objects over GameState, GlobalSettings and the loaded textures. InstallDatabaseLinks
 * registers the address of each object, so they have static storage and hold no state of their
 * own. Lookups into this game's arrays check their index first and fall back to a default, a null
 * or no action.
 */
#include "game/database_links.h"

#include "database/character_data.h"
#include "database/game_state_link.h"
#include "database/month_data.h"
#include "database/party_state_link.h"
#include "database/record_sources.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/inventory.h"
#include "game/village_scene.h"
#include "ui/panel_sources.h"
#include "ui/window_sources.h"

TextureHandle SystemSheet;
TextureHandle StatusIconSheets[2];
TextureHandle ItemIconSheets[5];

namespace {

class ShellRecordSources final : public RecordSources {
 public:
  TextureHandle& ItemIconSheet(int32_t sheet) override {
    // A reference cannot be empty, so a sheet outside 0-4 gets sheet 0: asking for 7 draws from
    // the first sheet.
    return ItemIconSheets[sheet >= 0 && sheet < 5 ? sheet : 0];
  }
  TextureHandle& StatusIconSheet(int32_t sheet) override {
    return StatusIconSheets[sheet == 1 ? 1 : 0];
  }
  int32_t Money() override { return GameState.Money; }
  int32_t StorehouseCount(int32_t item) override {
    return item >= 0 && item < GameStateRecord::kItemCount ? GameState.ItemStock[item] : 0;
  }
  int32_t CropCount(int32_t crop) override { return GetCropCount(GameState, crop); }
  bool RemoveSpentProduce() override { return GameState.RemoveSpentProduce != 0; }
  void CountSpentProduce(int32_t crop) override {
    if (crop >= 0 && crop < GameStateRecord::kCropCount) ++GameState.SpentProduce[crop];
  }
};

class ShellGameStateLink final : public GameStateLink {
 public:
  int32_t Difficulty() override { return GameState.Difficulty; }
  bool IsBoxOpened(int32_t box) override {
    // The bound is a size in bytes, which equals the number of boxes only while a Box element is
    // one byte wide. A box outside it counts as closed.
    return box >= 0 && box < static_cast<int32_t>(sizeof GameState.Box) && GameState.Box[box];
  }
  void SetBestiaryFlag(int32_t row, int32_t flag) override {
    // A row or flag outside the table is dropped without a sign to the caller; a flag can only be
    // raised here, not cleared.
    if (row < 0 || row >= GameStateRecord::kBestiaryRows || flag < 0 ||
        flag >= BestiaryRow::kFlagCount) {
      return;
    }
    GameState.BestiaryTable[row].Flags[flag] = 1;
  }
};

class ShellWindowSources final : public WindowSources {
 public:
  // The leading :: reaches the global texture; without it the name would mean this method.
  TextureHandle& SystemSheet() override { return ::SystemSheet; }
  int32_t PlayTime() override { return GameState.PlayTime; }
  // The village's chapter order over the real chapter records.
  CElement* ChapterRecord(int32_t difficulty, int32_t entry) override {
    // Both indexes are checked before the order table is read; null tells the window that there is
    // no such entry.
    if (difficulty < 0 || difficulty > 2 || entry < 0 || entry >= kChapterOrderEntries) return nullptr;
    return GetDestination(ChapterOrderTable[difficulty][entry]);
  }
  // The record's own GetName applies the chapter-17 title through the party
  // state link.
  CElement* CharacterBase(int32_t character) override {
    return CharacterBaseTable.Contains(character) ? &CharacterBaseTable[character] : nullptr;
  }
  bool PadButton(int32_t key, int32_t* button) override {
    if (key < 0 || key >= GlobalSettingsRecord::kPadButtonCount) return false;
    // The result alone says whether the key has a setting, so a caller may pass null for the
    // button.
    if (button != nullptr) *button = GlobalSettings.PadButtons[key];
    return true;
  }
};

class ShellPartyStateLink final : public PartyStateLink {
 public:
  int32_t CurrentMonth() override { return GameState.CurrentMonth; }
  // The :: is needed here too: the bare name would find this two-argument method and hide the free
  // function.
  void AddItem(int32_t item, int32_t count) override { ::AddItem(GameState, item, count); }
  void ReturnItemFromCharacter(const CPlayerData& member, int32_t item, int32_t count) override {
    ::ReturnItemFromCharacter(GameState, member, item, count);
  }
};

class ShellPanelSources final : public PanelSources {
 public:
  const CPlayerData* Member(int32_t character) override {
    // The pointer leads into the live record, so later changes to the member show through it.
    if (character < 0 || character >= GameStateRecord::kCharacterCount) return nullptr;
    return &GameState.Characters[character];
  }
};

ShellRecordSources record_sources;
ShellPanelSources panel_sources;
ShellPartyStateLink party_state_link;
ShellWindowSources window_sources;
ShellGameStateLink game_state_link;

}  // namespace

void InstallDatabaseLinks() {
  InstallRecordSources(&record_sources);
  InstallGameStateLink(&game_state_link);
  InstallWindowSources(&window_sources);
  InstallPartyStateLink(&party_state_link);
  InstallPanelSources(&panel_sources);
}
