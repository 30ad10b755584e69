#pragma once
#include <cstdint>

namespace platform {

// Counts of this launch, for tests and soaks.
struct NetworkStats {
    std::int64_t Stored = 0;       // records written to the outbox
    std::int64_t Delivered = 0;    // records of batches the collector took (2xx)
    std::int64_t Refused = 0;      // records of batches refused for good (4xx)
    std::int64_t Overflowed = 0;   // oldest records dropped from a full outbox
    std::int64_t Attempts = 0;     // batches posted
    std::int64_t Waiting = 0;      // records in the outbox now
    std::int64_t ConfigsCached = 0;
};

}  // namespace platform
