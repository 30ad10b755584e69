#pragma once
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeName.h"

namespace game {

// Base of the configuration assets, loaded by class name from the asset directory
// ("GameConfig" -> DIR/GameConfig.json). T provides
//   static std::shared_ptr<T> FromJson(const nlohmann::json& pJson, std::string& pError);
// which checks every field and, when one is wrong, returns null with pError naming the record and
// the field; the file's path is put in front here.
template <typename T>
class ConfigBase {
public:
    // The loaded asset, loaded on first use; null while it cannot be loaded (each access tries
    // again, and every failure is logged).
    static T* Instance() {
        if (!mInstance) Load();
        return mInstance.get();
    }

    // Loads the asset anew; false with LoadError() set when it cannot be used, which is logged as
    // well unless pQuiet (a caller that prints the line itself: one line, not two).
    static bool Load(bool pQuiet = false) {
        const std::string name = eng::TypeName<T>();
        const std::string path = eng::Resources::AssetPath(name);
        std::optional<nlohmann::json> json = eng::Resources::LoadAssetJson(name, &mLoadError);
        std::string error;
        std::shared_ptr<T> asset = json ? T::FromJson(*json, error) : nullptr;
        if (json && !asset) mLoadError = path + ": " + error;
        if (!asset) {
            if (!pQuiet) eng::Log::Error(mLoadError);
            return false;
        }
        mLoadError.clear();
        mInstance = std::move(asset);
        return true;
    }
    static const std::string& LoadError() { return mLoadError; }

    // Puts a ready asset in place of the loaded one (tests, tools).
    static void SetInstance(std::shared_ptr<T> pAsset) { mInstance = std::move(pAsset); }
    // Forgets the loaded asset; the next access loads it again.
    static void Unload() { mInstance.reset(); }

protected:
    static inline std::shared_ptr<T> mInstance;
    static inline std::string mLoadError;
};

}  // namespace game
