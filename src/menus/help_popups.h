#pragma once
// The help pop-ups a record opens when the help key is pressed over its list
// row: a centred window sized to the record's help text from data\help,
// closed by cancel. CItemHelp (an item), CEquipmentHelp (equipment, with its
// bonuses and granted skills), CSkillHelp (a skill), CComSkillHelp (a battle
// action, with its category and target), CStatusHelp (a status) and
// CCallPetHelp (a pet call, with the pet's rates and skills). The two with
// rows derive from CSelectHelp: up and down pick a row, decide or the help key
// opens that row's own help over the pop-up.

#include <cstdint>
#include <memory>

#include "menus/menu_helpers.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CItemHelp : public CMenuData {
 public:
  explicit CItemHelp(int32_t item);

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t ItemId = 0;
  int32_t TotalCount = 0;  // held in the party, the bag and the storehouse
  std::unique_ptr<char[]> Text;
  CPlaneWindow Window;
};

class CSelectHelp : public CMenuData {
 public:
  bool Update() override;
  void Close() override;

  HelpRows Rows;
  CPlaneWindow Window;

 protected:
  CSelectHelp() = default;
  // The highlight under the cursor row and the rows themselves.
  void DrawRows();
  // The line between the text column and the numbers on the right.
  void DrawColumnLine();
};

class CEquipmentHelp : public CSelectHelp {
 public:
  explicit CEquipmentHelp(int32_t item);

  void Draw() override;

  int32_t ItemId = 0;
  int32_t TotalCount = 0;
  std::unique_ptr<char[]> Text;
};

class CCallPetHelp : public CSelectHelp {
 public:
  explicit CCallPetHelp(int32_t action);

  void Draw() override;

  int32_t ActionId = 0;
  int32_t PetIndex = 0;  // ActionId - 117, a PetTable row
  std::unique_ptr<char[]> Text;
};

class CSkillHelp : public CMenuData {
 public:
  explicit CSkillHelp(int32_t skill);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CPlaneWindow Window;
  int32_t SkillId = 0;  // the ActionId in a CComSkillHelp
  std::unique_ptr<char[]> Text;

 protected:
  // Reads entry `id` of the numbered help file and sizes the window, its
  // height the text's plus `extra_height`.
  CSkillHelp(const char* file_format, int32_t id, int32_t extra_height);
};

class CComSkillHelp : public CSkillHelp {
 public:
  explicit CComSkillHelp(int32_t action);

  void Draw() override;
};

class CStatusHelp : public CMenuData {
 public:
  explicit CStatusHelp(int32_t status);

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t StatusId = 0;
  std::unique_ptr<char[]> Text;
  CPlaneWindow Window;
};

// The category and target lines of an action's help, "系統 ： 剣技" and
// "対象 ： 敵・単体", as the action help shows them.
const char* ActionCategoryName(uint32_t action_flags);
void FormatActionTarget(uint8_t target_side, int32_t area_type, char* text, int32_t size);
