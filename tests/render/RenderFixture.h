#pragma once
#include <memory>
#include <string>

#include "render/GameWindow.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "support/EngineTest.h"

namespace rendertest {

// An engine test with a real window and renderer; skipped when no display is there (plain ctest
// runs headless; the end-to-end script runs these under a virtual display).
class RenderFixture : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The window's size; a larger one lets pictures of several sizes be drawn in its corner.
    virtual glm::ivec2 WindowSize() const { return {540, 960}; }
    // Draws the scene once over the whole window and reads the picture back.
    render::Image Draw();
    // The same with the interface drawn over the scene.
    render::Image DrawWithCanvas();
    // The frame at the game's clock drawn pSize large in the window's corner and read back, with
    // the screen set to pSize so that the interface, when drawn, is laid out as that window has it.
    render::Image DrawAt(const glm::ivec2& pSize, bool pCanvas);

    std::unique_ptr<render::GameWindow> mWindow;
    std::unique_ptr<render::Renderer> mRenderer;
};

// The same with the game's content and assets prepared in the test's own folder.
class GameRenderFixture : public RenderFixture {
protected:
    void SetUp() override;
};

// A camera placed as the content places its battle camera.
void AddCamera(const glm::vec3& pPosition, const glm::vec3& pEuler);
void AddBox(const glm::vec3& pPosition, const glm::vec3& pSize, int pR, int pG, int pB);

// The share of pixels close to the colour, in a region given as fractions of the picture.
double ColourShare(const render::Image& pImage, int pR, int pG, int pB, float pX0, float pX1, float pY0 = 0.0f,
                   float pY1 = 1.0f);

}  // namespace rendertest
