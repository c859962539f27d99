#pragma once
// The four kinds of combatant. They differ in where the data record lives and
// how they enter the field: a party member uses its persistent CPlayerData in
// GameState and draws its weapons; an enemy builds its own CEnemyData from an
// enemy type and keeps the bestiary; a pet derives its record from its
// owner's; an earth wall is a fixed block in the middle column that shows its
// damage in four stages. Each is built empty once and made ready by its own
// Setup.

#include <cstdint>

#include "battle/battle_character.h"
#include "database/character_data.h"
#include "database/enemy_data.h"
#include "game/game_state.h"

class CPlayerCharacter : public CBattleCharacter {
 public:
  CPlayerCharacter() = default;
  // Releases both weapon sheets, then as the base.
  ~CPlayerCharacter() override;

  // The member's base-table name (the title in chapter 17 when it has one).
  const char* GetName() override;
  // id is the character id 0-14; below 0, or outside the table, absent.
  // Members walk in from 320 pixels to the right.
  void Setup(int32_t id, int32_t column, int32_t row, int32_t flags) override;
  // Body and weapon layers; flag set draws the weapons.
  void DrawAt(int32_t x, int32_t y, uint32_t colour, int32_t flag) override;
  bool ConsumeSelectedItem() override;
  int32_t GetSelectedItem() override;
  void GetSelectedItemParams(int32_t* a, int32_t* b) override;
  bool HasSecondWeapon() override { return SecondWeaponShown; }
  void SetWeaponAngle(double angle) override { WeaponAngle = angle; }
  void GetScreenPos(int32_t* x, int32_t* y, int32_t* z) override;

  void LoadWeaponImages();
  // The ItemId of the n-th battle item of the list, -1 when there are fewer;
  // 0 for an absent member.
  int32_t FindBattleItem(int32_t n);
  // Queues the battle item of `row`; false when the row holds none.
  bool SelectItemForUse(int32_t row);
  // Empties every battle item row whose item has charges.
  void StealBattleItems();

  CPlayerData* Member = nullptr;
  TextureHandle WeaponImage;
  TextureHandle SecondWeaponImage;
  bool SecondWeaponShown = false;
  double WeaponAngle = 0.0;
  int32_t SelectedItemRow = 0;

 private:
  void DrawWeaponLayer(int32_t layer, int32_t x, int32_t y, uint32_t colour, bool mirror);
};

class CEnemyCharacter : public CBattleCharacter {
 public:
  CEnemyCharacter();

  int32_t GetDeathFade() override { return DeathFade; }
  void SetDeathFade(int32_t value) override { DeathFade = value; }
  bool IsEnemySide() override { return true; }
  bool IsInfoRevealed(int32_t index) override;
  void RevealInfo(int32_t index) override;
  void OnActionChosen(int32_t action) override;
  int32_t GetDefeatCount() override;
  void RecordDefeat() override;

  // Builds the record from `type` at `level`, scales it by the flags, and
  // walks the enemy in from 320 pixels to the left. A type outside
  // EnemyTypeTable leaves the slot absent.
  void Setup(int32_t level, int32_t type, int32_t column, int32_t row, int32_t flags, bool first);
  // Usable command skills and their AI words, in step; 0 when either is null.
  int32_t ListUsableActions(int32_t* ids, int32_t* words);
  // The AI's choice (enemy_ai.cpp): QueuedAction and Target; -1 when
  // nothing is usable.
  int32_t ChooseAction() override;
  // Target for the queued action, chosen again until the enemy acts.
  int32_t ChooseTarget();

  CEnemyData Enemy;
  int32_t DeathFade = 0;
  // The action this enemy last performed; the AI may avoid repeating it.
  int32_t LastAction = -1;

 private:
  using CBattleCharacter::Setup;
  BestiaryRow* Bestiary();
};

class CPetCharacter : public CBattleCharacter {
 public:
  CPetCharacter();
  // The pet's image number from PetTable.
  void LoadImage(int32_t id) override;
  // The record derived from the owner's; pets walk in from the right. A pet
  // id outside PetTable or a missing owner leaves it absent.
  void Setup(int32_t pet, CCharacterData* owner, int32_t column, int32_t row, int32_t flags);

  CCharacterData Record;

 private:
  using CBattleCharacter::Setup;
};

class CWallCharacter : public CBattleCharacter {
 public:
  CWallCharacter();
  // "data\battleeffect\battleeffect48" whatever the id.
  void LoadImage(int32_t id) override;
  // A wall casts no shadow, never moves, takes no healing, LP damage, SP,
  // buffs or statuses.
  void DrawShadow() override {}
  void SetCell(int32_t, int32_t, int32_t, bool) override {}
  void MoveToCell(int32_t, int32_t, int32_t, int32_t, bool, bool) override {}
  void MoveToPixel(int32_t, int32_t, int32_t, bool, bool) override {}
  void WarpToPixel(int32_t, int32_t, double) override {}
  void WarpToCell(int32_t, int32_t, int32_t) override {}
  int32_t AddHP(int32_t) override { return 0; }
  int32_t AddLP(int32_t) override { return 0; }
  int32_t AddLPDamage(int32_t) override { return 0; }
  int32_t AddSP(int32_t, int32_t) override { return 0; }
  bool UseSP(int32_t, int32_t) override { return false; }
  bool AddStatus(int32_t, int32_t) override { return false; }
  int32_t AddBuff(int32_t*, int32_t) override { return 0; }
  // Four damage stages by HP, never mirrored.
  void GetAnimCell(int32_t* column, int32_t* row, bool* mirror) override;

  // A wall of `hp` LP in column 4 of `row`.
  void Setup(int32_t hp, int32_t row, int32_t flags);

  CCharacterData Record;

 private:
  using CBattleCharacter::Setup;
};

// Counts one more defeat of the bestiary row's enemy and reveals what that
// count earns.
void RecordBestiaryDefeat(BestiaryRow& row);
