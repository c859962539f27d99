#pragma once
// What the window framework reads from the shell, the game database and the
// settings: the system sheet (the frame and the rows' icons), the play time,
// the chapter records, the playable characters' names and the pad buttons.
// It is one narrow interface so that the framework depends on none of them;
// the shell installs its own sources at start-up with InstallWindowSources.

#include <cstdint>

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

// The sources in use. Using them before any are installed is a fault of the
// caller: it stops the program with a message.
WindowSources& GetWindowSources();
// Null takes them away again.
void InstallWindowSources(WindowSources* sources);
