#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Template.h"
#include "game/foundation/D_MonoSingleton.h"

namespace game {

// Loads object templates by resource path once and hands out the same template afterwards. A path
// whose first load found nothing stays empty for the rest of the run.
class ResourceManager : public D_MonoSingleton<ResourceManager> {
public:
    void Initialize() override;
    // The template at pPath ("Prefabs/Soldiers/Soldier"), or null.
    std::shared_ptr<const eng::Template> LoadRes(const std::string& pPath);

private:
    std::unordered_map<std::string, std::shared_ptr<const eng::Template>> mResDic;
};

}  // namespace game
