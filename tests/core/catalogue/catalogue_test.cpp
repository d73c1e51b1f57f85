/*
 * Builds a temporary directory of index files, a plain file, a subdirectory and two links, loads
 * it as a catalogue, then asks about each path spelling in turn. A path counts by the file it
 * reaches, not by its text.
 */
#include "core/catalogue/catalogue.h"

#include "core/catalogue/loader.h"
#include "support/articles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace core;

TEST(IsCatalogueFile, KnowsTheIndexFilesUnderAnyName) {
    TTempDir dir;
    dir.Write("DOFIRST.QWI", BuildIndexFile({Article("A", "News"), Article("B", "Games")}));
    dir.Write("ISSUE2.QWI", BuildIndexFile({Article("C", "News")}));
    dir.Write("OTHER.TXT", {1, 2, 3});
    std::filesystem::create_directory(dir.Path / "sub");
    std::filesystem::create_symlink("ISSUE2.QWI", dir.Path / "link.txt");
    // A hard link has no target path to resolve, so only the identity of the file itself can tie
    // hard.txt to DOFIRST.QWI.
    std::filesystem::create_hard_link(dir.Path / "DOFIRST.QWI", dir.Path / "hard.txt");

    TCurrentDir inside(dir.Path);
    const TCatalogue catalogue = LoadCatalogue(".");
    struct Case {
        std::string Path;
        bool Catalogued;
    } cases[] = {
        {"DOFIRST.QWI", true},
        {"ISSUE2.QWI", true},
        {"./ISSUE2.QWI", true},
        {"sub/../ISSUE2.QWI", true},
        {dir.File("ISSUE2.QWI"), true},
        {"link.txt", true},
        {"hard.txt", true},
        {"OTHER.TXT", false},
        {"NEW.TXT", false},
        {"sub", false},
        {".", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(catalogue.IsCatalogueFile(c.Path), c.Catalogued);
    }
    // DOFIRST.QWI exists in the current directory here, yet a catalogue that loaded nothing must
    // not claim it.
    EXPECT_FALSE(TCatalogue().IsCatalogueFile("DOFIRST.QWI"));
}
