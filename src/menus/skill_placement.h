#pragma once
// Placing a skill on a member's birthstone board.
//   CLearnSkillMenu (MenuType 7, parameter member slot x 256 + month): the
//     month's eight skills, the member's values beside a copy with the skill
//     under the cursor placed, the gems and ★ gems the party can pay with,
//     the skill's help and the month's board row. Decide checks the stock,
//     the skill's type and a trial placement, then asks.
//   CLearnSkillYesNo (MenuType 8, parameter slot x 65536 + member slot x 256
//     + month): "はい" places the skill and takes the gem.
// The free-space pick derives its skill menu from CLearnSkillMenu and
// overrides ShowSkill and Confirm.

#include <cstdint>
#include <memory>

#include "database/character_data.h"
#include "menus/birthstone_board.h"
#include "ui/chara_data_windows.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CLearnSkillMenu : public CMenuData {
 public:
  static constexpr int32_t kMessageFrames = 120;

  explicit CLearnSkillMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  // The row flags, the gem counts and the month's row anew.
  void OnResume() override;
  void Close() override;

  // The cursor reached a row: the preview and the help text.
  virtual void ShowSkill(int32_t row);
  // Decide on the row under the cursor.
  virtual void Confirm();

  // The member's record; null when the slot holds nobody.
  CPlayerData* Member() const;
  // The refusal shown in the front gem window for 120 frames, with the buzz.
  void Refuse(const char* message);

  int32_t MemberIndex = 0;
  int32_t Month = 0;
  int32_t GemCount = 0;
  int32_t StarGemCount = 0;
  int32_t MessageFrames = 0;
  const char* MessageText = "";
  CPlayerData Preview;
  int32_t ShowStar = 0;
  std::unique_ptr<char[]> HelpText;
  CListWindow SkillList;
  CCharaDataWindowCompare CompareWindow;
  CPlaneWindow GemWindows[2];
  CPlaneWindow HelpWindow;
  CPlaneWindow MonthRowWindow;
  CBirthStone* MonthRow = nullptr;
  int32_t MonthRowValue = 0;

 private:
  void DrawGemWindow(int32_t k);
};

class CLearnSkillYesNo : public CMenuData {
 public:
  explicit CLearnSkillYesNo(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t MemberIndex = 0;
  int32_t Month = 0;
  int32_t Slot = 0;
  CListWindow ChoiceList;
  CPlaneWindow QuestionWindow;

 private:
  void Learn();
};
