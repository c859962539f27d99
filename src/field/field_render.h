#pragma once
// Drawing of the field scene: the view placed so that the party leader stays
// in the middle of the screen, the background, the map's chips and the map
// objects with their shadows in one back-to-front pass, then the overlays
// (floating texts, messages, event picture, tint, cutscene bars, key-wait
// indicator, map and month banners, skip fade, choice window).
//
// A chip at cell (x, y, z) is drawn with its box's top left at
// ((x - y) Z - scrollX, (x + y - z) Z/2 - scrollY), Z = FieldZoom, box 2Z by
// 1.5Z. Drawing changes no game state; RenderFieldMap leaves addressing at
// wrap and the blend mode at normal.

// DrawField () is declared with the shell's scene calls in game/scene_service.h;
// without a party leader it draws nothing (the view needs one).

void RenderFieldMap(int scrollX, int scrollY);

// True (the start value): a chip's picture leaves out what later solid
// blocks are sure to paint over. Tests turn it off to compare pictures.
extern bool FieldLeavesOutCoveredParts;
void DrawMapTitle();
void DrawMonthTitle();

// The month names for month numbers 1-12 (index 0 unused).
extern const char* const MonthNameTable[13];
