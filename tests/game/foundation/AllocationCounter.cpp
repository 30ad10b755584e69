// Replaces the global operator new of this test program to count allocations. Kept in a file of
// its own so that the compiler never sees the matching free inlined into a new-expression.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
int gAllocations = 0;
}

namespace testsupport {
int AllocationCount() { return gAllocations; }
}  // namespace testsupport

void* operator new(std::size_t pSize) {
    ++gAllocations;
    if (void* p = std::malloc(pSize ? pSize : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* pPtr) noexcept { std::free(pPtr); }
void operator delete(void* pPtr, std::size_t) noexcept { std::free(pPtr); }
