#pragma once
// When a moving scene is drawn without multisampling.
//
// Multisampling costs most where OpenGL runs on the processor: a filled
// scene drawn with it there misses the display's 60 frames a second while
// it moves, and a pupil sees the stutter more than the edges. While the
// frame timer runs, a window of multisampled frames whose mean leaves less
// than a quarter of the display's frame spare switches it off for the rest
// of that motion (frames vary: the heat model, at 14.6 ms a frame on the
// mean, took over 20 ms for one frame in a hundred). When the motion stops
// the still picture is drawn with it again. The window's longest frame is
// left out, so one slow frame changes nothing.

namespace quarvel {

class TMotionQuality {
public:
    static constexpr double kBudgetMs = 1000.0 / 60;
    static constexpr double kKeepMs = kBudgetMs * 3 / 4; // the most a window's mean may take
    // Frames judged together: few, so that a slow scene is found within
    // about a quarter of a second of starting.
    static constexpr int kWindow = 6;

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

private:
    bool m_moving = false;
    bool m_reduced = false;
    int m_frames = 0;
    double m_totalMs = 0, m_longestMs = 0;
};

} // namespace quarvel
