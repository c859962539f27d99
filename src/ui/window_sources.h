#pragma once
// What the window framework reads from the shell, the game database and the
// settings: the system sheet (the frame and the rows' icons), the play time,
// the chapter records, the playable characters' names and the pad buttons.
// It is one narrow interface so that the framework depends on none of them;
// the shell installs its own sources at start-up with InstallWindowSources.
//
// Until the shell, the database and the settings exist, WindowSourcesStandIn
// (a STAND-IN) answers with its own values; it keeps each contract below.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CElement;
class TextureHandle;

class WindowSources {
 public:
  virtual ~WindowSources() = default;

  // The system image loaded at start-up.
  virtual TextureHandle& SystemSheet() = 0;
  // GameState::PlayTime, in frames.
  virtual int32_t PlayTime() = 0;
  // The DestinationTable record at entry `entry` of the ChapterOrderTable row
  // of `difficulty`; null when either is out of the tables.
  virtual CElement* ChapterRecord(int32_t difficulty, int32_t entry) = 0;
  // The CharacterBaseTable record of a character; its GetName gives the title
  // in chapter 17 when it has one. Null outside the table.
  virtual CElement* CharacterBase(int32_t character) = 0;
  // GlobalSettings PadButtons entry of a logical key 0-6; false outside.
  virtual bool PadButton(int32_t key, int32_t* button) = 0;
};

// The sources in use: the installed ones, else the stand-in.
WindowSources& GetWindowSources();
// Null puts the stand-in back.
void InstallWindowSources(WindowSources* sources);

// STAND-IN for the shell, the database and the settings. Its chapter order is
// the village's (three rows of 19), over 19 chapter records that draw their
// name; its characters apply the chapter-17 title rule against CurrentMonth.
class WindowSourcesStandIn final : public WindowSources {
 public:
  WindowSourcesStandIn();
  ~WindowSourcesStandIn() override;

  TextureHandle& SystemSheet() override;
  int32_t PlayTime() override { return Playtime; }
  CElement* ChapterRecord(int32_t difficulty, int32_t entry) override;
  CElement* CharacterBase(int32_t character) override;
  bool PadButton(int32_t key, int32_t* button) override;

  // Sets a character's name and title (empty: none); the table grows as needed.
  void SetCharacter(int32_t character, std::string name, std::string title);
  // Names a chapter record (DestinationTable row 0-18).
  void SetChapterName(int32_t row, std::string name);
  // Back to the values it was made with: no characters, the chapters named
  // "Chapter N", play time and month 0, the default pad buttons. The sheet
  // handle is left to its owner.
  void ResetValues();

  int32_t Playtime = 0;
  int32_t CurrentMonth = 0;
  int32_t PadButtons[7] = {0, 1, 2, 3, 4, 5, 6};

 private:
  struct Record;
  std::unique_ptr<TextureHandle> sheet_;
  std::vector<std::unique_ptr<Record>> chapters_;
  std::vector<std::unique_ptr<Record>> characters_;
};

// The one stand-in GetWindowSources falls back to; tests set its values.
WindowSourcesStandIn& StandInWindowSources();
