#include "export/searchdata.h"

#include "core/search/bodyscan.h"
#include "core/search/piecescan.h"
#include "core/search/searchbodies.h"
#include "cp437.h"
#include "export/catalogpages.h"
#include "export/htmltext.h"
#include "export/page.h"

#include <algorithm>
#include <new>

namespace qwi {
using namespace core;

namespace {

// What of the text read before a body turned out unreadable can still make a hit: a match
// starts before the last CR, and what decides it lies within the phrase's and the context's
// length past it. The rest (up to 16 MB of a damaged stream) can go.
void KeepDeciding(std::string& text) {
    const size_t lastCr = text.rfind('\r');
    if (lastCr == std::string::npos) {
        text.clear();
        return;
    }
    text.resize(std::min(text.size(), lastCr + 1 + MaxPhrase + AfterSize));
}

} // namespace

std::string ChunkFile(size_t n) {
    return "search-" + std::to_string(n) + ".js";
}

struct TSearchTextReader::TState {
    explicit TState(const std::string& directory) : Bodies(directory) {}
    TSearchBodies Bodies;
    // A piece and the slack past it that Next may write over.
    std::string Piece = std::string(TPieceScanBuffer::Piece + TPieceSource::PieceSlack, '\0');
};

TSearchTextReader::TSearchTextReader(const std::string& directory)
    : State(std::make_unique<TState>(directory)) {}

TSearchTextReader::~TSearchTextReader() = default;

TSearchText TSearchTextReader::Read(const TArticle& article) {
    TSearchText result;
    TSearchBodies& bodies = State->Bodies;
    try {
        if (!bodies.Start(article.Body, result.Problem)) return result;
        // In the pieces the search reads, so that a body that turns out unreadable part-way
        // gives the text the search had up to there.
        for (size_t capacity = TPieceScanBuffer::FirstPiece;; capacity = TPieceScanBuffer::Piece) {
            size_t produced = 0;
            if (!bodies.Next(State->Piece.data(), capacity, produced)) {
                result.Problem = bodies.Problem();
                KeepDeciding(result.Text);
                return result;
            }
            if (produced == 0) break;
            result.Text.append(State->Piece.data(), produced);
        }
    } catch (const std::bad_alloc&) {
        result.Problem = "Not enough memory to search an article of " + article.Body.FileName + ".";
        return result;
    }
    result.Complete = true;
    return result;
}

void TChunkWriter::Add(int department, int article, const TArticle& entry,
                       const TSearchText& body) {
    Script += Script.empty() ? "MagviewChunk([\n" : ",\n";
    Script += "[" + std::to_string(department) + "," + std::to_string(article) + "," +
              ScriptPcString(entry.Title) + "," + ScriptPcString(entry.Author) + "," +
              ScriptPcString(entry.Keywords) + ",";
    Script += body.Complete || !body.Text.empty() ? ScriptPcString(body.Text) : "null";
    if (!body.Complete) Script += "," + ScriptText(core::VisibleName(body.Problem));
    Script += "]";
    if (Script.size() >= ChunkBytes) Flush();
}

void TChunkWriter::Flush() {
    if (Script.empty()) return;
    Script += "\n]);\n";
    Write(++Chunks, Script);
    Script.clear();
}

size_t TChunkWriter::Finish() {
    Flush();
    return Chunks;
}

std::string ArchiveDataScript(const TArchive& archive, const std::vector<size_t>& chunks) {
    std::string glyphs, aliases;
    for (int b = 0; b < 256; ++b)
        charset::AppendUtf8(glyphs, Cp437Glyph(static_cast<unsigned char>(b)));
    // Characters that stand for a PC character without being its glyph, each followed by
    // the character of that byte's code.
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        const std::optional<unsigned char> byte = Cp437Byte(c);
        if (!byte || Cp437Glyph(*byte) == c) continue;
        charset::AppendUtf8(aliases, c);
        charset::AppendUtf8(aliases, *byte);
    }
    std::string out = "MagviewArchive = {\nglyphs: " + ScriptText(glyphs) +
                      ",\naliases: " + ScriptText(aliases) +
                      ",\nafterContext: " + std::to_string(AfterSize) + ",\nmagazines: [";
    for (size_t m = 0; m < archive.size(); ++m) {
        const TExportMagazine& magazine = archive[m];
        out += m == 0 ? "\n" : ",\n";
        out += "{name: " + ScriptText(magazine.Name) +
               ", folder: " + ScriptText(MagazineFolder(m)) +
               ", chunks: " + std::to_string(chunks.at(m)) +
               ", articles: " + std::to_string(magazine.ArticleCount()) + ", departments: [";
        for (int d = 1; d <= magazine.Catalogue.Count(); ++d)
            out +=
                (d == 1 ? "" : ", ") + ScriptText(FieldText(magazine.Catalogue.Department(d).Name));
        out += "]}";
    }
    out += "\n]\n};\n";
    return out;
}

std::string SearchPageHtml() {
    std::string out = PageStart("Search the archive", "");
    out += R"(<h1>Search the archive</h1>
<form action="search.html" method="get" role="search">
<p><label for="q">Search Phrase</label>
<input type="search" id="q" name="q" maxlength="128"></p>
<fieldset>
<legend>Search in</legend>
<label><input type="checkbox" name="in" value="keywords" checked> Keywords</label>
<label><input type="checkbox" name="in" value="author" checked> Author Name</label>
<label><input type="checkbox" name="in" value="title" checked> Article Title</label>
<label><input type="checkbox" name="in" value="body" checked> Article Body</label>
</fieldset>
<p><input type="hidden" name="f" value="1"><button type="submit">Search</button></p>
</form>
<noscript><p>The search runs in the browser: it needs scripts turned on.</p></noscript>
<p id="progress" role="status" aria-live="polite"></p>
<div id="results"></div>
<div id="unsearched"></div>
)";
    return out + PageEnd({ArchiveDataFile, SearchScriptFile});
}

} // namespace qwi
