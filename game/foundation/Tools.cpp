/*
 * Turns weights into an index by laying them end to end and finding the span that holds a random
 * draw.
 */
#include "game/foundation/Tools.h"

namespace game {

int Tools::GetRandomIndex(const std::vector<float>& pProbList) {
    bool pickable = false;
    for (float w : pProbList) pickable = pickable || w > MIN_WEIGHT;
    if (!pickable) {
        eng::Log::Error("Tools.GetRandomIndex: no weight above 0.0001");
        return 0;
    }
    return IndexForDraw(pProbList, eng::Random::Range(0.0f, 1.0f));
}

int Tools::IndexForDraw(const std::vector<float>& pProbList, float pDraw) {
    int fallback = 0;
    float sum = 0.0f;
    int found = -1;
    for (size_t i = 0; i < pProbList.size(); ++i) {
        // The negated comparison skips a NaN weight as well.
        if (!(pProbList[i] > MIN_WEIGHT)) continue;
        fallback = static_cast<int>(i);
        const float upper = sum + pProbList[i];
        // With weights {0.3, 0, 0.5}, a draw of 0.3 gives index 0, 0.6 gives index 2, and 0.9 lies
        // past the total, so the fallback 2 is returned.
        if (found < 0 && pDraw >= sum && pDraw <= upper) found = static_cast<int>(i);
        sum = upper;
    }
    return found >= 0 ? found : fallback;
}

}  // namespace game
