/*
 * Writes the bytes to a temporary file, lets node run a script over it and turns the text the
 * script prints into screens of cells. A line beginning with "screen " opens a screen, and a later
 * line sets one cell of it by position, code, two colours and flags. A missing program or module,
 * a command that cannot run and a non-zero exit status each fail the test and give an empty
 * result.
 */
#include "support/xtermscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/tempdir.h"

namespace {

// An empty text or "d" is the default colour and "p12" is palette entry 12. After another first
// character the rest is read as hex: ff8000 gives 255, 128, 0, as each cast keeps the low byte.
TShownColour ParseColour(const std::string& text) {
    if (text.empty() || text == "d") return {};
    if (text[0] == 'p') return {TShownColour::Indexed, std::stoi(text.substr(1)), {}};
    const unsigned long rgb = std::stoul(text.substr(1), nullptr, 16);
    return {TShownColour::Direct,
            0,
            {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
             static_cast<uint8_t>(rgb)}};
}

} // namespace

std::vector<TShownScreen> XtermScreens(const std::string& bytes, int columns, int rows,
                                       const std::vector<size_t>& offsets) {
    const std::string node = NODE_PROGRAM;
    const std::filesystem::path modules = XTERM_MODULES;
    if (node.empty() || !std::filesystem::exists(node)) {
        ADD_FAILURE() << "node is not installed: `make deps` installs it (Debian's nodejs)";
        return {};
    }
    if (!std::filesystem::exists(modules / "@xterm" / "headless" / "package.json")) {
        ADD_FAILURE() << "@xterm/headless is not in " << modules.string()
                      << ": `make deps` installs it there";
        return {};
    }
    TTempDir dir;
    const std::string input = dir.File("bytes");
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // node opens it.
    std::ofstream(input, std::ios::binary) << bytes;
    std::string command = "'" + node + "' '" XTERM_SCRIPT "' '" + modules.string() + "' " +
                          std::to_string(columns) + " " + std::to_string(rows) + " '" + input + "'";
    for (size_t offset : offsets)
        command += " " + std::to_string(offset);
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string output;
    char buffer[65536];
    size_t n;
    // Reads to the end before pclose, so that a long output cannot fill the pipe and block the
    // child.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << command << " failed (status " << status << ")";
        return {};
    }
    std::vector<TShownScreen> screens;
    std::istringstream lines(output);
    std::string line;
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    while (std::getline(lines, line)) {
        if (line.rfind("screen ", 0) == 0) {
            // Cells that no line names keep the default values of TShownCell.
            screens.emplace_back(cells);
            continue;
        }
        if (screens.empty()) continue;
        std::istringstream fields(line);
        int x = 0, y = 0;
        uint32_t code = 0;
        std::string fg, bg, flags;
        fields >> x >> y >> code >> fg >> bg >> flags;
        if (x < 0 || y < 0 || x >= columns || y >= rows) continue;
        TShownCell& cell = screens.back()[static_cast<size_t>(y * columns + x)];
        cell.Ch = static_cast<char32_t>(code);
        cell.Fg = ParseColour(fg);
        cell.Bg = ParseColour(bg);
        cell.Bold = flags.find('b') != std::string::npos;
        cell.Reverse = flags.find('i') != std::string::npos;
    }
    return screens;
}
