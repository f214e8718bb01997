#pragma once
// How the web views reach the screen, and the processes that draw them.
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

// One renderer process per site for every web view. The course's addresses
// have no host, so the web engine took each page for a site of its own and
// started a new process for every page and movie shown (50 to 80 ms on a
// two-core machine, before the page could be drawn). Every page is the
// course's own, so none needs keeping apart from another. Call before the
// first web view; Chromium flags already set in QTWEBENGINE_CHROMIUM_FLAGS stay.
void ShareWebRenderers();

} // namespace quarvel
