/*
 * Opens a window and renderer for each render test, turns drawn frames into images that can be
 * read pixel by pixel, and supplies simple scene pieces and a colour measure to check them with.
 * Each picture takes the same path: scene, optional canvas, flush, then read-back. A test without
 * a usable display is skipped during set-up, so tear-down has to cope with members that were never
 * created.
 */
#include "RenderFixture.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "support/GameSetup.h"

namespace rendertest {

void RenderFixture::SetUp() {
    EngineTest::SetUp();
    // GTEST_SKIP returns from this method at once, leaving mWindow and mRenderer null; TearDown
    // still runs afterwards.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const std::string why = render::GameWindow::ProbeDisplay();
    if (!why.empty()) GTEST_SKIP() << "no display: " << why;
    mWindow = std::make_unique<render::GameWindow>();
    std::string err;
    ASSERT_TRUE(mWindow->Open("render test", WindowSize().x, WindowSize().y, err)) << err;
    mRenderer = std::make_unique<render::Renderer>();
    ASSERT_TRUE(mRenderer->Init(err)) << err;
}

void RenderFixture::TearDown() {
    // The renderer goes first, while the window it was initialised with is still open.
    mRenderer.reset();
    if (mWindow) mWindow->Close();
    mWindow.reset();
    EngineTest::TearDown();
}

namespace {

// Both clocks are fixed at 0.0, so the picture doesn't depend on how long the test has run.
render::Image DrawWindow(render::GameWindow& pWindow, render::Renderer& pRenderer, bool pCanvas) {
    SDL_PumpEvents();
    const glm::ivec2 size = pWindow.DrawableSize();
    pRenderer.DrawScene(size, glm::vec2(0.0f), 0.0);
    if (pCanvas) pRenderer.DrawCanvas(render::CanvasLayout{glm::vec2(size)}, 0.0);
    pRenderer.FlushScreen(size);
    // Read before Swap, since the back buffer's contents can't be relied on after it.
    render::Image img = render::ReadBackBuffer(size);
    pWindow.Swap();
    return img;
}

}  // namespace

render::Image RenderFixture::Draw() { return DrawWindow(*mWindow, *mRenderer, false); }

render::Image RenderFixture::DrawWithCanvas() { return DrawWindow(*mWindow, *mRenderer, true); }

render::Image RenderFixture::DrawAt(const glm::ivec2& pSize, bool pCanvas) {
    // This size stays set after the call, so later layout queries see it too.
    eng::Device::SetScreenSize(pSize.x, pSize.y);
    mRenderer->DrawScene(pSize, glm::vec2(0.0f), eng::Time::GameTime());
    if (pCanvas) mRenderer->DrawCanvas(render::CanvasLayout{glm::vec2(pSize)}, eng::Time::UnscaledTime());
    mRenderer->FlushScreen(pSize);
    return render::ReadBackBuffer(pSize);
}

void AddCamera(const glm::vec3& pPosition, const glm::vec3& pEuler) {
    auto cam = eng::GameObject::Create("Camera");
    cam->GetTransform().SetPosition(pPosition);
    cam->GetTransform().SetEulerAngles(pEuler);
    eng::Camera* c = cam->AddComponent<eng::Camera>();
    c->mBackground = eng::Color::Rgb(0, 0, 0);
    auto light = eng::GameObject::Create("Light");
    light->GetTransform().SetEulerAngles({50, 30, 0});
    light->AddComponent<eng::Light>();
}

void AddBox(const glm::vec3& pPosition, const glm::vec3& pSize, int pR, int pG, int pB) {
    auto o = eng::GameObject::Create("Box");
    o->GetTransform().SetPosition(pPosition);
    auto* m = o->AddComponent<eng::MeshRenderer>();
    m->mSize = pSize;
    m->mColor = eng::Color::Rgb(pR, pG, pB);
    // Unlit, so the box keeps its flat colour and ColourShare can match it.
    m->mUnlit = true;
    m->mCastShadow = false;
}

// The upper bounds are exclusive: on a picture 540 wide, 0.5 to 1.0 covers columns 270 to 539. An
// empty region gives 0.
double ColourShare(const render::Image& pImage, int pR, int pG, int pB, float pX0, float pX1, float pY0, float pY1) {
    const int x0 = static_cast<int>(pX0 * pImage.Width), x1 = static_cast<int>(pX1 * pImage.Width);
    const int y0 = static_cast<int>(pY0 * pImage.Height), y1 = static_cast<int>(pY1 * pImage.Height);
    int hit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = pImage.Rgba.data() + (static_cast<size_t>(y) * pImage.Width + x) * 4;
            ++all;
            // Each channel may differ by at most 39, so a target of 255 accepts 216 and up; alpha
            // is ignored.
            if (std::abs(p[0] - pR) < 40 && std::abs(p[1] - pG) < 40 && std::abs(p[2] - pB) < 40) ++hit;
        }
    return all ? static_cast<double>(hit) / all : 0.0;
}

void GameRenderFixture::SetUp() {
    RenderFixture::SetUp();
    // A skip or failed ASSERT in the base SetUp leaves only that method, so it must be checked
    // again here.
    if (IsSkipped() || HasFatalFailure()) return;
    testsupport::PrepareGame(TempDir());
}

}  // namespace rendertest
