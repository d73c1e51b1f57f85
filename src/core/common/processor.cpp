#include "core/common/processor.h"

// The C library's own record of the processor: asking libgcc instead links in a constructor
// that runs CPUID again at every start, which costs in a virtual machine. The header is C
// (it uses _Bool), which clang++ does not take.
#if defined(__x86_64__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define MAGVIEW_LIBC_CPU 1
#endif

namespace core {

bool HasAvx2() {
#if defined(MAGVIEW_LIBC_CPU)
    return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

bool HasAvx512() {
#if defined(MAGVIEW_LIBC_CPU)
    return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW);
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
#else
    return false;
#endif
}

TVectorWidth BestVectorWidth() {
    static const TVectorWidth best = HasAvx512() ? TVectorWidth::Avx512
                                     : HasAvx2() ? TVectorWidth::Avx2
                                                 : TVectorWidth::Narrow;
    return best;
}

TVectorWidth UsableVectorWidth(TVectorWidth wanted) {
    return static_cast<uint8_t>(wanted) <= static_cast<uint8_t>(BestVectorWidth())
               ? wanted
               : BestVectorWidth();
}

} // namespace core
