#pragma once
// CBattleCharacter: one combatant on the 9 x 4 battle grid, the base of the
// party member, enemy, pet and earth wall kinds (battle_characters.h). It
// joins a data record owned elsewhere (Data) to what lives for one battle:
// cell and pixel position, HP, pose, queued action, eight status slots and
// five buffs. The battle keeps 27 of them in fixed pools; Setup makes one new.
//
// LP is the record's (MaxLP - Damage, 1 when the damage reaches MaxLP); HP is
// the battle's value, never above the current LP; HP 0 is fallen. Every
// operation of an absent character (Present false) does nothing.

#include <cstdint>

#include "platform/texture_cache.h"
#include "ui/element.h"

class CCharacterData;
class CPlaneWindow;
struct BattleSceneRecord;

class CBattleCharacter : public CElement {
 public:
  static constexpr int32_t kStatusSlots = 8;
  static constexpr int32_t kBuffs = 5;
  // Buff indices.
  static constexpr int32_t kBuffAttack = 0, kBuffDefence = 1, kBuffMagicAttack = 2,
                           kBuffMagicDefence = 3, kBuffSpeed = 4;
  // Pose codes the base chooses.
  static constexpr int32_t kPoseIdle = 0, kPoseReady = 4, kPoseWalk = 8, kPoseJump = 16,
                           kPoseWeak = 24, kPoseFallen = 28, kPoseHit = 32;
  // TakeDamage flags.
  static constexpr int32_t kDamageNoReaction = 0x40, kDamageSurvive = 0x80,
                           kDamageHeavyLP = 0x400;

  CBattleCharacter();
  // Waits for the pose sheet and releases it.
  ~CBattleCharacter() override;
  CBattleCharacter(const CBattleCharacter&) = delete;
  CBattleCharacter& operator=(const CBattleCharacter&) = delete;

  // The list row: the name, then "Lv." and the level, or with flags bit 1
  // "撃破数 -" and the defeat count; grey with bit 0.
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t flags,
                  uint32_t colour) override;
  // The battle status menu for this character.
  void ShowHelp(int32_t row_value) override;
  // The data record's name; "" without one.
  const char* GetName() override;

  // id below 0 leaves the character absent. The base ignores flags.
  virtual void Setup(int32_t id, int32_t column, int32_t row, int32_t flags);
  // "data\battlecharacter\battlecharacter%03d" with the id.
  virtual void LoadImage(int32_t id);
  // One battle frame: counters, motion, jump arc, landing.
  virtual void Update();
  // The current cell of the pose sheet at (x, y), 128s pixels square.
  virtual void DrawAt(int32_t x, int32_t y, uint32_t colour, int32_t flag);
  // At the character's own position with bob, after-image and hit flash;
  // colour 0 means Colour.
  virtual void Draw(uint32_t colour, int32_t flag);
  virtual int32_t GetDeathFade();
  virtual void SetDeathFade(int32_t value);
  virtual void DrawShadow();
  virtual void SetCell(int32_t column, int32_t row, int32_t frames, bool animate);
  virtual void ReturnToCell(int32_t frames, bool jump, bool force);
  virtual void MoveToCell(int32_t column, int32_t row, int32_t frames, int32_t size, bool jump,
                          bool force);
  virtual void MoveToPixel(int32_t x, int32_t y, int32_t frames, bool jump, bool force);
  virtual void WarpToPixel(int32_t x, int32_t y, double z);
  virtual void WarpToCell(int32_t column, int32_t row, int32_t size);
  virtual bool ConsumeSelectedItem();
  virtual int32_t GetSelectedItem();
  virtual void GetSelectedItemParams(int32_t* a, int32_t* b);
  virtual int32_t AddHP(int32_t n);
  virtual int32_t AddLP(int32_t n);
  virtual int32_t AddLPDamage(int32_t n);
  virtual int32_t AddSP(int32_t pool, int32_t n);
  virtual bool UseSP(int32_t pool, int32_t n);
  virtual bool AddStatus(int32_t status, int32_t turns);
  virtual int32_t GetId();
  // Returns the change made to *buff.
  virtual int32_t AddBuff(int32_t* buff, int32_t delta);
  virtual bool IsEnemySide();
  virtual bool HasSecondWeapon();
  virtual void SetWeaponAngle(double angle);
  virtual int32_t ChooseAction();
  virtual int32_t GetCellSize();
  virtual bool IsInfoRevealed(int32_t index);
  virtual void RevealInfo(int32_t index);
  virtual void OnActionChosen(int32_t action);
  virtual int32_t GetDefeatCount();
  virtual void RecordDefeat();
  // Chooses the pose (stored in PoseCode) and gives its sheet cell and
  // whether the sprite is turned to face right.
  virtual void GetAnimCell(int32_t* column, int32_t* row, bool* mirror);
  virtual void GetScreenPos(int32_t* x, int32_t* y, int32_t* z);

  bool Present = false;
  int32_t ImageId = 0;
  TextureHandle Image;
  uint32_t Colour = 0xFFFFFFFF;
  int32_t FrameCounter = 0;
  int32_t PoseCode = 0;
  int32_t PoseFrames = 0;
  double BobRate = 0.0;
  bool TurnAround = false;
  bool Jumping = false;
  int32_t ActionsThisRound = 0;
  int32_t QueuedAction = -1;
  int32_t Target = 0;
  double X = 0.0, Y = 0.0, Z = 0.0;
  int32_t Column = 0, Row = 0;
  int32_t DestX = 0, DestY = 0;
  double VelX = 0.0, VelY = 0.0, VelZ = 0.0;
  int32_t MoveFrames = 0;
  int32_t FlinchFrames = 0;
  bool Flash = false;
  int32_t KnockbackFrames = 0;
  CCharacterData* Data = nullptr;
  int32_t HP = 0;
  int32_t Buff[kBuffs] = {};
  int32_t StatusIds[kStatusSlots];
  int32_t StatusTurns[kStatusSlots];
  bool Charmed = false;
  bool Berserk = false;
};

// The character a ShowHelp of an object outside the battle's table stores
// before it opens the battle status menu with parameter 256.
extern CBattleCharacter* StatusMenuCharacter;

// The record's current LP (MaxLP - Damage, 1 when nothing is left); 1
// without a record.
int32_t CurrentLP(const CBattleCharacter* character);
bool IsStanding(const CBattleCharacter* character);  // present, HP above 0

// Searches the record's abilities; a hit counts as a use of the ability.
bool HasPassiveSkill(CBattleCharacter* character, int32_t skill);

int32_t GetScreenCenterX(CBattleCharacter* character);
int32_t GetScreenCenterY(CBattleCharacter* character);
int32_t GetScreenGroundY(CBattleCharacter* character);
// The pixel position at which this character stands to reach cell (x, y)
// for an occupant of `size`; in place of the cell on return.
void CellToPixel(CBattleCharacter* character, int32_t* x, int32_t* y, int32_t size);

// Smaller acts first; 0x7FFFFFFF when nothing is queued. Draws one Random.
uint32_t GetTurnOrderKey(CBattleCharacter* target, CBattleCharacter* actor);

bool SetForcedPose(CBattleCharacter* character, int32_t frames, int32_t code, bool force);
void HitReaction(CBattleCharacter* character, bool flash);
void Knockback(CBattleCharacter* character);
// 0: HP damage only; negative: minus the LP damage dealt besides; positive:
// a blow on the fallen, the LP damage dealt.
int32_t TakeDamage(CBattleCharacter* character, bool flash, int32_t damage, int32_t flags);
void OnKilled(CBattleCharacter* character);

void RemoveStatus(CBattleCharacter* character, int32_t status);
int32_t GetStatusTurns(CBattleCharacter* character, int32_t status);
bool StatusLasts(CBattleCharacter* character, int32_t status);
// Either output may be null.
int32_t ListStatuses(CBattleCharacter* character, int32_t* ids, int32_t* turns);
int32_t PickShownStatus(CBattleCharacter* character);
bool ClearNegativeStatuses(CBattleCharacter* character);
bool ClearPositiveStatuses(CBattleCharacter* character);
void ResetStatusSlots(CBattleCharacter* character);
void RefreshStatusFlags(CBattleCharacter* character);

bool ClampHPToLP(CBattleCharacter* character);
bool CanAct(CBattleCharacter* character);

int32_t GetAT(CBattleCharacter* character);
int32_t GetDF(CBattleCharacter* character);
int32_t GetMA(CBattleCharacter* character);
int32_t GetMD(CBattleCharacter* character);
int32_t GetSPD(CBattleCharacter* character);

// Usable command skills (ActionIds, up to 64 into `ids`); 0 when ids is null.
int32_t ListUsableActions(CBattleCharacter* character, int32_t* ids);
bool IsFloating(CBattleCharacter* character);
int32_t GetEffectiveAction(CBattleCharacter* character, bool force);
int32_t GetActionsPerTurn(CBattleCharacter* character);

// False when the round end has upkeep for this character.
bool OnRoundEnd(CBattleCharacter* character, BattleSceneRecord* scene);

void DrawStatusIcon(CBattleCharacter* character);
