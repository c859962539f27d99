/*
 * Answers the event script's questions about map objects, extents and zoom from one static table
 * that callers fill through FieldSeams.
 */
#include "field/field_seams.h"

namespace {
FieldSeamStandIn seams;
}

FieldSeamStandIn& FieldSeams() { return seams; }

bool GetScriptObject(int32_t n, ScriptObjectState* out) {
  if (n < 0 || n >= 100 || !seams.Present[n]) return false;
  *out = seams.Objects[n];
  return true;
}

int32_t ScriptMapExtentX() { return seams.ExtentX; }
int32_t ScriptMapExtentY() { return seams.ExtentY; }
double ScriptFieldZoom() { return seams.Zoom; }
