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
using namespace fw;
using namespace core;

class TWindowSlots;

void RunPhraseSearch(TProgram& app, TWindowSlots& slots, const TCatalogue& catalogue);

// The search of the catalogue in the current directory with the progress box on the desktop.
TSearchResult SearchWithProgress(TProgram& app, const TCatalogue& catalogue,
                                 const std::string& phrase, uint16_t searchIn);

// "3 articles could not be searched. <the first one's problem>"; empty when all were searched.
std::string UnsearchedMessage(const std::vector<TUnsearched>& unsearched);

} // namespace reader
