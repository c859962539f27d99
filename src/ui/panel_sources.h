#pragma once
// What the character panels read beyond the window framework: the party
// members' records kept in the game state, and the battle's fighters. One
// narrow interface each, so that the panels depend neither on the shell nor on
// the battle.
//
// PanelFighter is the status box's view of a battle character
// (CBattleCharacter): the battle implements it for each fighter it hangs a
// box on. The shell installs its PanelSources at start-up.

#include <cstdint>

class CCharacterData;
class CPlayerData;

class PanelFighter {
 public:
  virtual ~PanelFighter() = default;

  // The fighter's screen position.
  virtual double ScreenX() const = 0;
  virtual double ScreenY() const = 0;
  virtual int32_t BattleHP() const = 0;
  // The fighter's data record; null when it has none.
  virtual const CCharacterData* Data() const = 0;
  // The record's name; null without a record.
  virtual const char* GetName() const = 0;
  // Effective attack, defence, magic attack, magic defence and speed.
  virtual int32_t GetAT() const = 0;
  virtual int32_t GetDF() const = 0;
  virtual int32_t GetMA() const = 0;
  virtual int32_t GetMD() const = 0;
  virtual int32_t GetSPD() const = 0;
};

class PanelSources {
 public:
  virtual ~PanelSources() = default;
  // GameState's record of a playable character 0-14; null for any other id.
  virtual const CPlayerData* Member(int32_t character) = 0;
};

// The sources in use; using them before any are installed stops the program
// with a message.
PanelSources& GetPanelSources();
// Null takes them away again.
void InstallPanelSources(PanelSources* sources);
