#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Bind.h"
#include "engine/core/Object.h"

namespace eng {

// A list of listeners called in the order they were added. Invoke walks a copy, so a listener may
// add or remove listeners (the change counts from the next Invoke). A listener added with an owner
// lives as long as the owner: from the moment the owner is destroyed it is skipped, even in the
// middle of an Invoke, and it is dropped by the next AddListener.
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener pListener) { return Add(std::move(pListener), nullptr); }
    int AddListener(const Object& pOwner, Listener pListener) { return Add(std::move(pListener), pOwner.Block()); }
    // A member of pOwner, called while pOwner lives: `button->AddListener(this, &Panel::OnClickX)`.
    template <typename O, typename C, typename... P>
    int AddListener(O* pOwner, void (C::*pMember)(P...)) {
        return AddListener(*pOwner, Bind(pOwner, pMember));
    }
    void RemoveListener(int pId) {
        std::erase_if(mListeners, [pId](const Entry& e) { return e.Id == pId; });
    }
    void RemoveAllListeners() { mListeners.clear(); }
    // Listeners whose owner (if any) still lives.
    size_t ListenerCount() const {
        return static_cast<size_t>(std::count_if(mListeners.begin(), mListeners.end(), OwnerAlive));
    }

    void Invoke(Args... pArgs) const {
        std::vector<Entry> copy = mListeners;
        for (const Entry& e : copy)
            if (e.Call && OwnerAlive(e)) e.Call(pArgs...);
    }

private:
    struct Entry {
        int Id;
        Listener Call;
        std::shared_ptr<RefBlock> Owner;  // empty: no owner
    };
    static bool OwnerAlive(const Entry& pEntry) { return !pEntry.Owner || pEntry.Owner->Alive; }

    int Add(Listener pListener, std::shared_ptr<RefBlock> pOwner) {
        std::erase_if(mListeners, [](const Entry& e) { return !OwnerAlive(e); });
        mListeners.push_back({++mNextId, std::move(pListener), std::move(pOwner)});
        return mNextId;
    }

    std::vector<Entry> mListeners;
    int mNextId = 0;
};

}  // namespace eng
