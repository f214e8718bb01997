#include "scene/motionquality.h"

#include <algorithm>

namespace quarvel {

void TMotionQuality::SetMoving(bool moving) {
    m_moving = moving;
    m_reduced = false;
    m_frames = 0;
    m_totalMs = m_longestMs = 0;
}

void TMotionQuality::FrameTook(double ms, bool multisampled) {
    if (!Enabled || !m_moving || m_reduced || !multisampled)
        return;
    ++m_frames;
    m_totalMs += ms;
    m_longestMs = std::max(m_longestMs, ms);
    if (m_frames < kWindow)
        return;
    // The window's mean without its longest frame, so that one hitch (a
    // page loading beside the view, a texture uploaded) decides nothing.
    m_reduced = (m_totalMs - m_longestMs) / (kWindow - 1) > kKeepMs;
    m_frames = 0;
    m_totalMs = m_longestMs = 0;
}

} // namespace quarvel
