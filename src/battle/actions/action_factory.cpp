/*
 * Turns an action id into a live battle action. A list of rows pairs ids with small functions that
 * construct a class with fixed arguments or with the value of the actor's selected item. On first
 * use the rows are spread into an array indexed by id, which all later lookups read. Creation
 * picks the maker from that array, falls back on the base class marked as failed, and then sends
 * either object through the same setup, queue clearing and serial count. Supporting a new id takes
 * one more row and no change to the creation code.
 */
#include "battle/actions/action_factory.h"

#include <array>
#include <vector>

#include "battle/actions/attack_actions.h"
#include "battle/actions/axe_skills.h"
#include "battle/actions/bow_skills.h"
#include "battle/actions/boss_skills.h"
#include "battle/actions/earth_magic.h"
#include "battle/actions/elemental_swords.h"
#include "battle/actions/enemy_skills.h"
#include "battle/actions/fire_magic.h"
#include "battle/actions/ice_magic.h"
#include "battle/actions/item_actions.h"
#include "battle/actions/later_enemy_skills.h"
#include "battle/actions/light_dark_magic.h"
#include "battle/actions/special_skills.h"
#include "battle/actions/spear_skills.h"
#include "battle/actions/support_actions.h"
#include "battle/actions/support_skills.h"
#include "battle/actions/wind_magic.h"
#include "battle/actions/sword_skills.h"
#include "battle/battle_action.h"
#include "battle/battle_grid.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/status_data.h"

namespace {

// Makes the object of one ActionId; `item` is the effect value of the
// actor's selected item, which the item actions take as an argument.
using ActionMaker = CBattleAction* (*)(int32_t item);

// One entry of the list below. Id is used directly as an array index, so it has to lie from 0 to
// ActionId::Count - 1.
struct ClassRow {
  int32_t Id;
  // Allocates a new object at each call and hands it to the caller, who then owns it.
  ActionMaker Make;
};

// Bakes the constructor arguments into the function at compile time: Make<CActHardAttack, 160, 3,
// 19> is a function that returns new CActHardAttack(160, 3, 19). The item parameter is unnamed and
// ignored; it is there so the signature fits ActionMaker. Template arguments may not narrow, so a
// colour such as 0xFF800000, too large for int32_t, has to go through kTint, which keeps its 32
// bits as a negative number.
template <typename T, int32_t... Args>
CBattleAction* Make(int32_t) {
  return new T(Args...);
}

// An ARGB colour as the int parameter the classes keep.
constexpr int32_t kTint(uint32_t argb) { return static_cast<int32_t>(argb); }

// Classes whose one parameter is the selected item's value.
template <typename T>
CBattleAction* MakeWithItem(int32_t item) {
  // The value arrives when the action is created, not when the table is built. The same class can
  // thus serve both ways: id 130 builds CAct_130 with the item's value, id 192 builds it with a
  // fixed 500. A class that needs the item and a constant as well, like CActRevival for id 134,
  // gets a lambda in its row instead.
  return new T(item);
}

// The classes built so far, by ActionId.
std::vector<ClassRow> BuiltClassRows() {
  // The left number alone decides which id a row serves; the order of rows does not matter. Look
  // rows up by that number and not by the class name, because the two can differ: 49 makes
  // CAct_185, 227 makes CAct_222, and 167 shares CAct_87 with 87. Several ids also share a class
  // and differ only in arguments, such as 160 to 164, which go from 150 to 800 in the last one.
  return {
      {0, Make<CActNormalAttack, 17, 1, 100>},   {1, Make<CActNormalAttack, 16, 0, 100>},
      {2, Make<CActThrust>},                     {3, Make<CActNormalAttack, 19, 3, 100>},
      {4, Make<CActShoot, 100>},                 {5, Make<CActLaser>},
      {11, Make<CActSpinAttack, 120, 50>},       {18, Make<CActSpinAttack, 100, 30>},
      {28, Make<CActHardAttack, 160, 3, 19>},    {38, Make<CActShoot, 200>},
      {48, Make<CActHardAttack, 200, 1, 22>},    {144, Make<CActNormalAttack, 17, 1, 100>},
      {145, Make<CActNormalAttack, 19, 8, 100>}, {160, Make<CActNormalAttack, 22, 1, 150>},
      {161, Make<CActNormalAttack, 22, 1, 250>}, {162, Make<CActNormalAttack, 22, 1, 400>},
      {163, Make<CActNormalAttack, 22, 1, 600>}, {164, Make<CActNormalAttack, 22, 1, 800>},

      {8, Make<CAct_8>},
      {9, Make<CAct_9>},
      {10, Make<CAct_10>},
      {12, Make<CAct_12>},
      {13, Make<CAct_13>},
      {14, Make<CAct_14>},
      {15, Make<CAct_15>},
      {16, Make<CAct_SevenStars, 100, 600, 7, 0, 17, 7, 31>},
      {17, Make<CAct_SevenStars, 75, 0, 12, 4, 66, 1, 16>},
      {19, Make<CAct_19>},
      {20, Make<CAct_20>},
      {21, Make<CAct_21>},
      {22, Make<CAct_22>},
      {23, Make<CAct_23>},
      {24, Make<CAct_24>},
      {25, Make<CAct_25>},
      {26, Make<CAct_26>},
      {27, Make<CAct_27>},
      {29, Make<CAct_29>},
      {30, Make<CAct_30>},
      {31, Make<CAct_31>},
      {32, Make<CAct_32>},
      {33, Make<CAct_33_34, StatBit::Attack, 44>},
      {34, Make<CAct_33_34, StatBit::Defence, 45>},
      {35, Make<CAct_35>},
      {36, Make<CAct_36>},
      {37, Make<CAct_37>},
      {39, Make<CAct_39>},
      {40, Make<CAct_40>},
      {41, Make<CAct_41>},
      {42, Make<CAct_42>},
      {43, Make<CAct_43>},
      {44, Make<CAct_44>},
      {45, Make<CAct_45>},
      {46, Make<CAct_46>},
      {47, Make<CAct_47>},
      {54, Make<CAct_54>},
      {55, Make<CAct_55>},
      {57, Make<CAct_57>},
      {58, Make<CAct_58>},
      {59, Make<CAct_59>},
      {60, Make<CAct_60>},
      {61, Make<CAct_61>},
      {62, Make<CAct_62>},
      {63, Make<CAct_63>},
      {65, Make<CAct_65>},
      {66, Make<CAct_66>},
      {67, Make<CAct_67>},
      {68, Make<CAct_68>},
      {69, Make<CAct_69>},
      {70, Make<CAct_70>},
      {71, Make<CAct_71>},
      {73, Make<CAct_73>},
      {74, Make<CAct_76>},  // the game's table crosses the two names
      {75, Make<CAct_75>},
      {76, Make<CAct_74>},
      {77, Make<CAct_77>},
      {78, Make<CAct_78>},
      {79, Make<CAct_79>},
      {81, Make<CAct_81>},
      {82, Make<CAct_82>},
      {83, Make<CAct_83>},
      {84, Make<CAct_84>},
      {85, Make<CAct_85>},
      {53, Make<CActMagicShoot>},
      {86, Make<CAct_86>},
      {87, Make<CAct_87>},
      {167, Make<CAct_87>},
      {88, Make<CAct_88>},
      {91, Make<CAct_91>},
      {128, Make<CAct_128>},
      {129, Make<CAct_129>},
      {130, MakeWithItem<CAct_130>},
      {131, MakeWithItem<CAct_131>},
      {132, MakeWithItem<CAct_132>},
      {136, MakeWithItem<CAct_136>},
      {137, MakeWithItem<CAct_137>},
      {139, Make<CAct_139>},
      {140, Make<CAct_140>},
      {189, Make<CAct_132, 5000>},
      {190, Make<CAct_131, 300>},
      {191, Make<CAct_137, 3>},
      {192, Make<CAct_130, 500>},
      {193, Make<CAct_136, 5>},
      {205, Make<CAct_131, 1000>},
      {92, Make<CAct_92>},
      {93, Make<CAct_93>},
      {103, Make<CAct_103>},
      {104, Make<CAct_104>},
      {105, Make<CAct_105>},
      {106, Make<CAct_106>},
      {107, Make<CAct_107>},
      {111, Make<CAct_111>},
      {112, Make<CAct_112>},
      {114, Make<CAct_114>},
      {115, Make<CAct_115>},
      {116, Make<CAct_116>},

      {56, Make<CActParamUp, 0, kTint(0xFF800000)>},
      {64, Make<CActParamUp, 1, kTint(0xFF000080)>},
      {72, Make<CActParamUp, 2, kTint(0xFF008000)>},
      {80, Make<CActParamUp, 3, kTint(0xFF606000)>},
      {224, Make<CActParamDown, 0, kTint(0xFFFF0000)>},
      {225, Make<CActParamDown, 1, kTint(0xFF0000FF)>},
      {94, Make<CActCure, 64, 2, 1, 1>},
      {133, Make<CActCure, 128, 4, 0, 0>},
      {102, Make<CActGus, StatusId::Poison>},
      {108, Make<CActGus, StatusId::Rot>},
      {96, Make<CActMagicField, 1>},
      {97, Make<CActMagicField, 2>},
      {98, Make<CActMagicField, 3>},
      {99, Make<CActMagicField, 4>},
      {100, Make<CActMagicField, 5>},
      {101, Make<CActMagicField, 6>},
      {89, Make<CActReflection, 2>},
      {138, MakeWithItem<CActReflection>},
      {155, Make<CActReflection, 1>},
      {218, Make<CActReflection, 5>},
      {135, MakeWithItem<CActBarrier>},
      {149, Make<CActBarrier, 3>},
      {217, Make<CActBarrier, 3>},
      {95, Make<CActRevival, 35, 1>},
      {134, [](int32_t item) -> CBattleAction* { return new CActRevival(item, 1); }},
      {148, Make<CActRevival, 100, 0>},
      {219, Make<CActRevival, 80, 1>},
      {194, Make<CActSkillDrain, 0, 3, kTint(0xFF2020FF)>},
      {195, Make<CActSkillDrain, 1, 1, kTint(0xFF20FF20)>},
      {196, Make<CActSkillDrain, 2, 1, kTint(0xFFFFFF20)>},
      {197, Make<CActSkillDrain, 3, 1, kTint(0xFFFF2020)>},
      {207, Make<CActSkillDrain, 0, 10, kTint(0xFF2020FF)>},
      {208, Make<CActSkillDrain, 1, 5, kTint(0xFF20FF20)>},
      {117, Make<CActCallPet, 0>},
      {118, Make<CActCallPet, 1>},
      {119, Make<CActCallPet, 2>},
      {120, Make<CActCallPet, 3>},
      {121, Make<CActCallPet, 4>},
      {122, Make<CActCallPet, 5>},
      {123, Make<CActCallPet, 6>},
      {124, Make<CActCallPet, 7>},
      {125, Make<CActCallPet, 8>},
      {126, Make<CActCallPet, 9>},
      {209, Make<CActDeathWord, StatusId::Death, kTint(0xFF000040)>},
      {210, Make<CActDeathWord, StatusId::Poison, kTint(0xFF40B040)>},
      {211, Make<CActDeathWord, StatusId::Sleep, kTint(0xFFB0B0FF)>},
      {212, Make<CActDeathWord, StatusId::Paralyse, kTint(0xFFFFFF00)>},
      {213, Make<CActDeathWord, StatusId::Seal, kTint(0xFF4040FF)>},
      {214, Make<CActDeathWord, StatusId::Charm, kTint(0xFFFF8080)>},
      {215, Make<CActDeathWord, StatusId::Berserk, kTint(0xFFFF0000)>},
      {216, Make<CActDeathWord, StatusId::Rot, kTint(0xFFFF00FF)>},
      {50, Make<CActBokoboko>},
      {159, Make<CActCallEnemy, 2, 4, 0>},
      {169, Make<CActCallEnemy, 6, 8, 60>},
      {175, Make<CActCallEnemy, 4, 4, 20>},
      {176, Make<CActSong, StatusId::Charm, 0xFF8080>},
      {177, Make<CActSong, StatusId::Berserk, 0xFF0000>},
      {178, Make<CActSong, StatusId::Death, 0x404040>},
      {179, Make<CActSong, CActSong::kHeal, 0x00FF00>},
      {146, Make<CAct_146>},
      {147, Make<CAct_147>},
      {150, Make<CAct_150>},
      {151, Make<CAct_151>},
      {152, Make<CAct_152>},
      {153, Make<CAct_153>},
      {154, Make<CAct_154>},
      {156, Make<CAct_156>},
      {157, Make<CAct_157>},
      {158, Make<CAct_158>},
      {168, Make<CAct_168>},
      {170, Make<CAct_170>},
      {172, Make<CAct_172>},
      {173, Make<CAct_173>},
      {198, Make<CAct_198>},
      {226, Make<CAct_174>},  // the table's ids of these two differ from their names
      {228, Make<CAct_171>},

      {180, Make<CAct_180>},
      {181, Make<CAct_181>},
      {182, Make<CAct_182>},
      {183, Make<CAct_183>},

      {184, Make<CAct_184>},
      {49, Make<CAct_185>},
      {186, Make<CAct_186>},
      {187, Make<CAct_187>},
      {188, Make<CAct_188>},
      {199, Make<CAct_199>},

      {200, [](int32_t) -> CBattleAction* { return new CAct_200_203(63, false); }},
      {201, [](int32_t) -> CBattleAction* { return new CAct_200_203(64, false); }},
      {202, [](int32_t) -> CBattleAction* { return new CAct_200_203(65, false); }},
      {203, [](int32_t) -> CBattleAction* { return new CAct_200_203(66, true); }},
      {204, Make<CAct_204>},
      {206, Make<CAct_206>},
      {227, Make<CAct_222>},
      {223, Make<CAct_223>},
  };
}

// The lambda runs once, on the first call, and later calls return the same array. The index is not
// checked here, so a caller has to rule out ids beyond the array first, as ActionHasClass does
// through its row lookup.
const std::array<ActionMaker, ActionId::Count>& ClassTable() {
  static const std::array<ActionMaker, ActionId::Count> table = [] {
    // An id without a row has no class in the game (6, 7, 51, 52, 90, ...):
    // it plays the failure script.
    std::array<ActionMaker, ActionId::Count> t;
    // A local std::array of pointers starts with indeterminate values. Filling it before the rows
    // go in is what makes a gap read as null, the sign for "no class" that the lookups test.
    t.fill(nullptr);
    // A row lands at its own id, so {28, ...} fills t[28]. If two rows had the same id, the later
    // one would silently replace the earlier.
    for (const ClassRow& row : BuiltClassRows()) t[row.Id] = row.Make;
    return t;
  }();
  return table;
}

}  // namespace

bool ActionHasClass(int32_t action_id) {
  // The order of the two tests matters: operator[] of std::array checks no bounds, and the short
  // circuit keeps an id without a database row from reaching it.
  return FindActionRow(action_id) != nullptr && ClassTable()[action_id] != nullptr;
}

// An id without a class differs only in which object is made. It still takes a serial, enters the
// list and clears the actor's queued action, so the battle moves on as it does for a playable one.
void CreateBattleAction(int32_t action_id, int32_t actor) {
  CBattleCharacter* acting = CombatantAt(actor);
  // Leaves before anything has changed: no object, no list entry, and the serial is not used up.
  if (acting == nullptr) return;
  // Fetched for every action, because the maker's signature asks for it; makers from the plain
  // Make template drop it.
  int32_t item = 0;
  acting->GetSelectedItemParams(&item, nullptr);
  CBattleAction* action = nullptr;
  // Stays null for an id without a class, which is what leads into the fallback below.
  if (ActionHasClass(action_id)) action = ClassTable()[action_id](item);
  if (action == nullptr) {
    action = new CBattleAction;
    // Set before Setup runs, so Setup already works on an object marked as failed.
    action->Failed = true;
    action->ActionId = ActionId::Failed;  // Setup writes the id asked for over it
  }
  // Setup receives the serial before it is raised: with ActionSerial at 41 this action gets 41 and
  // the next one 42. Raising it earlier would leave the action and the counter out of step.
  action->Setup(action_id, actor, BattleScene.ActionSerial);
  // The list now holds the only pointer to the object, since this function keeps none. Newer
  // actions stand ahead of older ones.
  BattleScene.ActiveActionList.push_front(action);
  // -1 stands for no queued action. It is stored before OnActionChosen is told, so the callback
  // finds the queue already empty.
  acting->QueuedAction = -1;
  acting->OnActionChosen(-1);
  BattleScene.ActionSerial += 1;
}
