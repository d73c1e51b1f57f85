// A catalogue filled in memory, without index files: for counting code that only reads the
// catalogue's records, with lengths no test file could hold.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"

using namespace core;

struct TFilledArticle {
    std::string Author;
    std::string FileName;
    uint32_t Length = 0;
};

struct TFilledDepartment {
    std::string Name;
    std::vector<TFilledArticle> Articles;
};

// Replaces the catalogue with these departments, in this order.
inline void FillCatalogue(const std::vector<TFilledDepartment>& departments) {
    if (departments.size() > static_cast<size_t>(MaxDepartments))
        throw std::invalid_argument("too many departments");
    ClearCatalogue();
    for (const TFilledDepartment& filled : departments) {
        if (filled.Articles.size() > static_cast<size_t>(MaxArticles))
            throw std::invalid_argument("too many articles in " + filled.Name);
        auto department = std::make_unique<TDepartment>();
        department->Name = filled.Name;
        for (const TFilledArticle& a : filled.Articles) {
            TArticle& article = department->Articles[static_cast<size_t>(department->Count++)];
            article.Title = "Title " + std::to_string(department->Count);
            article.Author = a.Author;
            article.FileName = a.FileName;
            article.Length = a.Length;
        }
        Departments[static_cast<size_t>(DepartmentCount++)] = std::move(department);
    }
}

// Clears the catalogue when the test begins and when it ends.
class TFilledCatalogue {
  public:
    TFilledCatalogue() { ClearCatalogue(); }
    ~TFilledCatalogue() { ClearCatalogue(); }
    TFilledCatalogue(const TFilledCatalogue&) = delete;
    TFilledCatalogue& operator=(const TFilledCatalogue&) = delete;
};
