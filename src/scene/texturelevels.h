#pragma once
// The pictures a texture is uploaded from, worked out on the processor:
// RGBA, bottom row first (OpenGL's order), the picture's brightness as its
// alpha where the material asks, and for a mipmapped texture every smaller
// level down to 1 x 1, each pixel the mean of the 2 x 2 pixels above it.
// The driver could make the smaller levels itself, but software OpenGL does
// it by drawing each level: the Moon's 2048 x 1024 picture then held up the
// first frame of its topic for 130 ms, where these take a few.

#include <QImage>
#include <vector>

namespace quarvel {

std::vector<QImage> TextureLevels(const QImage& picture, bool alphaFromIntensity, bool mipmapped);

} // namespace quarvel
