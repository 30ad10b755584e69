#pragma once
#include <functional>
#include <string>

namespace eng {

class GameObject;

// What an editor's saved object would be: a named function that builds a hierarchy onto a fresh
// root object. Instantiating it builds a new, independent copy each time.
class Template {
public:
    using Builder = std::function<void(GameObject& pRoot)>;
    Template(std::string pPath, Builder pBuild) : mPath(std::move(pPath)), mBuild(std::move(pBuild)) {}

    const std::string& GetPath() const { return mPath; }
    // The last part of the path ("Soldier" for "Prefabs/Soldiers/Soldier").
    std::string GetName() const;
    void Build(GameObject& pRoot) const {
        if (mBuild) mBuild(pRoot);
    }

private:
    std::string mPath;
    Builder mBuild;
};

}  // namespace eng
