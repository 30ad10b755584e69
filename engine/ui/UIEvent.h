#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of listeners called in the order they were added. Invoke walks a copy, so a listener may
// add or remove listeners (the change counts from the next Invoke).
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener pListener) {
        mListeners.push_back({++mNextId, std::move(pListener)});
        return mNextId;
    }
    void RemoveListener(int pId) {
        std::erase_if(mListeners, [pId](const Entry& e) { return e.Id == pId; });
    }
    void RemoveAllListeners() { mListeners.clear(); }
    size_t ListenerCount() const { return mListeners.size(); }

    void Invoke(Args... pArgs) const {
        std::vector<Entry> copy = mListeners;
        for (const Entry& e : copy)
            if (e.Call) e.Call(pArgs...);
    }

private:
    struct Entry {
        int Id;
        Listener Call;
    };
    std::vector<Entry> mListeners;
    int mNextId = 0;
};

}  // namespace eng
