#include "engine/base/HeapCounter.h"

#include <SDL2/SDL_stdinc.h>

#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif
#include <new>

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

}  // namespace

namespace engine::heap {

std::uint64_t allocations() {
  return tAllocations;
}

void countAllocation() {
  count();
}

void installForSdl() {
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
