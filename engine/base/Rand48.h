#pragma once
// The rand48 generator (x' = 0x5DEECE66D x + 11 mod 2^48, as POSIX defines
// lrand48 and srand48), kept by the engine itself: one seed gives the same
// numbers on every system, Windows' C library (which has none) included.
// One sequence for the process, like the C library's.
namespace engine {

void srand48(long seed);
// The next number, 0 .. 2^31 - 1.
long lrand48();
// The whole 48-bit state, to set aside and put back (work done ahead of
// time that must leave the sequence where it found it).
unsigned long long rand48State();
void setRand48State(unsigned long long state);
// The state srand48(seed) leaves.
unsigned long long rand48SeededState(long seed);

}  // namespace engine
