/*
 * Runs a phrase search from question to answer. RunPhraseSearch asks for the phrase and fields,
 * hands them to SearchWithProgress, reports the articles that could not be searched, then opens
 * either the list of hits or the box for none. The desktop must exist before the other steps, as
 * they use it unchecked.
 */
#include "reader/search/runsearch.h"

#include <memory>

#include "core/catalogue/catalogue.h"
#include "core/search/bodyscan.h"
#include "framework/views/checkboxes.h"
#include "framework/views/commands.h"
#include "framework/views/desktop.h"
#include "framework/views/inputline.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "reader/search/locateddialog.h"
#include "reader/search/progressbox.h"
#include "reader/search/searchdialog.h"

namespace reader {
using namespace core;
using namespace fw;

TSearchResult SearchWithProgress(TProgram& app, const TCatalogue& catalogue,
                                 const std::string& phrase, uint16_t searchIn) {
    auto box = std::make_unique<TSearchProgressBox>();
    // Declared after the box, so it is destroyed before it, also when the search throws.
    const TInsertion shown(*app.DeskTop, *box);
    TSearchResult result =
        SearchCatalogue(catalogue, phrase, searchIn, catalogue.Directory,
                        [&box](uint8_t department, uint8_t article, uint16_t found) {
                            box->ShowArticle(department, article, found);
                        });
    // ShowArticle may hold back a change within 50 ms of the last one, so the final rows are
    // brought out here.
    box->Flush();
    return result;
}

std::string UnsearchedMessage(const std::vector<TUnsearched>& unsearched) {
    if (unsearched.empty()) return {};
    const size_t count = unsearched.size();
    return std::to_string(count) + (count == 1 ? " article" : " articles") +
           " could not be searched. " + unsearched.front().Problem;
}

std::optional<TSearchRequest> AskSearchPhrase(TProgram& app) {
    auto dialog = std::make_unique<TSearchDialog>();
    if (app.DeskTop->ExecView(dialog.get()) != cmOK) return std::nullopt;
    TSearchRequest request;
    // Copied out now, because the dialog is destroyed on return.
    request.SearchIn = dialog->SearchIn->Value;
    request.Typed = dialog->Phrase->GetText();
    request.Phrase = SearchPhrase(request.Typed);
    return request;
}

void RunPhraseSearch(TProgram& app, TWindowSlots& slots, const TCatalogue& catalogue) {
    if (app.DeskTop == nullptr) return;
    const std::optional<TSearchRequest> request = AskSearchPhrase(app);
    if (!request) return;
    const std::string& typed = request->Typed;

    TSearchResult result = SearchWithProgress(app, catalogue, request->Phrase, request->SearchIn);
    // Unsearched articles do not end the operation: hits from the others are still shown
    // afterwards.
    if (!result.Unsearched.empty()) ErrorBox(app, UnsearchedMessage(result.Unsearched));
    if (result.Hits.empty()) {
        ShowNothingFound(app);
        return;
    }
    RunLocatedArticles(app, slots, catalogue, result.Hits, typed);
}

} // namespace reader
