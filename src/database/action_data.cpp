/*
 * Fills battle action records and presents them as list rows. Define resets a row and writes its
 * fields; DrawInList later derives the icon from the row's flags through GetCategory and takes the
 * display state from the bits of the row value. ShowHelp reads the same row value, so a list has
 * to pass matching bits to both for a hidden row to stay hidden.
 */
#include "database/action_data.h"

#include <cstdio>

#include "database/record_sources.h"
#include "platform/draw.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "ui/window_sources.h"

namespace {

// Icon colours by category 0-6.
constexpr uint32_t kCategoryColours[7] = {0xFF404040, 0xFF2040FF, 0xFFD0D000, 0xFFFF2080,
                                          0xFF00FF40, 0xFF404040, 0xFF3080FF};
// Magic icon colours by element 1-4.
constexpr uint32_t kElementColours[5] = {0, 0xFFFF0060, 0xFF0030FF, 0xFF00FF20, 0xFFFF3000};

}  // namespace

void CComSkillData::Define(CComSkillData& row, const char* name, int32_t id,
                           uint32_t action_flags, int32_t skill_level, uint8_t target_side,
                           int32_t area_type, std::initializer_list<int32_t> images) {
  Define(row, name, id, action_flags, skill_level, target_side, area_type, images.begin(),
         static_cast<int32_t>(images.size()));
}

void CComSkillData::Define(CComSkillData& row, const char* name, int32_t id,
                           uint32_t action_flags, int32_t skill_level, uint8_t target_side,
                           int32_t area_type, const int32_t* images, int32_t image_count) {
  // Resetting first puts -1 into every image slot, so a shorter list ends itself even when the row
  // is reused: images 12 and 40 leave 12, 40, -1, -1.
  row = CComSkillData();
  row.Name = name;
  row.Value = id;
  row.ActionFlags = action_flags;
  row.SkillLevel = skill_level;
  row.TargetSide = target_side;
  row.AreaType = area_type;
  for (int32_t i = 0; i < image_count && i < kMaxEffectImages; ++i) {
    if (images[i] < 0) break;
    row.EffectImages[i] = images[i];
  }
}

int32_t CComSkillData::GetCategory() const {
  int32_t category = 0;
  // The order is the numbering: position k yields category k + 1, which also indexes
  // kCategoryColours and selects the icon. A later match overwrites an earlier one, so Sword with
  // Magic gives 5.
  const uint32_t bits[] = {ActionFlags::Sword, ActionFlags::Spear, ActionFlags::Axe,
                           ActionFlags::Bow,   ActionFlags::Magic, ActionFlags::Special};
  for (int32_t k = 0; k < 6; ++k) {
    if (ActionFlags & bits[k]) category = k + 1;
  }
  return category;
}

void CComSkillData::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                               uint32_t colour) {
  const bool small = (row_value & ActionRowFlags::Small) != 0;
  const int32_t category = GetCategory();
  const int32_t size = small ? 12 : 16;

  FillWindowRect(window, x - 1, y - 1, size + 2, size + 2, 0xFF808040);
  SetBlendMode(BlendAdditive);

  uint32_t icon_colour = kCategoryColours[category];
  // These bits overlap the fixed item number of item actions, so the element counts only once the
  // category is known to be 5. Flags 0x3020 give category 5 and element 3.
  const int32_t element = static_cast<int32_t>((ActionFlags & ActionFlags::ElementMask) >>
                                               ActionFlags::ElementShift);
  if (category == 5 && element > 0) {
    // Elements 5-7 have no colour of their own and reuse the first three.
    icon_colour = element <= 4 ? kElementColours[element] : kCategoryColours[element - 5];
  }
  const uint32_t tint = MultiplyColor(colour, icon_colour);

  TextureHandle& sheet = GetWindowSources().SystemSheet();
  // The icons lie side by side in 16-pixel cells: category 0 starts at 80, category 6 at 176.
  const int32_t source_x = 16 * (category + 5);
  // Two additive passes: a faint white one first, then the tinted one adds its colour on top.
  for (const uint32_t pass : {0x60FFFFFFu, tint}) {
    if (small) {
      DrawWindowSprite(window, sheet, 0, source_x, 48, 16, 16, x, y, 12, 12, pass);
    } else {
      DrawWindowSpriteClipped(window, sheet, 0, source_x, 48, 16, 16, x, y, pass);
    }
  }
  // Restored before the text, which would otherwise be drawn additively too.
  SetBlendMode(BlendNormal);

  const uint32_t text_colour = (row_value & ActionRowFlags::Unusable) ? 0xFFB0B0B0 : 0;
  const int32_t slot = small ? 2 : 0;
  // Small takes precedence over NoLevel, and Indent adds to either: a normal row with Indent
  // starts its name at 25 + 30 = 55.
  int32_t indent = small ? 14 : (row_value & ActionRowFlags::NoLevel) ? 32 : 25;
  if (row_value & ActionRowFlags::Indent) indent += 30;

  // Only the name and level are withheld; the icon above has already been drawn and still shows
  // the category.
  if (row_value & ActionRowFlags::Hidden) {
    DrawWindowText(window, "？？？", slot, x + indent, y, text_colour, 0);
    return;
  }
  DrawWindowText(window, Name, slot, x + indent, y, text_colour, 0);
  if (!(row_value & ActionRowFlags::NoLevel)) {
    char text[32];
    // Levels 0 to 4 print as they are and higher ones wrap, so 7 shows as 2.
    std::snprintf(text, sizeof text, "SLv: %d", SkillLevel % 5);
    DrawWindowText(window, text, slot, 20, y, text_colour, 2);
  }
}

void CComSkillData::ShowHelp(int32_t row_value) {
  if (row_value & ActionRowFlags::Hidden) return;
  const MenuType help =
      (ActionFlags & ActionFlags::PetCall) ? MenuType::CallPetHelp : MenuType::ComSkillHelp;
  OpenMenu(help, MenuRoot, Value);
}
