#include "scene/motionquality.h"

namespace quarvel {

void TMotionQuality::SetMoving(bool moving) {
    m_moving = moving;
    m_reduced = false;
    m_frames = m_slow = 0;
}

void TMotionQuality::FrameTook(double ms, bool multisampled) {
    if (!Enabled || !m_moving || m_reduced || !multisampled)
        return;
    ++m_frames;
    if (ms > kBudgetMs)
        ++m_slow;
    if (m_frames < kWindow)
        return;
    m_reduced = m_slow >= kSlowInWindow;
    m_frames = m_slow = 0;
}

} // namespace quarvel
