// The largest magazine the reader holds, for the benchmarks: 32 files of 50 articles over
// 25 departments of 64, every table full.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../tests/support/tempdir.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexwriter.h"

inline constexpr int MaximalFiles = 32, MaximalArticlesPerFile = 50;

// Writes DOFIRST.QWI and ISSUE1.QWI .. ISSUE31.QWI into dir; article n's body is bodyOf(n).
// With weights one department in 25 orders its articles by their weights.
inline void WriteMaximalMagazine(const TTempDir& dir, const std::function<std::string(int)>& bodyOf,
                                 bool weights) {
    for (int f = 0; f < MaximalFiles; ++f) {
        std::vector<core::TArticleSource> sources;
        for (int r = 0; r < MaximalArticlesPerFile; ++r) {
            const int n = f * MaximalArticlesPerFile + r;
            core::TArticleSource s;
            s.Title = "Article number " + std::to_string(n) + " of the collection";
            s.Author = "Author " + std::to_string(n % 97);
            s.Date = "03/94";
            s.Keywords = "keywords for searching article " + std::to_string(n);
            s.Department = "Department " + std::to_string(n % core::MaxDepartments);
            s.OrderKey = static_cast<uint16_t>(n % 7);
            if (weights) {
                s.OrderByWeight = n % core::MaxDepartments == 3;
                s.OrderWeight = static_cast<uint16_t>(n % 11);
            }
            s.Body = bodyOf(n);
            sources.push_back(std::move(s));
        }
        dir.Write(f == 0 ? "DOFIRST.QWI" : "ISSUE" + std::to_string(f) + ".QWI",
                  core::BuildIndexFile(sources));
    }
}
