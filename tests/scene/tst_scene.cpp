/*
 * Tests the scene library through Qt Test: object transforms and the object tree, generated
 * primitive meshes and their level of detail, materials and textures, picking, projection, camera
 * orbit and the multisampling switch. Each private slot builds its own objects, so no state
 * carries from one test to the next, and each slot ending in _data feeds rows to the slot of the
 * same name. Picking is checked against ExhaustivePick, which tests every triangle under a 3 x 3
 * pixel square, so Pick must find the same nearest object and distance while examining fewer
 * objects. main sets the program's picture memory limit before any slot runs, and the huge-picture
 * test relies on that.
 */
#include "scene/camera.h"
#include "scene/material.h"
#include "scene/motionquality.h"
#include "scene/picking.h"
#include "scene/primitives.h"
#include "scene/solids.h"
#include "scene/texturelevels.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace quarvel;

namespace {
// Two vectors count as equal when the distance between them is under eps, 1e-3 by default, so
// small float error from matrices still passes.
bool Near(const QVector3D& a, const QVector3D& b, float eps = 1e-3f) { return (a - b).length() < eps; }
// Like QVERIFY but for vectors within Near's tolerance, printing both as coordinates on failure;
// the arguments are evaluated several times, so pass expressions without side effects.
#define QVERIFY_NEAR(a, b)                                                                                   \
    QVERIFY2(Near((a), (b)), qPrintable(QStringLiteral("(%1, %2, %3) vs (%4, %5, %6)")                        \
                                            .arg((a).x()).arg((a).y()).arg((a).z())                          \
                                            .arg((b).x()).arg((b).y()).arg((b).z())))
// Degrees to radians with pi as a float literal, e.g. Rad(90) ≈ 1.5708; the scene setters take
// degrees while std::sin and std::cos need radians.
float Rad(float d) { return d * 3.14159265f / 180; }

// A unit box like the circuit switch: front and back faces (+z, -z) in the
// object's material, the sides and a top with a square hole in face
// material 0, and the floor of the recess under the hole in face material 1.
class TTwoToneBox : public TCustomSceneObject {
protected:
    // Each BeginGroup call starts the face group that the following triangles belong to: -1 draws
    // in the object's material, 0 and 1 in face materials. The draw-item and pick tests rely on
    // these three groups.
    void BuildGeometry(TMesh& mesh) override {
        // Each quad gets four vertices of its own that share one flat normal from the winding a,
        // b, c, texture corners (0,0) to (0,1), and two triangles that share the a-c diagonal.
        // Corners must run counter-clockwise seen from outside for the normal to point out.
        auto quad = [&](QVector3D a, QVector3D b, QVector3D c, QVector3D d) {
            const QVector3D n = QVector3D::crossProduct(b - a, c - a).normalized();
            const auto i = mesh.Add(a, n, {0, 0}), j = mesh.Add(b, n, {1, 0}), k = mesh.Add(c, n, {1, 1}),
                       l = mesh.Add(d, n, {0, 1});
            mesh.Triangle(i, j, k);
            mesh.Triangle(i, k, l);
        };
        // h is the half side, making a unit box centred on the origin.
        const float h = 0.5f;
        mesh.BeginGroup(-1);
        quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
        quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
        mesh.BeginGroup(0);
        // Right, left and bottom sides; the top is built below in pieces around the hole.
        quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});
        quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
        quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
        // r is the half side of the hole, so the hole is 0.5 wide; y puts the recess floor 0.1
        // below the top, at 0.4, which the picking rows aim at.
        const float r = 0.25f, y = h - 0.1f;
        // Strip of the top from the front edge back to the hole's front edge at z = r, across the
        // full width.
        quad({-h, h, h}, {h, h, h}, {h, h, r}, {-h, h, r});
        // Strip behind the hole, z from -r to -h, across the full width.
        quad({-h, h, -r}, {h, h, -r}, {h, h, -h}, {-h, h, -h});
        // This piece and the next fill x between the outer edge and the hole for |z| < r, leaving
        // the square |x|, |z| < 0.25 open.
        quad({-h, h, r}, {-r, h, r}, {-r, h, -r}, {-h, h, -r});
        quad({r, h, r}, {h, h, r}, {h, h, -r}, {r, h, -r});
        mesh.BeginGroup(1);
        // The recess floor is the only quad in group 1.
        quad({-r, y, r}, {r, y, r}, {r, y, -r}, {-r, y, -r});
    }
};

// The pick as it was done before bounding volumes and the candidate cap:
// every ray of the square against every triangle of every object.
TPickResult ExhaustivePick(TSceneObject* root, const TMaterialLibrary* lib, const TViewport& view, QPointF pixel) {
    // Flattens the tree into draw items, one per face group of each visible object, as the
    // face-group test counts. Every item is then tested, with no bounding-volume skip.
    std::vector<TDrawItem> items;
    CollectDrawItems(root, lib, items);
    TPickResult result;
    // best starts at the largest float so the first hit always wins; the strict < keeps the first
    // of equal distances.
    float best = std::numeric_limits<float>::max();
    // Nine rays, through the pixel and its eight neighbours one pixel off, which is the square
    // Pick uses by default.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const TRay ray = view.ScreenRay(pixel + QPointF(dx, dy));
            for (const TDrawItem& item : items)
                if (const auto t = RayHitsItem(ray, item); t && *t < best) {
                    best = *t;
                    result.Object = item.PickTarget;
                    result.Distance = *t;
                }
        }
    // With no hit, Object keeps TPickResult's default, which the tests compare with nullptr.
    return result;
}

// Every triangle's normal (from its winding) points away from `centre`,
// and so do the vertex normals.
bool FacesOutward(const TMesh& m, const QVector3D& centre) {
    // Walks the index list three at a time; the i + 2 bound skips a trailing partial triangle, and
    // an empty mesh passes.
    for (std::size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
        const QVector3D a = m.Positions[m.Indices[i]], b = m.Positions[m.Indices[i + 1]],
                        c = m.Positions[m.Indices[i + 2]];
        // The cross product is left unnormalised because only its sign against other vectors
        // matters.
        const QVector3D n = QVector3D::crossProduct(b - a, c - a);
        if (n.lengthSquared() < 1e-12f)
            continue; // degenerate triangles at poles
        // The centroid minus the centre points outward on a convex shape centred there, so a face
        // normal against it means reversed winding.
        const QVector3D mid = (a + b + c) / 3;
        if (QVector3D::dotProduct(n, mid - centre) < 0)
            return false;
        // Only the first vertex of each triangle has its normal checked against the face normal.
        if (QVector3D::dotProduct(m.Normals[m.Indices[i]], n) < 0)
            return false;
    }
    return true;
}
} // namespace

// qExec runs the slots in the order declared here; each slot named *_data supplies the rows that
// QFETCH reads in the slot of the same name.
class TestScene : public QObject {
    Q_OBJECT
private slots:
    void rotations();
    void anglesReadBackAndCompose();
    void childrenInTheParentsFrame();
    void scaleInTheObjectsOwnFrame();
    void treeOperations();
    void sphereGeometry();
    void sphereStepsAtSize_data();
    void sphereStepsAtSize();
    void sphereStepsKeepTheOutlineWithinHalfAPixel();
    void smallSpheresDrawnCoarser_data();
    void smallSpheresDrawnCoarser();
    void sphereDetailHoldsWhileItsSizeJiggles();
    void boxWithFacesLeftOut();
    void facesAwayFromTheEyeDropped_data();
    void facesAwayFromTheEyeDropped();
    void cylinderConeAndInwardNormals();
    void otherPrimitives();
    void geometryRebuiltOnlyAfterAChange();
    void materialsByName();
    void texturesFromFiles();
    void hugePicturesAreRefused();
    void textureLevelsHalveDownToOnePixel_data();
    void textureLevelsHalveDownToOnePixel();
    void textureLevelsAverageFlipAndTakeAlpha();
    void pickingNearestSharedNamesTransparentAndMiss();
    void faceGroupsDrawnInTheirOwnMaterials();
    void pickingAnyFaceGroupGivesTheNamedObject_data();
    void pickingAnyFaceGroupGivesTheNamedObject();
    void ownCopyOfAMaterialLeavesTheSharedOneAlone();
    void pickingFindsTheSameNearestHitAsTestingEverything_data();
    void pickingFindsTheSameNearestHitAsTestingEverything();
    void pickingTestsAtMost64Objects();
    void pickingFollowsChangedGeometry();
    void projectionAndPlane();
    void cameraOrbitAndDistance();
    void multisamplingInMotion_data();
    void multisamplingInMotion();
};

void TestScene::rotations() {
    // A new object looks along +z with up along +y, as the reset check below shows; rolling by -23
    // tips up toward +x, giving (sin 23°, cos 23°, 0) ≈ (0.391, 0.921, 0).
    TDummyCube roll;
    roll.SetRollAngle(-23);
    QVERIFY_NEAR(roll.Up(), QVector3D(std::sin(Rad(23)), std::cos(Rad(23)), 0));

    TDummyCube turn;
    // Turning by -90 swings the direction from +z to -x and local x onto +z.
    turn.SetTurnAngle(-90);
    QVERIFY_NEAR(turn.Direction(), QVector3D(-1, 0, 0));
    QVERIFY_NEAR(turn.AbsoluteMatrix().mapVector(QVector3D(1, 0, 0)), QVector3D(0, 0, 1)); // local x to +z

    TDummyCube pitchDown;
    // Negative pitch looks down: -90 points the direction straight down.
    pitchDown.SetPitchAngle(-90);
    QVERIFY_NEAR(pitchDown.Direction(), QVector3D(0, -1, 0));

    TDummyCube pitchUp;
    pitchUp.SetPitchAngle(90);
    // Pitching up by 90 tips local up from +y onto -z.
    QVERIFY_NEAR(pitchUp.AbsoluteMatrix().mapVector(QVector3D(0, 1, 0)), QVector3D(0, 0, -1));

    // A child at (50, 0, 0) in its parent's frame follows the parent's turn: a = 90 gives (0, 0,
    // -50), and a = 217 gives about (-39.9, 0, 30.1).
    for (float a : {30.f, 90.f, 217.f}) {
        TDummyCube parent;
        TDummyCube* child = parent.AddNew<TDummyCube>();
        child->SetPosition(50, 0, 0);
        parent.SetTurnAngle(a);
        QVERIFY_NEAR(child->AbsolutePosition(), QVector3D(50 * std::cos(Rad(a)), 0, -50 * std::sin(Rad(a))));
    }
}

void TestScene::anglesReadBackAndCompose() {
    TDummyCube o;
    o.SetTurnAngle(30);
    // The setter is absolute: the 30 already applied is taken off first, so the result equals one
    // turn of 50, direction ≈ (0.766, 0, 0.643).
    o.SetTurnAngle(50); // rotates by the difference only
    QCOMPARE(o.TurnAngle(), 50.f);
    QVERIFY_NEAR(o.Direction(), QVector3D(std::sin(Rad(50)), 0, std::cos(Rad(50))));
    // Compose in the order made: turn then pitch differs from pitch then turn.
    TDummyCube a, b;
    // a turns toward +x and then pitches about its turned axes; b pitches first, so the two
    // directions end up apart.
    a.SetTurnAngle(90);
    a.SetPitchAngle(45);
    b.SetPitchAngle(45);
    b.SetTurnAngle(90);
    QVERIFY(!Near(a.Direction(), b.Direction()));
    // The angle read back is the value last set, even after it was composed with a turn.
    QCOMPARE(a.PitchAngle(), 45.f);
    // ResetRotations zeroes every angle and restores the starting axes.
    a.ResetRotations();
    QCOMPARE(a.TurnAngle(), 0.f);
    QCOMPARE(a.PitchAngle(), 0.f);
    QVERIFY_NEAR(a.Direction(), QVector3D(0, 0, 1));
    QVERIFY_NEAR(a.Up(), QVector3D(0, 1, 0));
}

void TestScene::childrenInTheParentsFrame() {
    TDummyCube root;
    auto* parent = root.AddNew<TDummyCube>();
    parent->SetPosition(1, 2, 3);
    parent->SetRollAngle(90); // local x now points along +y
    auto* child = parent->AddNew<TDummyCube>();
    child->SetPosition(2, 0, 0);
    // The child's offset is taken in the parent's rotated frame: (1, 2, 3) + 2·(0, 1, 0) = (1, 4,
    // 3).
    QVERIFY_NEAR(child->AbsolutePosition(), QVector3D(1, 4, 3));
    // The setter takes world coordinates and converts them through the moved, rolled parent, so
    // reading back in world space gives the target exactly.
    child->SetAbsolutePosition(QVector3D(0, 0, 0));
    QVERIFY_NEAR(child->AbsolutePosition(), QVector3D(0, 0, 0));
}

void TestScene::scaleInTheObjectsOwnFrame() {
    TDummyCube o;
    o.SetTurnAngle(90); // local z along world +x
    o.SetScale(QVector3D(1, 1, 3));
    // Scale is applied in the object's own axes before the turn: (0, 0, 1) becomes (0, 0, 3),
    // which the turn carries to (3, 0, 0).
    QVERIFY_NEAR(o.AbsoluteMatrix().map(QVector3D(0, 0, 1)), QVector3D(3, 0, 0));
}

void TestScene::treeOperations() {
    TDummyCube root;
    // Children keep the order they were added in: indices 0, 1, 2.
    for (const char* n : {"a", "switch", "c"})
        root.AddNew<TDummyCube>()->Name = QLatin1String(n);
    QCOMPARE(root.Count(), 3);
    QCOMPARE(root.Child(1)->Name, QStringLiteral("switch"));
    // Index 3 is one past the last child and gives nullptr rather than failing.
    QCOMPARE(root.Child(3), nullptr);
    QCOMPARE(root.FindByName("c"), root.Child(2));
    QCOMPARE(root.Child(2)->IndexInParent(), 2);
    // DeleteChildren empties the list, bringing the count back to zero.
    root.DeleteChildren();
    QCOMPARE(root.Count(), 0);
}

void TestScene::sphereGeometry() {
    TSphere s;
    s.SetRadius(2);
    s.SetSlices(16);
    s.SetStacks(8);
    const TMesh& m = s.Geometry();
    // 16 slices and 8 stacks give a grid with one more vertex than steps each way, 17 × 9 = 153,
    // and two triangles per cell, 256, including the pole triangles that FacesOutward skips.
    QCOMPARE(m.Positions.size(), std::size_t(17 * 9));
    QCOMPARE(m.TriangleCount(), std::size_t(16 * 8 * 2));
    const auto [lo, hi] = m.Bounds();
    QVERIFY_NEAR(lo, QVector3D(-2, -2, -2));
    QVERIFY_NEAR(hi, QVector3D(2, 2, 2));
    QVERIFY(FacesOutward(m, {}));
    // With the centre at the origin and radius 2, each unit normal times 2 must equal its own
    // position.
    for (std::size_t i = 0; i < m.Positions.size(); ++i)
        QVERIFY(Near(m.Normals[i] * 2, m.Positions[i]));
}

void TestScene::sphereStepsAtSize_data() {
    QTest::addColumn<float>("degrees");
    QTest::addColumn<float>("pixels");
    QTest::addColumn<int>("most");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("steps");
    // Columns: degrees of arc, size in pixels, most and least steps, expected steps. The rows
    // agree with the half-pixel rule tested below: at 6.4 px, 8 steps stray 6.4·(1 − cos(π/8)) ≈
    // 0.49 px and 7 would stray ≈ 0.63; half the circle needs half as many, 4.
    QTest::newRow("round, 6.4 px") << 360.f << 6.4f << 100 << 1 << 8;
    QTest::newRow("pole to pole, 6.4 px") << 180.f << 6.4f << 100 << 1 << 4;
    // At 50 px, 23 steps stray ≈ 0.47 px and 22 would stray ≈ 0.51.
    QTest::newRow("round, 50 px") << 360.f << 50.f << 100 << 1 << 23;
    // most caps the result and least raises it, whatever the size asks for.
    QTest::newRow("no more than the sphere has") << 360.f << 50.f << 10 << 1 << 10;
    QTest::newRow("no fewer than the least") << 180.f << 6.4f << 100 << 6 << 6;
    // At sizes too small to need several steps, the result falls to least.
    QTest::newRow("a fifth of a pixel") << 360.f << 0.2f << 100 << 1 << 1;
    QTest::newRow("no size at all") << 360.f << 0.f << 100 << 3 << 3;
}

void TestScene::sphereStepsAtSize() {
    QFETCH(float, degrees);
    QFETCH(float, pixels);
    QFETCH(int, most);
    QFETCH(int, least);
    QFETCH(int, steps);
    QCOMPARE(TSphere::StepsAtSize(degrees, pixels, most, least), steps);
}

void TestScene::sphereStepsKeepTheOutlineWithinHalfAPixel() {
    // Enough steps round the circle that no chord strays half a pixel from
    // it, and one fewer would.
    const double pi = std::acos(-1.0);
    // Sizes from 0.3 px up to 300 px in 7% steps, about a hundred of them; most is set far out of
    // reach so only the rule limits the count.
    for (float pixels = 0.3f; pixels < 300; pixels *= 1.07f) {
        const int n = TSphere::StepsAtSize(360, pixels, 100000, 1);
        // The largest gap in pixels between a chord and its arc, r·(1 − cos(π/n)), when a circle
        // of that size is cut into n steps.
        const auto strays = [pixels, pi](int steps) { return pixels * (1 - std::cos(pi / steps)); };
        // The small tolerance absorbs float rounding at sizes that land right on the limit.
        QVERIFY2(strays(n) <= 0.5 + 1e-4, qPrintable(QStringLiteral("%1 px: %2 steps").arg(pixels).arg(n)));
        // Minimality is checked only above one step, since one step has no fewer to try.
        if (n > 1)
            QVERIFY2(strays(n - 1) > 0.5, qPrintable(QStringLiteral("%1 px: %2 steps").arg(pixels).arg(n)));
    }
}

void TestScene::smallSpheresDrawnCoarser_data() {
    QTest::addColumn<int>("slices");
    QTest::addColumn<int>("stacks");
    QTest::addColumn<float>("pixels");
    QTest::addColumn<int>("triangles"); // 0: the sphere's own geometry
    // At 20 px and at 8.1 px, GeometryAtSize returns null and the full sphere is drawn; from 8 px
    // down it returns a coarser mesh.
    QTest::newRow("near") << 10 << 10 << 20.f << 0;
    QTest::newRow("just over the limit") << 10 << 10 << 8.1f << 0;
    // 9 slices × 6 stacks × 2 = 108 triangles.
    QTest::newRow("at the limit") << 10 << 10 << 8.f << 9 * 6 * 2;
    QTest::newRow("HCMODEL's balls") << 10 << 10 << 6.4f << 8 * 6 * 2;
    // The expected counts show a floor: even at half a pixel the mesh keeps 8 slices and 6 stacks,
    // 96 triangles, and a sphere already at 8 × 6 gets no coarser mesh.
    QTest::newRow("a dot") << 10 << 10 << 0.5f << 8 * 6 * 2;
    QTest::newRow("already as coarse as allowed") << 8 << 6 << 3.f << 0;
    QTest::newRow("fine sphere, far") << 32 << 16 << 4.f << 8 * 6 * 2;
}

void TestScene::smallSpheresDrawnCoarser() {
    QFETCH(int, slices);
    QFETCH(int, stacks);
    QFETCH(float, pixels);
    QFETCH(int, triangles);
    TSphere s;
    s.SetSlices(slices);
    s.SetStacks(stacks);
    s.SetRadius(0.5f);
    // Null means draw the sphere's own Geometry().
    const TMesh* coarse = s.GeometryAtSize(pixels);
    if (triangles == 0) {
        QVERIFY(!coarse);
        return;
    }
    QVERIFY(coarse);
    QCOMPARE(coarse->TriangleCount(), std::size_t(triangles));
    QVERIFY(FacesOutward(*coarse, {}));
    // The coarser mesh follows the sphere's changes.
    s.SetRadius(2);
    coarse = s.GeometryAtSize(pixels);
    QVERIFY(coarse);
    for (std::size_t i = 0; i < coarse->Positions.size(); ++i) {
        QVERIFY(std::abs(coarse->Positions[i].length() - 2) < 1e-4f);
        QVERIFY(Near(coarse->Normals[i] * 2, coarse->Positions[i]));
    }
}

void TestScene::sphereDetailHoldsWhileItsSizeJiggles() {
    // Balls that jiggle about the limit keep one detail, not a new one
    // every frame; a change of a tenth or more chooses again.
    TSphere s;
    s.SetSlices(10);
    s.SetStacks(10);
    // 7.9 px is under the 8 px limit, so a coarse mesh is chosen and the size it was chosen at is
    // kept.
    const TMesh* first = s.GeometryAtSize(7.9f);
    QVERIFY(first);
    const std::size_t triangles = first->TriangleCount();
    // Each size stays within a tenth of 7.9 (8.4/7.9 ≈ 1.06, 7.5/7.9 ≈ 0.95), so the detail holds,
    // even at 8.2 and 8.4 px, where a fresh choice would draw the full sphere.
    for (float pixels : {8.2f, 7.7f, 8.4f, 7.5f}) {
        const TMesh* m = s.GeometryAtSize(pixels);
        QVERIFY2(m, qPrintable(QString::number(pixels)));
        QCOMPARE(m->TriangleCount(), triangles);
    }
    // 9 is 14% above 7.9, so the choice is made again, and over the limit that means the full
    // sphere.
    QVERIFY(!s.GeometryAtSize(9));
    // 8.2 is now within a tenth of 9, so the full sphere holds, the opposite of the answer at 8.2
    // above.
    QVERIFY(!s.GeometryAtSize(8.2f));
    // 7 is 22% below 9, so the choice is made again and gives a coarse mesh.
    QVERIFY(s.GeometryAtSize(7));
}

void TestScene::boxWithFacesLeftOut() {
    TCube c;
    c.SetSize(2, 4, 6);
    // Six faces of two triangles each; the upper bound is half of each size, so the box is centred
    // on the origin.
    QCOMPARE(c.Geometry().TriangleCount(), std::size_t(12));
    QVERIFY(FacesOutward(c.Geometry(), {}));
    QVERIFY_NEAR(c.Geometry().Bounds().second, QVector3D(1, 2, 3));
    // The parts form a bit mask; clearing two flags leaves four faces, 8 triangles, and no normal
    // pointing along +y or +z.
    c.SetParts(TCube::All & ~TCube::Top & ~TCube::Front);
    QCOMPARE(c.Geometry().TriangleCount(), std::size_t(8));
    for (const QVector3D& n : c.Geometry().Normals) {
        QVERIFY(!Near(n, QVector3D(0, 1, 0)));
        QVERIFY(!Near(n, QVector3D(0, 0, 1)));
    }
}

void TestScene::facesAwayFromTheEyeDropped_data() {
    QTest::addColumn<QVector3D>("eye");
    QTest::addColumn<int>("kept"); // of the 12 triangles of a 2 x 2 x 2 box
    // From straight in front only the front face's two triangles stay.
    QTest::newRow("in front") << QVector3D(0, 0, 10) << 2;
    // A corner sees three faces; an edge, the next row, sees two: the bottom and the front.
    QTest::newRow("off a corner") << QVector3D(10, 10, 10) << 6;
    QTest::newRow("off an edge") << QVector3D(0, -5, 5) << 4;
    // The eye is in front of the front plane z = 1 but within the box's x and y range, so only the
    // front stays.
    QTest::newRow("close, in perspective") << QVector3D(0.5f, 0.5f, 1.5f) << 2;
    QTest::newRow("in its face's plane") << QVector3D(0, 0, 1) << 2; // the front, edge-on: left to OpenGL
    // From inside, all 12 triangles are dropped.
    QTest::newRow("inside") << QVector3D(0.2f, -0.3f, 0.1f) << 0;
}

void TestScene::facesAwayFromTheEyeDropped() {
    QFETCH(QVector3D, eye);
    QFETCH(int, kept);
    TCube box;
    box.SetSize(2, 2, 2);
    // A copy, so dropping faces leaves the box's own geometry untouched.
    TMesh m = box.Geometry();
    // DropFacesAwayFrom returns how many triangles it removed and leaves the rest in the mesh.
    QCOMPARE(m.DropFacesAwayFrom(eye), std::size_t(12 - kept));
    QCOMPARE(m.TriangleCount(), std::size_t(kept));
    // What stays is what faces the eye (or lies in a plane through it).
    for (std::size_t t = 0; t < m.Indices.size(); t += 3) {
        const QVector3D a = m.Positions[m.Indices[t]];
        const QVector3D n = QVector3D::crossProduct(m.Positions[m.Indices[t + 1]] - a, m.Positions[m.Indices[t + 2]] - a);
        // Each kept triangle has n·(eye − a) ≥ 0 within the tolerance; an edge-on face gives zero.
        QVERIFY(QVector3D::dotProduct(n, eye - a) > -1e-4f);
    }
}

void TestScene::cylinderConeAndInwardNormals() {
    TCylinder c;
    c.SetRadius(1);
    c.SetHeight(2);
    c.SetSlices(12);
    c.SetStacks(3);
    const TMesh& m = c.Geometry();
    // 12 slices × 3 stacks × 2 = 72 side triangles, plus 2 × 12 × 2 = 48 for the two ends: 120.
    QCOMPARE(m.TriangleCount(), std::size_t(12 * 3 * 2 + 2 * 12 * 2));
    QVERIFY(FacesOutward(m, {}));
    // A height of 2 spans y from -1 to 1, so the axis runs along y and is centred on the origin.
    QVERIFY_NEAR(m.Bounds().first, QVector3D(-1, -1, -1));
    // Turned inward, the mesh fails FacesOutward on its winding or its vertex normals.
    c.SetNormalsInward(true);
    QVERIFY(!FacesOutward(c.Geometry(), {}));

    TCone cone;
    cone.SetBottomRadius(1);
    cone.SetHeight(2);
    const TMesh& cm = cone.Geometry();
    QVERIFY_NEAR(cm.Bounds().second, QVector3D(1, 1, 1)); // apex at +height/2
    QVERIFY(FacesOutward(cm, {}));
    // Side normals lean up on a cone.
    QVERIFY(cm.Normals.front().y() > 0.3f);
}

void TestScene::otherPrimitives() {
    TDisk disk;
    // Inner radius 0.5, outer radius 1.
    disk.SetRadii(0.5f, 1);
    for (const QVector3D& n : disk.Geometry().Normals)
        QVERIFY_NEAR(n, QVector3D(0, 0, 1));
    // A centre below the disk passes FacesOutward only if every triangle faces +z.
    QVERIFY(FacesOutward(disk.Geometry(), QVector3D(0, 0, -1)));

    TTorus torus;
    torus.SetRadii(2, 0.5f);
    const auto [lo, hi] = torus.Geometry().Bounds();
    // The torus lies in the xy plane: 2 + 0.5 = 2.5 out in x and y, ±0.5 in z.
    QVERIFY_NEAR(hi, QVector3D(2.5f, 2.5f, 0.5f));
    QVERIFY_NEAR(lo, QVector3D(-2.5f, -2.5f, -0.5f));

    TAnnulus ring;
    ring.SetRadii(0.5f, 1, 0.5f, 1);
    ring.SetHeight(1);
    ring.SetSlices(10);
    // 80 triangles: four bands of 10 slices, two triangles each.
    QCOMPARE(ring.Geometry().TriangleCount(), std::size_t(4 * 10 * 2));

    TPlane plane;
    plane.SetSize(4, 2);
    plane.SetTiles(3, 2);
    // Tiles add no triangles; they scale texture coordinates, vertex 2 carrying (3, 2), so the
    // picture repeats 3 times across and twice down.
    QCOMPARE(plane.Geometry().TriangleCount(), std::size_t(2));
    QCOMPARE(plane.Geometry().TexCoords[2], QVector2D(3, 2));

    TLines line;
    line.SetNodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // Three nodes make a line strip of three indices, one per node.
    QCOMPARE(line.Geometry().Kind, TMesh::TKind::LineStrip);
    QCOMPARE(line.Geometry().Indices.size(), std::size_t(3));

    TPoints pts;
    // One colour for two points still gives a colour per point, the second also red, stored as
    // RGBA floats.
    pts.SetPoints({{0, 0, 0}, {1, 1, 1}}, {Qt::red});
    QCOMPARE(pts.Geometry().Colors.size(), std::size_t(2));
    QCOMPARE(pts.Geometry().Colors[1], QVector4D(1, 0, 0, 1));
}

void TestScene::geometryRebuiltOnlyAfterAChange() {
    TSphere s;
    const TMesh* first = &s.Geometry();
    // Comparing array addresses shows whether the mesh was rebuilt.
    const auto* data = first->Positions.data();
    QCOMPARE(s.Geometry().Positions.data(), data); // same arrays, not regenerated
    s.SetRadius(3);
    // The setter marks the geometry stale, so the next Geometry() is rebuilt at radius 3.
    QVERIFY_NEAR(s.Geometry().Bounds().second, QVector3D(3, 3, 3));
}

void TestScene::materialsByName() {
    TMaterialLibrary lib;
    AddCourseMaterials(lib);
    // AddCourseMaterials fills the library with 27 named materials.
    QCOMPARE(lib.Count(), 27);
    QVERIFY(lib.Find("Copper"));
    QVERIFY(!lib.Find("copper")); // names are case-sensitive
    QCOMPARE(lib.Find("Gold")->Shininess, 20.f);
    QVERIFY(lib.Find("Glass")->IsTransparent());
    QVERIFY(lib.Find("Chrome")->SphereMapped && lib.Find("Chrome")->HasTexture());

    TSphere s;
    s.MaterialName = "Red";
    // A name found in the library gives that material, here a red of 0.706.
    QCOMPARE(ResolveMaterial(s, &lib).Diffuse, QVector4D(0.706f, 0, 0, 1));
    s.MaterialName = "NoSuch";
    // An unknown name falls back to the library default, not to the object's own material.
    QCOMPARE(ResolveMaterial(s, &lib).Diffuse, TMaterialLibrary::Default().Diffuse);
    s.MaterialName.clear();
    // With no name the object's own material, reached through Material(), is drawn.
    s.Material().Diffuse = {0, 1, 0, 1};
    QCOMPARE(ResolveMaterial(s, &lib).Diffuse, QVector4D(0, 1, 0, 1));

    // TextureVersion rises on SetTexture, so code comparing it with the version it last saw knows
    // to upload again.
    const quint64 before = lib.Find("Red")->TextureVersion();
    QImage img(4, 4, QImage::Format_RGB32);
    lib.Find("Red")->SetTexture(img);
    QVERIFY(lib.Find("Red")->TextureVersion() > before); // changes reach the renderer
}

void TestScene::texturesFromFiles() {
    QTemporaryDir dir;
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    // Each format is written by QImage and read back by LoadTexture with its size unchanged.
    for (const char* ext : {"png", "jpg", "bmp"}) {
        const QString path = dir.path() + "/t." + ext;
        QVERIFY(img.save(path));
        TMaterial m;
        QVERIFY2(m.LoadTexture(path), ext);
        QCOMPARE(m.Texture.size(), QSize(8, 4));
    }
    TMaterial missing;
    QVERIFY(!missing.LoadTexture(dir.path() + "/none.png"));
    QVERIFY(!missing.HasTexture());
    // A file with a picture's extension but no picture inside must also fail.
    QFile junk(dir.path() + "/junk.jpg");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QVERIFY(!missing.LoadTexture(junk.fileName()));
}

namespace {
// A black PNG of the given size, its rows all zero: tiny on disk, however
// large the picture it declares.
QByteArray BlankPng(quint32 width, quint32 height) {
    // The checksum PNG puts after each chunk, over its type and data, computed bit by bit without
    // a table: it starts at all ones and is inverted at the end.
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (char b : bytes) {
            c ^= quint8(b);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // Big-endian four bytes, as PNG stores its integers.
    const auto be = [](quint32 v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // Length of the data alone, then type and data, then the checksum over type and data.
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be(quint32(data.size())) + body + be(crc(body));
    };
    QByteArray ihdr = be(width) + be(height);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    // Each row is a filter byte followed by 3 bytes per pixel: 3 × 1024 + 1 = 3073 bytes per row
    // at 1024 wide. All zeros, so it compresses to almost nothing.
    const QByteArray rows(qsizetype(3 * width + 1) * height, '\0');
    // qCompress puts a 4-byte length before its zlib stream; mid(4) drops it, leaving the stream
    // IDAT holds.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", qCompress(rows).mid(4)) +
           chunk("IEND", {});
}
} // namespace

void TestScene::hugePicturesAreRefused() {
    // 5000 x 5000 takes 100 MB as a picture of 32-bit pixels: under Qt's own
    // limit (128 MB in Qt 6.4), over the program's.
    QTemporaryDir dir;
    // 1024 × 1024 at 4 bytes is 4 MB and loads; 5000 must be refused by the limit
    // LimitPictureMemory set in main.
    for (const auto& [side, loads] : {std::pair{1024u, true}, std::pair{5000u, false}}) {
        QFile f(dir.filePath(QStringLiteral("blank%1.png").arg(side)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(BlankPng(side, side));
        f.close();
        TMaterial m;
        // A refused picture makes LoadTexture return false, just as a missing file does.
        QCOMPARE(m.LoadTexture(f.fileName()), loads);
    }
}

void TestScene::textureLevelsHalveDownToOnePixel_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mipmapped");
    QTest::addColumn<QList<QSize>>("levels");
    // Each level halves both sides, rounding down and stopping at 1 while the longer side goes on:
    // 2048 × 1024 down to 2 × 1 and then 1 × 1, 12 levels.
    QTest::newRow("2048 x 1024 (the Earth)") << QSize(2048, 1024) << true
        << QList<QSize>{{2048, 1024}, {1024, 512}, {512, 256}, {256, 128}, {128, 64}, {64, 32},
                        {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}};
    // 5 / 2 → 2 and 3 / 2 → 1, then 1 × 1.
    QTest::newRow("odd sides round down") << QSize(5, 3) << true << QList<QSize>{{5, 3}, {2, 1}, {1, 1}};
    QTest::newRow("a column") << QSize(1, 4) << true << QList<QSize>{{1, 4}, {1, 2}, {1, 1}};
    QTest::newRow("one pixel") << QSize(1, 1) << true << QList<QSize>{{1, 1}};
    // Without mipmapping only the picture itself is returned.
    QTest::newRow("not mipmapped") << QSize(64, 64) << false << QList<QSize>{{64, 64}};
}

void TestScene::textureLevelsHalveDownToOnePixel() {
    QFETCH(QSize, size);
    QFETCH(bool, mipmapped);
    QFETCH(QList<QSize>, levels);
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    // With false as the second argument pixels stay opaque, as the QColor comparison below needs
    // alpha 255.
    const std::vector<QImage> got = TextureLevels(picture, false, mipmapped);
    QCOMPARE(int(got.size()), int(levels.size()));
    for (std::size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].size(), levels[int(i)]);
        // Every level comes out as RGBA8888, whatever the input format.
        QCOMPARE(got[i].format(), QImage::Format_RGBA8888);
        QCOMPARE(got[i].pixelColor(got[i].width() - 1, got[i].height() - 1), QColor(10, 200, 30)); // a plain picture stays plain
    }
    // A null picture yields no levels at all.
    QVERIFY(TextureLevels(QImage(), false, true).empty());
}

void TestScene::textureLevelsAverageFlipAndTakeAlpha() {
    // Top row black and white, bottom row red and blue.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::black);
    picture.setPixelColor(1, 0, Qt::white);
    picture.setPixelColor(0, 1, Qt::red);
    picture.setPixelColor(1, 1, Qt::blue);
    // Alpha from brightness, mipmapped: a 2 × 2 picture gives two levels.
    const std::vector<QImage> levels = TextureLevels(picture, true, true);
    QCOMPARE(int(levels.size()), 2);
    // OpenGL reads the bottom row first.
    QCOMPARE(levels[0].pixelColor(0, 0).rgb(), QColor(Qt::red).rgb());
    QCOMPARE(levels[0].pixelColor(1, 1).rgb(), QColor(Qt::white).rgb());
    // Alpha is the brightness: 30% red, 59% green, 11% blue.
    QCOMPARE(levels[0].pixelColor(0, 1).alpha(), 0);
    QCOMPARE(levels[0].pixelColor(1, 1).alpha(), 255);
    // Red: 0.30 × 255 = 76.5 → 76; blue: 0.11 × 255 ≈ 28.
    QCOMPARE(levels[0].pixelColor(0, 0).alpha(), 76);
    QCOMPARE(levels[0].pixelColor(1, 0).alpha(), 28);
    // The next level: the mean of the four, rounded.
    const QColor mean = levels[1].pixelColor(0, 0);
    // Adding 2 before dividing by 4 rounds to nearest: red (510 + 2) / 4 = 128, green 64, blue
    // 128, alpha (359 + 2) / 4 = 90.
    QCOMPARE(mean.red(), (0 + 255 + 255 + 0 + 2) / 4);
    QCOMPARE(mean.green(), (0 + 255 + 0 + 0 + 2) / 4);
    QCOMPARE(mean.blue(), (0 + 255 + 0 + 255 + 2) / 4);
    QCOMPARE(mean.alpha(), (0 + 255 + 76 + 28 + 2) / 4);
}

void TestScene::pickingNearestSharedNamesTransparentAndMiss() {
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    // The camera sits on +z and aims at the root's origin.
    camera->SetPosition(0, 0, 10);
    camera->TargetObject = &root;
    auto* front = root.AddNew<TSphere>();
    front->Name = "switch";
    front->SetPosition(0, 0, 2);
    auto* back = root.AddNew<TSphere>();
    back->Name = "switch"; // names may repeat: the object hit is returned
    back->SetPosition(0, 0, -2);
    auto* glass = root.AddNew<TCube>();
    glass->Name = "glass";
    glass->MaterialName = "Glass";
    glass->SetPosition(3, 0, 0);
    TMaterialLibrary lib;
    AddCourseMaterials(lib);
    // A 400 × 300 viewport with a 76.26 degree field of view, the same in every picking test.
    const TViewport view{camera, QSize(400, 300), 76.26f};

    const auto centre = view.Project(QVector3D(0, 0, 0));
    QVERIFY(centre);
    // The origin projects exactly to the centre pixel.
    QCOMPARE(*centre, QPointF(200, 150));
    TPickResult hit = Pick(&root, &lib, view, *centre);
    QCOMPARE(hit.Object, front);
    // The near surface of the front ball lies 7.5 from the camera, 10 − 2.5, so its default radius
    // is 0.5; the tolerance allows for facets.
    QVERIFY(std::abs(hit.Distance - 7.5f) < 0.05f);

    // Hidden objects are skipped, letting the ray reach the back ball.
    front->Visible = false;
    QCOMPARE(Pick(&root, &lib, view, *centre).Object, back);

    hit = Pick(&root, &lib, view, *view.Project(QVector3D(3, 0, 0)));
    // A transparent material does not stop the glass box from being picked.
    QCOMPARE(hit.Object, glass);

    // Near the corner nothing is hit, so Object comes back null.
    QCOMPARE(Pick(&root, &lib, view, QPointF(5, 5)).Object, nullptr);
    // The 3 x 3 square: a pixel just off the sphere's edge still hits it.
    front->Visible = true;
    back->Visible = false;
    QPointF off = *centre;
    // Steps right a quarter pixel at a time while a pick with 1 as the last argument still hits
    // the front ball, stopping at the first spot where it misses.
    while (Pick(&root, &lib, view, off, 1).Object == front)
        off += QPointF(0.25, 0);
    // Makes sure the walk stopped on the ball's edge and did not run on across the screen.
    QVERIFY(off.x() < 300);
    QCOMPARE(Pick(&root, &lib, view, off, 1).Object, nullptr);
    // The default pick at the same spot still hits, because its square reaches back onto the ball;
    // three pixels further on, the whole square is off it.
    QCOMPARE(Pick(&root, &lib, view, off).Object, front);
    QCOMPARE(Pick(&root, &lib, view, off + QPointF(3, 0)).Object, nullptr);
}

void TestScene::faceGroupsDrawnInTheirOwnMaterials() {
    TMaterialLibrary lib;
    AddCourseMaterials(lib);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    // A library material with a texture for the box to use, which the face groups then override.
    lib.Add("Pictured").SetTexture(picture);
    TDummyCube root;
    auto* box = root.AddNew<TTwoToneBox>();
    box->MaterialName = "Pictured";
    // SetColor returns the material, so Textured can be set in the same statement; group 0 drops
    // the picture.
    box->FaceMaterial(0).SetColor({0.8471f, 0.8471f, 0.749f, 1}).Textured = false;
    box->FaceMaterial(1).SetColor({0.6f, 0.6f, 0.6f, 1});
    box->FaceMaterial(1).Specular = QVector4D(0.6f, 0.6f, 0.6f, 1);
    box->FaceMaterial(1).Shininess = 128;
    box->FaceMaterial(1).Textured = false;

    std::vector<TDrawItem> items;
    CollectDrawItems(&root, &lib, items);
    // One draw item per face group, in the order -1, 0, 1.
    QCOMPARE(items.size(), std::size_t(3));
    const TMesh& mesh = box->Geometry();
    std::uint32_t covered = 0;
    for (const TDrawItem& item : items) {
        QCOMPARE(item.Object, box);
        QCOMPARE(item.PickTarget, box);
        // Each item's first index is the sum of the earlier counts from Range(mesh).second, so the
        // groups are contiguous and together cover every index.
        QCOMPARE(item.FirstIndex, covered); // the groups follow each other and cover the mesh
        covered += item.Range(mesh).second;
    }
    QCOMPARE(covered, std::uint32_t(mesh.Indices.size()));
    // Group -1 draws the library material itself, by the same pointer.
    QCOMPARE(items[0].Material, lib.Find("Pictured"));
    // Group 0 draws its own material: no texture, ambient from SetColor.
    QVERIFY(!items[1].Material->HasTexture());
    QCOMPARE(items[1].Material->Ambient, QVector4D(0.8471f, 0.8471f, 0.749f, 1));
    QCOMPARE(items[2].Material->Specular, QVector4D(0.6f, 0.6f, 0.6f, 1));
    QCOMPARE(items[2].Material->Shininess, 128.f);
    QVERIFY(lib.Find("Pictured")->HasTexture()); // the shared material keeps its picture

    // What a group does not replace follows the object's material.
    box->MaterialName = "Glass";
    items.clear();
    CollectDrawItems(&root, &lib, items);
    // Group 0 turns transparent from Glass even though SetColor gave alpha 1: only what a group
    // sets replaces the object's material.
    QVERIFY(items[1].Material->IsTransparent());
    // Group 1 keeps the diffuse it set through SetColor.
    QCOMPARE(items[2].Material->Diffuse, QVector4D(0.6f, 0.6f, 0.6f, 1));

    // A proxy drawing the box in its own material: the box's groups go over
    // the proxy's material there, while the box itself keeps its own.
    auto* proxy = root.AddNew<TProxy>();
    proxy->Master = box;
    proxy->UseMasterMaterial = false;
    proxy->MaterialName = "Red";
    proxy->SetPosition(3, 0, 0);
    items.clear();
    CollectDrawItems(&root, &lib, items);
    // The proxy adds three items after the box's three, one per face group of its master.
    QCOMPARE(items.size(), std::size_t(6));
    // The box's group -1 is still Glass: the proxy's material does not change its master.
    QCOMPARE(items[0].Material, lib.Find("Glass"));
    QVERIFY(items[1].Material->IsTransparent());
    // The proxy's group -1 uses Red.
    QCOMPARE(items[3].Material, lib.Find("Red"));
    QCOMPARE(items[4].Material->Diffuse, QVector4D(0.8471f, 0.8471f, 0.749f, 1));
    // Group 0 now lies over Red, so it is not transparent.
    QVERIFY(!items[4].Material->IsTransparent());
    // Group 1 set no emission, so it takes Red's.
    QCOMPARE(items[5].Material->Emission, lib.Find("Red")->Emission);
    // Items drawn through the proxy pick the proxy, not its master.
    QCOMPARE(items[4].PickTarget, proxy);
}

void TestScene::pickingAnyFaceGroupGivesTheNamedObject_data() {
    QTest::addColumn<QVector3D>("eye");
    QTest::addColumn<QVector3D>("point");
    QTest::addColumn<int>("axis"); // the face's plane: this coordinate of the hit is the point's
    // Points are in the base's frame, where the box sits at the origin: the front at z 0.5, a side
    // at x 0.5, the rim at (0.4, 0.5, 0.4) with |x| > 0.25 outside the hole, and the recess floor
    // at y 0.4 under the hole.
    QTest::newRow("front face, object's material") << QVector3D(0.3f, 0.2f, 6) << QVector3D(0, 0, 0.5f) << 2;
    QTest::newRow("side, face material 0") << QVector3D(6, 0.2f, 0.3f) << QVector3D(0.5f, 0, 0) << 0;
    QTest::newRow("top rim, face material 0") << QVector3D(0.01f, 6, 0.3f) << QVector3D(0.4f, 0.5f, 0.4f) << 1;
    QTest::newRow("recess, face material 1") << QVector3D(0.01f, 6, 0.3f) << QVector3D(0, 0.4f, 0) << 1;
}

void TestScene::pickingAnyFaceGroupGivesTheNamedObject() {
    QFETCH(QVector3D, eye);
    QFETCH(QVector3D, point);
    QFETCH(int, axis);
    TMaterialLibrary lib;
    AddCourseMaterials(lib);
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    camera->SetPosition(eye);
    camera->TargetObject = &root;
    auto* base = root.AddNew<TDummyCube>();
    // The base is moved so that the box does not sit at the world origin.
    base->SetPosition(0.1f, -0.2f, 0);
    auto* box = base->AddNew<TTwoToneBox>();
    box->Name = "switch";
    box->MaterialName = "Metal";
    box->FaceMaterial(0).SetColor({0.8f, 0.8f, 0.7f, 1});
    // Emission on group 1 gives the recess a material of its own.
    box->FaceMaterial(1).Emission = QVector4D(1, 0, 0, 1);
    // An unnamed part inside the box, as a model might add.
    auto* lever = box->AddNew<TCube>();
    lever->SetSize(0.1f, 0.1f, 0.1f);
    const TViewport view{camera, QSize(400, 300), 76.26f};
    // The point goes to world space through the base's matrix before it is projected.
    const QVector3D world = base->AbsoluteMatrix().map(point);
    const TPickResult hit = Pick(&root, &lib, view, *view.Project(world));
    QVERIFY(hit.Object);
    // Whichever group is hit, the result is the box itself, not the unnamed lever inside it.
    QCOMPARE(hit.Object, box);
    QCOMPARE(hit.Object->Name, QStringLiteral("switch"));
    // On the face aimed at, within the pick square of it.
    QVERIFY2(std::abs(hit.Point[axis] - world[axis]) < 1e-3f, qPrintable(QString::number(hit.Point[axis])));
    // 0.08 allows for a neighbouring pixel in the 3 × 3 square giving a nearer hit.
    QVERIFY((hit.Point - world).length() < 0.08f);
}

void TestScene::ownCopyOfAMaterialLeavesTheSharedOneAlone() {
    TMaterialLibrary lib;
    AddCourseMaterials(lib);
    // A copy to compare the library's values with later.
    const TMaterial red = *lib.Find("Red");
    TDummyCube root;
    auto* arm = root.AddNew<TTwoToneBox>();
    arm->MaterialName = "Red";
    auto* wire = root.AddNew<TCube>();
    wire->MaterialName = "Red";
    // OwnCopyOfMaterial copies the library's Red into the arm's own material; changes to it stay
    // with the arm.
    TMaterial& own = arm->OwnCopyOfMaterial(&lib);
    own.Specular = {0.6f, 0.6f, 0.6f, 1};
    own.Shininess = 128;

    const TMaterial* shared = lib.Find("Red");
    QCOMPARE(shared->Specular, red.Specular);
    QCOMPARE(shared->Shininess, red.Shininess);
    // The wire still resolves to the library's material itself.
    QCOMPARE(&ResolveMaterial(*wire, &lib), shared);
    const TMaterial& armDrawn = ResolveMaterial(*arm, &lib);
    // The arm resolves to its copy, the same object that OwnCopyOfMaterial returned.
    QCOMPARE(&armDrawn, &own);
    QCOMPARE(armDrawn.Ambient, red.Ambient); // still red
    QCOMPARE(armDrawn.Diffuse, red.Diffuse);
    QCOMPARE(armDrawn.Specular, QVector4D(0.6f, 0.6f, 0.6f, 1));
    // Changing the library later reaches the wire, not the arm's copy.
    lib.Find("Red")->Diffuse = {1, 0, 0, 1};
    QCOMPARE(ResolveMaterial(*wire, &lib).Diffuse, QVector4D(1, 0, 0, 1));
    QCOMPARE(ResolveMaterial(*arm, &lib).Diffuse, red.Diffuse);

    // Two objects that shared one own material part when one takes a copy.
    auto* a = root.AddNew<TCube>();
    auto* b = root.AddNew<TCube>();
    a->Material().Diffuse = {0, 0, 1, 1};
    // Both cubes now refer to a's own material; b's OwnCopyOfMaterial then gives b a separate one,
    // so a keeps blue.
    b->OwnMaterial = a->OwnMaterial;
    b->OwnCopyOfMaterial(&lib).Diffuse = {0, 1, 0, 1};
    QCOMPARE(ResolveMaterial(*a, &lib).Diffuse, QVector4D(0, 0, 1, 1));
    QCOMPARE(ResolveMaterial(*b, &lib).Diffuse, QVector4D(0, 1, 0, 1));
    // A name the library lacks gives a copy of the default.
    auto* c = root.AddNew<TCube>();
    c->MaterialName = "NoSuch";
    // With no such name, the copy starts from the library default.
    QCOMPARE(c->OwnCopyOfMaterial(&lib).Diffuse, TMaterialLibrary::Default().Diffuse);
}

namespace {
// Scenes for comparing picks; each returns the root and sets the camera.
struct TPickScene {
    // Root owns the camera and every object; Library is filled in the constructor.
    TDummyCube Root;
    TCamera* Camera = nullptr;
    TMaterialLibrary Library;
    TPickScene() {
        AddCourseMaterials(Library);
        // The camera is Child(0), so objects added later start at Child(1).
        Camera = Root.AddNew<TCamera>();
        // Up and to one side at (2, 3, 12), aimed at the root's origin, so rays cross each scene
        // at an angle.
        Camera->SetPosition(2, 3, 12);
        Camera->TargetObject = &Root;
    }
    // Adds a direct child of Root with a position and a name, returning it typed for further
    // setup.
    template <class T> T* Add(QVector3D at, const QString& name) {
        T* o = Root.AddNew<T>();
        o->SetPosition(at);
        o->Name = name;
        return o;
    }
    // A kind that matches no branch leaves only the camera.
    void Build(const QString& kind) {
        if (kind == "row") {
            // Six balls along -z, 2 apart, radius 0.6 up to 1.6, so the farther ones are larger
            // and show behind the nearer.
            for (int i = 0; i < 6; ++i)
                Add<TSphere>({0, 0, -2.0f * i}, QString("ball%1").arg(i))->SetRadius(0.6f + 0.2f * i);
        } else if (kind == "proxies") {
            auto* master = Add<TSphere>({}, "master");
            master->SetRadius(0.2f);
            master->SetSlices(10);
            master->SetStacks(10);
            // The master is hidden; the 500 proxies below refer to it.
            master->Visible = false;
            for (int i = 0; i < 500; ++i) {
                // i % 25 gives 25 columns 0.5 apart from x -6 to 6; i / 25 % 4 gives 4 rows 0.6
                // apart from y -1 to 0.8; i / 100 gives 5 layers 1.5 apart from z -3 to 3.
                auto* p = Add<TProxy>({-6 + (i % 25) * 0.5f, -1 + (i / 25 % 4) * 0.6f, -3 + (i / 100) * 1.5f},
                                      QString("p%1").arg(i));
                p->Master = master;
                p->ObjectsOnly = true;
            }
        } else if (kind == "queue") {
            // One behind another along the line of sight: over a hundred
            // boxes on every ray, the nearest ball among the first.
            auto* master = Add<TSphere>({}, "master");
            master->SetRadius(0.3f);
            master->Visible = false;
            const QVector3D eye = Camera->Position();
            for (int i = 0; i < 120; ++i) {
                // The factor runs from 0.6 down to -0.59, placing the 120 proxies on the line from
                // the eye through the origin, about 0.125 apart, less than the ball's diameter of
                // 0.6, so they overlap.
                auto* p = Add<TProxy>(eye * (0.6f - 0.01f * i), QString("q%1").arg(i));
                p->Master = master;
                p->ObjectsOnly = true;
            }
        } else if (kind == "turned and stretched") {
            auto* cube = Add<TCube>({1, 0, 0}, "cube");
            // Non-uniform scale with a turn and a roll gives a stretched, tilted box whose bounds
            // must follow the whole matrix.
            cube->SetScale(QVector3D(3, 0.3f, 1));
            cube->SetTurnAngle(35);
            cube->SetRollAngle(20);
            auto* group = Add<TDummyCube>({-2, 1, 0}, "group");
            // The torus inherits its group's stretch on top of its own pitch.
            group->SetScale(QVector3D(1, 2, 1));
            auto* torus = group->AddNew<TTorus>();
            torus->Name = "torus";
            torus->SetPitchAngle(70);
        } else if (kind == "flat and glass") {
            auto* floor = Add<TPlane>({0, -1, 0}, "floor");
            floor->SetSize(10, 10);
            floor->SetPitchAngle(-90);
            auto* glass = Add<TSphere>({0, 0, 2}, "glass");
            glass->MaterialName = "Glass";
            auto* disk = Add<TDisk>({2, 0.5f, 1}, "disk");
            disk->SetRadii(0.3f, 0.8f);
        } else if (kind == "face groups") {
            auto* a = Add<TTwoToneBox>({0, 0, 0}, "switch");
            a->SetTurnAngle(30);
            a->SetScale(2);
            auto* b = Add<TTwoToneBox>({0.5f, 0.3f, -1.5f}, "behind");
            b->SetScale(3);
        } else if (kind == "ball and bead") {
            // The big ball's box begins in front of the bead, its surface
            // lies behind it.
            Add<TSphere>({0, 0, 0}, "ball")->SetRadius(3);
            // The bead's centre is about 3.32 from the ball's, 0.32 beyond the ball's radius of 3,
            // so it lies outside the ball but inside the ball's box, which reaches z = 3.
            Add<TSphere>({2.4f, 0, 2.3f}, "bead")->SetRadius(0.2f);
        } else if (kind == "dense coil") {
            auto* coil = Add<TRevolutionSolid>({0.5f, 0, 1}, "coil");
            std::vector<QVector2D> wire;
            for (int i = 0; i <= 8; ++i)
                wire.emplace_back(1.2f + 0.1f * std::cos(i * 0.785f), 0.1f * std::sin(i * 0.785f) - 1.5f);
            coil->SetProfile(wire);
            coil->SetSlices(300);
            // Eight turns in 300 slices, rising 0.3 by the helix setting: many thin triangles
            // packed close together.
            coil->SetSweep(0, 360 * 8);
            coil->SetHelix(0.3f);
            coil->SetPitchAngle(30);
        } else if (kind == "inside a ball") {
            // The centre lies nine tenths of the way to the camera, so the camera is 0.1 × |(2, 3,
            // 12)| ≈ 1.25 from it, inside radius 4, and every ray starts inside the ball.
            auto* ball = Add<TSphere>(Camera->Position() * 0.9f, "around");
            ball->SetRadius(4);
            Add<TCube>({0, 0, 0}, "far");
        }
    }
};
} // namespace

void TestScene::pickingFindsTheSameNearestHitAsTestingEverything_data() {
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QVector3D>("aim"); // when set, the pixel is where this point shows
    // The centre, points near it and (5, 5) by the corner, where most scenes show nothing.
    const QList<QPointF> pixels{{200, 150}, {210, 160}, {140, 120}, {260, 170}, {5, 5}, {320, 200}, {120, 190}};
    // 9 scenes × 7 pixels give 63 rows, with an empty aim so each row's pixel is used.
    for (const char* scene : {"row", "proxies", "queue", "turned and stretched", "flat and glass", "face groups",
                              "ball and bead", "dense coil", "inside a ball"})
        for (const QPointF& px : pixels)
            QTest::addRow("%s at %d,%d", scene, int(px.x()), int(px.y())) << QString(scene) << px << QVector3D();
    // On these rows the pixel comes from projecting aim: the bead's centre, then 0.25 above it,
    // just past its radius of 0.2.
    QTest::newRow("ball and bead, on the bead") << QString("ball and bead") << QPointF() << QVector3D(2.4f, 0, 2.3f);
    QTest::newRow("ball and bead, beside the bead") << QString("ball and bead") << QPointF() << QVector3D(2.4f, 0.25f, 2.3f);
}

void TestScene::pickingFindsTheSameNearestHitAsTestingEverything() {
    QFETCH(QString, scene);
    QFETCH(QPointF, pixel);
    QFETCH(QVector3D, aim);
    TPickScene s;
    s.Build(scene);
    const TViewport view{s.Camera, QSize(400, 300), 76.26f};
    // A null aim means use the row's pixel, so a row could not aim at the origin itself.
    if (!aim.isNull())
        pixel = *view.Project(aim);
    const TPickResult expected = ExhaustivePick(&s.Root, &s.Library, view, pixel);
    const TPickResult got = Pick(&s.Root, &s.Library, view, pixel);
    QCOMPARE(got.Object, expected.Object);
    // Distances are compared relative to their size, within 1e-4 of the expected one.
    if (expected.Object)
        QVERIFY2(std::abs(got.Distance - expected.Distance) < 1e-4f * expected.Distance,
                 qPrintable(QString("%1 vs %2").arg(got.Distance).arg(expected.Distance)));
    // However many objects lie under the square, the number examined stays within the cap and
    // never exceeds the candidates.
    QVERIFY(got.Examined <= kMaxPickCandidates);
    QVERIFY(got.Examined <= got.Candidates);
}

void TestScene::pickingTestsAtMost64Objects() {
    // 100 rings round the line of sight and a ball behind them: every
    // ring's box lies on the rays, no ring is hit.
    TPickScene s;
    // The camera sits on the axis at z 10, so the centre rays run along -z through the rings'
    // holes.
    s.Camera->SetPosition(0, 0, 10);
    for (int i = 0; i < 100; ++i) {
        auto* ring = s.Root.AddNew<TTorus>();
        ring->SetRadii(0.6f, 0.05f);
        // Rings from z 5 down to 0.05, 5 − 0.05 × 99, with a 0.05 tube round a 0.6 circle, so the
        // centre rays pass through every hole.
        ring->SetPosition(0, 0, 5 - 0.05f * i);
    }
    auto* ball = s.Root.AddNew<TSphere>();
    ball->Name = "ball";
    // A default ball at z -5, the only thing the centre rays hit.
    ball->SetPosition(0, 0, -5);
    const TViewport view{s.Camera, QSize(400, 300), 76.26f};
    const QPointF centre(200, 150);
    QCOMPARE(ExhaustivePick(&s.Root, &s.Library, view, centre).Object, ball);
    TPickResult got = Pick(&s.Root, &s.Library, view, centre);
    // 101 candidates: every ring plus the ball.
    QCOMPARE(got.Candidates, 101);
    QCOMPARE(got.Examined, kMaxPickCandidates);
    QCOMPARE(got.Object, nullptr); // the ball lies beyond the 64 nearest rings
    // With fewer rings in the way the ball is reached, and the boxes of
    // everything else keep the rest from being examined at all.
    for (int i = 0; i < 40; ++i)
        s.Root.Child(1 + i)->Visible = false;
    got = Pick(&s.Root, &s.Library, view, centre);
    QCOMPARE(got.Object, ball);
    // 61 examined: the 60 rings still shown plus the ball, all within the cap.
    QCOMPARE(got.Examined, 61);
    // (0, 0.62, 3.0) lies on the tube of the ring at z 5 − 0.05 × 40 = 3.0, which is Child(41).
    got = Pick(&s.Root, &s.Library, view, *view.Project({0, 0.62f, 3.0f}));
    QCOMPARE(got.Object, s.Root.Child(41)); // the nearest ring still shown
    QVERIFY(got.Candidates >= 10);
    // With the nearest hit found early, the remaining candidates go unexamined.
    QVERIFY(got.Examined < got.Candidates);
}

void TestScene::pickingFollowsChangedGeometry() {
    TPickScene s;
    s.Camera->SetPosition(0, 0, 10);
    auto* ball = s.Root.AddNew<TSphere>();
    ball->SetSlices(40);
    ball->SetStacks(30);
    const TViewport view{s.Camera, QSize(400, 300), 76.26f};
    const QPointF centre(200, 150), beside = *view.Project({1.5f, 0, 0});
    // At the default radius of 0.5 the near surface is 9.5 away; 0.08 allows for the facets of a
    // 40 × 30 mesh.
    QVERIFY(std::abs(Pick(&s.Root, &s.Library, view, centre).Distance - 9.5f) < 0.08f);
    QCOMPARE(Pick(&s.Root, &s.Library, view, beside).Object, nullptr);
    // At radius 2 the hit comes at 8, and the point (1.5, 0, 0) now falls inside the outline.
    ball->SetRadius(2);
    QVERIFY(std::abs(Pick(&s.Root, &s.Library, view, centre).Distance - 8) < 0.08f);
    QCOMPARE(Pick(&s.Root, &s.Library, view, beside).Object, ball);
    ball->SetRadius(1);
    // Shrunk to 1, the ball misses beside again: picking follows the current geometry.
    QCOMPARE(Pick(&s.Root, &s.Library, view, beside).Object, nullptr);
}

void TestScene::projectionAndPlane() {
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    // Raised and set back equally, so the camera looks down on the origin at 45°.
    camera->SetPosition(0, 10, 10);
    camera->TargetObject = &root;
    const TViewport view{camera, QSize(640, 480), 76.26f};
    for (const QVector3D p : {QVector3D(1, 0, 2), QVector3D(-3, 0, -1), QVector3D(2, 0, 0.5f)}) {
        const auto px = view.Project(p);
        QVERIFY(px);
        // Project's pixel and ScreenRay's input differ by half a pixel; subtracting (0.5, 0.5)
        // sends the ray back through p, where it meets the plane y = 0.
        const auto back = IntersectHorizontalPlane(view.ScreenRay(*px - QPointF(0.5, 0.5)), 0);
        QVERIFY(back);
        QVERIFY_NEAR(*back, p);
    }
    // A ray pointing away from the plane meets nothing.
    QVERIFY(!IntersectHorizontalPlane({QVector3D(0, 1, 0), QVector3D(0, 1, 0)}, 0));
    // The field of view spans the narrower side: the point at 38.13 degrees
    // off the axis sits on the top edge.
    TDummyCube r2;
    auto* cam2 = r2.AddNew<TCamera>();
    cam2->SetPosition(0, 0, 10);
    cam2->TargetObject = &r2;
    // 10 × tan(38.13°) ≈ 7.85, the half field of view at distance 10.
    const float edgeY = 10 * std::tan(Rad(76.26f / 2));
    // In 800 × 400 the height is the narrower side, so the point lands on y ≈ 0, the top edge.
    QVERIFY(std::abs(TViewport{cam2, QSize(800, 400), 76.26f}.Project({0, edgeY, 0})->y()) < 0.5);
    // In 400 × 800 the width is narrower, so the point along x lands on x ≈ 400, the right edge.
    QVERIFY(std::abs(TViewport{cam2, QSize(400, 800), 76.26f}.Project({edgeY, 0, 0})->x() - 400) < 0.5);
}

void TestScene::cameraOrbitAndDistance() {
    TDummyCube root;
    auto* camera = root.AddNew<TCamera>();
    camera->SetPosition(0, 0, 10);
    camera->TargetObject = &root;
    // The factor multiplies the distance: 10 × 1.05 = 10.5.
    camera->AdjustDistanceToTarget(1.05f);
    QVERIFY(std::abs(camera->DistanceToTarget() - 10.5f) < 1e-4f);
    // 90 in the second argument carries the camera a quarter turn round the vertical, onto the x
    // axis at ±10.5, keeping its height of 0 and its distance.
    camera->MoveAroundTarget(0, 90);
    QVERIFY(std::abs(camera->DistanceToTarget() - 10.5f) < 1e-3f);
    QVERIFY(std::abs(camera->AbsolutePosition().y()) < 1e-3f);
    QVERIFY(std::abs(std::abs(camera->AbsolutePosition().x()) - 10.5f) < 1e-3f);
    // 30 in the first argument tilts it: height 10.5 × sin 30° = 5.25, above 5.
    camera->MoveAroundTarget(30, 0);
    QVERIFY(std::abs(camera->AbsolutePosition().y()) > 5); // pitched up or down by 30 degrees
    QVERIFY(std::abs(camera->DistanceToTarget() - 10.5f) < 1e-3f);
}


// Frames as "ms" (multisampled) or "ms!" (drawn without), "stop", "start",
// "keep" (the view keeps multisampling whatever happens).
void TestScene::multisamplingInMotion_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("multisample");
    // Repeats one event n times.
    const auto frames = [](int n, const char* ms) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QString::fromLatin1(ms);
        return l;
    };
    QTest::newRow("fast frames keep it") << frames(50, "10") << true;
    // w is the number of frames judged together.
    const int w = TMotionQuality::kWindow;
    QTest::newRow("a window over the budget switches it off") << frames(w, "17.5") << false;
    // 14.6 ms is within the budget but leaves less than a quarter of it spare; 12.4 ms leaves
    // more.
    QTest::newRow("within the budget, but with too little to spare") << frames(w, "14.6") << false;
    QTest::newRow("a quarter of the budget spare keeps it") << frames(w, "12.4") << true;
    // Half at 18 ms and half at 10 ms puts the mean over the budget.
    QTest::newRow("half slow, over it on average") << frames(w / 2, "18") + frames(w - w / 2, "10") << false;
    // Two 16 ms frames among 11 ms ones keep the mean within it.
    QTest::newRow("a few slow, within it on average") << frames(2, "16") + frames(w - 2, "11") << true;
    QTest::newRow("one long frame changes nothing") << QStringList{"500"} + frames(w - 1, "10") << true;
    // The slow frames fall one short of a window, so they are never judged; the fast window before
    // them passed.
    QTest::newRow("each window is judged alone") << frames(w, "10") + frames(w - 1, "30") << true;
    // Frames marked ! were drawn without multisampling and are not counted.
    QTest::newRow("frames drawn without it are not judged") << frames(w, "30!") << true;
    // Once switched off in a motion, fast frames drawn without it do not turn it back on.
    QTest::newRow("once off it stays off in that motion") << frames(w, "30") + frames(40, "5!") << false;
    // SetMoving(false) restores multisampling.
    QTest::newRow("stopping restores it") << frames(w, "30") + QStringList{"stop"} << true;
    QTest::newRow("a new motion starts with it") << frames(w, "30") + QStringList{"stop", "start"} << true;
    // While still, frames are not judged however slow they are.
    QTest::newRow("still frames are never judged") << QStringList{"stop"} + frames(40, "40") << true;
    // Enabled set to false keeps multisampling on whatever the frames take.
    QTest::newRow("kept when asked") << QStringList{"keep"} + frames(40, "40") << true;
}

void TestScene::multisamplingInMotion() {
    QFETCH(QStringList, events);
    QFETCH(bool, multisample);
    TMotionQuality q;
    // Every row begins in motion.
    q.SetMoving(true);
    for (const QString& e : events) {
        if (e == QLatin1String("stop"))
            q.SetMoving(false);
        else if (e == QLatin1String("start"))
            q.SetMoving(true);
        else if (e == QLatin1String("keep"))
            q.Enabled = false;
        else
            q.FrameTook(QString(e).remove(QLatin1Char('!')).toDouble(), !e.endsWith(QLatin1Char('!')));
    }
    QCOMPARE(q.Multisample(), multisample);
}

int main(int argc, char** argv) {
    // An application object exists for the whole run before any slot uses Qt's image and file
    // classes.
    QCoreApplication app(argc, argv);
    // It must run before qExec so that hugePicturesAreRefused meets the program's limit.
    LimitPictureMemory(); // as the program does
    TestScene t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_scene.moc"
