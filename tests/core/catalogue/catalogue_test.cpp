/*
 * Builds small magazines in a temporary directory, loads them and checks how the catalogue ties
 * its index files to the disk. The first test asks whether differently spelled paths reach a
 * catalogued file. The second follows a bare file name from an article's body to the path it is
 * opened by, then checks the joining rule alone.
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
    // The relative target resolves from the link's own directory, so this reaches ISSUE2.QWI there
    // whatever the current directory is.
    std::filesystem::create_symlink("ISSUE2.QWI", dir.Path / "link.txt");
    // A hard link has no target to resolve, so tidying the path cannot match it to DOFIRST.QWI;
    // only the identity of the file can.
    std::filesystem::create_hard_link(dir.Path / "DOFIRST.QWI", dir.Path / "hard.txt");

    // Loaded from its directory by name, not from the current one.
    const TCatalogue catalogue = LoadCatalogue(dir.Path.string());
    struct Case {
        std::string Path;
        bool Catalogued;
    } cases[] = {
        {dir.File("DOFIRST.QWI"), true},
        {dir.File("ISSUE2.QWI"), true},
        {dir.File("./ISSUE2.QWI"), true},
        {dir.File("sub/../ISSUE2.QWI"), true},
        {dir.File("link.txt"), true},
        {dir.File("hard.txt"), true},
        {dir.File("OTHER.TXT"), false},
        {dir.File("NEW.TXT"), false},
        {dir.File("sub"), false},
        {dir.Path.string(), false},
        {"ISSUE2.QWI", false}, // the current directory holds no such file
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(catalogue.IsCatalogueFile(c.Path), c.Catalogued);
    }
    EXPECT_FALSE(TCatalogue().IsCatalogueFile("DOFIRST.QWI"));
}

// The catalogue keeps the directory it was read from and finds its files there.
TEST(CatalogueDirectory, FilesAreFoundUnderTheDirectoryTheCatalogueWasReadFrom) {
    TTempDir dir;
    dir.Write("ISSUE1.QWI", BuildIndexFile({Article("A", "News")}));
    const TCatalogue fromDir = LoadCatalogue(dir.Path.string());
    EXPECT_EQ(fromDir.Directory, dir.Path.string());
    EXPECT_EQ(fromDir.OpenedBody(fromDir.Department(1).Article(1).Body).FileName,
              dir.File("ISSUE1.QWI"));
    // The stored name stays bare after OpenedBody; the directory appears only in what that call
    // returns.
    EXPECT_EQ(fromDir.Department(1).Article(1).Body.FileName, "ISSUE1.QWI");
    EXPECT_EQ(TCatalogue().Directory, ".");

    // "." and "" add no prefix, while "mag" and "mag/" both give a single slash.
    struct Case {
        std::string Directory, Name, Path;
    } cases[] = {
        {".", "MAGVIEW.CFG", "MAGVIEW.CFG"},     {"", "MAGVIEW.CFG", "MAGVIEW.CFG"},
        {"mag", "ISSUE1.QWI", "mag/ISSUE1.QWI"}, {"mag/", "ISSUE1.QWI", "mag/ISSUE1.QWI"},
        {"/srv/mag", "X.QWI", "/srv/mag/X.QWI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Directory);
        EXPECT_EQ(PathIn(c.Directory, c.Name), c.Path);
    }
}
