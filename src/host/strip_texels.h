#pragma once
// Which texels an upright strip's pixels sample: whether they take a run of
// texels one a pixel (a picture copied as it is), which they take at all,
// and narrowing the strip to the pixels that sample texels not known to be
// clear (a picture's clear margins), for the blends in which a clear texel
// leaves its pixel as it was. Every pixel left keeps its coverage and its
// texel; only pixels that sample clear texels go.

#include "host/render_device.h"
#include "host/texel_alpha.h"

namespace host {

// An upright strip whose coordinates follow its sides: v0 and v1 share a
// row, v0 and v2 a column, and it is neither as narrow nor as low as a line.
bool Upright(const Vertex (&v)[4]);

// Pixels first..last of one axis of the target, showing texels texel,
// texel + 1 and so on.
struct TexelRun {
  int first = 0, last = -1, texel = 0;
};

// Whether an upright strip's side from `a` to `b` (on the target's axis
// `across` the screen or down it, `target` pixels long), its texel
// coordinates `ta` to `tb` in a texture `size` texels long, shows each
// texel it covers on a pixel of its own, the next pixel the next texel and
// all inside the texture, with each end's coordinate further from a texel
// edge than the renderer's interpolation can stray. False too where a
// pixel centre inside the target lies on the side's left or top end or
// (down the screen) its bottom end, where coverage could go either way. An
// empty `run` when no pixel of the target is covered.
bool OneTexelAPixel(double a, double b, double ta, double tb, int size, int target, bool across,
                    TexelRun* run);

// `v`: a strip of a `width` x `height` texture whose texels `alpha` knows,
// sampled nearest in `address` mode onto a target_w x target_h target.
// Narrows it where that changes no pixel (a strip of one colour at every
// corner, upright, its coordinates following its sides); false when it
// would draw nothing at all.
bool NarrowToSeenTexels(const TexelAlpha& alpha, int width, int height, AddressMode address,
                        int target_w, int target_h, Vertex (&v)[4]);

// The texels an upright strip's pixels sample on a target_w x target_h
// target, nearest in `address` mode; false for other strips, and where a
// pixel centre inside the strip falls on a texel edge or the coordinates
// reach past the texture.
bool TexelsSampled(int width, int height, AddressMode address, int target_w, int target_h,
                   const Vertex (&v)[4], TexelBox* box);

}  // namespace host
