/*
 * Builds CPU-side meshes (vertices, indices and material groups) and implements the scene-graph
 * node that owns its children, keeps an orthonormal direction/up frame and rebuilds its geometry
 * on demand. Geometry() runs the virtual BuildGeometry only after GeometryChanged() cleared the
 * valid flag. Each rebuild recomputes the bounds, drops the pick tree and takes a new version
 * number. GeometryBounds, PickTree and GeometryVersion all call Geometry() first, so they never
 * see a stale mesh. Placement matrices are rebuilt from the parent chain on every call.
 */
#include "scene/sceneobject.h"

#include "scene/material.h"
#include "scene/triangletree.h"

#include <QQuaternion>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace quarvel {

// The three per-vertex arrays grow together so they stay the same length; Colors is left alone.
std::uint32_t TMesh::Add(const QVector3D& p, const QVector3D& n, const QVector2D& t) {
    Positions.push_back(p);
    Normals.push_back(n);
    TexCoords.push_back(t);
    return std::uint32_t(Positions.size() - 1);
}

// With 6 indices and no groups, BeginGroup(2) gives {0,-1},{6,2}; calling BeginGroup(3) right
// after replaces that group's material instead of leaving an empty group.
void TMesh::BeginGroup(int material) {
    const auto first = std::uint32_t(Indices.size());
    // What came before the first group is in the object's material.
    if (Groups.empty() && first > 0)
        Groups.push_back({0, -1});
    if (!Groups.empty() && Groups.back().FirstIndex == first)
        Groups.back().Material = material;
    else
        Groups.push_back({first, material});
}

// With groups {0,-1},{6,2} and 12 indices: g=0 gives {0,6}, g=1 gives {6,6}, and g=2 gives {12,0}.
// A FirstIndex past the end is clamped, so its range comes out empty.
std::pair<std::uint32_t, std::uint32_t> TMesh::GroupRange(std::size_t g) const {
    const auto total = std::uint32_t(Indices.size());
    if (Groups.empty())
        return {0, g == 0 ? total : 0};
    if (g >= Groups.size())
        return {total, 0};
    const std::uint32_t first = std::min(Groups[g].FirstIndex, total);
    const std::uint32_t end = g + 1 < Groups.size() ? std::min(Groups[g + 1].FirstIndex, total) : total;
    return {first, end > first ? end - first : 0};
}

std::pair<QVector3D, QVector3D> TMesh::Bounds() const {
    if (Positions.empty())
        return {};
    QVector3D lo = Positions.front(), hi = lo;
    for (const QVector3D& p : Positions)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    return {lo, hi};
}

// The added indices are offset by `base`, the old vertex count, so they point at the copied
// vertices; groups are not copied.
void TMesh::Append(const TMesh& other, const QMatrix4x4& m) {
    const auto base = std::uint32_t(Positions.size());
    const QMatrix3x3 nm = m.normalMatrix();
    for (std::size_t i = 0; i < other.Positions.size(); ++i) {
        Positions.push_back(m.map(other.Positions[i]));
        // A missing normal becomes zero before the transform.
        QVector3D n = i < other.Normals.size() ? other.Normals[i] : QVector3D();
        const float* d = nm.constData();
        // The normal matrix data is column-major, so d[0], d[3], d[6] form its first row.
        n = QVector3D(d[0] * n.x() + d[3] * n.y() + d[6] * n.z(), d[1] * n.x() + d[4] * n.y() + d[7] * n.z(),
                      d[2] * n.x() + d[5] * n.y() + d[8] * n.z())
                .normalized();
        Normals.push_back(n);
        TexCoords.push_back(i < other.TexCoords.size() ? other.TexCoords[i] : QVector2D());
    }
    // If either mesh has colours, this mesh's existing vertices are first padded with white so
    // that colours stay aligned with positions.
    if (!other.Colors.empty() || !Colors.empty()) {
        Colors.resize(base, QVector4D(1, 1, 1, 1));
        for (std::size_t i = 0; i < other.Positions.size(); ++i)
            Colors.push_back(i < other.Colors.size() ? other.Colors[i] : QVector4D(1, 1, 1, 1));
    }
    for (std::uint32_t idx : other.Indices)
        Indices.push_back(base + idx);
}

std::size_t TMesh::DropFacesAwayFrom(const QVector3D& eye) {
    if (Kind != TKind::Triangles || !Groups.empty())
        return 0;
    // Seen in perspective from a point, a triangle shows its front on
    // screen exactly when the point lies on the side its normal (by the
    // winding) points to. The margin, relative to the sizes, keeps what
    // rounding could tip either way.
    constexpr float kEdgeOn = 1e-4f, kEdgeOn2 = kEdgeOn * kEdgeOn;
    std::size_t kept = 0;
    // Kept triangles are compacted in place at the front; trailing indices that do not make a
    // whole triangle are never copied and are cut off by the resize.
    for (std::size_t t = 0; t + 2 < Indices.size(); t += 3) {
        const QVector3D& a = Positions[Indices[t]];
        const QVector3D n = QVector3D::crossProduct(Positions[Indices[t + 1]] - a, Positions[Indices[t + 2]] - a);
        const QVector3D toEye = eye - a;
        const float d = QVector3D::dotProduct(n, toEye);
        // A triangle is kept when the eye is on its front side, or when it is nearly edge-on: |d|
        // at most 1e-4 times |n|·|toEye|. With |n| = 2 and |toEye| = 10, that means |d| ≤ 0.002.
        if (d > 0 || d * d <= kEdgeOn2 * n.lengthSquared() * toEye.lengthSquared()) {
            Indices[kept] = Indices[t];
            Indices[kept + 1] = Indices[t + 1];
            Indices[kept + 2] = Indices[t + 2];
            kept += 3;
        }
    }
    const std::size_t dropped = (Indices.size() - kept) / 3;
    Indices.resize(kept);
    return dropped;
}

TSceneObject::TSceneObject() = default;
TSceneObject::~TSceneObject() = default;

TSceneObject* TSceneObject::Child(int index) const {
    return index >= 0 && index < Count() ? m_children[std::size_t(index)].get() : nullptr;
}

// Sets the back pointer that IndexInParent and AbsoluteMatrix use.
void TSceneObject::AdoptChild(std::unique_ptr<TSceneObject> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void TSceneObject::DeleteChildren() { m_children.clear(); }

// Out of range returns null; otherwise ownership passes to the caller with the parent pointer
// cleared, and later children shift down one index.
std::unique_ptr<TSceneObject> TSceneObject::TakeChild(int index) {
    if (index < 0 || index >= Count())
        return nullptr;
    auto child = std::move(m_children[std::size_t(index)]);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return child;
}

int TSceneObject::IndexInParent() const {
    if (!m_parent)
        return -1;
    for (int i = 0; i < m_parent->Count(); ++i)
        if (m_parent->Child(i) == this)
            return i;
    return -1;
}

TSceneObject* TSceneObject::FindByName(const QString& name) {
    if (Name == name)
        return this;
    for (auto& c : m_children)
        if (TSceneObject* found = c->FindByName(name))
            return found;
    return nullptr;
}

// A null direction is ignored. If the old up lies along the new direction, world y is used
// instead, or x when the direction is within about 25° of vertical. The comma operator keeps both
// fallback statements under the if.
void TSceneObject::SetDirection(const QVector3D& d) {
    if (d.isNull())
        return;
    m_direction = d.normalized();
    // Keep up perpendicular: remove its part along the new direction.
    QVector3D up = m_up - QVector3D::dotProduct(m_up, m_direction) * m_direction;
    if (up.lengthSquared() < 1e-10f)
        up = std::abs(m_direction.y()) < 0.9f ? QVector3D(0, 1, 0) : QVector3D(1, 0, 0),
        up = up - QVector3D::dotProduct(up, m_direction) * m_direction;
    m_up = up.normalized();
}

// Mirrors SetDirection, with z as the fallback and x when up is near the z axis.
void TSceneObject::SetUp(const QVector3D& u) {
    if (u.isNull())
        return;
    m_up = u.normalized();
    QVector3D dir = m_direction - QVector3D::dotProduct(m_direction, m_up) * m_up;
    if (dir.lengthSquared() < 1e-10f)
        dir = std::abs(m_up.z()) < 0.9f ? QVector3D(0, 0, 1) : QVector3D(1, 0, 0),
        dir = dir - QVector3D::dotProduct(dir, m_up) * m_up;
    m_direction = dir.normalized();
}

void TSceneObject::RotateAxes(const QVector3D& axis, float degrees) {
    if (degrees == 0.0f || axis.isNull())
        return;
    const QQuaternion q = QQuaternion::fromAxisAndAngle(axis.normalized(), degrees);
    m_direction = q.rotatedVector(m_direction).normalized();
    m_up = q.rotatedVector(m_up).normalized();
}

// Only the difference rotates: after a turn of 30, setting 45 rotates 15 degrees about the current
// up.
void TSceneObject::SetTurnAngle(float degrees) {
    RotateAxes(m_up, degrees - m_turn);
    m_turn = degrees;
}

void TSceneObject::SetRollAngle(float degrees) {
    RotateAxes(m_direction, degrees - m_roll);
    m_roll = degrees;
}

void TSceneObject::SetPitchAngle(float degrees) {
    // direction × up is the negative of LeftRight().
    RotateAxes(QVector3D::crossProduct(m_direction, m_up), degrees - m_pitch);
    m_pitch = degrees;
}

void TSceneObject::ResetRotations() {
    m_direction = {0, 0, 1};
    m_up = {0, 1, 0};
    m_turn = m_roll = m_pitch = 0;
}

// The columns are the scaled local x, y and z axes followed by the position.
QMatrix4x4 TSceneObject::LocalMatrix() const {
    const QVector3D x = LeftRight().normalized() * m_scale.x();
    const QVector3D y = m_up * m_scale.y();
    const QVector3D z = m_direction * m_scale.z();
    return QMatrix4x4(x.x(), y.x(), z.x(), m_position.x(), //
                      x.y(), y.y(), z.y(), m_position.y(), //
                      x.z(), y.z(), z.z(), m_position.z(), //
                      0, 0, 0, 1);
}

// Recomputed recursively on each call, so the cost grows with the depth of the tree.
QMatrix4x4 TSceneObject::AbsoluteMatrix() const {
    return m_parent ? m_parent->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
}

QVector3D TSceneObject::AbsolutePosition() const { return AbsoluteMatrix().map(QVector3D(0, 0, 0)); }

QVector3D TSceneObject::AbsoluteDirection() const {
    return AbsoluteMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
}

QVector3D TSceneObject::AbsoluteUp() const { return AbsoluteMatrix().mapVector(QVector3D(0, 1, 0)).normalized(); }

// Maps `p` through the inverse of the parent's absolute matrix into the parent's frame.
void TSceneObject::SetAbsolutePosition(const QVector3D& p) {
    m_position = m_parent ? m_parent->AbsoluteMatrix().inverted().map(p) : p;
}

TMaterial& TSceneObject::Material() {
    if (!OwnMaterial)
        OwnMaterial = std::make_shared<TMaterial>();
    return *OwnMaterial;
}

// A named material that is missing, or a null library, falls back to a copy of the default.
// Clearing the name makes OwnMaterial the one the object is drawn with.
TMaterial& TSceneObject::OwnCopyOfMaterial(const TMaterialLibrary* library) {
    const TMaterial* current = nullptr;
    if (!MaterialName.isEmpty())
        current = library ? library->Find(MaterialName) : nullptr;
    else
        current = OwnMaterial.get();
    // A fresh object: never shared with the library, nor with another
    // object that was handed the same own material.
    OwnMaterial = std::make_shared<TMaterial>(current ? *current : TMaterialLibrary::Default());
    MaterialName.clear();
    return *OwnMaterial;
}

TFaceMaterial& TSceneObject::FaceMaterial(int slot) {
    if (slot >= int(FaceMaterials.size()))
        FaceMaterials.resize(std::size_t(slot) + 1);
    return FaceMaterials[std::size_t(slot)];
}

// Each entry is held by unique_ptr, so references returned earlier stay valid when the vector
// grows. Each call rebuilds the material by copying `base` and applying the slot's overrides.
const TMaterial& TSceneObject::ResolveFaceMaterial(int slot, const TMaterial& base) const {
    if (slot < 0 || slot >= int(FaceMaterials.size()))
        return base;
    // One result per slot and base: a master drawn both itself and through
    // a proxy with the proxy's material gets two, both valid at once.
    auto it = std::find_if(m_resolvedFaces.begin(), m_resolvedFaces.end(),
                           [&](const TResolvedFace& r) { return r.Slot == slot && r.Base == &base; });
    if (it == m_resolvedFaces.end()) {
        m_resolvedFaces.push_back({slot, &base, std::make_unique<TMaterial>()});
        it = std::prev(m_resolvedFaces.end());
    }
    TMaterial& m = *it->Material;
    m = base;
    FaceMaterials[std::size_t(slot)].ApplyTo(m);
    return m;
}

const TTriangleTree& TSceneObject::PickTree() {
    // Called first so that a rebuild resets a stale tree before the null check.
    Geometry();
    if (!m_pickTree)
        m_pickTree = std::make_unique<TTriangleTree>(m_mesh);
    return *m_pickTree;
}

const std::pair<QVector3D, QVector3D>& TSceneObject::GeometryBounds() {
    Geometry();
    return m_bounds;
}

const TMesh& TSceneObject::Geometry() {
    if (!m_geometryValid) {
        m_mesh.Clear();
        BuildGeometry(m_mesh);
        m_bounds = m_mesh.Bounds();
        m_pickTree.reset();
        m_geometryValid = true;
        // One counter shared by every object, so no two rebuilds anywhere get the same version.
        static std::atomic<quint64> versions{0};
        m_geometryVersion = ++versions;
    }
    return m_mesh;
}

} // namespace quarvel
