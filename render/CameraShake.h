#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace render {

// Vibration requests felt as a short shake of the camera: a longer buzz shakes harder and longer.
class CameraShake {
public:
    // A vibration of pDurationMs milliseconds asked at pNow (seconds, any clock that goes on).
    void Kick(double pNow, double pDurationMs);
    // Kicks for the vibrations of pAsked (every duration asked so far, oldest first) that are new
    // since the last call; a list that became shorter was cleared and is read from its start.
    void Follow(const std::vector<std::int64_t>& pAsked, double pNow);
    // The eye's offset along the camera's right and up at pNow; zero once the shake has died out.
    glm::vec2 Offset(double pNow) const;
    bool Active(double pNow) const { return pNow < mEnd; }

    static double SecondsFor(double pDurationMs);
    static float AmplitudeFor(double pDurationMs);

private:
    double mStart = 0.0, mEnd = 0.0;
    float mAmplitude = 0.0f;
    std::size_t mFollowed = 0;
};

}  // namespace render
