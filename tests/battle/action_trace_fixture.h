#pragma once
// Two combatants face to face (RulesTest) with SP to spend, and a way to play
// one action through the factory to its end and see what it did each frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/effect_classes.h"
#include "rules_fixture.h"
#include "support/sound_effect_log.h"

// What one action did, frame by frame.
struct Trace {
  std::vector<std::string> poses;    // "frame:code/frames" when the actor's pose changes
  std::vector<std::string> effects;  // "frame:class" for each front effect made
  std::vector<int32_t> hits;         // frames on which a hit or miss pop-up appeared
  std::vector<std::string> sounds;   // "frame:n" for each sound effect n played
  int32_t released = 0;              // the frame Busy was first seen cleared
  int32_t end = 0;                   // the frame Update returned 1
};

inline std::string EffectName(const CBattleEffect* e) {
  if (typeid(*e) == typeid(CStandardEffect)) return "Standard";
  if (typeid(*e) == typeid(CLargeEffect)) return "Large";
  if (typeid(*e) == typeid(CMoveEffect)) return "Move";
  if (typeid(*e) == typeid(CLineEffect)) return "Line";
  return typeid(*e).name();
}

class ActionTraceTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    sounds_ = std::make_unique<SoundEffectLog>();
    for (CBattleCharacter* c : {member_, enemy_}) {
      for (int32_t pool = 0; pool < CCharacterData::kPoolCount; ++pool) {
        c->Data->SPMax[pool] = 10;
        c->Data->SPUsed[pool] = 0;
      }
    }
    member_->Target = kEnemy;
    enemy_->Target = kMember;
  }

  // Makes the action and runs it to its end (at most 400 frames).
  Trace Play(int32_t id, int32_t actor) {
    Trace t;
    sounds_->Take();
    CBattleCharacter* acting = At(actor);
    CreateBattleAction(id, actor);
    CBattleAction* action = BattleScene.ActiveActionList.front();
    int32_t pose = acting->PoseCode, frames = acting->PoseFrames;
    size_t popups = Texts().size();
    for (int32_t run = 1; run <= 400 && !BattleScene.ActiveActionList.empty(); ++run) {
      CBattleEffect* last = &BattleScene.FrontEffectList;
      while (last->next != nullptr) last = last->next;
      const int32_t frame = run - CBattleAction::kPreparationFrames;
      const int32_t r = action->Update();
      for (int32_t n : sounds_->Take()) t.sounds.push_back(std::to_string(frame) + ":" + std::to_string(n));
      if (acting->PoseCode != pose || acting->PoseFrames != frames) {
        pose = acting->PoseCode;
        frames = acting->PoseFrames;
        t.poses.push_back(std::to_string(frame) + ":" + std::to_string(pose) + "/" +
                          std::to_string(frames));
      }
      for (CBattleEffect* e = last->next; e != nullptr; e = e->next)
        t.effects.push_back(std::to_string(frame) + ":" + EffectName(e));
      if (Texts().size() != popups) t.hits.push_back(frame);
      popups = Texts().size();
      if (!action->Busy && t.released == 0) t.released = frame;
      if (r > 0) {
        t.end = frame;
        for (CBattleEffect* slot : action->EffectSlots) EXPECT_EQ(slot, nullptr);
        action->End();
        BattleScene.ActiveActionList.clear();
        delete action;
      }
      UpdateEffectList(&BattleScene.FrontEffectList);
    }
    return t;
  }

  void TearDown() override {
    sounds_.reset();
    RulesTest::TearDown();
  }

  std::unique_ptr<SoundEffectLog> sounds_;
};
