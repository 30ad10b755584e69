#pragma once

namespace testsupport {

// How many times this test program's global operator new has run so far.
int AllocationCount();

}  // namespace testsupport
