#pragma once
// Counts heap allocations made by this process: every global operator new
// (replaced in HeapCounter.cpp) and every allocation SDL makes once
// installForSdl() has routed SDL's allocator through the counter. Counts are
// kept per thread (a plain thread-local increment, cheap enough to stay on
// in every build); under
// AddressSanitizer the replacement operators allocate with malloc, which ASan
// still watches.
#include <cstdint>

namespace engine::heap {

// Allocations (new, malloc, calloc, realloc) this thread has made so far.
std::uint64_t allocations();
// Routes SDL's malloc family through the counter. Call before SDL allocates
// anything (first thing in main); later calls do nothing. Blocks SDL frees
// are kept (a few per size class) for its next allocations, so the scratch
// surfaces it makes for every turned copy do not go to the heap each frame.
void installForSdl();
// Counts one allocation made outside the hooks (a library's own allocator).
void countAllocation();

}  // namespace engine::heap
