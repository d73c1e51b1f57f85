// The Search operation: the Search dialog, the search with its progress box, then the Located
// Articles dialog or the "Nothing Found!" box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/search/phrasesearch.h"

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

class TWindowSlots;

void RunPhraseSearch(fw::TProgram& app, TWindowSlots& slots, const core::TCatalogue& catalogue);

// What the Search dialog asked for: the fields, the phrase as typed and as the search takes it.
struct TSearchRequest {
    uint16_t SearchIn = 0;
    std::string Typed, Phrase;
};

// Runs the Search dialog; nothing when it is cancelled.
std::optional<TSearchRequest> AskSearchPhrase(fw::TProgram& app);

// The search of the catalogue in its directory with the progress box on the desktop.
core::TSearchResult SearchWithProgress(fw::TProgram& app, const core::TCatalogue& catalogue,
                                       const std::string& phrase, uint16_t searchIn);

// "3 articles could not be searched. <the first one's problem>"; empty when all were searched.
std::string UnsearchedMessage(const std::vector<core::TUnsearched>& unsearched);

} // namespace reader
