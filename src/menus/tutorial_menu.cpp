#include "menus/tutorial_menu.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/sound_helpers.h"
#include "host/file_system.h"
#include "platform/font.h"
#include "platform/input.h"

namespace {

// No tutorial comes near this; a larger file is not a tutorial.
constexpr size_t kMaxFileBytes = 256 * 1024;
// The game reads lines into a 256-byte buffer: a longer line comes in pieces.
constexpr size_t kLinePiece = 255;
constexpr const char* kMissingPage = "エラー：ファイルが存在しません。";

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The tutorial file as the game's text-mode reader gives it, line by line.
class TutorialLines {
 public:
  bool Open(int32_t tutorial) {
    char path[48];
    std::snprintf(path, sizeof path, "data\\tutorial\\tutorial%02d", tutorial);
    std::vector<uint8_t> bytes;
    if (!host::ReadWholeFile(path, bytes, kMaxFileBytes)) return false;
    text_.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      text_.push_back(static_cast<char>(bytes[i]));
    }
    return true;
  }

  // The next line with its line break, or the next piece of a long line.
  bool Next(std::string_view* line) {
    if (pos_ >= text_.size()) return false;
    const size_t left = std::min(text_.size() - pos_, kLinePiece);
    const size_t feed = std::string_view(text_).substr(pos_, left).find('\n');
    const size_t length = feed == std::string_view::npos ? left : feed + 1;
    *line = std::string_view(text_).substr(pos_, length);
    pos_ += length;
    return true;
  }

 private:
  std::string text_;
  size_t pos_ = 0;
};

std::string_view WithoutLineBreak(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

// Appends the whole characters of `text` that fit before the terminator;
// false when some did not fit. A double-byte character is never split.
bool AppendWhole(char* buffer, size_t capacity, std::string_view text) {
  size_t length = std::strlen(buffer);
  size_t i = 0;
  while (i < text.size()) {
    const size_t width = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (length + width > capacity - 1) break;
    std::memcpy(buffer + length, text.data() + i, width);
    length += width;
    i += width;
  }
  buffer[length] = '\0';
  return i == text.size();
}

void CopyLine(char* buffer, size_t capacity, std::string_view line) {
  buffer[0] = '\0';
  AppendWhole(buffer, capacity, WithoutLineBreak(line));
}

// The decimal number at the start of a line (leading blanks and a sign
// allowed), 0 without one, held to the int range.
int32_t ReadNumber(std::string_view line) {
  const std::string text(line);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool IsPageEnd(std::string_view line) { return !line.empty() && line[0] == '*'; }

}  // namespace

CTutorialMenu::CTutorialMenu(int32_t tutorial) : TutorialNumber(tutorial) {
  TutorialLines lines;
  if (!lines.Open(tutorial)) {
    PlaySE(4);
    Close();
    return;
  }
  std::string_view line;
  if (lines.Next(&line)) CopyLine(Title, sizeof Title, line);
  // A count of 0 or less would leave no page to stand on; the game then
  // never closed the tutorial.
  PageCount = lines.Next(&line) ? std::max(ReadNumber(line), 1) : 1;
  LoadPage(0);
  PageWindow.Open(20, 80, 600, 320);
}

void CTutorialMenu::LoadPage(int32_t n) {
  CurrentPage = n;
  Caption[0] = '\0';
  PageText[0] = '\0';
  TutorialLines lines;
  if (!lines.Open(TutorialNumber)) {
    CopyLine(Caption, sizeof Caption, kMissingPage);
    Picture.Release();
    return;
  }
  std::string_view line;
  int32_t ends = 0;
  while (ends < n + 1 && lines.Next(&line)) {
    if (IsPageEnd(line)) ++ends;
  }
  // A page the file does not hold shows nothing.
  if (ends < n + 1 || !lines.Next(&line)) {
    Picture.Release();
    return;
  }
  CopyLine(Caption, sizeof Caption, line);
  if (lines.Next(&line)) {
    char path[48];
    std::snprintf(path, sizeof path, "data\\tutorial\\%02d", ReadNumber(line));
    LoadTextureAsync(Picture, path, 0);
  } else {
    Picture.Release();
  }
  bool room = true;
  while (lines.Next(&line) && !IsPageEnd(line)) {
    if (room) room = AppendWhole(PageText, sizeof PageText, line);
  }
}

bool CTutorialMenu::Update() {
  const bool top = CMenuData::Update();
  PageWindow.Update();
  if (!top) return false;
  if (Pressed(KeyDecide) || Pressed(KeyRight)) {
    if (CurrentPage + 1 >= PageCount) {
      CurrentPage = PageCount - 1;
      PlaySE(2);
      Close();
    } else {
      PlaySE(0);
      LoadPage(CurrentPage + 1);
    }
  } else if (Pressed(KeyCancel) || Pressed(KeyLeft)) {
    PlaySE(0);
    LoadPage(std::max(CurrentPage - 1, 0));
  }
  return true;
}

void CTutorialMenu::Draw() {
  CPlaneWindow* w = &PageWindow;
  w->Draw(0xFFFFFFFF);
  FillWindowRect(w, -8, 16, 320, 8, 0x8080FFB0);
  DrawWindowText(w, Title, 6, 0, 0, 0, 0);

  char text[96];
  std::snprintf(text, sizeof text, "%d.%s", CurrentPage + 1, Caption);
  DrawWindowText(w, text, 10, 10, 35, 0xFFB00000, 0);

  FillWindowRect(w, 10, 55, 320, 2, 0xFFB0B080);
  // Line by line over the whole text: the shared multi-line call looks at
  // only the first 512 bytes, and a page may hold twice that.
  const int32_t pitch = GetFontSlot(0).Height + 6;
  const char* start = PageText;
  for (int32_t row = 0; *start != '\0'; ++row) {
    const char* end = std::strchr(start, '\n');
    const std::string piece(start, end != nullptr ? end : start + std::strlen(start));
    DrawWindowText(w, piece.c_str(), 0, 20, 65 + row * pitch, 0, 0);
    if (end == nullptr) break;
    start = end + 1;
  }

  FillWindowRect(w, 348, 8, 204, 244, 0xFFB08020);
  if (Picture.HasRecord()) DrawWindowSpriteClipped(w, Picture, 0, 0, 0, 200, 240, 350, 10, 0xFFFFFFFF);

  std::snprintf(text, sizeof text, "Page %d / %d", CurrentPage + 1, PageCount);
  DrawWindowText(w, text, 0, 330, 270, 0, TextCenter);
}

void CTutorialMenu::Close() {
  PageWindow.Close();
  CMenuData::Close();
}
