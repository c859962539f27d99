#include "battle/actions/action_factory.h"

#include <array>
#include <vector>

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

// The classes built so far, by ActionId. The step that builds a class adds
// its rows here, e.g.
//   {0, [](int32_t) -> CBattleAction* { return new CActNormalAttack(17, 1, 100); }},
std::vector<ClassRow> BuiltClassRows() { return {}; }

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
