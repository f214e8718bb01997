#pragma once
// What a 3D view keeps on the graphics side between frames: geometry in
// buffers by its version, pictures by texture version and upload options,
// and the merged copies that stand for many proxies of one shape. Every
// build of a topic makes new geometry and loads its pictures afresh, so
// what has not been used for 120 frames belongs to objects that are gone
// or changed and is let go.
//
// Every call that uploads or lets go needs the view's context current.

#include "scene/sceneobject.h"

#include <QHash>
#include <QVector3D>
#include <map>
#include <memory>
#include <qopengl.h>
#include <vector>

class QOpenGLFunctions_2_1;

namespace quarvel {

class TMaterial;
struct TDrawItem;

class TGpuCache {
public:
    // A mesh's vertex buffer holds its positions, normals, texture
    // coordinates and colours one after the other, at these offsets.
    struct TMeshBuffers {
        GLuint Vertices = 0, Indices = 0;
        std::size_t NormalOffset = 0, TexOffset = 0, ColorOffset = 0;
        std::size_t VertexBytes = 0, IndexBytes = 0; // as allocated
        int LastFrame = 0;
    };
    static constexpr int kUnusedFrames = 120;

    TGpuCache() = default;
    TGpuCache(const TGpuCache&) = delete;
    TGpuCache& operator=(const TGpuCache&) = delete;

    // The functions of the view's context, once it exists.
    void SetFunctions(QOpenGLFunctions_2_1* gl) { m_gl = gl; }
    // A frame begins: every 60 frames what was not used for 120 is let go.
    void BeginFrame();
    // The geometry's buffers, uploaded on first use.
    const TMeshBuffers& Mesh(TSceneObject* object);
    // The material's picture, uploaded on first use.
    GLuint Texture(const TMaterial& m);
    // The copies of `group` (one geometry in one material, each with its
    // own placement) as one object in scene coordinates. It is merged again
    // only when a copy moved, or, for a closed shape, whose faces turned
    // away from `eye` are left out of it, when the eye moved. The nearest
    // copy's largest half-extent spans `radiusPixels` on the screen: a
    // shape may then be merged from a coarser mesh (GeometryAtSize).
    TSceneObject* Merged(const std::vector<const TDrawItem*>& group, const QVector3D& eye, float radiusPixels);
    // Lets go of what was not used for `unusedFrames` frames (-1: everything).
    void ReleaseUnused(int unusedFrames);

    int MeshCount() const { return int(m_meshes.size()); }
    int TextureCount() const { return int(m_textures.size()); }

private:
    void Upload(const TMesh& mesh, TMeshBuffers& g);

    QOpenGLFunctions_2_1* m_gl = nullptr;
    int m_frame = 0;
    QHash<quint64, TMeshBuffers> m_meshes;
    // Copies of a material (an object's own, a face group's) share one upload.
    struct TTexture {
        GLuint Texture = 0;
        int LastFrame = 0;
    };
    QHash<quint64, TTexture> m_textures;
    struct TBatch {
        quint64 Key = 0;
        TDummyCube Holder; // owns the merged mesh as a renderable object
        int LastFrame = 0;
    };
    std::map<std::pair<quint64, const TMaterial*>, std::unique_ptr<TBatch>> m_batches;
};

} // namespace quarvel
