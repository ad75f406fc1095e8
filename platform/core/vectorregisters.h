#pragma once
// The project is built for the x86-64 baseline, so its vector code is plain
// SSE2. While the upper halves of the vector registers are in use, as code
// run before may leave them (Qt's start does), every such instruction waits
// on those halves and a tight pass takes up to twice as long; a pass that
// matters clears them first. Nothing happens where the machine has no AVX.

#if defined(__x86_64__) && !defined(__AVX__)
[[gnu::target("avx")]] inline void ZeroUpperVectorHalves() { __builtin_ia32_vzeroupper(); }

inline void ClearUpperVectorHalves()
{
    if (__builtin_cpu_supports("avx"))
        ZeroUpperVectorHalves();
}
#else
inline void ClearUpperVectorHalves() {}
#endif
