#pragma once
// The field's double-to-int conversion: toward zero as the game truncates,
// held to the int range (NaN gives 0). Event files can move an object any
// distance, and a conversion outside the range would be undefined.

#include <climits>
#include <cmath>

inline int Trunc(double v) {
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return INT_MIN;
  if (v >= 2147483647.0) return INT_MAX;
  return static_cast<int>(v);
}
