#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "render/CanvasDrawer.h"
#include "render/CanvasLayout.h"
#include "render/DrawList.h"
#include "render/FontSet.h"
#include "render/QuadBatch.h"
#include "render/SceneRenderer.h"
#include "render/TextAtlas.h"

namespace render {

// Draws the engine's scene into the current GL context; the canvas and overlays draw through
// Quads() and Atlas() afterwards in screen pixels.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& pError);
    // Gathers the scene and draws it over the whole viewport.
    void DrawScene(const glm::ivec2& pViewport, const glm::vec2& pShake, double pGameTime);
    // Instead of DrawScene when an opaque overlay hides the whole window this frame: the texts
    // still drawn over it stay valid, and nothing else is worth the time.
    void SkipScene();
    // Queues every live canvas on Quads(), laid out over the window by pLayout.
    void DrawCanvas(const CanvasLayout& pLayout, double pTime);
    // Draws what was queued on Quads() over the viewport (the canvas, overlays).
    void FlushScreen(const glm::ivec2& pViewport);

    QuadBatch& Quads() { return mQuads; }
    TextAtlas& Atlas() { return mAtlas; }
    FontSet& Fonts() { return mFonts; }
    CanvasDrawer& Canvas() { return mCanvas; }
    const DrawList& LastDrawList() const { return mList; }
    int LastDrawCalls() const { return mScene.LastDrawCalls(); }

private:
    FontSet mFonts;
    TextAtlas mAtlas{mFonts};
    QuadBatch mQuads;
    SceneRenderer mScene;
    DrawList mList;
    CanvasDrawer mCanvas;
    std::int64_t mFrame = 0;
};

}  // namespace render
