#include "scene/texturelevels.h"

#include <algorithm>

namespace quarvel {

namespace {
// The next level: half the size (at least 1), each pixel the mean of the
// 2 x 2 pixels it covers (an odd last row or column is left out; where a
// side is already 1 pixel, it is averaged along the other side only).
QImage Halved(const QImage& src) {
    const int w = src.width(), h = src.height();
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    QImage dst(nw, nh, QImage::Format_RGBA8888);
    for (int y = 0; y < nh; ++y) {
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uchar* r0 = src.constScanLine(y0);
        const uchar* r1 = src.constScanLine(y1);
        uchar* out = dst.scanLine(y);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1) * 4, x1 = std::min(2 * x + 1, w - 1) * 4;
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = uchar((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
        }
    }
    return dst;
}
} // namespace

std::vector<QImage> TextureLevels(const QImage& picture, bool alphaFromIntensity, bool mipmapped) {
    std::vector<QImage> levels;
    if (picture.isNull())
        return levels;
    QImage image = picture.convertToFormat(QImage::Format_RGBA8888);
    if (alphaFromIntensity)
        for (int y = 0; y < image.height(); ++y) {
            auto* px = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x, px += 4)
                px[3] = uchar((px[0] * 30 + px[1] * 59 + px[2] * 11) / 100);
        }
    levels.push_back(image.mirrored());
    while (mipmapped && (levels.back().width() > 1 || levels.back().height() > 1))
        levels.push_back(Halved(levels.back()));
    return levels;
}

} // namespace quarvel
