/*
 * Serves object templates from a map keyed by path, going to the engine's resources only on a
 * path's first request.
 */
#include "game/foundation/ResourceManager.h"

#include "engine/core/Resources.h"

namespace game {

void ResourceManager::Initialize() { mResDic.clear(); }

std::shared_ptr<const eng::Template> ResourceManager::LoadRes(const std::string& pPath) {
    auto it = mResDic.find(pPath);
    if (it == mResDic.end()) it = mResDic.emplace(pPath, eng::Resources::LoadTemplate(pPath)).first;
    return it->second;
}

}  // namespace game
