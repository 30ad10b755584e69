#pragma once
#include <string>

#include <glm/glm.hpp>

namespace render {

class QuadBatch;
class TextAtlas;

// What the overlay shows of an ad on screen.
struct AdView {
    bool Rewarded = false;
    double Elapsed = 0.0;       // seconds shown so far
    double WatchSeconds = 3.0;  // the countdown
    bool RewardGranted = false;
    // The words, in the player's language (the window fills them from the language table).
    std::string Title = "Advertisement";
    std::string Close = "Close";
    std::string WatchForReward = "Watch to the end for your reward";
    std::string RewardEarned = "Reward earned!";
    std::string ClosedEarly = "Closed early: no reward";
};

// A shown ad as a full-screen overlay: an animated stand-in for the video, the countdown, then a
// close button with its word on it. While it shows it takes every input, and its opaque backdrop
// hides the whole window.
class AdOverlay {
public:
    static bool CanClose(const AdView& pAd) { return pAd.Elapsed >= pAd.WatchSeconds; }
    // The close button's centre and size in window pixels.
    static void CloseButton(const glm::vec2& pWindow, glm::vec2& pCentre, glm::vec2& pSize);
    static bool HitsClose(const glm::vec2& pWindow, const glm::vec2& pPoint);

    static void Draw(QuadBatch& pQuads, TextAtlas& pAtlas, const glm::vec2& pWindow, const AdView& pAd,
                     double pTime);
};

}  // namespace render
