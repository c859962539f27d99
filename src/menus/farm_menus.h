#pragma once
// The farm: crop j (0-31) is the produce 256 + j, planted from the seed
// 384 + j. How many of a kind the party may carry is the crop count (the
// seeds planted, half again with ability 320); produce lives only in the
// active members' produce rows.
//
// CFarmMenu lists the crops with what is left of each and puts one into a
// produce row of an active member; closing it is a full rest of everybody.
// CSeedMenu plants every seed the party holds, one kind per short animation.

#include <cstdint>
#include <memory>

#include "menus/member_selector.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CFarmMenu : public CMenuData {
 public:
  static constexpr int32_t kCropCount = 32;
  // Bit 0 of the parameter: the month start menu opens it and keeps the panels.
  static constexpr int32_t kFromMonthStart = 1;
  enum Phase : int32_t { kChoosingCrop = 0, kChoosingRow = 1 };

  // Discards the produce held outside the active party and in the storehouse.
  explicit CFarmMenu(int32_t parameter);
  ~CFarmMenu() override;

  bool Update() override;
  void Draw() override;
  // Rests all fifteen characters: damage and spent SP gone, charges refilled.
  void Close() override;

  void FillCropList();
  void SetupMemberList();
  void FillMemberHerbRows();
  void CursorToFirstEmpty();
  void RefreshHelpText();
  void CropPhaseInput();
  void MemberPhaseInput();

  int32_t TakenCounts[kCropCount] = {};
  std::unique_ptr<char[]> HelpText;
  bool OwnsPanels = true;
  int32_t MemberSlot = 0;
  int32_t Phase = kChoosingCrop;
  CListWindow CropList;
  CPlaneWindow InfoWindow;
  MemberSelector Selector;
  CListWindow MemberList;

 private:
  // The crop of each CropList row.
  int32_t CropOfRow(int32_t row) const;
  int32_t CropRows[kCropCount] = {};
  int32_t CropRowCount = 0;
};

class CSeedMenu : public CMenuData {
 public:
  static constexpr int32_t kNothingToPlant = 0xFFFF;
  // The animation's frames: the seed flies in, the field shakes, the produce
  // comes out, and from kAnimationEnd the result is read.
  static constexpr int32_t kAnimationEnd = 220;

  explicit CSeedMenu(int32_t parameter);
  ~CSeedMenu() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  // Plants the first kind the party holds, all of it; false when none.
  bool PlantNextKind();
  bool SeedsLeft();

  int32_t Timer = 0;
  int32_t SeedTotal = 0;
  int32_t SeedKind = -1;
  int32_t SeedCount = 0;
  std::unique_ptr<char[]> HelpText;
  CPlaneWindow CountWindow;
  CPlaneWindow FieldWindow;
};
