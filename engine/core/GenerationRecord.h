#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// Which store was saved last and how many saves it had then, kept in a small file beside the
// store and rewritten after every commit. The store carries the same two numbers in its own
// header, inside each commit; a store that opens with fewer saves than its record (or as another
// store) lost committed saves: its write-ahead log was damaged, replaced or removed.
//
// Nothing in the log itself can tell that: a healthy log holds stale frames after a restart,
// and a bad last frame looks exactly like a commit the process did not finish.
struct SaveStamp {
    std::uint32_t Identity = 0;    // random, never 0, one per store file
    std::uint32_t Generation = 0;  // commits since the store was made
    bool operator==(const SaveStamp&) const = default;
};

class GenerationRecord {
public:
    GenerationRecord() = default;
    GenerationRecord(const GenerationRecord&) = delete;
    GenerationRecord& operator=(const GenerationRecord&) = delete;
    ~GenerationRecord();

    // What the file at pPath says, when it holds a record of ours.
    static std::optional<SaveStamp> Read(const std::string& pPath);
    // Keeps pPath open for Write; false when it cannot be made.
    bool Open(const std::string& pPath);
    // Overwrites the record in place: one write of the same few bytes, so a full disk still takes
    // it and a killed process leaves the old record or the new one.
    bool Write(const SaveStamp& pStamp);
    void Close();

private:
    int mFd = -1;
};

}  // namespace eng
