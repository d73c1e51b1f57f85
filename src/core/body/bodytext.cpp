/*
 * Resizes a text's heap block, after which pointers and views taken earlier may dangle.
 */
#include "core/body/bodytext.h"

#include <new>

namespace core {

void TBodyText::Resize(size_t size) {
    if (size == 0) {
        Bytes.reset();
        Length = 0;
        return;
    }
    void* grown = std::realloc(Bytes.get(), size);
    // Bytes still owns the old block here, so a failed resize leaves the text unchanged.
    if (grown == nullptr) throw std::bad_alloc();
    (void)Bytes.release();
    Bytes.reset(static_cast<char*>(grown));
    Length = size;
}

} // namespace core
