// The static site: index.html, the archive's statistics and search pages, and for each
// magazine a folder m1, m2, ... with its page of contents, its statistics, an article page
// for every article and the chunks of its search data.
#include "export/articlepage.h"
#include "export/catalogpages.h"
#include "export/exporter.h"
#include "export/htmltext.h"
#include "export/outdir.h"
#include "export/page.h"
#include "export/searchdata.h"
#include "export/statspage.h"

#include "cp437.h"

namespace qwi {
using namespace core;

// Writes the shared pages first, then one folder per magazine, and the archive's search data last.
// An article whose body cannot be read still gets its page, which gives the reason instead of the
// text, and is counted in the result.
size_t ExportSite(const TArchive& archive, TOutputDir& out, const TExportReport& report) {
    out.Write(StyleFile, SiteStyle);
    out.Write(SearchScriptFile, SiteSearchScript);
    out.Write(IndexPage, IndexPageHtml(archive));
    out.Write(StatsPage, StatsPageHtml("Archive statistics", "", ArchiveFigures(archive)));
    out.Write(SearchPage, SearchPageHtml());

    size_t done = 0, unreadable = 0;
    // Gets one entry per magazine, in archive order, so that entry m belongs to archive[m].
    std::vector<size_t> chunks;
    for (size_t m = 0; m < archive.size(); ++m) {
        const TExportMagazine& magazine = archive[m];
        const std::string folder = MagazineFolder(m);
        // The folder has to exist before the writes below, since Write creates its file there and
        // makes no folders.
        out.MakeFolder(folder);
        out.Write(folder + "/" + IndexPage, MagazinePageHtml(magazine));
        out.Write(folder + "/" + StatsPage,
                  StatsPageHtml("Statistics of " + HtmlEscape(magazine.Name), "../",
                                MagazineFigures(magazine)));
        TSearchTextReader bodies(magazine.Directory);
        // The callback holds folder by reference, so the writer must be finished within this pass
        // of the loop, while that string is alive.
        TChunkWriter writer([&](size_t n, const std::string& script) {
            out.Write(folder + "/" + ChunkFile(n), script);
        });
        const TCatalogue& catalogue = magazine.Catalogue;
        for (int d = 1; d <= catalogue.Count(); ++d) {
            for (int a = 1; a <= catalogue.Department(d).Count; ++a) {
                const TArticle& article = magazine.Article(d, a);
                const TArticleBody body = ReadExportBody(magazine, article);
                if (!body.Readable) {
                    ++unreadable;
                    if (report.Problem)
                        report.Problem(ArticlePlace(magazine, d, a) + ": " + body.Problem);
                }
                out.Write(folder + "/" + ArticleFile(d, a), ArticlePageHtml(magazine, d, a, body));
                // The search text is read by its own reader, not taken from body, and the article
                // is added even when body is not readable.
                writer.Add(d, a, article, bodies.Read(article));
                // The count goes up only when a callback is set; nothing else uses it.
                if (report.Progress) report.Progress(++done, magazine.Name);
            }
        }
        // Finish comes after the magazine's last Add, and its result is kept for the archive's
        // data script.
        chunks.push_back(writer.Finish());
    }
    // This needs the Finish result of every magazine, so it cannot move up to the other shared
    // files.
    out.Write(ArchiveDataFile, ArchiveDataScript(archive, chunks));
    return unreadable;
}

} // namespace qwi
