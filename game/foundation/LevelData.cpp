/*
 * Builds the fallback level record from constants, apart from the wave size, which is drawn at
 * random.
 */
#include "game/foundation/LevelData.h"

#include "engine/core/Random.h"

namespace game {

std::shared_ptr<LevelData> LevelData::Default() {
    auto d = std::make_shared<LevelData>();
    d->BlockSideCount = 5;
    d->FriendBaseHp = 800;
    d->FriendTypeProbs = {0.3f, 0.35f, 0.3f, 0.0f, 0.05f};
    // Indexes 3 to 5 carry all the weight, so friends come out at grade 4 (0.6), 5 (0.3) or 6
    // (0.1).
    d->FriendGradeProbs = {0.0f, 0.0f, 0.0f, 0.6f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
    d->EnemyBaseHp = 800;
    d->EnemyTypeProbs = {0.3f, 0.3f, 0.39f, 0.0f, 0.01f};
    d->EnemyGradeProbs = {0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.05f, 0.05f, 0.05f, 0.05f};
    d->WaveCount = 4;
    d->WaveDelta = 10.0f;
    d->NumPerWave = eng::Random::RangeInclusive(15, 20);
    return d;
}

}  // namespace game
