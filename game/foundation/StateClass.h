#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/foundation/StateObject.h"

namespace game {

template <typename T>
class BaseState;

namespace detail {
template <typename M>
struct ExecuteOwner {
    using Type = void;
};
template <typename C>
struct ExecuteOwner<void (C::*)(float)> {
    using Type = C;
};
template <typename C>
inline constexpr bool IS_BASE_STATE = false;
template <typename T>
inline constexpr bool IS_BASE_STATE<BaseState<T>> = true;
}  // namespace detail

// A state class as a value: its name and a way to make an object of it without arguments.
// There is one StateClass per C++ class (StateClass::Of<S>()), so pointers compare as the classes
// do, and a null pointer is the empty class. A class named through Of can also be found by its
// name (the machine's way of making a state "by its name").
class StateClass {
public:
    template <typename S>
    static const StateClass& Of() {
        static const StateClass sClass(Tag<S>{});
        return sClass;
    }
    // The class of that name that was named through Of before, or null.
    static const StateClass* Find(const std::string& pName) {
        auto it = Registry().find(pName);
        return it == Registry().end() ? nullptr : it->second;
    }

    StateClass(const StateClass&) = delete;
    StateClass& operator=(const StateClass&) = delete;

    const std::string& Name() const { return mName; }
    const std::type_info& Type() const { return *mType; }
    template <typename S>
    bool Is() const {
        return this == &Of<S>();
    }
    // A new object of the class, or null when the class cannot be made as a state object (not one,
    // abstract, or without a construction without arguments).
    std::unique_ptr<StateObject> Create() const { return mCreate ? mCreate() : nullptr; }
    // False for a class that keeps the base's empty ExecuteState: a machine then makes no call,
    // and leaves the state object alone, on every step it stays in it.
    bool Executes() const { return mExecutes; }

private:
    template <typename S>
    struct Tag {};

    template <typename S>
    explicit StateClass(Tag<S>) : mName(eng::TypeName<S>()), mType(&typeid(S)) {
        if constexpr (std::is_base_of_v<StateObject, S> && std::is_default_constructible_v<S> &&
                      !std::is_abstract_v<S>)
            mCreate = [] { return std::unique_ptr<StateObject>(new S()); };
        if constexpr (requires { &S::ExecuteState; })
            mExecutes = !detail::IS_BASE_STATE<typename detail::ExecuteOwner<decltype(&S::ExecuteState)>::Type>;
        Registry().emplace(mName, this);
    }

    static std::map<std::string, const StateClass*>& Registry() {
        static std::map<std::string, const StateClass*> sRegistry;
        return sRegistry;
    }

    std::string mName;
    const std::type_info* mType;
    std::function<std::unique_ptr<StateObject>()> mCreate;
    bool mExecutes = true;
};

}  // namespace game
