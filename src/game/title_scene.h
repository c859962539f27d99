#pragma once
// The title scene (scene 3): the title picture fading in from white and a
// short diagonal list of choices. InitTitle, UpdateTitle, DrawTitle and
// TitleListActive are declared with the other scenes in game/scene_service.h.

#include <cstdint>

#include "platform/texture_cache.h"

enum class TitleChoice : int32_t {
  SoundTest = 0,
  Continue = 1,
  NewGame = 2,
  Exit = 3,
  Option = 4,
};

struct TitleSceneRecord {
  static constexpr int32_t kMaxItems = 5;
  TextureHandle TitleImage;
  int32_t TitleFrame = 0;
  int32_t TitleCursor = 0;
  TitleChoice TitleItems[kMaxItems] = {};
  int32_t ItemCount = 0;
};

extern TitleSceneRecord TitleScene;

const char* TitleChoiceLabel(TitleChoice choice);

// Where entry i of n draws its label (the white text is 1 right, 2 up of it).
struct TitlePoint {
  int32_t X;
  int32_t Y;
};
TitlePoint TitleLabelPosition(int32_t i, int32_t n);

// The white over the whole screen in frame f: its alpha, 0 none.
int32_t TitleWhiteAlpha(int32_t f);
