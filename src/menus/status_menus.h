#pragma once
// The status screen: one character at a time, its figure, name, level, LP,
// SP pools and five stats in the large window on the left, and on the right
// one of four lists (items, command skills, abilities, statuses). Decide
// steps through the lists, left and right through the characters.
//
// CStatusMenu (type 9) shows party members outside battle through a battle
// character of its own, bound to the member's record, so that both screens
// read their values the same way; it opens on the item list and never shows
// the status list. Its parameter: bits 0-4 the index, bit 5 the index counts
// in the reserve (slots 4-18), bit 6 in the first 15 slots; without either
// it counts in the four active slots.
//
// CBattleStatusMenu (type 28) shows the battle's own characters and their
// live values: a CharacterTable index below 256, or 256 for the character
// the help operation stored in StatusMenuCharacter (then left and right do
// nothing). It opens on the status list and never shows an item list.
// Enemies show only what the bestiary has revealed.
//
// A menu opened on an empty entry (or a battle character without a record)
// closes itself at once: its caller sees only the closing frames.

#include <cstdint>
#include <vector>

#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CBattleCharacter;
class CPlayerCharacter;

class CStatusMenu : public CMenuData {
 public:
  enum Page : int32_t { kItems = 0, kCommandSkills = 1, kAbilities = 2, kStatuses = 3 };
  static constexpr int32_t kIndexBits = 31;
  static constexpr int32_t kReserveBit = 32;
  static constexpr int32_t kWholeListBit = 64;
  // ChangeMember codes: the index plus one of these steps.
  static constexpr int32_t kStepNext = 256;
  static constexpr int32_t kStepPrevious = 512;

  explicit CStatusMenu(int32_t parameter);
  // Deletes the menu's own character.
  ~CStatusMenu() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  // Shows the next (code / 255 is 1), the previous (2) or the same
  // character, the page rebuilt and the left window opening anew. Returns
  // the bottom edge of the page list, or 0 when the menu closed itself.
  virtual int32_t ChangeMember(int32_t code);
  // The contents of the left window.
  virtual void DrawPage();
  // The next page this screen has, its list filled.
  void SwitchPage();
  // One stat line of the left window: the label, the total, and in
  // parentheses the base and the signed bonus ("???" for the unknown
  // numbers; the bonus always shows).
  void DrawStatLine(int32_t total, int32_t line, const char* label, int32_t base, bool known);

  int32_t MemberIndex = 0;
  int32_t Page = kItems;
  bool OwnsCharacter = false;
  bool ReserveMode = false;
  bool WholeListMode = false;
  bool CanChangeMember = true;
  CBattleCharacter* Character = nullptr;
  CPlayerCharacter* PlayerCharacter = nullptr;
  CPlaneWindow StatusWindow;
  CPlaneWindow PageTitleWindow;
  CPlaneWindow HintWindow;
  CListWindow PageList;

 protected:
  // For the battle menu, which picks its character itself.
  CStatusMenu() = default;
  // The left window opened anew and the page rebuilt; returns the list's
  // bottom edge.
  int32_t ShowCharacter();
  // The page title and hint windows, placed under a list ending at `bottom`.
  void OpenSideWindows(int32_t bottom);
  // The figure at twice its cell size, once the left window is open.
  void DrawFigure();
  // One text of the left window in font slot 0: at (x, y), or right-aligned
  // `x` pixels left of the client area's right edge.
  void DrawLeft(const char* text, int32_t x, int32_t y);
  void DrawRight(const char* text, int32_t right, int32_t y);
  void DrawNumber(const char* format, int32_t value, int32_t right, int32_t y);
  // The four pools at y, pool 0 rightmost; with slashes between them.
  void DrawPools(const int32_t (&values)[4], int32_t y, bool slashes);
  // The name's bar: a strip as wide as the client area.
  void DrawBar(int32_t x, int32_t y);

 private:
  // The character id of entry `index` of the list walked; -1 when empty.
  int32_t EntryAt(int32_t index) const;

  std::vector<CElement*> RowPointers;
  std::vector<int32_t> RowValues;
};

class CBattleStatusMenu : public CStatusMenu {
 public:
  static constexpr int32_t kStoredCharacter = 256;

  explicit CBattleStatusMenu(int32_t parameter);

  // Steps over the 27 combatants to the next present one with a record and
  // HP left (code / 256 is 1 or 2); 0 when there is nothing to show.
  int32_t ChangeMember(int32_t code) override;
  void DrawPage() override;
};
