// File names that try to drive the terminal reach it only as harmless glyphs, from every
// command, on stdout and stderr alike.
#include "cp437.h"
#include "qwirun.h"
#include "support/terminaltext.h"

#include <gtest/gtest.h>

using namespace core;
using namespace qwi;

namespace {

// Each command gets a path or argument with the hostile name in it. The literal is split after
// \x9b because a hex escape takes in every hex digit that follows, and the 2 would become part of
// it.
TEST(QwiNames, AHostileNameIsShownAsGlyphsByEveryCommand) {
    // ESC, BEL and a raw 8-bit CSI (0x9B, not UTF-8 on its own) in one name.
    const std::string hostile = "x\x1b]2;owned\x07\x9b"
                                "2J";
    TTempDir dir;
    const std::string magazine = dir / "mag", issue = magazine + "/" + hostile + ".QWI";
    std::filesystem::create_directory(magazine);
    WriteBytes(issue, BuildIndexFile({SampleArticle("t")}));
    // Never created, so the commands have to name it in an error message.
    const std::string missing = dir / (hostile + "-none");
    const std::string text = dir / (hostile + ".txt");
    // No empty line ends the header, so pack refuses the text and has to name the file.
    WriteBytes(text, std::string("Title: no header end\n"));
    const std::string bad = dir / "bad";
    std::filesystem::create_directory(bad);
    // One byte is less than even an index without records, which takes two. The file has its own
    // directory so that the catalogue and stats cases on the good one meet no error.
    WriteBytes(bad + "/" + hostile + ".QWI", std::string("x"));

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Named; // the hostile path whose shown form must be in the output
    };
    // Named holds what the command is expected to show: catalogue and stats print the bare file
    // name of a good issue, while the error messages give the path or argument as it was passed.
    const Case cases[] = {
        {"list", {"list", issue}, issue},
        {"list missing", {"list", missing}, missing},
        {"verify", {"verify", issue}, issue},
        {"verify missing", {"verify", missing}, missing},
        {"cat no such record", {"cat", issue, "9"}, issue},
        {"cat missing", {"cat", missing, "1"}, missing},
        {"cat unknown option", {"cat", issue, "1", "-" + hostile}, "-" + hostile},
        {"unpack", {"unpack", issue, "-d", dir / (hostile + "-out")}, dir / (hostile + "-out")},
        {"unpack missing", {"unpack", missing, "-d", dir / "out"}, missing},
        {"pack refused text", {"pack", "-o", dir / "o.QWI", text}, text},
        {"pack missing text", {"pack", "-o", dir / "o.QWI", missing}, missing},
        {"pack output", {"pack", "-o", dir / (hostile + "/o.QWI")}, dir / (hostile + "/o.QWI")},
        {"catalogue", {"catalogue", magazine}, hostile + ".QWI"},
        {"catalogue missing", {"catalogue", missing}, missing},
        {"catalogue bad file", {"catalogue", bad}, bad + "/" + hostile + ".QWI"},
        {"stats", {"stats", magazine, "issues"}, hostile + ".QWI"},
        {"stats missing", {"stats", missing}, missing},
        {"search missing", {"search", missing, "a"}, missing},
        {"list unknown option", {"list", "--" + hostile}, "--" + hostile},
        {"unknown command", {hostile}, hostile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRunResult run = RunQwi(c.Args);
        EXPECT_EQ(TerminalProblem(run.Out), "") << run.Out;
        EXPECT_EQ(TerminalProblem(run.Err), "") << run.Err;
        // The name may come out on either stream, so both are searched. This also keeps a command
        // from passing the two checks above by leaving the name out.
        EXPECT_NE((run.Out + run.Err).find(VisibleName(c.Named)), std::string::npos)
            << run.Out << run.Err;
    }
}

TEST(QwiNames, CataloguePrintsANameThatIsNotUtf8WithThePcGlyphsOfItsBytes) {
    TTempDir dir;
    // 0x9B cannot start a UTF-8 character, so the name is not valid UTF-8. In code page 437 the
    // two bytes are ¢ and ╔, and the ASCII letters stay as they are.
    WriteBytes(dir / "CAF\x9B\xC9.QWI", BuildIndexFile({SampleArticle("t")}));
    const TRunResult run = RunQwi({"catalogue", dir.Path.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The tabs on both sides show that the name fills its whole column.
    EXPECT_NE(run.Out.find("\tCAF¢╔.QWI\t"), std::string::npos) << run.Out;
}

} // namespace
