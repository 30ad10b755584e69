#pragma once

namespace eng {

// Told each time a store has committed to its file. On the desktop the file is on disk once the
// commit returns and nothing listens; in a browser the data folder lives in memory and the
// platform copies it to the page's persistent storage when told. Listened to from any thread.
class CommitHook {
public:
    using Listener = void (*)();

    // One listener for the run (nullptr: none).
    static void Set(Listener pListener);
    static void Committed();
};

}  // namespace eng
