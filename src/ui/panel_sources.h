#pragma once
// What the character panels read beyond the window framework: the party
// members' records kept in the game state, and the battle's fighters. One
// narrow interface each, so that the panels depend neither on the shell nor on
// the battle.
//
// PanelFighter is the status box's view of a battle character
// (CBattleCharacter): the battle implements it for each fighter it hangs a
// box on.
//
// Until the shell's game state is in, PanelSourcesStandIn (a STAND-IN)
// answers with the records tests hand it; it keeps the contract below.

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

PanelSources& GetPanelSources();
// Null puts the stand-in back.
void InstallPanelSources(PanelSources* sources);

class PanelSourcesStandIn final : public PanelSources {
 public:
  static constexpr int32_t kCharacters = 15;
  const CPlayerData* Member(int32_t character) override;
  // Not owned; tests point them at records of their own.
  const CPlayerData* Members[kCharacters] = {};
};

PanelSourcesStandIn& StandInPanelSources();
