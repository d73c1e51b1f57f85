/*
 * Dumps an object compactly, indent -1 keeping it on one line.
 */
#include "jsonlines.h"

namespace qwi {

std::string JsonLine(const TJson& object) {
    return object.dump(-1, ' ', false, TJson::error_handler_t::replace) + '\n';
}

} // namespace qwi
