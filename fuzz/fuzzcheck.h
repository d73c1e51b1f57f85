// The fuzz targets' one check: a rule that does not hold stops the run at once, so libFuzzer
// keeps the input that broke it.
#pragma once

inline void Check(bool condition) {
    if (!condition) __builtin_trap();
}
