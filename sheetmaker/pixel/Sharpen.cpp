/*
 * Builds the reciprocal table that both sharpening kernels divide by, lists the kernels this build
 * and processor can run, and sends SharpenPixels to the AVX2 row loops only when both the build
 * and the processor allow it. Otherwise it runs the plain SharpenRows instantiation.
 */
#include "Sharpen.h"

#include "SharpenRows.h"

uint32_t SharpenReciprocal(int y) {
    if (y <= 0) return 0;
    // Adding y - 1 before dividing rounds up. For y = 3 this gives (16777216 + 2) / 3 = 5592406. A
    // luma of 0 gets 0, which scales every channel to black.
    return static_cast<uint32_t>(((uint64_t{1} << SharpenReciprocalShift) + static_cast<uint64_t>(y) - 1) /
                                 static_cast<uint64_t>(y));
}

const uint32_t* SharpenReciprocals() {
    // The table is built once, on the first call. C++ makes this static initialisation
    // thread-safe.
    static const struct Table {
        uint32_t values[257];
        Table() {
            for (int y = 0; y <= 256; ++y) values[y] = SharpenReciprocal(y);
        }
    } table;
    return table.values;
}

std::vector<SharpenKernel> RunnableSharpenKernels() {
    std::vector<SharpenKernel> kernels{SharpenKernel::Plain};
#if LUMORA_X86_KERNELS
    if (ProcessorRunsAvx2()) kernels.push_back(SharpenKernel::Avx2);
#endif
    return kernels;
}

SharpenKernel FastestSharpenKernel() {
    // The list ends with the fastest kernel, so back() picks it.
    static const SharpenKernel fastest = RunnableSharpenKernels().back();
    return fastest;
}

void SharpenPixels(const ImageView& picture, SharpenKernel kernel) {
#if LUMORA_X86_KERNELS
    // The processor is checked again here, so a requested Avx2 kernel falls through to the plain
    // loops where AVX2 cannot run.
    if (kernel == SharpenKernel::Avx2 && ProcessorRunsAvx2()) {
        SharpenPixelsAvx2(picture);
        return;
    }
#else
    (void)kernel;
#endif
    SharpenRows<PixelStep>(picture);
}
