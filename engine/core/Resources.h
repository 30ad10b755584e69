#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace eng {

class GameObject;
class Transform;

// Templates by resource path and data assets by class name.
class Resources {
public:
    static void RegisterTemplate(const std::string& pPath, Template::Builder pBuild);
    static bool HasTemplate(const std::string& pPath);
    // The template under pPath, or empty when none is registered.
    static std::shared_ptr<const Template> LoadTemplate(const std::string& pPath);
    static void ClearTemplates();
    // How many times LoadTemplate was asked (tests of caches).
    static int TemplateLoadCount();

    // Where data assets are read from: DIR/ClassName.json.
    static void SetAssetDirectory(const std::string& pDir);
    static const std::string& AssetDirectory();
    // The asset's JSON, or empty with a line naming the file and the problem: logged as an error,
    // or handed back in *pError (and not logged) when the caller reports it itself.
    static std::optional<nlohmann::json> LoadAssetJson(const std::string& pClassName, std::string* pError = nullptr);
    static std::string AssetPath(const std::string& pClassName);
};

// Builds a fresh copy of a template under pParent (null: a root of the loaded scene). The copy comes
// to life (Awake, OnEnable) once the whole hierarchy is built.
Ref<GameObject> Instantiate(const Template& pTemplate, Transform* pParent = nullptr);
Ref<GameObject> Instantiate(const Template& pTemplate, const glm::vec3& pPosition, const glm::quat& pRotation,
                            Transform* pParent = nullptr);

}  // namespace eng
