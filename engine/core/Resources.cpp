/*
 * Keeps a process-wide registry of templates by path, reads JSON assets from a configurable
 * directory, and builds objects from templates. Both forms of Instantiate create a root, let the
 * template fill it, and bracket this with Runtime's construction calls so that components wake on
 * a finished hierarchy.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Runtime.h"

namespace eng {
namespace {

struct ResourceState {
    std::map<std::string, std::shared_ptr<const Template>> Templates;
    std::string AssetDir = "assets";
    int Loads = 0;
};

ResourceState& State() {
    static ResourceState sState;
    return sState;
}

}  // namespace

std::string Template::GetName() const {
    const auto slash = mPath.rfind('/');
    // The part after the last slash: "props/Crate" gives "Crate", and a path without a slash is
    // returned whole.
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

void Resources::RegisterTemplate(const std::string& pPath, Template::Builder pBuild) {
    // Registering a path again replaces its entry; callers still holding the old template keep it
    // alive through their shared pointer.
    State().Templates[pPath] = std::make_shared<const Template>(pPath, std::move(pBuild));
}

bool Resources::HasTemplate(const std::string& pPath) { return State().Templates.count(pPath) > 0; }

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& pPath) {
    // Counts requests, so a path that is not registered adds one too.
    ++State().Loads;
    auto it = State().Templates.find(pPath);
    return it == State().Templates.end() ? nullptr : it->second;
}

void Resources::ClearTemplates() { State().Templates.clear(); }
int Resources::TemplateLoadCount() { return State().Loads; }

void Resources::SetAssetDirectory(const std::string& pDir) { State().AssetDir = pDir; }
const std::string& Resources::AssetDirectory() { return State().AssetDir; }

std::string Resources::AssetPath(const std::string& pClassName) {
    return State().AssetDir + "/" + pClassName + ".json";
}

std::optional<nlohmann::json> Resources::LoadAssetJson(const std::string& pClassName, std::string* pError) {
    const std::string path = AssetPath(pClassName);
    std::string why;
    std::optional<nlohmann::json> json = JsonFile::Read(path, why);
    if (json) return json;
    // A limit of 512 instead of the default 48 keeps ordinary long paths readable.
    const std::string line = PrintableText(path, 512) + ": " + why;
    if (pError)
        *pError = line;
    else
        Log::Error(line);
    return std::nullopt;
}

Ref<GameObject> Instantiate(const Template& pTemplate, Transform* pParent) {
    // Constructions nest: inside an outer one, waking waits until the outermost ends.
    Runtime::BeginConstruction();
    Ref<GameObject> root = GameObject::Create(pTemplate.GetName(), pParent);
    pTemplate.Build(*root);
    Runtime::EndConstruction();
    return root;
}

Ref<GameObject> Instantiate(const Template& pTemplate, const glm::vec3& pPosition, const glm::quat& pRotation,
                            Transform* pParent) {
    Runtime::BeginConstruction();
    Ref<GameObject> root = GameObject::Create(pTemplate.GetName(), pParent);
    pTemplate.Build(*root);
    // Placed before EndConstruction, so an Awake deferred until then already finds the object at
    // its given position and rotation.
    root->GetTransform().SetPosition(pPosition);
    root->GetTransform().SetRotation(pRotation);
    Runtime::EndConstruction();
    // The handle may already read empty if an Awake run by EndConstruction destroyed the object.
    return root;
}

}  // namespace eng
