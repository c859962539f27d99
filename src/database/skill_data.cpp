/*
 * Draws skill rows, opens their help and makes their tagged names. Type decides the path: a
 * command skill is mostly a front for an action record, found through Value, and passes its
 * drawing, help and name on to it, while other types use their own Name. A Value outside the
 * action table is tolerated and leaves the text out.
 */
#include "database/skill_data.h"

#include <cstdio>

#include "database/action_data.h"
#include "database/record_sources.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "ui/window_sources.h"

namespace {

// The command skill's action, or null for a Value outside the action table.
CComSkillData* ActionOf(int32_t value) {
  return ActionTable.Contains(value) ? &ActionTable[value] : nullptr;
}

}  // namespace

CSkillData::CSkillData(const char* name, int32_t id, int32_t type, int32_t value)
    : Type(type), Value(value) {
  Name = name;
  // This class has its own Value, which hides the element's, so the qualified name is needed to
  // store the skill id in the base.
  CElement::Value = id;
}

int32_t CSkillData::GetRowHeight() { return 26; }

void CSkillData::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                            uint32_t) {
  const bool small = (row_value & SkillRowFlags::Small) != 0;
  const bool special = (row_value & SkillRowFlags::Special) != 0;

  if (row_value & SkillRowFlags::Learned) {
    FillWindowRect(window, x, y + 8, 999, 16, 0x40FF80FF);
    DrawWindowText(window, "習得済！", 0, 10, y + 6, 0xFFFF0000, 2);
  }

  // A negative icon_x means no icon; command and placeholder skills leave it so.
  int32_t icon_x = -1;
  int32_t icon_y = 0;
  switch (Type) {
    case SkillType::Ability: icon_x = 192; icon_y = 32; break;
    case SkillType::FieldAbility: icon_x = 224; icon_y = 32; break;
    case SkillType::Command:
    case SkillType::Placeholder: break;
    default: icon_x = 192; icon_y = 0; break;
  }
  if (icon_x >= 0) {
    TextureHandle& sheet = GetWindowSources().SystemSheet();
    if (small) {
      DrawWindowSprite(window, sheet, 0, icon_x, icon_y, 32, 32, x, y - 2, 24, 24, 0xFFFFFFFF);
    } else {
      DrawWindowSpriteClipped(window, sheet, 0, icon_x, icon_y, 32, 32, x, y - 2, 0xFFFFFFFF);
    }
  }

  // A small row keeps the indent 20 whatever the special bit says.
  const int32_t indent = small ? 20 : special ? 70 : 40;
  const int32_t line = small ? y + 4 : y + 6;
  const int32_t slot = small ? 2 : 0;

  if (row_value & SkillRowFlags::Hidden) {
    DrawWindowText(window, "？？？", slot, x + indent, line, 0, 0);
  } else if (Type == SkillType::Command) {
    if (CComSkillData* action = ActionOf(Value)) {
      // Only the bits in 0x12 of the skill row's flags are passed on to the action, with NoLevel
      // added.
      action->DrawInList(window, small ? x + 6 : x + 8, line,
                         (row_value & 0x12) | ActionRowFlags::NoLevel, 0xFFFFFFFF);
    }
  } else {
    DrawWindowText(window, Name, slot, x + indent, line, 0, 0);
  }

  if (special) {
    FillWindowRect(window, x - 10, y, 999, 2, 0xFF808040);
    if (Type != SkillType::Placeholder) {
      DrawWindowText(window, "Special！", 2, x + 20, line + 16, 0xFFFF0000, 0);
    }
  }
}

void CSkillData::ShowHelp(int32_t row_value) {
  if (row_value & SkillRowFlags::Hidden) return;
  if (Type == SkillType::Command) {
    if (CComSkillData* action = ActionOf(Value)) action->ShowHelp(row_value);
    // Returns even when no action was found, so a command skill never opens the skill help menu.
    return;
  }
  OpenMenu(MenuType::SkillHelp, MenuRoot, Id());
}

// Tagged names are written to one static buffer that the next such call overwrites, so copy the
// result if it must last. An ability named X gives 【A】X; text beyond 255 bytes is cut.
const char* CSkillData::GetName() {
  static char name[256];
  const char* tag = nullptr;
  const char* text = Name;
  switch (Type) {
    case SkillType::Growth: tag = "【P】"; break;
    case SkillType::Command: {
      tag = "【C】";
      CComSkillData* action = ActionOf(Value);
      text = action != nullptr ? action->GetName() : "";
      break;
    }
    case SkillType::Ability: tag = "【A】"; break;
    case SkillType::FieldAbility: tag = "【F】"; break;
    default: break;
  }
  // A placeholder (or unknown) type has no tag: it reads as its plain name
  // rather than as whatever name was asked for last.
  if (tag == nullptr) return Name != nullptr ? Name : "";
  std::snprintf(name, sizeof name, "%s%s", tag, text != nullptr ? text : "");
  return name;
}
