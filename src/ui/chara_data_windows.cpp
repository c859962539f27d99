/*
 * Draws the battle status box and the menu's member panels. Both draw the CPlaneWindow frame first
 * and put their texts on top through PanelText, which applies one rule for visibility and box
 * size. Figures are read from the records at every draw, so the windows hold no copy that could
 * grow stale. The status box follows its fighter through a pointer it does not own, which must
 * stay valid for as long as the visible window is updated or drawn.
 */
#include "ui/chara_data_windows.h"

#include <algorithm>
#include <cstdio>

#include "platform/draw.h"
#include "platform/font.h"
#include "ui/window_sources.h"

// Allocating one row of a two-dimensional array gives a pointer to the whole array of 19, which
// the reference can bind to; since nothing deletes it, no panel destructor runs at exit.
CCharaDataWindowMenu (&MemberPanels)[CCharaDataWindowMenu::kPanelCount] =
    *new CCharaDataWindowMenu[1][CCharaDataWindowMenu::kPanelCount];

namespace {

constexpr uint32_t kInvisible = 0x00FFFFFF;
constexpr uint32_t kHighlightColour = 0x8080FFB0;
constexpr uint32_t kLeaderColour = 0xFF404020;
constexpr uint32_t kReserveFrame = 0xFFD0D0FF;
constexpr uint32_t kReserveLabel = 0xFF0000FF;
constexpr uint32_t kReserveText = 0xFF808080;
constexpr uint32_t kReservePortrait = 0x80FFFFFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kMiniSlot = 1;
constexpr int32_t kPanelSlot = 0;

// The negated test also catches NaN, which becomes 0; other values outside int32_t are clamped,
// since casting them would be undefined.
int32_t Trunc(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// LP as the panels show it: never below 1.
int32_t ShownLP(const CCharacterData& data) {
  const int32_t lp = data.MaxLP - data.Damage;
  return lp <= 0 ? 1 : lp;
}

// SP left in a pool, truncated; 0 once spent.
int32_t ShownSP(const CCharacterData& data, int32_t pool) {
  // Subtracts before truncating: 5.5 less 0.7 is 4.8 and shows 4, where truncating each first
  // would give 5.
  const int32_t left = Trunc(data.SPMax[pool] - data.SPUsed[pool]);
  return left < 0 ? 0 : left;
}

// One text by the panel text rule: a box from (dx, dy) of the window's corner
// to r pixels left of its right edge and 8 above its bottom.
void PanelText(const CPlaneWindow& window, int32_t dx, int32_t dy, int32_t r, int32_t slot,
               int32_t format, const char* text, uint32_t colour) {
  if (!window.Visible || window.OpenState > CPlaneWindow::kOpenedState + 1 || text == nullptr) {
    return;
  }
  // In a 320-wide panel, dx 16 and r 78 leave a box 226 wide; right-aligned text ends at its right
  // edge, so a larger r moves it left.
  const int32_t width = window.Width - dx - r;
  const int32_t height = window.Height - dy - 8;
  if (width < 0 || height < 0) return;
  // While the window opens, the text is still drawn but with alpha 0; a plain 0 would not hide it,
  // as that picks the default colour.
  if (window.OpenState < CPlaneWindow::kOpenedState) colour = kInvisible;
  SetSpriteBatch(slot);
  DrawFontText(Trunc(window.X) + dx, Trunc(window.Y) + dy, width, height, slot, text, colour,
               format);
}

void PanelNumber(const CPlaneWindow& window, int32_t dx, int32_t dy, int32_t r, int32_t slot,
                 int32_t format, int32_t value, uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  PanelText(window, dx, dy, r, slot, format, text, colour);
}

}  // namespace

void CCharaDataWindowMini::Attach(const PanelFighter* fighter) {
  Character = fighter;
  const int32_t x = fighter != nullptr ? Trunc(fighter->ScreenX()) - 100 : 0;
  const int32_t y = fighter != nullptr ? Trunc(fighter->ScreenY()) + 50 : 0;
  Open(x, y, kWidth, kHeight);
}

void CCharaDataWindowMini::Update() {
  if (!Visible) return;
  if (Character != nullptr) {
    // A fighter at screen y 170 would put the box at 220, so it stays at 200.
    MoveTo(Trunc(Character->ScreenX()) - 100,
           std::min(Trunc(Character->ScreenY()) + 50, kLowestY));
  }
  CPlaneWindow::Update();
}

void CCharaDataWindowMini::Draw(uint32_t colour) {
  if (!Visible) return;
  CPlaneWindow::Draw(colour);
  if (Character == nullptr) return;
  // The leader line starts at the frame's current animated width, so its near end moves with the
  // box while it opens.
  int32_t frame_width = 0;
  GetAnimatedWindowSize(this, &frame_width, nullptr);
  DrawThickLine(Trunc(X) + frame_width, Trunc(Y) + 20, Trunc(Character->ScreenX()) + 50,
                Trunc(Character->ScreenY()) + 90, 2.4, kLeaderColour);

  const auto label = [&](int32_t dy, const char* text) {
    PanelText(*this, 8, dy, 8, kMiniSlot, TextLeft, text, 0);
  };
  const auto value = [&](int32_t dy, const char* text) {
    PanelText(*this, 16, dy, 8, kMiniSlot, TextRight, text, 0);
  };
  const auto number = [&](int32_t dy, int32_t n) {
    PanelNumber(*this, 16, dy, 8, kMiniSlot, TextRight, n, 0);
  };
  char text[64];
  const CCharacterData* data = Character->Data();
  label(8, Character->GetName());
  label(23, "HP");
  // A fighter without a data record shows what it has of its own: the
  // values read from the record are left out rather than read from nothing.
  if (data != nullptr) {
    std::snprintf(text, sizeof text, "%d/%d", Character->BattleHP(), ShownLP(*data));
    value(23, text);
  } else {
    number(23, Character->BattleHP());
  }
  label(38, "SP");
  if (data != nullptr) {
    std::snprintf(text, sizeof text, "%d/%d/%d/%d", ShownSP(*data, 3), ShownSP(*data, 2),
                  ShownSP(*data, 1), ShownSP(*data, 0));
    value(38, text);
  }
  label(53, "ATK");
  number(53, Character->GetAT());
  label(68, "DEF");
  number(68, Character->GetDF());
  label(83, "MATK");
  number(83, Character->GetMA());
  label(98, "MDEF");
  number(98, Character->GetMD());
  label(113, "SPD");
  number(113, Character->GetSPD());
}

CCharaDataWindowMenu::~CCharaDataWindowMenu() { Destroy(); }

void CCharaDataWindowMenu::Destroy() {
  Portrait.Release();
  CPlaneWindow::Destroy();
}

void CCharaDataWindowMenu::Setup(int32_t x, int32_t y, int32_t character, bool reserve) {
  Open(x, y, kWidth, kHeight);
  CharacterId = character;
  Reserve = reserve;
  char path[40];
  // The fixed part takes 24 characters and an int at most 11, so the path fits with its ending
  // zero; character 7 gives mapobject007.
  std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", character);
  LoadTextureAsync(Portrait, path, 0xFF008080);
}

void CCharaDataWindowMenu::DrawStatus(bool selected) {
  if (!Visible) return;
  CPlaneWindow::Draw(Reserve ? kReserveFrame : kWhite);
  // Comes before the empty-slot check and the texts, so an empty slot can be highlighted too and
  // the bar lies under the writing; at 320 x 100 it covers y 34 to 68.
  if (selected) {
    FillWindowRect(this, 0, Height / 2 - 16, Width - 32, Height / 2 - 16, kHighlightColour);
  }
  if (CharacterId < 0) {
    PanelText(*this, 16, 41, 8, kPanelSlot, TextCenter, "- Empty -", 0);
    return;
  }
  const uint32_t text = Reserve ? kReserveText : 0;
  const uint32_t portrait = Reserve ? kReservePortrait : kWhite;
  const auto left = [&](int32_t dx, int32_t dy, const char* s, uint32_t colour) {
    PanelText(*this, dx, dy, 8, kPanelSlot, TextLeft, s, colour);
  };
  const auto right = [&](int32_t dy, int32_t r, const char* s) {
    PanelText(*this, 16, dy, r, kPanelSlot, TextRight, s, text);
  };
  const auto right_number = [&](int32_t dy, int32_t r, int32_t n) {
    PanelNumber(*this, 16, dy, r, kPanelSlot, TextRight, n, text);
  };

  CElement* base = GetWindowSources().CharacterBase(CharacterId);
  if (base != nullptr) left(80, 16, base->GetName(), text);
  if (Reserve) left(216, 16, "Reserve", kReserveLabel);
  DrawWindowSprite(this, Portrait, 0, 0, 0, 64, 64, -32, -32, 128, 128, portrait);

  // A character with no member record has nothing more to show.
  const CPlayerData* member = GetPanelSources().Member(CharacterId);
  if (member == nullptr) return;
  char line[32];
  std::snprintf(line, sizeof line, "Lv.%d", member->Level);
  left(80, 41, line, text);
  std::snprintf(line, sizeof line, "Exp.%d", Trunc(member->Exp));
  left(80, 66, line, text);
  left(166, 41, "LP", text);
  left(166, 66, "SP", text);

  right_number(41, 78, ShownLP(*member));
  right(41, 58, "/");
  right_number(41, 18, member->MaxLP);
  for (int32_t k = 0; k < CCharacterData::kPoolCount; ++k) {
    // Pools step leftwards by 30: their right insets are 18, 48, 78 and 108, with the slashes
    // between them at 40, 70 and 100.
    right_number(66, 18 + 30 * k, ShownSP(*member, k));
    if (k < 3) right(66, 40 + 30 * k, "/");
  }
}
