#pragma once
#include <memory>
#include <vector>

namespace game {

// One level's settings. Grade weight lists: entry i is the weight of grade i + 1.
class LevelData {
public:
    // The record of every level past the configured ones; a new record (and a newly drawn
    // NumPerWave, 15 to 20) on every call.
    static std::shared_ptr<LevelData> Default();

    int BlockSideCount = 0;
    int FriendBaseHp = 0;
    std::vector<float> FriendTypeProbs;
    std::vector<float> FriendGradeProbs;
    int EnemyBaseHp = 0;
    std::vector<float> EnemyTypeProbs;
    std::vector<float> EnemyGradeProbs;
    int WaveCount = 0;
    float WaveDelta = 0.0f;
    int NumPerWave = 0;
};

}  // namespace game
