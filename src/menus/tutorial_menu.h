#pragma once
// CTutorialMenu: the pages of one tutorial, "data\tutorial\tutorial%02d",
// each a caption, a picture "data\tutorial\%02d" and a few lines of text.
// Decide or right turns to the next page and past the last one closes;
// cancel or left turns back, never past the first page and never closing.
//
// The file is text: the title line, the page count, any lines up to one
// starting with '*'; then per page the caption, the picture number, the text
// lines and a line starting with '*'. Lines are read in pieces of at most 255
// bytes, as the game's line reader does. A count below 1 counts as 1, and a
// title, caption or page text longer than its buffer keeps the whole
// characters that fit.

#include <cstdint>

#include "platform/texture_cache.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CTutorialMenu : public CMenuData {
 public:
  static constexpr int32_t kTitleBytes = 64;
  static constexpr int32_t kPageTextBytes = 1028;

  explicit CTutorialMenu(int32_t tutorial);

  bool Update() override;
  void Draw() override;
  void Close() override;

  // Reads page n (from 0) from the file again: its caption, picture and text.
  void LoadPage(int32_t n);

  TextureHandle Picture;
  CPlaneWindow PageWindow;
  int32_t TutorialNumber = 0;
  int32_t PageCount = 0;
  int32_t CurrentPage = 0;
  char Title[kTitleBytes] = {};
  char Caption[kTitleBytes] = {};
  char PageText[kPageTextBytes] = {};
};
