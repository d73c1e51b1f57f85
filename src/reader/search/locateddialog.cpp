/*
 * Shows the hits of a search in a dialog and then reads or extracts the chosen article. Moving the
 * focus in the list updates both the shared TSelection and the pane that tells where the hit
 * matched. The list and the pane only refer to the caller's hits, so these are freed after the
 * dialog. Read takes its own path, ReadFoundArticle, because the new window also needs the phrase.
 */
#include "reader/search/locateddialog.h"

#include <algorithm>
#include <memory>

#include "core/catalogue/catalogue.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/drawbuffer.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"
#include "reader/articles/articlewindow.h"
#include "reader/browse/browsecommands.h"
#include "reader/browse/browseindex.h"
#include "reader/browse/selection.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

// Null for an index outside the list, which lets the callers treat an empty list and a stale index
// alike.
const THitRecord* HitAt(const THitList& hits, int index) {
    if (index < 0 || static_cast<size_t>(index) >= hits.size()) return nullptr;
    return &hits[static_cast<size_t>(index)];
}

} // namespace

// ---- found-in pane

TFoundInPane::TFoundInPane(const TRect& bounds, const THitList& hits) : TView(bounds), Hits(hits) {}

const TPalette& TFoundInPane::GetPalette() const {
    // Static because the caller gets a reference, which must stay good after the call.
    static const TPalette p("\x1E"); // the dialog's information-pane colour
    return p;
}

void TFoundInPane::Draw() {
    // All three rows start empty and are written even without a hit, so the text of the hit shown
    // before is wiped.
    std::string lines[3];
    if (const THitRecord* hit = HitAt(Hits, Index)) {
        switch (hit->Kind) {
        case hkBody:
            lines[0] = hit->Before;
            lines[1] = hit->Line;
            lines[2] = hit->After;
            break;
        case hkAuthor:
            lines[0] = "Found in author name";
            break;
        case hkTitle:
            lines[0] = "Found in article title";
            break;
        case hkKeywords:
            lines[0] = "Found in keywords";
            break;
        }
    }
    const uint8_t color = MapColor(1);
    const auto width = static_cast<size_t>(std::max(0, Size.X));
    for (int y = 0; y < 3; ++y) {
        std::string_view line = lines[y];
        // A row that is blank or empty gives npos, and min turns that into its full length;
        // remove_prefix with npos would be undefined. For "   abc" three characters go.
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
        TDrawBuffer b;
        // The spaces go in first, so a text shorter than the pane leaves no old characters behind
        // it.
        b.MoveChar(0, ' ', color, Size.X);
        b.MoveStr(0, line.substr(0, width), color);
        WriteLine(0, y, Size.X, 1, b);
    }
}

// ---- result list

TLocatedList::TLocatedList(const TRect& bounds, TScrollBar* vScrollBar, const THitList& hits,
                           TSelection& selection)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Hits(hits), Selection(selection) {}

void TLocatedList::FocusItem(int item) {
    // The base class comes first because the lines below read Focused, the item the list ended up
    // on, and not the item asked for.
    TListViewer::FocusItem(item);
    if (const THitRecord* hit = HitAt(Hits, Focused))
        Selection.Select(hit->Department, hit->Article);
    if (Pane != nullptr) {
        Pane->Index = Focused;
        Pane->DrawView();
    }
}

std::string TLocatedList::GetText(int item, int) {
    const THitRecord* hit = HitAt(Hits, item);
    const TCatalogue& catalogue = Selection.Catalogue;
    if (hit == nullptr || !catalogue.IsCatalogued(hit->Department, hit->Article)) return {};
    return catalogue.Department(hit->Department).Article(hit->Article).Title.str();
}

// ---- dialog

TLocatedDialog::TLocatedDialog(const THitList& hits, TSelection& selection)
    : TDialog(TRect(0, 0, 75, 18), "Located Articles") {
    auto* bar = new TScrollBar(TRect(71, 2, 72, 10));
    Insert(bar);
    Pane = new TFoundInPane(TRect(3, 11, 72, 14), hits);
    Insert(Pane);
    List = new TLocatedList(TRect(3, 2, 71, 10), bar, hits, selection);
    List->Pane = Pane;
    // The range stops at 65535, so with 70000 hits the last 4465 are not listed.
    List->SetRange(static_cast<int>(std::min<size_t>(hits.size(), UINT16_MAX)));
    Insert(List);
    Insert(new TButton(TRect(20, 15, 30, 17), "~R~ead", cmOK, bfDefault));
    Insert(new TButton(TRect(32, 15, 42, 17), "~E~xtract", cmExtract, bfNormal));
    Insert(new TButton(TRect(44, 15, 54, 17), "~C~ancel", cmCancel, bfNormal));
    // Needs the pane and the range set above: this call selects the first hit's article and draws
    // its match, so Read works without any move in the list.
    List->FocusItem(0);
    List->Select();
}

void RunLocatedArticles(TProgram& app, TWindowSlots& slots, const TCatalogue& catalogue,
                        THitList& hits, const std::string& phrase) {
    if (app.DeskTop == nullptr || hits.empty()) {
        // The hits are freed on this early way out too, so the caller always gets them back
        // released.
        FreeHits(hits);
        return;
    }
    TSelection selection(catalogue);
    uint16_t command;
    bool bodyHit = false;
    {
        auto dialog = std::make_unique<TLocatedDialog>(hits, selection);
        command = app.DeskTop->ExecView(dialog.get());
        // The kind of the focused hit is noted now, while both the dialog and the hits still
        // exist.
        const THitRecord* hit = HitAt(hits, dialog->List->Focused);
        bodyHit = hit != nullptr && hit->Kind == hkBody;
    }
    FreeHits(hits);
    // Extract, Cancel and a Read without an article go to ActOnSelection, which does nothing for
    // the last two.
    if (command != cmOK || !selection.HasArticle()) {
        ActOnSelection(app, slots, command, selection);
        return;
    }
    ReadFoundArticle(app, slots, selection.Catalogue, selection.SelectedEntry(), phrase, bodyHit);
}

void ReadFoundArticle(TProgram& app, TWindowSlots& slots, const TCatalogue& catalogue,
                      const TArticle& article, const std::string& phrase, bool bodyHit) {
    TArticleWindow* window = TArticleWindow::Open(app, slots, catalogue, article);
    if (window == nullptr || window->Viewer == nullptr) return;
    TArticleViewer& viewer = *window->Viewer;
    viewer.SetPhrase(phrase);
    // The phrase has to be set before the viewer can look for its first match. A hit in the title,
    // author or keywords may have no match in the text, so the window then stays where it opened.
    if (bodyHit) viewer.MoveToFirstMatch();
}

} // namespace reader
