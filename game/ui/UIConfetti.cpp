/*
 * Throws a burst of small coloured images and moves them itself on each update until they fade
 * out. Burst creates the objects and keeps their motion in mPieces; Update ages, moves and fades
 * them and destroys them when their time is up. Pieces are held through a Ref, so one whose object
 * has gone is skipped and then dropped from the list. Disabling the component clears whatever is
 * left.
 */
#include "game/ui/UIConfetti.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/graphics/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace game {

namespace {

constexpr eng::Color COLOURS[] = {eng::Color::Rgb(255, 210, 60), eng::Color::Rgb(240, 90, 80),
                                  eng::Color::Rgb(80, 170, 255), eng::Color::Rgb(110, 210, 110),
                                  eng::Color::Rgb(230, 120, 230), eng::Color::Rgb(255, 255, 255)};

// A uniform share in [0, 1) from the presentation stream.
float Share() { return static_cast<float>(eng::Random::PresentationRange(0, 10000)) / 10000.0f; }

}  // namespace

void UIConfetti::Burst() {
    // A new burst replaces the pieces of the last one instead of adding to them.
    Clear();
    constexpr int COLOUR_COUNT = static_cast<int>(std::size(COLOURS));
    for (int i = 0; i < PIECES; ++i) {
        eng::GameObject& go = *eng::GameObject::Create("Piece" + std::to_string(i), &GetTransform());
        auto* r = go.AddComponent<eng::UIRect>();
        auto* image = go.AddComponent<eng::Image>();
        image->SetColor(COLOURS[eng::Random::PresentationRange(0, COLOUR_COUNT)]);
        // Otherwise a flying piece could take a tap meant for a button under it.
        image->mRaycastTarget = false;
        Piece p;
        p.Object = eng::Ref<eng::GameObject>(&go);
        p.Position = mFrom;
        // Out and mostly up, faster towards the middle of the fan.
        const float angle = glm::radians(20.0f + 140.0f * Share());
        // Angles run from 20 to just under 160 degrees, with 90 straight up; speed is drawn
        // separately, from 700 to just under 1600.
        const float speed = 700.0f + 900.0f * Share();
        p.Velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
        p.Size = glm::vec2(34.0f + 24.0f * Share(), 18.0f + 14.0f * Share());
        p.Spin = 6.0f + 10.0f * Share();
        p.Delay = 0.12f * Share();  // not all in one instant
        // A negative age is the wait before launch: with a delay of 0.1 the piece starts moving
        // once 0.1 s has passed.
        p.Age = -p.Delay;
        r->mSizeDelta = p.Size;
        r->mAnchoredPosition = p.Position;
        mPieces.push_back(p);
    }
}

// Pieces still waiting for their launch count too.
int UIConfetti::Live() const {
    return static_cast<int>(std::count_if(mPieces.begin(), mPieces.end(), [](const Piece& p) { return bool(p.Object); }));
}

void UIConfetti::Update() {
    const float dt = eng::Time::DeltaTime();
    for (Piece& p : mPieces) {
        eng::GameObject* go = p.Object.Get();
        if (!go) continue;
        p.Age += dt;
        // Age + Delay is the time since the burst, so the pieces all end together and a later
        // launch means a shorter flight.
        if (p.Age + p.Delay >= LIFETIME) {
            eng::Destroy(go);
            // Emptied at once, so that Live and the sweep below see the piece as gone whenever the
            // destruction takes effect.
            p.Object = eng::Ref<eng::GameObject>();
            continue;
        }
        if (p.Age < 0.0f) {
            go->SetActive(false);
            continue;
        }
        go->SetActive(true);
        p.Velocity.y -= GRAVITY * dt;
        // The power of dt makes the drag independent of the frame rate: by drag alone 35% of the
        // speed is left after 1 s and about 59% after half a second.
        p.Velocity *= std::pow(0.35f, dt);  // paper meets the air
        p.Position += p.Velocity * dt;
        auto* r = go->GetComponent<eng::UIRect>();
        auto* image = go->GetComponent<eng::Image>();
        if (!r || !image) continue;
        r->mAnchoredPosition = p.Position;
        // Tumbling: the piece shows its edge and then its face.
        r->mSizeDelta = glm::vec2(p.Size.x * std::max(0.15f, std::fabs(std::cos(p.Age * p.Spin))), p.Size.y);
        eng::Color c = image->GetColor();
        // Opaque until the last half second, then fading evenly: with 0.2 s left, alpha is 0.4.
        c.A = std::clamp((LIFETIME - p.Delay - p.Age) / 0.5f, 0.0f, 1.0f);
        image->SetColor(c);
    }
    // Removal waits until the loop is over, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(mPieces, [](const Piece& p) { return !p.Object; });
}

void UIConfetti::OnDisable() { Clear(); }

void UIConfetti::Clear() {
    for (Piece& p : mPieces)
        if (eng::GameObject* go = p.Object.Get()) eng::Destroy(go);
    mPieces.clear();
}

}  // namespace game
