#pragma once
// The birthstone board screen of one member: the month rows with their cells
// and gem stock on the left, the eight skills of the month under the cursor
// on the right and the member selector's panel above them.
//
// BirthstoneBoardView is the screen as a part; CBirthStoneMenu embeds it as
// the board itself (decide on a month opens the placement, on the free-space
// row the free-space menu, the menu key the member's status). The free-space
// pick derives its board from CBirthStoneMenu and passes its slot to Init.

#include <cstdint>

#include "menus/member_selector.h"
#include "ui/element.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class TextureHandle;

// The packed value of a month row: bits 0-2 the unlocked cells (for the
// free-space row its slots), bits 3-5 the placed cells (the slots holding a
// skill), bit 7 the month's special placed.
namespace MonthRowValue {
inline constexpr int32_t UnlockedMask = 0x7;
inline constexpr int32_t PlacedShift = 3;
inline constexpr int32_t PlacedMask = 0x7;
inline constexpr int32_t SpecialPlaced = 0x80;
}  // namespace MonthRowValue

// The first month gem; the month's ★ gem is 13 further on.
inline constexpr int32_t kFirstMonthGem = 288;
inline constexpr int32_t kFirstStarGem = 301;
inline constexpr int32_t kBoardMonthRows = 12;
inline constexpr int32_t kFreeSpaceRowId = 256;

// A month of the board as a list row, 32 pixels high: id 0-11 a month, 256
// the free-space row. Draws its name, its sockets with the gems placed
// glowing and, for a month, the gems and ★ gems the party can pay with.
class CBirthStone : public CElement {
 public:
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;  // 32
};

// Names the first twelve rows "1月" to "12月", each with its month as id.
void NameMonthRows(CBirthStone* rows);

// The gems of an ItemId the party can pay with (bag, storehouse, active
// members), the count the board and the placement show.
int32_t CountPayableGems(int32_t item);

// The MonthRowValue of each month of character 0-14; the months after the
// first one without an unlocked cell stay 0.
void ComputeMonthRowValues(int32_t character, int32_t (&values)[13]);

// Where a glowing icon may show: the whole window, or only its client area
// (the removal's list rows, whose icons must not spill over the frame).
enum class GlowClip { Window, ClientArea };

// A 32x32 picture at client (x, y), then once more flat-additive in white
// with an alpha that pulses with the play time (0-48, about 100 frames).
void DrawGlowIcon(CPlaneWindow* window, TextureHandle& texture, int32_t source_x,
                  int32_t source_y, int32_t x, int32_t y, GlowClip clip = GlowClip::Window);

// The eight skills of a month of the character's board and their row flags:
// placed ones carry the learned band, the eighth the special tag.
void FillMonthSkillRows(int32_t character, int32_t month, int32_t (&ids)[8],
                        int32_t (&flags)[8]);

// The eight skill rows at client (20, 26 i): a skill with its flags, the
// empty skill row for -1, nothing for any other value.
void DrawBoardSkillRows(CPlaneWindow* window, const int32_t (&ids)[8], const int32_t (&flags)[8]);

class BirthstoneBoardView {
 public:
  // The marker of SkillIds that draws nothing (neither -1 nor a skill).
  static constexpr int32_t kNoSkillRow = static_cast<int32_t>(0xFEFEFEFE);
  static constexpr int32_t kCloseFrames = 12;

  BirthstoneBoardView() = default;
  BirthstoneBoardView(const BirthstoneBoardView&) = delete;
  BirthstoneBoardView& operator=(const BirthstoneBoardView&) = delete;

  // Empties the free-space skills nobody active backs, lists the months and
  // puts the member's panel on the selector. freeSpaceSlot -1: the board
  // itself, whose selector walks all 19 slots; otherwise only the active four.
  void Init(int32_t freeSpaceSlot, int32_t memberIndex);
  void BuildMonthList();
  // The row values, counts and skill flags anew after a child changed them;
  // the list is built anew when the free-space slots or ability 313 changed.
  void Refresh();
  void FillSkillRows();
  // Animates; the cursor and the selector read keys only with input.
  int32_t Update(bool input);
  void Draw();
  void Close();

  // The character shown (GameState.PartySlots[MemberIndex]).
  int32_t Character() const;

  bool Active = false;
  int32_t CloseFrames = 0;
  int32_t MemberIndex = 0;
  int32_t FreeSlotCount = 0;
  bool KnowsForesight = false;
  CListWindow MonthList;
  CPlaneWindow SkillWindow;
  CPlaneWindow SpareWindow;
  MemberSelector Selector;
  int32_t SkillIds[8] = {};
  int32_t SkillFlags[8] = {};
  int32_t FreeSpaceSlot = -1;
};

// MenuType 6: the board of the member in GameState.PartySlots[parameter].
class CBirthStoneMenu : public CMenuData {
 public:
  explicit CBirthStoneMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void OnResume() override;
  void Close() override;

  BirthstoneBoardView Board;

 protected:
  // For the free-space pick: the board opened with its slot.
  CBirthStoneMenu(int32_t free_space_slot, int32_t member_index);
  // Decide on the row with this id (a month 0-11, or the free-space row):
  // the board opens the placement or the free-space list.
  virtual void Decide(int32_t row_id);
};
