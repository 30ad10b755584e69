/*
 * Runs a frame's drawing over one shared quad batch and text atlas. DrawScene or SkipScene first
 * starts the atlas's new frame, DrawCanvas then queues quads, and FlushScreen draws them.
 */
#include "render/Renderer.h"

#include "render/Gl.h"

namespace render {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& pError) {
    if (!mScene.Init(pError)) return false;
    if (!mQuads.Init(pError)) return false;
    mAtlas.Init();  // without fonts the game still draws, only texts are missing
    return true;
}

void Renderer::DrawScene(const glm::ivec2& pViewport, const glm::vec2& pShake, double pGameTime) {
    mAtlas.BeginFrame(++mFrame);
    CollectOptions options;
    // 1280 x 720 gives about 1.78; a viewport of no height gives 1 instead of dividing by zero.
    options.Aspect = pViewport.y > 0 ? static_cast<float>(pViewport.x) / static_cast<float>(pViewport.y) : 1.0f;
    options.Shake = pShake;
    options.GameTime = pGameTime;
    options.CoarseBelowPixels = 28.0f;
    options.ViewportHeight = static_cast<float>(pViewport.y);
    CollectScene(mList, options);
    mScene.Draw(mList, pViewport, mAtlas, mQuads);
}

void Renderer::SkipScene() { mAtlas.BeginFrame(++mFrame); }

void Renderer::DrawCanvas(const CanvasLayout& pLayout, double pTime) { mCanvas.Draw(mQuads, mAtlas, pLayout, pTime); }

void Renderer::FlushScreen(const glm::ivec2& pViewport) {
    glViewport(0, 0, pViewport.x, pViewport.y);
    // Screen quads share one depth and run clockwise, GL's default back face, so their order alone
    // must layer them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mQuads.FlushScreen(glm::vec2(pViewport), mAtlas.Texture());
}

}  // namespace render
