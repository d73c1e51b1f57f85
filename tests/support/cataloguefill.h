// A catalogue filled in memory, without index files: for counting code that only reads the
// catalogue's records, with lengths no test file could hold.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"

struct TFilledArticle {
    std::string Author;
    std::string FileName;
    uint32_t Length = 0;
};

struct TFilledDepartment {
    std::string Name;
    std::vector<TFilledArticle> Articles;
};

// A catalogue of these departments, in this order.
inline core::TCatalogue FilledCatalogue(const std::vector<TFilledDepartment>& departments) {
    if (departments.size() > static_cast<size_t>(core::MaxDepartments))
        throw std::invalid_argument("too many departments");
    core::TCatalogue catalogue;
    for (const TFilledDepartment& filled : departments) {
        if (filled.Articles.size() > static_cast<size_t>(core::MaxArticles))
            throw std::invalid_argument("too many articles in " + filled.Name);
        core::TDepartment& department = *catalogue.AddDepartment(filled.Name);
        for (const TFilledArticle& a : filled.Articles) {
            core::TArticle& article = department.Articles[static_cast<size_t>(department.Count++)];
            article.Title = "Title " + std::to_string(department.Count);
            article.Author = a.Author;
            article.Body.FileName = a.FileName;
            article.Body.Length = a.Length;
        }
    }
    return catalogue;
}
