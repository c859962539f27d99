#pragma once
// The factory of battle actions: an ActionId (0-228) names the class that
// plays it and that class's constructor arguments.

#include <cstdint>

class CBattleAction;

// Makes the action of `action_id` for the actor and puts it at the front of
// ActiveActionList; the actor's queued action is cleared. An id without a
// class, or outside 0-228, makes the failed base action, which keeps the id
// it was asked for. Nothing is made for an actor outside 0-26.
void CreateBattleAction(int32_t action_id, int32_t actor);

// Whether the id has a class (the others play the failure script).
bool ActionHasClass(int32_t action_id);

