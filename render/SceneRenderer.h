#pragma once
#include "render/Gl.h"

#include <array>
#include <string>

#include "render/DrawList.h"
#include "render/GlProgram.h"
#include "render/QuadBatch.h"
#include "render/TextAtlas.h"

namespace render {

// Draws a DrawList: every unit shape instanced (one call per shape kind), soft contact shadows,
// then see-through shapes, world texts and, over all of it, badges.
class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    bool Init(std::string& pError);
    void Draw(const DrawList& pList, const glm::ivec2& pViewport, TextAtlas& pAtlas, QuadBatch& pQuads);
    int LastDrawCalls() const { return mDrawCalls; }

private:
    struct Mesh {
        GLuint Vao = 0, Vbo = 0, Ibo = 0, Instances = 0;
        GLsizei IndexCount = 0;
    };
    void DrawInstances(Mesh& pMesh, const std::vector<Instance>& pList);
    // Badges over the finished scene, in screen pixels.
    void DrawBadges(const DrawList& pList, const glm::ivec2& pViewport, TextAtlas& pAtlas, QuadBatch& pQuads);

    std::array<Mesh, LIST_COUNT> mMeshes;
    GlProgram mLit;
    GlProgram mBlob;
    GLuint mBlobVao = 0, mBlobVbo = 0, mBlobInstances = 0;
    int mDrawCalls = 0;
};

}  // namespace render
