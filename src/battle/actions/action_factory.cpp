#include "battle/actions/action_factory.h"

#include <array>
#include <vector>

#include "battle/actions/attack_actions.h"
#include "battle/battle_action.h"
#include "battle/battle_grid.h"
#include "database/action_data.h"

namespace {

// Makes the object of one ActionId; `item` is the effect value of the
// actor's selected item, which the item actions take as an argument.
using ActionMaker = CBattleAction* (*)(int32_t item);

struct ClassRow {
  int32_t Id;
  ActionMaker Make;
};

// The ids that have no class: they play the failure script.
constexpr int32_t kNoClass[] = {6,   7,   51,  52,  90,  109, 110, 113, 127, 141, 142,
                                143, 165, 166, 171, 174, 185, 220, 221, 222};

template <typename T, int32_t... Args>
CBattleAction* Make(int32_t) {
  return new T(Args...);
}

// The classes built so far, by ActionId.
std::vector<ClassRow> BuiltClassRows() {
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
  };
}

// STAND-IN for the action classes that are not built yet: it starts (the SP
// is spent or the action fails as any other) and is done on its script's
// first frame, so that every ActionId with a class plays through the runner
// until its class lands.
class CActNotYetBuilt : public CBattleAction {
 public:
  int32_t Update() override {
    const int32_t r = CBattleAction::Update();
    return r != 0 ? r : 1;
  }
};

CBattleAction* MakeNotYetBuilt(int32_t) { return new CActNotYetBuilt; }

const std::array<ActionMaker, ActionId::Count>& ClassTable() {
  static const std::array<ActionMaker, ActionId::Count> table = [] {
    std::array<ActionMaker, ActionId::Count> t;
    t.fill(MakeNotYetBuilt);
    for (int32_t id : kNoClass) t[id] = nullptr;
    for (const ClassRow& row : BuiltClassRows()) t[row.Id] = row.Make;
    return t;
  }();
  return table;
}

}  // namespace

bool ActionHasClass(int32_t action_id) {
  return FindActionRow(action_id) != nullptr && ClassTable()[action_id] != nullptr;
}

void CreateBattleAction(int32_t action_id, int32_t actor) {
  CBattleCharacter* acting = CombatantAt(actor);
  if (acting == nullptr) return;
  int32_t item = 0;
  acting->GetSelectedItemParams(&item, nullptr);
  CBattleAction* action = nullptr;
  if (ActionHasClass(action_id)) action = ClassTable()[action_id](item);
  if (action == nullptr) {
    action = new CBattleAction;
    action->Failed = true;
    action->ActionId = ActionId::Failed;  // Setup writes the id asked for over it
  }
  action->Setup(action_id, actor, BattleScene.ActionSerial);
  BattleScene.ActiveActionList.push_front(action);
  acting->QueuedAction = -1;
  acting->OnActionChosen(-1);
  BattleScene.ActionSerial += 1;
}
