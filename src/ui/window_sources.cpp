#include "ui/window_sources.h"

#include <cstdio>

#include "platform/texture_cache.h"
#include "ui/element.h"

namespace {

WindowSources* installed = nullptr;

constexpr int32_t kChapterRows = 19;
constexpr int32_t kChapterEntries = 19;
constexpr int32_t kDifficulties = 3;

// The village's chapter order: the DestinationTable row of each entry of the
// chapter list per difficulty, -1 after the last chapter.
constexpr int32_t kChapterOrder[kDifficulties][kChapterEntries] = {
    {0, 0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 14, 16, -1, 0, 0, 0, 0, 0},
    {0, 18, 1, 3, 4, 6, 7, 9, 10, 11, 13, 15, 17, -1, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
};

}  // namespace

struct WindowSourcesStandIn::Record final : CElement {
  Record(const WindowSourcesStandIn* owner, int32_t value) : owner(owner) { Value = value; }

  // A character's title stands for its name in chapter 17.
  const char* GetName() override {
    if (owner != nullptr && owner->CurrentMonth == 17 && !title.empty()) return title.c_str();
    return name.c_str();
  }

  const WindowSourcesStandIn* owner;  // null for chapter records
  std::string name;
  std::string title;
};

WindowSources& GetWindowSources() {
  return installed != nullptr ? *installed : StandInWindowSources();
}

void InstallWindowSources(WindowSources* sources) { installed = sources; }

WindowSourcesStandIn& StandInWindowSources() {
  // Never destroyed: its sheet handle must not outlive the texture cache's
  // own statics at exit.
  static WindowSourcesStandIn* const stand_in = new WindowSourcesStandIn;
  return *stand_in;
}

WindowSourcesStandIn::WindowSourcesStandIn() : sheet_(std::make_unique<TextureHandle>()) {
  for (int32_t row = 0; row < kChapterRows; ++row) chapters_.push_back(std::make_unique<Record>(nullptr, row));
  ResetValues();
}

void WindowSourcesStandIn::ResetValues() {
  for (int32_t row = 0; row < kChapterRows; ++row) {
    char name[32];
    std::snprintf(name, sizeof name, "Chapter %d", row);
    chapters_[row]->name = name;
  }
  characters_.clear();
  Playtime = 0;
  CurrentMonth = 0;
  for (int32_t key = 0; key < 7; ++key) PadButtons[key] = key;
}

WindowSourcesStandIn::~WindowSourcesStandIn() = default;

TextureHandle& WindowSourcesStandIn::SystemSheet() { return *sheet_; }

CElement* WindowSourcesStandIn::ChapterRecord(int32_t difficulty, int32_t entry) {
  if (difficulty < 0 || difficulty >= kDifficulties || entry < 0 || entry >= kChapterEntries) {
    return nullptr;
  }
  const int32_t row = kChapterOrder[difficulty][entry];
  if (row < 0 || row >= kChapterRows) return nullptr;
  return chapters_[row].get();
}

CElement* WindowSourcesStandIn::CharacterBase(int32_t character) {
  if (character < 0 || character >= static_cast<int32_t>(characters_.size())) return nullptr;
  return characters_[character].get();
}

bool WindowSourcesStandIn::PadButton(int32_t key, int32_t* button) {
  if (key < 0 || key >= 7) return false;
  if (button != nullptr) *button = PadButtons[key];
  return true;
}

void WindowSourcesStandIn::SetCharacter(int32_t character, std::string name, std::string title) {
  if (character < 0) return;
  while (static_cast<int32_t>(characters_.size()) <= character) {
    characters_.push_back(
        std::make_unique<Record>(this, static_cast<int32_t>(characters_.size())));
  }
  characters_[character]->name = std::move(name);
  characters_[character]->title = std::move(title);
}

void WindowSourcesStandIn::SetChapterName(int32_t row, std::string name) {
  if (row < 0 || row >= kChapterRows) return;
  chapters_[row]->name = std::move(name);
}
