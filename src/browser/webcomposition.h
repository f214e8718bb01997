#pragma once
// How the web views reach the screen.
//
// Composed with OpenGL (Qt's default), a web view makes every repaint of any
// widget in its window compose the whole window anew. Where OpenGL runs on
// the processor (Mesa's llvmpipe and its kin) that costs about a frame of a
// 3D model each time the scroll bar under the view moves, and every frame of
// a panel. There the web views draw through Qt Quick's software renderer
// instead: the window goes to the screen as a plain picture, and a repaint
// costs only its own pixels. With a graphics card nothing changes.

#include <QString>

namespace quarvel {

// Whether an OpenGL renderer string names a software rasteriser.
bool IsSoftwareRenderer(const QString& renderer);

// Chooses the web views' composition from the OpenGL driver; returns
// whether they draw in software. Call once the application object exists
// and before the first web view. QT_QUICK_BACKEND, when set, decides.
bool ChooseWebComposition();

} // namespace quarvel
