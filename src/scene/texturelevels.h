#pragma once
// The pictures a texture is uploaded from, worked out on the processor:
// RGBA, bottom row first (OpenGL's order), the picture's brightness as its
// alpha where the material asks, and for a mipmapped texture every smaller
// level down to 1 x 1, each pixel the mean of the 2 x 2 pixels above it.
// With every level at hand the upload is a plain write of whole levels
// (see TSceneViewer::TextureFor); these take about 17 ms for the Earth's
// 2048 x 1024 picture and its eleven smaller levels.

#include <QImage>
#include <vector>

namespace quarvel {

std::vector<QImage> TextureLevels(const QImage& picture, bool alphaFromIntensity, bool mipmapped);

} // namespace quarvel
