// Running the built qwi binary in temporary directories, and small file helpers.
#pragma once

#include "core/catalogue/indexwriter.h"
#include "support/articles.h"
#include "support/files.h"
#include "support/tempdir.h"

#include <filesystem>
#include <string>
#include <vector>

struct TRunResult {
    int Status = -1; // exit status; -1 when the process did not exit normally
    std::string Out, Err;
};

// Where qwi's stdout goes: a file the result holds, /dev/full, or nowhere (closed).
enum class TStdout { Captured, Full, Closed };

// Runs qwi with args in directory cwd (the test's own when empty).
TRunResult RunQwi(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                  TStdout out = TStdout::Captured);

void WriteBytes(const std::string& path, const std::string& bytes);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The qwi tests' sample: the one test article with a body of a few lines; storage as given.
core::TArticleSource SampleArticle(const std::string& title, bool scramble = true, bool pack = true,
                                   bool extended = true);

// The descrambled record table of a built file, and the file with a new table put back.
std::vector<uint8_t> TableOf(const std::vector<uint8_t>& file);
void PutTable(std::vector<uint8_t>& file, std::vector<uint8_t> table);
