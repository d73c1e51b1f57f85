// JSON Lines for scripts: one object a line, its keys in the order they were set.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace qwi {

using TJson = nlohmann::ordered_json;

// The object as one line with its newline. Its strings are UTF-8 already (FieldText,
// VisibleName); a byte that is not would be replaced, never written raw.
std::string JsonLine(const TJson& object);

} // namespace qwi
