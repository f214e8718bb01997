#include "scene/gpucache.h"

#include "scene/material.h"
#include "scene/texturelevels.h"
#include "scene/traversal.h"

#include <QOpenGLFunctions_2_1>
#include <cstring>

namespace quarvel {

void TGpuCache::BeginFrame() {
    ++m_frame;
    if (m_frame % 60 == 0)
        ReleaseUnused(kUnusedFrames);
}

const TGpuCache::TMeshBuffers& TGpuCache::Mesh(TSceneObject* object) {
    const quint64 version = object->GeometryVersion();
    auto it = m_meshes.find(version);
    if (it == m_meshes.end()) {
        TMeshBuffers g;
        Upload(object->Geometry(), g);
        it = m_meshes.insert(version, g);
    }
    it->LastFrame = m_frame;
    return *it;
}

void TGpuCache::Upload(const TMesh& mesh, TMeshBuffers& g) {
    const std::size_t n = mesh.Positions.size();
    g.NormalOffset = n * sizeof(QVector3D);
    g.TexOffset = g.NormalOffset + n * sizeof(QVector3D);
    g.ColorOffset = g.TexOffset + n * sizeof(QVector2D);
    const std::size_t total = g.ColorOffset + mesh.Colors.size() * sizeof(QVector4D);
    const std::size_t indexBytes = mesh.Indices.size() * sizeof(std::uint32_t);
    // Buffers of the same size are written over in place: a fresh buffer
    // each time costs the driver an allocation (copies that move every
    // frame are uploaded every frame).
    const bool reuse = g.Vertices != 0 && g.VertexBytes == total;
    if (!g.Vertices)
        m_gl->glGenBuffers(1, &g.Vertices);
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, g.Vertices);
    if (!reuse)
        m_gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total), nullptr, GL_STATIC_DRAW);
    g.VertexBytes = total;
    m_gl->glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(g.NormalOffset), mesh.Positions.data());
    m_gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(g.NormalOffset), GLsizeiptr(g.TexOffset - g.NormalOffset),
                          mesh.Normals.data());
    m_gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(g.TexOffset), GLsizeiptr(g.ColorOffset - g.TexOffset),
                          mesh.TexCoords.data());
    if (!mesh.Colors.empty())
        m_gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(g.ColorOffset), GLsizeiptr(total - g.ColorOffset),
                              mesh.Colors.data());
    if (!g.Indices)
        m_gl->glGenBuffers(1, &g.Indices);
    m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Indices);
    // The indices of merged copies vary in number as faces turn towards
    // the eye and away: the buffer stays at the largest size asked for.
    if (reuse && indexBytes <= g.IndexBytes) {
        m_gl->glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), mesh.Indices.data());
    } else {
        m_gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), mesh.Indices.data(), GL_STATIC_DRAW);
        g.IndexBytes = indexBytes;
    }
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

namespace {
// A batch of proxies stands for the merged copies; it draws what it holds.
class TMergedMesh : public TCustomSceneObject {
public:
    TMesh Merged;
    bool Closed = false;
    bool IsClosed() const override { return Closed; }

protected:
    void BuildGeometry(TMesh& mesh) override { mesh = std::move(Merged); } // built once
};
} // namespace

TSceneObject* TGpuCache::Merged(const std::vector<const TDrawItem*>& group, const QVector3D& eyeAt,
                                float radiusPixels) {
    // A closed shape's faces turned away from the eye are hidden by its
    // others; left out here, they cost the driver nothing. On software
    // OpenGL the culling it would do costs more than this: HCMODEL's 525
    // balls of 200 triangles each took 15% less time a frame.
    const bool closed = group.front()->Object->IsClosed();
    const QVector3D eye = closed ? eyeAt : QVector3D();
    // Far from the eye a coarser mesh of the shape may stand for it.
    const TMesh* coarse = group.front()->Object->GeometryAtSize(radiusPixels);
    const TMesh& source = coarse ? *coarse : group.front()->Object->Geometry();
    // The key covers the shared geometry and its detail, every copy's
    // placement and, for a closed shape, the eye.
    quint64 key = (group.front()->Object->GeometryVersion() * 1099511628211ull) ^ source.Indices.size();
    const auto mix = [&key](const float* f, int n) {
        for (int i = 0; i < n; ++i) {
            quint32 bits;
            std::memcpy(&bits, f + i, 4);
            key = (key ^ bits) * 1099511628211ull;
        }
    };
    for (const TDrawItem* item : group)
        mix(item->Matrix.constData(), 16);
    if (closed) {
        const float at[3] = {eye.x(), eye.y(), eye.z()};
        mix(at, 3);
    }
    auto& batch = m_batches[{group.front()->Object->GeometryVersion(), group.front()->Material}];
    if (!batch)
        batch = std::make_unique<TBatch>();
    batch->LastFrame = m_frame;
    if (batch->Key != key || batch->Holder.Count() == 0) {
        batch->Key = key;
        // The merged mesh it held is not drawn again: its buffers take the
        // new one now, rather than new buffers each time with the old ones
        // kept for 120 frames (copies that move every frame would keep a
        // few hundred megabytes of them).
        TMeshBuffers buffers;
        if (batch->Holder.Count() > 0)
            buffers = m_meshes.take(batch->Holder.Child(0)->GeometryVersion());
        batch->Holder.DeleteChildren();
        auto* merged = batch->Holder.AddNew<TMergedMesh>();
        merged->Closed = closed;
        TMesh& mesh = merged->Merged;
        mesh.Positions.reserve(group.size() * source.Positions.size());
        mesh.Normals.reserve(group.size() * source.Positions.size());
        mesh.TexCoords.reserve(group.size() * source.Positions.size());
        mesh.Indices.reserve(group.size() * source.Indices.size());
        for (const TDrawItem* item : group)
            mesh.Append(source, item->Matrix);
        if (closed)
            mesh.DropFacesAwayFrom(eye);
        if (buffers.Vertices) {
            Upload(merged->Geometry(), buffers);
            m_meshes.insert(merged->GeometryVersion(), buffers);
        }
    }
    return batch->Holder.Child(0);
}

namespace {
// Erases the entries of `cache` (values with a LastFrame) not drawn for
// more than `unused` frames, handing each to `release` first.
template <class Cache, class Release> void EraseUnused(Cache& cache, int frame, int unused, Release release) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->LastFrame > unused) {
            release(*it);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}
} // namespace

void TGpuCache::ReleaseUnused(int unusedFrames) {
    for (auto it = m_batches.begin(); it != m_batches.end();)
        it = m_frame - it->second->LastFrame > unusedFrames ? m_batches.erase(it) : std::next(it);
    EraseUnused(m_meshes, m_frame, unusedFrames, [this](const TMeshBuffers& g) {
        m_gl->glDeleteBuffers(1, &g.Vertices);
        m_gl->glDeleteBuffers(1, &g.Indices);
    });
    EraseUnused(m_textures, m_frame, unusedFrames, [this](const TTexture& t) { m_gl->glDeleteTextures(1, &t.Texture); });
}

GLuint TGpuCache::Texture(const TMaterial& m) {
    const quint64 key = m.TextureVersion() * 4 + (m.AlphaFromIntensity ? 2 : 0) + (m.Mipmapped ? 1 : 0);
    TTexture& cached = m_textures[key];
    cached.LastFrame = m_frame;
    if (cached.Texture)
        return cached.Texture;
    QOpenGLFunctions_2_1& gl = *m_gl;
    const std::vector<QImage> levels = TextureLevels(m.Texture, m.AlphaFromIntensity, m.Mipmapped);
    gl.glGenTextures(1, &cached.Texture);
    gl.glBindTexture(GL_TEXTURE_2D, cached.Texture);
    // Each level given whole with glTexImage2D: Mesa's software driver
    // spent 130 ms on the first write into storage allocated beforehand
    // (glTexStorage2D, then glTexSubImage2D, as QOpenGLTexture does it),
    // against 13 ms this way for the Earth's 2048 x 1024 and its levels.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int level = 0; level < int(levels.size()); ++level)
        gl.glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, levels[level].width(), levels[level].height(), 0, GL_RGBA,
                        GL_UNSIGNED_BYTE, levels[level].constBits());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, int(levels.size()) - 1);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m.Mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return cached.Texture;
}

} // namespace quarvel
