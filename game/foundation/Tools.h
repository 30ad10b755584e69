#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

class Tools {
public:
    // Weights at or below this are never picked; the config check holds level data to the same rule.
    static constexpr float MIN_WEIGHT = 0.0001f;

    // Weighted pick: weights at or below 0.0001 are never picked, weights are not normalised (a
    // shortfall below 1 goes to the last pickable index), a draw on a boundary goes to the earlier
    // index. With no pickable weight: 0 and an error line.
    static int GetRandomIndex(const std::vector<float>& pProbList);
    // The index GetRandomIndex picks for the draw pDraw (0 to 1).
    static int IndexForDraw(const std::vector<float>& pProbList, float pDraw);

    // A uniformly chosen element of pFullList that pMaskList does not hold. With none left: a
    // value-initialised element and an error line.
    template <typename T>
    static T GetRandomElementOfList(const std::vector<T>& pFullList, const std::vector<T>& pMaskList) {
        std::vector<T> free;
        free.reserve(pFullList.size());
        for (const T& e : pFullList)
            if (std::find(pMaskList.begin(), pMaskList.end(), e) == pMaskList.end()) free.push_back(e);
        if (free.empty()) {
            eng::Log::Error("Tools.GetRandomElementOfList: every element is masked");
            return T{};
        }
        return free[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(free.size())))];
    }
};

}  // namespace game
