#pragma once
// How the vectorised kernels are chosen, for all of them in one place: they are built on x86-64 (GCC or
// clang); those for AVX2 stand between LUMORA_AVX2_BEGIN and LUMORA_AVX2_END, so that only they are built
// with its instructions, and run only where ProcessorRunsAvx2.

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMORA_X86_KERNELS 1
#else
#define LUMORA_X86_KERNELS 0
#endif

#if LUMORA_X86_KERNELS

// Everything defined in between, the inline functions of headers included there too, is built for AVX2.
#if defined(__clang__)
#define LUMORA_AVX2_BEGIN \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define LUMORA_AVX2_END _Pragma("clang attribute pop")
#else
#define LUMORA_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define LUMORA_AVX2_END _Pragma("GCC pop_options")
#endif

// Asked of the processor once.
inline bool ProcessorRunsAvx2() {
    static const bool runs = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return runs;
}

#endif
