#pragma once

namespace game {

// What every state class is at least, whatever its master: lets a machine make an object of any
// class by its StateClass and then check that it is a state of the machine's own kind.
class StateObject {
public:
    virtual ~StateObject() = default;
};

}  // namespace game
