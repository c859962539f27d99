#pragma once
// CSelectWindow: the one-line left/right chooser, 38 pixels high. It shows the
// name of the current choice between a left and a right arrow; left and right
// step through the choices with wrap-around, the names slide sideways over 12
// frames and the arrow on the side of the step lights up meanwhile. The
// chosen record is Elements[Index].
//
// Owners call UpdateSelection every frame instead of Update (input enabled
// only while they have the input) and keep calling it after Close until the
// window hides. The choices are not owned.

#include <cstdint>
#include <vector>

#include "ui/list_window.h"
#include "ui/plane_window.h"

class CSelectWindow : public CPlaneWindow {
 public:
  static constexpr int32_t kSlideFrames = 12;

  CSelectWindow() = default;
  ~CSelectWindow() override;

  void Draw(uint32_t colour) override;

  // Choice i is table record indices[i], or record i without indices.
  void Setup(int32_t x, int32_t y, int32_t width, const ElementArray& table,
             const int32_t* indices, int32_t count);
  // The battle's item chooser at (0, 312), 250 x 38: choice i is the item
  // record of item_ids[i], or of item i without ids.
  void SetupItemSelector(const int32_t* item_ids, int32_t count);
  // The per-frame operation; the new Index when a step was taken, else -1
  // (also when hidden or without input).
  int32_t UpdateSelection(bool input_enabled);
  // The chosen record; null when Index is outside the choices.
  CElement* GetSelected();
  // The destructor's body: lets go of the choice array.
  void Destroy();

  std::vector<CElement*> Elements;
  int32_t Count = 0;
  int32_t Index = 0;
  int32_t FrameCounter = 0;
  int32_t SlideOffset = 0;
  int32_t SlideDirection = 0;
  int32_t SlideFrames = 0;
  int32_t ElementWidth = 0;

 private:
  void Start(std::vector<CElement*> elements);
  CElement* ElementAt(int32_t i) const;
};
