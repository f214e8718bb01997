// Renders small scenes under Xvfb with software OpenGL and reads pixels back.

#include "scene/camera.h"
#include "scene/material.h"
#include "scene/primitives.h"
#include "scene/solids.h"
#include "scene/traversal.h"
#include "scene/viewer.h"
#include "common/errors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>

using namespace quarvel;

namespace {
// A fan of colour like the prism's spectrum: a triangle strip of five
// vertex pairs from the lower edge (y = -1) to the upper (y = 1), drawn a
// second time in the other winding, with a colour per pair; beside it two
// line segments with a colour at each end.
class TColourFan : public TCustomSceneObject {
public:
    static inline const QVector4D Colours[5] = {
        {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 0.5f, 0, 1}, {0, 0, 1, 1}, {0.31f, 0.184f, 0.31f, 1}};
    static QVector3D Pair(int k, bool upper) { return {-2 + k * 0.8f, upper ? 1.0f : -1.0f, 0}; }

protected:
    void BuildGeometry(TMesh& mesh) override {
        for (int k = 0; k < 5; ++k)
            for (bool upper : {false, true}) {
                mesh.Add(Pair(k, upper), {0, 0, 1});
                mesh.Colors.push_back(Colours[k]);
            }
        for (std::uint32_t k = 0; k + 1 < 5; ++k) {
            const std::uint32_t a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
            mesh.Triangle(a, c, d);
            mesh.Triangle(a, d, b);
            mesh.Triangle(a, d, c); // the other side
            mesh.Triangle(a, b, d);
        }
    }
};

class TColourLines : public TCustomSceneObject {
protected:
    void BuildGeometry(TMesh& mesh) override {
        mesh.Kind = TMesh::TKind::Lines;
        const QVector3D ends[4] = {{-2, -1.5f, 0}, {2, -1.5f, 0}, {-2, 1.5f, 0}, {2, 1.5f, 0}};
        const QVector4D colours[4] = {{0, 1, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}};
        for (int i = 0; i < 4; ++i) {
            mesh.Indices.push_back(mesh.Add(ends[i]));
            mesh.Colors.push_back(colours[i]);
        }
    }
};

// A compass-like needle: a grey disc in the object's material, then the
// north half in face material 0 (red glow) and the south half in face
// material 1 (white glow).
class TNeedle : public TCustomSceneObject {
protected:
    void BuildGeometry(TMesh& mesh) override {
        const QVector3D n(0, 0, 1);
        const auto centre = mesh.Add({0, 0, 0}, n);
        for (int i = 0; i < 32; ++i) {
            const float a = float(i) / 32 * 6.2831853f, b = float(i + 1) / 32 * 6.2831853f;
            mesh.Triangle(centre, mesh.Add({std::cos(a), std::sin(a), 0}, n), mesh.Add({std::cos(b), std::sin(b), 0}, n));
        }
        const float w = 0.2f, z = 0.05f;
        mesh.BeginGroup(0);
        mesh.Triangle(mesh.Add({0, 0.9f, z}, n), mesh.Add({-w, 0, z}, n), mesh.Add({w, 0, z}, n));
        mesh.BeginGroup(1);
        mesh.Triangle(mesh.Add({0, -0.9f, z}, n), mesh.Add({w, 0, z}, n), mesh.Add({-w, 0, z}, n));
    }
};

// A camera in `root` looking at its origin from `distance` along z.
TCamera* AddCamera(TDummyCube& root, float distance) {
    auto* camera = root.AddNew<TCamera>();
    camera->SetPosition(0, 0, distance);
    camera->TargetObject = &root;
    return camera;
}

// Shows `root` through `camera` in `viewer`, `size` pixels; false if the
// window never appeared.
bool ShowScene(TSceneViewer& viewer, TDummyCube& root, TCamera* camera, QSize size) {
    viewer.Root = &root;
    viewer.Camera = camera;
    viewer.resize(size);
    viewer.show();
    return QTest::qWaitForWindowExposed(&viewer);
}

// Twelve balls of 10 slices and stacks in three rows of four, `depth`
// apart along z in turn: with `copies`, eleven are proxies of the first.
void AddTwelveBalls(TDummyCube& root, bool copies, float radius, float depth, const TMaterial& look) {
    TSphere* master = nullptr;
    for (int i = 0; i < 12; ++i) {
        const QVector3D at(float(i % 4) - 1.5f, float(i / 4) - 1, float(i % 3) * depth);
        if (copies && master) {
            auto* copy = root.AddNew<TProxy>();
            copy->Master = master;
            copy->ObjectsOnly = true;
            copy->SetPosition(at);
            continue;
        }
        auto* ball = root.AddNew<TSphere>();
        ball->SetRadius(radius);
        ball->SetSlices(10);
        ball->SetStacks(10);
        ball->Material() = look;
        ball->SetPosition(at);
        master = ball;
    }
}

float ColourDistance(const QColor& c, const QVector4D& v) {
    return std::max({std::abs(c.redF() - v.x()), std::abs(c.greenF() - v.y()), std::abs(c.blueF() - v.z())});
}
} // namespace

class TestSceneRender : public QObject {
    Q_OBJECT
private slots:
    void redSphereOnBackground();
    void frameTimerReportsElapsedTime();
    void frameTimerLeavesRoomForOtherEvents();
    void mirrorShowsTheReflectionInsideItsShape();
    void viewWithoutContextRaisesOpenGLError();
    void vertexColouredStripShowsItsColours_data();
    void vertexColouredStripShowsItsColours();
    void faceGroupsDrawInTheirOwnMaterials();
    void objectsGoneReleaseTheirUploads();
    void movingCopiesKeepOneUpload();
    void mergedCopiesLookLikeSeparateShapes();
    void farCopiesMergedFromACoarserMesh();
    void smallCopiesKeepTheirOutline();
    void multisampledFramesSmoothEdges();
    void heldFramesWaitForTheResume();
    void viewHiddenForAnotherTopicDrawsNothing();
    void animationOfAViewNeverShownWaitsForIt();

private:
    static QColor At(const QImage& img, QPointF p) { return img.pixelColor(p.toPoint()); }
};

void TestSceneRender::redSphereOnBackground() {
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    camera->SetPosition(0, 0, 6);
    camera->TargetObject = &root;
    auto* light = camera->AddNew<TLight>();
    light->SpotDirection = {0, 0, 1};
    auto* sphere = root.AddNew<TSphere>();
    sphere->Material().Ambient = {0.2f, 0, 0, 1};
    sphere->Material().Diffuse = {1, 0, 0, 1};
    sphere->SetSlices(32);
    sphere->SetStacks(32);
    auto* glass = root.AddNew<TCube>();
    glass->SetPosition(1.6f, 0, 1);
    glass->SetSize(1, 1, 1);
    glass->Material().Ambient = {0, 0, 0, 1};
    glass->Material().Diffuse = {0, 0, 0, 0.5f};
    glass->Material().Emission = {1, 1, 1, 1};
    glass->Material().Blending = TBlending::Transparency;
    auto* label = root.AddNew<TScreenText>();
    label->Text = "MMMM";
    label->FontSize = 30;
    label->Color = Qt::green;
    label->PixelPosition = {4, 4};

    TSceneViewer viewer;
    viewer.Root = &root;
    viewer.Camera = camera;
    viewer.Background = QColor(0, 0, 255);
    viewer.resize(320, 240);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QImage img = viewer.grabFramebuffer();
    const TViewport view = viewer.Viewport();

    const QColor centre = At(img, *view.Project({0, 0, 0}));
    QVERIFY2(centre.red() > 180 && centre.green() < 40 && centre.blue() < 40, qPrintable(centre.name()));
    QCOMPARE(At(img, QPointF(300, 230)), QColor(0, 0, 255)); // background
    // The half-transparent white box over the blue background: a blend of
    // both (its front and back faces each let half the light through).
    const QColor blend = At(img, *view.Project({1.9f, 0.3f, 1.5f}));
    QVERIFY2(blend.red() > 60 && blend.red() < 235 && blend.blue() > 200, qPrintable(blend.name()));
    // Screen text drawn on top, near the top-left.
    bool green = false;
    for (int x = 4; x < 120 && !green; ++x)
        for (int y = 4; y < 40 && !green; ++y)
            green = img.pixelColor(x, y).green() > 200 && img.pixelColor(x, y).red() < 80;
    QVERIFY(green);
}

void TestSceneRender::frameTimerReportsElapsedTime() {
    TDummyCube root;
    TSceneViewer viewer;
    QVERIFY(ShowScene(viewer, root, AddCamera(root, 5), QSize(200, 150)));
    QList<double> steps;
    connect(viewer.Cadencer(), &TSceneCadencer::Progress, this, [&](double dt) { steps << dt; });
    QElapsedTimer clock;
    clock.start();
    viewer.Cadencer()->SetEnabled(true);
    QTRY_VERIFY(steps.size() >= 5);
    viewer.Cadencer()->SetEnabled(false);
    const qint64 elapsed = clock.elapsed();
    double sum = 0;
    for (double dt : steps) {
        QVERIFY(dt > 0 && dt < 2);
        sum += dt;
    }
    QVERIFY(sum * 1000 <= elapsed + 50); // the steps add up to no more than the time that passed
    const int count = int(steps.size());
    QTest::qWait(200);
    QCOMPARE(int(steps.size()), count); // stopped means stopped
}

void TestSceneRender::frameTimerLeavesRoomForOtherEvents() {
    // Frames follow one another; a pupil's click and the other timers (a
    // panel's, the page's) must still get their turn between frames.
    TDummyCube root;
    TSceneViewer viewer;
    QVERIFY(ShowScene(viewer, root, AddCamera(root, 5), QSize(200, 150)));
    int frames = 0;
    connect(viewer.Cadencer(), &TSceneCadencer::Progress, this, [&](double) { ++frames; });
    viewer.Cadencer()->SetEnabled(true);
    QTRY_VERIFY(frames >= 2);
    int framesAtTimer = -1, framesAtPosted = -1;
    QTimer::singleShot(0, this, [&] { framesAtTimer = frames; });
    QMetaObject::invokeMethod(this, [&] { framesAtPosted = frames; }, Qt::QueuedConnection);
    const int before = frames;
    QTRY_VERIFY(framesAtTimer >= 0 && framesAtPosted >= 0);
    QTRY_VERIFY(frames > std::max(framesAtTimer, framesAtPosted)); // and the frames go on
    QVERIFY(framesAtTimer <= before + 2);
    QVERIFY(framesAtPosted <= before + 2);
    viewer.Cadencer()->SetEnabled(false);
}

void TestSceneRender::mirrorShowsTheReflectionInsideItsShape() {
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    camera->SetPosition(3, 0, 6);
    camera->TargetObject = &root;
    auto* light = camera->AddNew<TLight>();
    light->SpotDirection = {0, 0, 1};
    auto* mirror = root.AddNew<TMirror>(); // at the origin, facing +z
    mirror->SetSize(2, 2);
    mirror->Material().Diffuse = {0.1f, 0.1f, 0.1f, 1};
    mirror->Material().Ambient = {0, 0, 0, 1};
    mirror->Opaque = true;
    for (float x : {0.f, 4.f}) {
        auto* ball = root.AddNew<TSphere>();
        ball->SetPosition(x, 0, 2);
        ball->SetRadius(0.4f);
        ball->Material().Ambient = {1, 0, 0, 1};
        ball->Material().Diffuse = {1, 0, 0, 1};
    }
    TSceneViewer viewer;
    viewer.Root = &root;
    viewer.Camera = camera;
    viewer.Background = QColor(0, 0, 255);
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QImage img = viewer.grabFramebuffer();
    const TViewport view = viewer.Viewport();
    // The first ball's reflection shows in the mirror.
    const QColor reflected = At(img, *view.Project({0, 0, -2}));
    QVERIFY2(reflected.red() > 150 && reflected.blue() < 80, qPrintable(reflected.name()));
    // The second ball's reflection would fall outside the mirror: background there.
    QCOMPARE(At(img, *view.Project({4, 0, -2})), QColor(0, 0, 255));
    // The mirror's own dark surface round the reflection.
    const QColor surface = At(img, *view.Project({-0.8f, 0.8f, 0}));
    QVERIFY2(surface.blue() < 100 && surface.red() < 100, qPrintable(surface.name()));
}

void TestSceneRender::viewWithoutContextRaisesOpenGLError() {
    // No context at all, and one that was never made: the view must say so.
    QVERIFY_THROWS_EXCEPTION(EOpenGLError, CheckSceneContext(nullptr));
    QOpenGLContext unmade;
    QVERIFY_THROWS_EXCEPTION(EOpenGLError, CheckSceneContext(&unmade));
    QOpenGLContext made;
    QVERIFY(made.create());
    CheckSceneContext(&made); // Mesa's compatibility profile passes
}

void TestSceneRender::vertexColouredStripShowsItsColours_data() {
    QTest::addColumn<float>("eyeZ");
    QTest::addColumn<bool>("lit");
    QTest::newRow("unlit, front") << 6.f << false;
    QTest::newRow("unlit, back") << -6.f << false;
    QTest::newRow("lit, front") << 6.f << true;
}

void TestSceneRender::vertexColouredStripShowsItsColours() {
    QFETCH(float, eyeZ);
    QFETCH(bool, lit);
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    camera->SetPosition(0, 0, eyeZ);
    camera->TargetObject = &root;
    // A dim light from one side: unlit colours must not care, lit ones
    // come out darker but keep their hue.
    auto* light = camera->AddNew<TLight>();
    light->SpotDirection = {1, 0, 1};
    light->Diffuse = {0.7f, 0.7f, 0.7f, 1};
    light->Specular = {0, 0, 0, 1};
    auto* fan = root.AddNew<TColourFan>();
    fan->Material().VertexColors = lit ? TVertexColors::Lit : TVertexColors::Unlit;
    fan->Material().Diffuse = {0.2f, 0.8f, 0.2f, 1}; // what vertex colours replace
    auto* lines = root.AddNew<TColourLines>();
    lines->Material().VertexColors = TVertexColors::Unlit;

    TSceneViewer viewer;
    viewer.Root = &root;
    viewer.Camera = camera;
    viewer.Antialiasing = false;
    viewer.AmbientLevel = 0;
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QImage img = viewer.grabFramebuffer();
    const TViewport view = viewer.Viewport();
    for (int k = 0; k < 5; ++k) {
        const QVector4D want = TColourFan::Colours[k];
        const QPointF at = *view.Project((TColourFan::Pair(k, false) + TColourFan::Pair(k, true)) / 2);
        // Pairs at the fan's ends lie on its edge: look just inside.
        const QPointF inside = at + QPointF(k == 0 ? (eyeZ > 0 ? 1 : -1) : k == 4 ? (eyeZ > 0 ? -1 : 1) : 0, 0);
        const QColor got = img.pixelColor(inside.toPoint());
        if (lit) {
            // Darker, but the same colour: no green from the material's diffuse.
            const float bright = std::max({got.redF(), got.greenF(), got.blueF()});
            const float wantBright = std::max({want.x(), want.y(), want.z()});
            QVERIFY2(bright > 0.1f && bright < wantBright, qPrintable(got.name()));
            QVERIFY2(ColourDistance(got, want * (bright / wantBright)) < 0.12f, qPrintable(got.name()));
        } else {
            QVERIFY2(ColourDistance(got, want) < 0.06f, qPrintable(QString("%1: %2").arg(k).arg(got.name())));
        }
    }
    // The lines in their ends' colours, somewhere within a pixel of them.
    for (const auto& [y, want] : {std::pair{-1.5f, QColor(0, 255, 255)}, std::pair{1.5f, QColor(255, 0, 255)}}) {
        const QPoint at = view.Project({0.5f, y, 0})->toPoint();
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            found = img.pixelColor(at + QPoint(0, dy)) == want;
        QVERIFY2(found, qPrintable(img.pixelColor(at).name()));
    }
}

void TestSceneRender::faceGroupsDrawInTheirOwnMaterials() {
    TMaterialLibrary lib;
    AddCourseMaterials(lib);
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    camera->SetPosition(0, 0, 5);
    camera->TargetObject = &root;
    auto* light = camera->AddNew<TLight>();
    light->SpotDirection = {0, 0, 1};
    auto* needle = root.AddNew<TNeedle>();
    needle->MaterialName = "Blue";
    for (int slot : {0, 1}) {
        TFaceMaterial& half = needle->FaceMaterial(slot);
        half.SetColor({0, 0, 0, 1});
        half.Specular = QVector4D(0, 0, 0, 1);
        half.Emission = slot == 0 ? QVector4D(1, 0, 0, 1) : QVector4D(1, 1, 1, 1);
    }
    TSceneViewer viewer;
    viewer.Root = &root;
    viewer.Camera = camera;
    viewer.Library = &lib;
    viewer.Antialiasing = false;
    viewer.resize(300, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QImage img = viewer.grabFramebuffer();
    const TViewport view = viewer.Viewport();
    const QColor north = At(img, *view.Project({0, 0.4f, 0.05f}));
    const QColor south = At(img, *view.Project({0, -0.4f, 0.05f}));
    const QColor dial = At(img, *view.Project({0.6f, 0.3f, 0}));
    QVERIFY2(north.red() > 240 && north.green() < 20 && north.blue() < 20, qPrintable(north.name()));
    QVERIFY2(south.red() > 240 && south.green() > 240 && south.blue() > 240, qPrintable(south.name()));
    QVERIFY2(dial.blue() > dial.red() + 40, qPrintable(dial.name())); // the object's own "Blue"
    QVERIFY(lib.Find("Blue")->Emission == QVector4D(0, 0, 0, 1));
}

void TestSceneRender::objectsGoneReleaseTheirUploads() {
    // A topic is built afresh on every visit, with new materials and new
    // geometry: what the old build uploaded must not stay behind.
    TDummyCube root;
    TSceneViewer viewer;
    QVERIFY(ShowScene(viewer, root, AddCamera(root, 6), QSize(160, 120)));
    QImage map(64, 32, QImage::Format_RGB32);
    map.fill(Qt::darkGreen);
    for (int visit = 0; visit < 3; ++visit) {
        auto* topic = root.AddNew<TDummyCube>();
        for (int i = 0; i < 2; ++i) {
            auto* globe = topic->AddNew<TSphere>();
            globe->SetPosition(i * 1.5f - 0.75f, 0, 0);
            globe->Material().SetTexture(map);
        }
        viewer.MeasureFrameTime(2);
        QCOMPARE(viewer.UploadedTextureCount(), 2); // the earlier builds' pictures are gone
        root.TakeChild(topic->IndexInParent());
        viewer.MeasureFrameTime(190); // past the 120 frames, and a release on the way
    }
    QCOMPARE(viewer.UploadedTextureCount(), 0);
    QCOMPARE(viewer.UploadedMeshCount(), 0);
    // A topic taken down lets go at once, drawn frames or not.
    auto* globe = root.AddNew<TSphere>();
    globe->Material().SetTexture(map);
    viewer.MeasureFrameTime(1);
    QCOMPARE(viewer.UploadedTextureCount(), 1);
    viewer.ReleaseGpuData();
    QCOMPARE(viewer.UploadedTextureCount(), 0);
    QCOMPARE(viewer.UploadedMeshCount(), 0);
}

void TestSceneRender::movingCopiesKeepOneUpload() {
    // Copies drawn as one mesh are merged again whenever one moves (balls
    // that jiggle: every frame); each merge's upload replaces the last.
    TDummyCube root;
    TSceneViewer viewer;
    QVERIFY(ShowScene(viewer, root, AddCamera(root, 8), QSize(160, 120)));
    auto* ball = root.AddNew<TSphere>();
    ball->SetRadius(0.3f);
    std::vector<TProxy*> copies;
    for (int i = 0; i < 12; ++i) {
        auto* copy = root.AddNew<TProxy>();
        copy->Master = ball;
        copy->ObjectsOnly = true;
        copy->SetPosition(float(i % 4) - 1.5f, float(i / 4) - 1, 0);
        copies.push_back(copy);
    }
    for (int frame = 0; frame < 50; ++frame) {
        copies[frame % 12]->SetPosition(copies[frame % 12]->Position() + QVector3D(0, 0, 0.01f));
        viewer.MeasureFrameTime(1);
        QVERIFY2(viewer.UploadedMeshCount() <= 1, qPrintable(QString::number(viewer.UploadedMeshCount())));
    }
}

void TestSceneRender::mergedCopiesLookLikeSeparateShapes() {
    // Twelve copies of a ball are drawn as one mesh, their faces turned
    // away from the eye left out of it; twelve balls of their own are drawn
    // one by one with OpenGL culling. The camera is close and off to a
    // side, so that perspective turns different faces to different balls.
    const auto draw = [](bool copies) {
        TDummyCube root;
        TSceneViewer viewer;
        viewer.Antialiasing = false;
        auto* camera = AddCamera(root, 4);
        camera->SetPosition(2, 1.5f, 3);
        if (!ShowScene(viewer, root, camera, QSize(240, 180)))
            return QImage();
        TMaterial look;
        look.Ambient = {0.3f, 0.3f, 0.6f, 1};
        look.Diffuse = {0.5f, 0.5f, 0.5f, 1};
        look.Specular = {0.8f, 0.8f, 0.8f, 1};
        look.Shininess = 100;
        auto* light = camera->AddNew<TLight>();
        light->SetPosition(10, 10, 10);
        AddTwelveBalls(root, copies, 0.45f, -0.7f, look);
        return viewer.Snapshot();
    };
    const QImage merged = draw(true), separate = draw(false);
    QVERIFY(!merged.isNull() && !separate.isNull());
    QCOMPARE(merged.size(), separate.size());
    // Placed by the processor or by OpenGL, a vertex may land a rounding
    // apart: a few edge pixels may differ, a left-out face would not.
    int differing = 0, lit = 0;
    for (int y = 0; y < merged.height(); ++y)
        for (int x = 0; x < merged.width(); ++x) {
            lit += qGray(separate.pixel(x, y)) > 10;
            const QColor a = merged.pixelColor(x, y), b = separate.pixelColor(x, y);
            differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                   std::abs(a.blue() - b.blue())}) > 8;
        }
    QVERIFY2(lit > 4000, qPrintable(QString::number(lit)));
    QVERIFY2(differing < lit / 200, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(lit)));
}

void TestSceneRender::farCopiesMergedFromACoarserMesh() {
    // The merge follows the copies' size on the screen, both ways.
    TDummyCube root;
    auto* ball = root.AddNew<TSphere>();
    ball->SetSlices(10);
    ball->SetStacks(10);
    for (int i = 0; i < 10; ++i) {
        auto* copy = root.AddNew<TProxy>();
        copy->Master = ball;
        copy->ObjectsOnly = true;
        copy->SetPosition(float(i), 0, 0);
    }
    std::vector<TDrawItem> items;
    CollectDrawItems(&root, nullptr, items);
    std::vector<const TDrawItem*> group;
    for (const TDrawItem& item : items)
        if (item.Object == ball)
            group.push_back(&item);
    QCOMPARE(group.size(), std::size_t(11)); // the ball and its copies
    TGpuCache cache; // no context: nothing is uploaded
    const QVector3D eye(4.5f, 0, 100);
    const auto triangles = [&](float pixels) { return cache.Merged(group, eye, pixels)->Geometry().TriangleCount(); };
    const std::size_t nearBy = triangles(30), far = triangles(6.4f), nearAgain = triangles(30);
    // About half of each ball faces the eye: 100 of 200 triangles, 48 of 96.
    QVERIFY2(nearBy >= 1000 && nearBy <= 1200, qPrintable(QString::number(nearBy)));
    QVERIFY2(far >= 470 && far <= 580, qPrintable(QString::number(far)));
    QCOMPARE(nearAgain, nearBy);
}

void TestSceneRender::smallCopiesKeepTheirOutline() {
    // Balls under 8 pixels in radius: twelve copies merged from the coarser
    // mesh against twelve balls drawn in full, flat white on black.
    const auto draw = [](bool copies) {
        TDummyCube root;
        TSceneViewer viewer;
        viewer.Antialiasing = false;
        viewer.AmbientLevel = 0;
        auto* camera = AddCamera(root, 4);
        camera->SetPosition(1, 0.5f, 4);
        if (!ShowScene(viewer, root, camera, QSize(240, 180)))
            return QImage();
        TMaterial white;
        white.Ambient = white.Diffuse = white.Specular = {0, 0, 0, 1};
        white.Emission = {1, 1, 1, 1};
        AddTwelveBalls(root, copies, 0.2f, -0.5f, white);
        return viewer.Snapshot();
    };
    const QImage merged = draw(true), full = draw(false);
    QVERIFY(!merged.isNull() && !full.isNull());
    int litMerged = 0, litFull = 0, differing = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const bool a = qGray(merged.pixel(x, y)) > 127, b = qGray(full.pixel(x, y)) > 127;
            litMerged += a;
            litFull += b;
            differing += a != b;
        }
    // Twelve discs of 4 to 6 pixels in radius; an outline within half a
    // pixel changes a thin ring of each, a missing or misplaced ball far more.
    QVERIFY2(litFull > 500 && litFull < 1500, qPrintable(QString::number(litFull)));
    QVERIFY2(std::abs(litMerged - litFull) < litFull / 10, qPrintable(QStringLiteral("%1 against %2").arg(litMerged).arg(litFull)));
    QVERIFY2(differing < litFull / 6, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(litFull)));
}

void TestSceneRender::multisampledFramesSmoothEdges() {
    // A flat white square turned on black: with multisampling its edges
    // take greys between the two; without, every pixel is one or the other.
    TDummyCube root;
    TSceneViewer viewer;
    viewer.AmbientLevel = 0;
    QVERIFY(ShowScene(viewer, root, AddCamera(root, 5), QSize(200, 150)));
    if (!viewer.MultisampleAvailable())
        QSKIP("this OpenGL driver draws no multisampled pictures");
    auto* square = root.AddNew<TCube>();
    square->SetSize(2, 2, 0.1f);
    square->SetRollAngle(20);
    square->Material().Ambient = {0, 0, 0, 1};
    square->Material().Diffuse = {0, 0, 0, 1};
    square->Material().Specular = {0, 0, 0, 1};
    square->Material().Emission = {1, 1, 1, 1};
    const auto greys = [&viewer] {
        const QImage img = viewer.Snapshot();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) > 20 && qGray(img.pixel(x, y)) < 235;
        return n;
    };
    QVERIFY2(greys() > 40, "multisampled edges");
    QVERIFY(viewer.LastFrameMultisampled());
    viewer.Antialiasing = false;
    QCOMPARE(greys(), 0);
    QVERIFY(!viewer.LastFrameMultisampled());

    // A new scene's first frame goes out plain, and the smooth one follows
    // by itself.
    viewer.Antialiasing = true;
    viewer.ReleaseGpuData();
    QList<bool> multisampled;
    connect(&viewer, &QOpenGLWindow::frameSwapped, this, [&] { multisampled << viewer.LastFrameMultisampled(); });
    viewer.update();
    QTRY_VERIFY(multisampled.size() >= 2);
    QCOMPARE(multisampled.mid(0, 2), (QList<bool>{false, true}));
}

// An animation started before its view was ever shown (no surface yet)
// draws nothing, where it used to crash making the context current, and
// runs once the view is on the screen.
void TestSceneRender::animationOfAViewNeverShownWaitsForIt() {
    TDummyCube root;
    TSceneViewer viewer;
    TCamera* camera = AddCamera(root, 5);
    viewer.Root = &root;
    viewer.Camera = camera;
    viewer.resize(200, 150);
    QSignalSpy swapped(&viewer, &QOpenGLWindow::frameSwapped);
    viewer.Cadencer()->SetEnabled(true);
    viewer.RequestFrame();
    QTest::qWait(200);
    QCOMPARE(swapped.count(), 0);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTRY_VERIFY(swapped.count() >= 3);
    viewer.Cadencer()->SetEnabled(false);
}

void TestSceneRender::heldFramesWaitForTheResume() {
    TDummyCube root;
    TSceneViewer viewer;
    QVERIFY(ShowScene(viewer, root, AddCamera(root, 5), QSize(200, 150)));
    TSceneCadencer* cadencer = viewer.Cadencer();
    int frames = 0;
    connect(cadencer, &TSceneCadencer::Progress, this, [&frames] { ++frames; });
    cadencer->Hold(1000);
    QVERIFY(!cadencer->Holding()); // nothing animates, nothing asked for: nothing to hold
    // A still view's frame asked for (the last of a drag) waits for the
    // page's decision too, and is drawn when it comes.
    int swapped = 0;
    connect(&viewer, &QOpenGLWindow::frameSwapped, this, [&swapped] { ++swapped; });
    viewer.RequestFrame();
    cadencer->Hold(60000);
    QVERIFY(cadencer->Holding());
    QTest::qWait(200);
    QCOMPARE(swapped, 0);
    cadencer->Resume();
    QTRY_COMPARE(swapped, 1);
    cadencer->SetEnabled(true);
    QTRY_VERIFY(frames >= 2);

    // The frame already asked for waits as well: a click's page is decided
    // without a frame drawn first.
    cadencer->Hold(60000);
    const int held = frames;
    QTest::qWait(300);
    QCOMPARE(frames, held);
    cadencer->Resume();
    QTRY_VERIFY(frames > held + 2);

    // A wait nobody ends ends at its limit.
    cadencer->Hold(150);
    QTest::qWait(50);
    const int waited = frames;
    QVERIFY(cadencer->Holding());
    QTRY_VERIFY(!cadencer->Holding());
    QTRY_VERIFY(frames > waited + 2);
    cadencer->SetEnabled(false);
}

void TestSceneRender::viewHiddenForAnotherTopicDrawsNothing() {
    // A click on a page of another kind of topic: the frames are held, the
    // view's pane is hidden, then its animation stops. A scene too slow for
    // multisampling in motion would draw its smooth still picture now, for
    // nobody, while the next topic is starting.
    QWidget pane;
    pane.resize(200, 150);
    auto* viewer = new TSceneViewer;
    TDummyCube root;
    viewer->Root = &root;
    viewer->Camera = AddCamera(root, 5);
    QWidget* container = viewer->Container(&pane);
    container->resize(pane.size());
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    int drawn = 0;
    connect(viewer, &QOpenGLWindow::frameSwapped, this, [&drawn] { ++drawn; });
    TSceneCadencer* cadencer = viewer->Cadencer();
    cadencer->SetEnabled(true);
    QTRY_VERIFY(drawn >= 2);
    // Slow frames until a whole window of them has been judged (the view's
    // own frames may have begun the window).
    for (int i = 0; i < 2 * TMotionQuality::kWindow && cadencer->Quality.Multisample(); ++i)
        cadencer->Quality.FrameTook(40, true);
    QVERIFY(!cadencer->Quality.Multisample());

    cadencer->Hold(60000);
    container->hide();
    cadencer->SetEnabled(false);
    const int before = drawn;
    QTest::qWait(300);
    QCOMPARE(drawn, before);
    // Shown again, it draws its still picture.
    container->show();
    QTRY_VERIFY(drawn > before);
    QCOMPARE(viewer->LastFrameMultisampled(), viewer->MultisampleAvailable());

    // The same for a still view's frame held at the click: hidden when the
    // wait ends, it is drawn once the view is shown again.
    for (int settled = -1; settled != drawn;) { // the show's own frames first
        settled = drawn;
        QTest::qWait(200);
    }
    viewer->RequestFrame();
    cadencer->Hold(60000);
    container->hide();
    cadencer->Resume();
    const int still = drawn;
    QTest::qWait(300);
    QCOMPARE(drawn, still);
    container->show();
    QTRY_VERIFY(drawn > still);
}

int main(int argc, char** argv) {
    SetDefaultSceneFormat();
    QApplication app(argc, argv);
    TestSceneRender t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_scenerender.moc"
