#pragma once
// When a moving scene is drawn without multisampling.
//
// Multisampling costs most where OpenGL runs on the processor: a filled
// scene drawn with it there misses the display's 60 frames a second while
// it moves, and a pupil sees the stutter more than the edges. While the
// frame timer runs, a stretch of frames mostly slower than the budget,
// drawn with multisampling, switches it off for the rest of that motion;
// when the motion stops the still picture is drawn with it again. One slow
// frame (a page loading beside the view, a texture uploaded) changes
// nothing: the view decides on whole windows of frames.

namespace quarvel {

class TMotionQuality {
public:
    static constexpr double kBudgetMs = 1000.0 / 60;
    static constexpr int kWindow = 10;     // frames judged together
    static constexpr int kSlowInWindow = 6; // slow ones among them that switch it off

    // Off: multisampling is kept whatever the frames take (the benchmark
    // compares the two).
    bool Enabled = true;

    // The frame timer starts or stops; stopping restores multisampling.
    void SetMoving(bool moving);
    // The time between two frames on the screen, and whether the later one
    // was drawn with multisampling.
    void FrameTook(double ms, bool multisampled);
    // Whether the next frame may be drawn with multisampling.
    bool Multisample() const { return !(Enabled && m_reduced); }
    bool Moving() const { return m_moving; }

private:
    bool m_moving = false;
    bool m_reduced = false;
    int m_frames = 0;
    int m_slow = 0;
};

} // namespace quarvel
