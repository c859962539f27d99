/*
 * Gives list rows their default behaviour: the name drawn as text in the colour passed as the row
 * value, a height of 22 and no help.
 */
#include "ui/element.h"

#include "ui/plane_window.h"

CElement::~CElement() { Destroy(); }

void CElement::Destroy() {}

void CElement::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                          uint32_t /*colour*/) {
  DrawWindowText(window, GetName(), 0, x, y, static_cast<uint32_t>(row_value), 0);
}

int32_t CElement::GetRowHeight() { return 22; }

void CElement::ShowHelp(int32_t /*row_value*/) {}

const char* CElement::GetName() { return Name; }
