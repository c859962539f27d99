#pragma once
// Hand-built party members for the character tests: a board table of the
// test's own, table rows overridden for one test and put back afterwards,
// and the fake storehouse emptied before and after.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "database/action_data.h"
#include "database/character_data.h"
#include "database/party_state_link.h"
#include "database/skill_data.h"
#include "support/fake_links.h"

class CharacterTest : public ::testing::Test {
 protected:
  // Skill rows the built-in table leaves unused; tests give them meanings.
  static constexpr int32_t kFreeSkill = 440;
  // Character 13: LP 50, SP 8, attack 30, defence 30, magic 20 / 20, speed 40.
  static constexpr int32_t kPlain = 13;

  void SetUp() override {
    for (auto& character : board_) {
      for (auto& month : character) {
        for (int32_t& slot : month) slot = -1;
      }
    }
    InstallBoardSkillTable(&board_);
    FakePartyStateLink().Reset();
  }

  void TearDown() override {
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) (*it)();
    InstallBoardSkillTable(nullptr);
    FakePartyStateLink().Reset();
  }

  void SetSkill(int32_t id, int32_t type, int32_t value) {
    CSkillData saved = SkillTable[id];
    restore_.push_back([id, saved] { SkillTable[id] = saved; });
    SkillTable[id].Type = type;
    SkillTable[id].Value = value;
  }

  // An equipment row with the given word, bonuses and granted skills.
  void SetEquipment(int32_t id, uint32_t flags, int32_t lp, int32_t attack, int32_t defence,
                    int32_t magic_attack, int32_t magic_defence, int32_t speed,
                    std::initializer_list<int32_t> skills = {}) {
    CEquipmentData saved = EquipmentTable[id];
    restore_.push_back([id, saved] { EquipmentTable[id] = saved; });
    CEquipmentData& row = EquipmentTable[id];
    row.Flags = flags;
    row.BonusLP = lp;
    row.BonusAttack = attack;
    row.BonusDefence = defence;
    row.BonusMagicAttack = magic_attack;
    row.BonusMagicDefence = magic_defence;
    row.BonusSpeed = speed;
    row.GrantedCount = 0;
    for (int32_t skill : skills) row.GrantedSkills[row.GrantedCount++] = skill;
  }

  void SetAction(int32_t id, uint32_t flags, int32_t skill_level) {
    CComSkillData saved = ActionTable[id];
    restore_.push_back([id, saved] { ActionTable[id] = saved; });
    ActionTable[id].Value = id;
    ActionTable[id].ActionFlags = flags;
    ActionTable[id].SkillLevel = skill_level;
  }

  // Board slot `slot` (1-8) of month row `month` grants `skill` to `id`.
  void SetBoardSkill(int32_t id, int32_t month, int32_t slot, int32_t skill) {
    board_[id][month][slot - 1] = skill;
  }

  // A member with an empty list and board, nothing worn, recalculated.
  static CPlayerData Member(int32_t id = kPlain, int32_t level = 0) {
    CPlayerData member;
    member.Value = id;
    member.Level = level;
    for (ItemEntry& entry : member.Items) entry = ItemEntry{};
    member.MainWeaponRow = member.SecondWeaponRow = member.ArmourRow = -1;
    for (int32_t& row : member.AccessoryRows) row = -1;
    for (int32_t& skill : member.FreeSpaceSkills) skill = -1;
    member.AccessorySlots = 2;
    member.Recalc();
    return member;
  }

  static std::vector<int32_t> Commands(const CCharacterData& member) {
    std::vector<int32_t> out;
    for (int32_t action : member.CommandSkills) {
      if (action >= 0) out.push_back(action);
    }
    return out;
  }

  static std::vector<int32_t> Abilities(const CCharacterData& member) {
    std::vector<int32_t> out;
    for (int32_t skill : member.Abilities) {
      if (skill >= 0) out.push_back(skill);
    }
    return out;
  }

  static std::vector<ItemEntry> List(const CPlayerData& member) {
    return std::vector<ItemEntry>(member.Items, member.Items + member.ListSize);
  }

  static std::vector<PartyStateLinkFake::HandOver>& HandOvers() {
    return FakePartyStateLink().HandOvers;
  }

  BoardSkillRows board_;

 private:
  std::vector<std::function<void()>> restore_;
};

inline bool operator==(const ItemEntry& a, const ItemEntry& b) {
  return a.Item == b.Item && a.Count == b.Count;
}
inline void PrintTo(const ItemEntry& entry, std::ostream* out) {
  *out << "{" << entry.Item << ", " << entry.Count << "}";
}
