#pragma once
// Which texels an upright strip's pixels sample, and narrowing it to the
// pixels that sample texels not known to be clear (a picture's clear
// margins), for the blends in which a clear texel leaves its pixel as it
// was. Every pixel left keeps its coverage and its texel; only pixels that
// sample clear texels go.

#include "host/render_device.h"
#include "host/texel_alpha.h"

namespace host {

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
