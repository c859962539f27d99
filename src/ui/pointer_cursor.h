#pragma once
// The one animated pointer that shows the player's current selection in every
// scene. Whoever holds the selection writes TargetX and TargetY each frame
// (640, 480 puts the 32x32 pointer just off the screen); the pointer eases a
// quarter of the way there per update, bobs through its poses and leaves a
// trail of 16 fading sparkles that sink a pixel per frame. Counter := 0
// restarts the press pose, during which the pointer holds still for four
// updates.
//
// Callers may rely on: UpdatePointerCursor draws exactly two numbers from the
// shared random stream (x first) on every update where Counter is a multiple
// of 6, whether or not anything shows the pointer; DrawPointerCursor draws
// none (its flicker has a generator of its own).

#include <cstdint>

namespace PointerCursor {
inline constexpr int32_t kTrailLength = 16;

extern double X;
extern double Y;
extern int32_t TargetX;
extern int32_t TargetY;
extern int32_t Counter;
extern int32_t TrailX[kTrailLength];
extern int32_t TrailY[kTrailLength];
extern int32_t TrailIndex;
}  // namespace PointerCursor

// The start values: at (640, 480) aiming there, Counter 4, every sparkle far
// off the screen, the flicker generator back to its seed.
void InitPointerCursor();
// Once per frame, the last step of the frame's update.
void UpdatePointerCursor();
// Once per frame, the last step of the frame's draw: sparkles, then the pointer.
void DrawPointerCursor();
