#pragma once
// The ending scene (scene 4): the title picture, the staff roll over
// scrolling pictures and a closing picture that waits for a key, drawn frame
// by frame; afterwards the true ending's field map or the title with the
// diary open for saving. UpdateGame only counts EndingFrameCounter
// (game/game_frame.h); DrawEnding (game/scene_service.h) runs the stages.

#include <cstdint>
#include <string>

#include "platform/texture_cache.h"

enum : int32_t {
  kEndingTitleStage = 0,
  kStaffRollStage = 1,
  kClosingPictureStage = 2,  // "data\otherimg\ed20"
  kTrueEndPictureStage = 3,  // "data\otherimg\ed21"
};

struct StaffRollPlace {
  int32_t PictureX, PictureY;
  int32_t RoleX, RoleY;
  int32_t NamesX, NamesY;
};

struct StaffRollCredit {
  const char* Role;   // double-byte characters, a space and line break in pairs
  const char* Names;  // one name or group per line
};

inline constexpr int32_t kStaffRollSections = 9;
inline constexpr int32_t kStaffRollSectionFrames = 384;
extern const StaffRollPlace StaffRollLayout[4];
extern const StaffRollCredit StaffRollCredits[kStaffRollSections];

struct EndingSceneRecord {
  int32_t EndingStage = 0;
  TextureHandle EndingImage;
  std::string EndingImageName;  // the picture last asked for
};
extern EndingSceneRecord EndingScene;

// What the event commands Ending (stage 0) and TrueEnd (stage 3) do: the
// ending scene from the start of that stage.
void BeginEnding(int32_t stage);

// Ends the ending: to the true ending's map, or to the title with the diary
// open for saving.
void LeaveEnding(bool to_title);

// The stage drawers: true while the stage goes on.
bool DrawEndingTitleStage();
bool DrawStaffRoll();
bool DrawEpilogueImage();

// The role text cut after `characters` double-byte characters.
std::string StaffRollRolePrefix(int32_t section, int32_t characters);
