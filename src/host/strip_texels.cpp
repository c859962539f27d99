#include "host/strip_texels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace host {

namespace {

// The pixel centres (on integers) from `first` to `last` that a side from
// `a` to `b` may cover on a target `target` pixels long. `across`: the
// screen's x axis, where a pixel centre on the right-hand edge is never
// covered (on a top or bottom edge it depends on which way up the back
// buffer is).
void CoveredPixels(double a, double b, int target, bool across, int* first, int* last) {
  const double high = std::max(a, b);
  *first = std::max(static_cast<int>(std::ceil(std::min(a, b))), 0);
  *last = static_cast<int>(std::floor(high));
  if (across && *last == high) --*last;
  *last = std::min(*last, target - 1);
}

// One axis of an upright strip being narrowed to the pixels that sample
// texels not known to be clear: the pixel centres (on integers) its side
// from `a` to `b` may cover on the target, and the texel coordinate each
// samples (`ta` at a, `tb` at b, in a texture `size` texels long).
struct TrimAxis {
  enum Verdict { kTrim, kKeep, kNoPixel };
  Verdict verdict = kKeep;
  int first = 0, last = -1;         // the pixels
  int texel_lo = 0, texel_hi = -1;  // the texels they may sample
  // A pixel at either end whose centre lies on the side's end and samples
  // a texel edge: the two texels it may take, or -1.
  int unsure[2][2] = {{-1, -1}, {-1, -1}};
  double a, b;
  int size;
  double scale, offset;  // the texel coordinate at pixel p: offset + p * scale

  // `across` as for CoveredPixels.
  TrimAxis(double a_, double b_, double ta, double tb, int size_, int target, bool across,
           AddressMode address)
      : a(a_), b(b_), size(size_), scale((tb - ta) / (b - a) * size), offset(ta * size - a * scale) {
    CoveredPixels(a, b, target, across, &first, &last);
    if (first > last) {
      verdict = kNoPixel;
      return;
    }
    // The coordinate is linear in the pixel, so its ends bound it (an end
    // may lie on the texture's edge).
    constexpr double kEdge = 1.0 / 1024;
    for (int px : {first, last}) {
      const double at = At(px);
      if (!(at > -kEdge && at < size + kEdge)) return;
    }
    for (int px = first; px <= last; ++px) {
      const int below = TexelAt(px);
      const double part = At(px) - below;
      // Where a pixel centre falls on a texel edge the narrowed strip's own
      // interpolation could round the other way.
      if (part < kEdge || part > 1 - kEdge) {
        const int edge = part < kEdge ? below : below + 1;
        const int end = px == first ? 0 : px == last ? 1 : -1;
        if (end < 0 || (px != a && px != b)) return;
        unsure[end][0] = Texel(edge - 1, address);
        unsure[end][1] = Texel(edge, address);
      }
    }
    // The texel rises or falls steadily along the side, so the pixels
    // sampling surely bound the texels.
    const int sure_first = first + (unsure[0][0] >= 0 ? 1 : 0);
    const int sure_last = last - (unsure[1][0] >= 0 && last > first ? 1 : 0);
    if (sure_first <= sure_last) {
      const int t0 = TexelAt(sure_first);
      const int t1 = TexelAt(sure_last);
      texel_lo = std::min(t0, t1);
      texel_hi = std::max(t0, t1);
      if (texel_lo < 0 || texel_hi >= size) return;
    } else {
      texel_lo = size;
      texel_hi = -1;
    }
    verdict = kTrim;
  }
  double At(double px) const { return offset + px * scale; }
  // The texel pixel px samples (its coordinate is above -1 on the side).
  int TexelAt(int px) const { return static_cast<int>(At(px) + 1) - 1; }
  // A texel one step past either end of the texture, as the address mode
  // reaches it.
  int Texel(int n, AddressMode address) const {
    if (n >= 0 && n < size) return n;
    if (address == AddressMode::Wrap) return n < 0 ? size - 1 : 0;
    return n < 0 ? 0 : size - 1;
  }
  bool Sees(int px, int seen_lo, int seen_hi) const {
    if ((px == first && unsure[0][0] >= 0) || (px == last && unsure[1][0] >= 0)) return false;
    const int texel = TexelAt(px);
    return texel >= seen_lo && texel <= seen_hi;
  }
  // Moves the side's ends in to half a pixel beyond the outermost pixels
  // that sample texels seen_lo..seen_hi; false when no pixel does (a shrunk
  // picture can step over them).
  bool Narrow(int seen_lo, int seen_hi, float* end_a, float* end_b, float* t_a,
              float* t_b) const {
    int lo = first, hi = last;
    while (lo <= hi && !Sees(lo, seen_lo, seen_hi)) ++lo;
    while (hi >= lo && !Sees(hi, seen_lo, seen_hi)) --hi;
    if (lo > hi) return false;
    const bool rising = b > a;
    float* low_end = rising ? end_a : end_b;
    float* low_t = rising ? t_a : t_b;
    float* high_end = rising ? end_b : end_a;
    float* high_t = rising ? t_b : t_a;
    if (lo > first) {
      *low_end = static_cast<float>(lo - 0.5);
      *low_t = static_cast<float>(At(lo - 0.5) / size);
    }
    if (hi < last) {
      *high_end = static_cast<float>(hi + 0.5);
      *high_t = static_cast<float>(At(hi + 0.5) / size);
    }
    return true;
  }
};

// The texels one axis's pixels may sample, the unsure ends' both included;
// false when there are none.
bool AxisTexels(const TrimAxis& axis, int* lo, int* hi) {
  *lo = axis.texel_lo;
  *hi = axis.texel_hi;
  for (const auto& end : axis.unsure) {
    for (int texel : end) {
      if (texel < 0) continue;
      *lo = std::min(*lo, texel);
      *hi = std::max(*hi, texel);
    }
  }
  return *lo <= *hi;
}

// The strip's two axes: across the screen (x and u) and down it (y and v).
std::pair<TrimAxis, TrimAxis> AxesOf(int width, int height, AddressMode address, int target_w,
                                     int target_h, const Vertex (&v)[4]) {
  return {TrimAxis(v[0].x, v[1].x, v[0].u, v[1].u, width, target_w, true, address),
          TrimAxis(v[0].y, v[2].y, v[0].v, v[2].v, height, target_h, false, address)};
}

}  // namespace

bool Upright(const Vertex (&v)[4]) {
  return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x &&
         v[0].v == v[1].v && v[2].v == v[3].v && v[0].u == v[2].u && v[1].u == v[3].u &&
         v[0].x != v[1].x && v[0].y != v[2].y;
}

bool OneTexelAPixel(double a, double b, double ta, double tb, int size, int target, bool across,
                    TexelRun* run) {
  if (!(b > a) || !(tb > ta)) return false;
  const bool left_on_edge = a == std::floor(a) && a >= 0 && a < target;
  const bool right_on_edge = b == std::floor(b) && b >= 0 && b < target;
  if (left_on_edge || (right_on_edge && !across)) return false;
  if (!(a > -(1 << 20) && b < (1 << 20))) return false;
  CoveredPixels(a, b, target, across, &run->first, &run->last);
  if (run->first > run->last) return true;
  const double scale = (tb - ta) / (b - a);
  const auto texel_at = [&](int p) { return ta + (p - a) * scale; };
  // The renderer's coordinates, in single precision between 0 and 1, may
  // stray by a few of their steps, in texels as many as the texture is wide.
  const double edge = 4.0 * std::numeric_limits<float>::epsilon() * std::max(size, 256);
  const double t0 = texel_at(run->first), t1 = texel_at(run->last);
  const double f0 = t0 - std::floor(t0), f1 = t1 - std::floor(t1);
  if (f0 < edge || f0 > 1 - edge || f1 < edge || f1 > 1 - edge) return false;
  run->texel = static_cast<int>(std::floor(t0));
  return run->texel >= 0 && std::floor(t1) < size &&
         std::floor(t1) - run->texel == run->last - run->first;
}

bool TexelsSampled(int width, int height, AddressMode address, int target_w, int target_h,
                   const Vertex (&v)[4], TexelBox* box) {
  if (!Upright(v)) return false;
  const auto [across, down] = AxesOf(width, height, address, target_w, target_h, v);
  return across.verdict == TrimAxis::kTrim && down.verdict == TrimAxis::kTrim &&
         AxisTexels(across, &box->x0, &box->x1) && AxisTexels(down, &box->y0, &box->y1);
}

bool NarrowToSeenTexels(const TexelAlpha& alpha, int width, int height, AddressMode address,
                        int target_w, int target_h, Vertex (&v)[4]) {
  // One colour at every corner (an interpolated one could round differently
  // across new edges).
  for (const Vertex& p : v) {
    if (p.color != v[0].color) return true;
  }
  if (!Upright(v)) return true;
  // No clear texel within a texel of the corners' coordinates: no margin
  // to leave out (a window's stretched middle).
  const auto reach = [](float c0, float c1, int size, int* lo, int* hi) {
    const double a = std::min(c0, c1) * static_cast<double>(size);
    const double b = std::max(c0, c1) * static_cast<double>(size);
    if (!(a > -1 && b < size + 1)) return false;
    *lo = std::max(static_cast<int>(a + 1) - 2, 0);
    *hi = std::min(static_cast<int>(b) + 1, size - 1);
    return true;
  };
  TexelBox reached;
  if (reach(v[0].u, v[1].u, width, &reached.x0, &reached.x1) &&
      reach(v[0].v, v[2].v, height, &reached.y0, &reached.y1) && !alpha.AnyClear(reached)) {
    return true;
  }
  const auto [across, down] = AxesOf(width, height, address, target_w, target_h, v);
  if (across.verdict == TrimAxis::kNoPixel || down.verdict == TrimAxis::kNoPixel) return false;
  if (across.verdict == TrimAxis::kKeep || down.verdict == TrimAxis::kKeep) return true;
  // A pixel centre on the box's own edge that samples a texel edge may take
  // either texel (and be covered or not, by the renderer's rule for edges):
  // it may go only if both are clear wherever the other axis samples.
  for (int end = 0; end < 2; ++end) {
    for (int texel : across.unsure[end]) {
      if (texel >= 0 && !alpha.AllClear(TexelBox{texel, down.texel_lo, texel, down.texel_hi})) {
        return true;
      }
    }
    for (int texel : down.unsure[end]) {
      if (texel >= 0 &&
          !alpha.AllClear(TexelBox{across.texel_lo, texel, across.texel_hi, texel})) {
        return true;
      }
    }
  }
  TexelBox seen;
  if (!alpha.NotClearWithin(TexelBox{across.texel_lo, down.texel_lo, across.texel_hi,
                                        down.texel_hi},
                               &seen)) {
    return false;
  }
  float x0 = v[0].x, x1 = v[1].x, u0 = v[0].u, u1 = v[1].u;
  float y0 = v[0].y, y2 = v[2].y, t0 = v[0].v, t2 = v[2].v;
  if (!across.Narrow(seen.x0, seen.x1, &x0, &x1, &u0, &u1) ||
      !down.Narrow(seen.y0, seen.y1, &y0, &y2, &t0, &t2)) {
    return false;
  }
  v[0].x = v[2].x = x0;
  v[1].x = v[3].x = x1;
  v[0].u = v[2].u = u0;
  v[1].u = v[3].u = u1;
  v[0].y = v[1].y = y0;
  v[2].y = v[3].y = y2;
  v[0].v = v[1].v = t0;
  v[2].v = v[3].v = t2;
  return true;
}

}  // namespace host
