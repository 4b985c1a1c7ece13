#include "engine/base/HeapCounter.h"

#include <SDL2/SDL_stdinc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#if defined(__GLIBC__) || defined(__EMSCRIPTEN__) || defined(_WIN32)
#include <malloc.h>
#endif

namespace {

// Aligned blocks: Windows' C library frees them with a call of their own.
#ifdef _WIN32
void* alignedAlloc(std::size_t align, std::size_t size) { return _aligned_malloc(size, align); }
void alignedFree(void* p) { _aligned_free(p); }
#else
void* alignedAlloc(std::size_t align, std::size_t size) { return std::aligned_alloc(align, size); }
void alignedFree(void* p) { std::free(p); }
#endif

// Per thread: a frame counts what its own thread allocates, not the audio
// thread's work; and a plain increment is cheaper than an atomic one.
thread_local std::uint64_t tAllocations = 0;

inline void count() {
  ++tAllocations;
}

// Zero bytes become one, because operator new must return a non-null pointer even then. On failure
// the installed new handler runs and malloc is tried again, until it succeeds, the handler throws,
// or no handler is set and bad_alloc is thrown. Counting happens before the loop, so retries add
// nothing.
void* allocate(std::size_t size) {
  count();
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  count();
  const std::size_t a = static_cast<std::size_t>(align);
  if (size == 0) size = 1;
  // aligned_alloc wants a multiple of the alignment.
  size = (size + a - 1) / a * a;
  for (;;) {
    if (void* p = alignedAlloc(a, size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
// SDL's software renderer makes and frees scratch surfaces for every turned
// or mirrored copy, several blocks each, frame after frame. Blocks SDL frees
// are kept here, by size class, for its next allocations: the same few sizes
// come back every frame, and the heap is not asked again. A block goes to the
// largest class its usable size covers, so any block malloc made (SDL also
// frees some it did not allocate itself) is safe to hand out again.
class SdlBlockPool {
 public:
  static constexpr int kClasses = 15;                   // 16 bytes .. 256 KB
  static constexpr std::size_t kSmallest = 16;
  static constexpr std::size_t kLargest = kSmallest << (kClasses - 1);
  static constexpr int kKeptPerClass = 8;               // at most some 4 MB in all

  static int classFor(std::size_t size) {  // the smallest class holding size
    int c = 0;
    while ((kSmallest << c) < size) ++c;
    return c;
  }
  void* take(std::size_t size) {
    if (size > kLargest) return nullptr;
    const int c = classFor(size);
    std::lock_guard lock(mutex_);
    if (kept_[c] == 0) return nullptr;
    return blocks_[c][--kept_[c]];
  }
  static std::size_t allocationSize(std::size_t size) {
    return size > kLargest ? size : kSmallest << classFor(size);
  }
  bool keep(void* p) {
    const std::size_t usable = malloc_usable_size(p);
    if (usable < kSmallest) return false;
    int c = 0;  // the largest class not above the usable size
    while (c + 1 < kClasses && (kSmallest << (c + 1)) <= usable) ++c;
    std::lock_guard lock(mutex_);
    if (kept_[c] == kKeptPerClass) return false;
    blocks_[c][kept_[c]++] = p;
    return true;
  }

 private:
  std::mutex mutex_;
  void* blocks_[kClasses][kKeptPerClass] = {};
  int kept_[kClasses] = {};
};

SdlBlockPool& sdlPool() {
  // Never destroyed (SDL frees late), and not from the heap it counts.
  alignas(SdlBlockPool) static unsigned char storage[sizeof(SdlBlockPool)];
  static SdlBlockPool* pool = new (storage) SdlBlockPool;
  return *pool;
}

void* SDLCALL sdlMalloc(std::size_t size) {
  if (void* p = sdlPool().take(size)) return p;
  count();
  return std::malloc(SdlBlockPool::allocationSize(size));
}
void* SDLCALL sdlCalloc(std::size_t n, std::size_t size) {
  if (size != 0 && n > SdlBlockPool::kLargest / size) {
    count();
    return std::calloc(n, size);
  }
  const std::size_t total = n * size;
  if (void* p = sdlPool().take(total)) return std::memset(p, 0, total);
  count();
  return std::calloc(1, SdlBlockPool::allocationSize(total));
}
void* SDLCALL sdlRealloc(void* p, std::size_t size) {
  if (!p) return sdlMalloc(size);
  count();
  return std::realloc(p, size);
}
void SDLCALL sdlFree(void* p) {
  if (p && !sdlPool().keep(p)) std::free(p);
}
#else
void* SDLCALL sdlMalloc(std::size_t size) {
  count();
  return std::malloc(size);
}
void* SDLCALL sdlCalloc(std::size_t n, std::size_t size) {
  count();
  return std::calloc(n, size);
}
void* SDLCALL sdlRealloc(void* p, std::size_t size) {
  count();
  return std::realloc(p, size);
}
void SDLCALL sdlFree(void* p) {
  std::free(p);
}
#endif

}  // namespace

namespace engine::heap {

std::uint64_t allocations() {
  return tAllocations;
}

void countAllocation() {
  count();
}

void installForSdl() {
  // The initialiser of a static local runs once, even when several threads arrive together, so SDL
  // is asked a single time.
  static const bool installed = [] {
    // SDL refuses once it has allocated with its own functions; those were
    // malloc and free too, so mixing is harmless and only the count is lost.
    return SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) == 0;
  }();
  (void)installed;
}

}  // namespace engine::heap

// --- The replaceable global allocation functions -------------------------------

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
// The nothrow forms are noexcept, so whatever allocate or a new handler throws must be turned into
// null here; an escaping exception would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  alignedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  alignedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  alignedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  alignedFree(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  alignedFree(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  alignedFree(p);
}
