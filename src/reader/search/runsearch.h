// The Search operation: the Search dialog, the search with its progress box, then the Located
// Articles dialog or the "Nothing Found!" box.
#pragma once

#include <string>
#include <vector>

#include "core/search/phrasesearch.h"

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

class TWindowSlots;

void RunPhraseSearch(fw::TProgram& app, TWindowSlots& slots, const core::TCatalogue& catalogue);

// The search of the catalogue in the current directory with the progress box on the desktop.
core::TSearchResult SearchWithProgress(fw::TProgram& app, const core::TCatalogue& catalogue,
                                       const std::string& phrase, uint16_t searchIn);

// "3 articles could not be searched. <the first one's problem>"; empty when all were searched.
std::string UnsearchedMessage(const std::vector<core::TUnsearched>& unsearched);

} // namespace reader
