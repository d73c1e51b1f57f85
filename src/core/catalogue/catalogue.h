// The catalogue: departments and their articles, filled once at start-up, then only read.
#pragma once

#include "core/common/fieldtext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace core {

inline constexpr int MaxDepartments = 25;
inline constexpr int MaxArticles = 64;
inline constexpr int MaxTitle = 40, MaxDate = 5, MaxAuthor = 25, MaxKeywords = 80,
                     MaxDepartmentName = 50;

struct TArticle {
    TFieldText<MaxTitle> Title;
    TFieldText<MaxAuthor> Author;
    TFieldText<MaxKeywords> Keywords;
    std::string FileName; // the index file it came from, as that file was opened
    TFieldText<MaxDate> Date;
    uint32_t Length = 0;
    uint32_t Offset = 0;
    bool Packed = false;
    uint16_t OrderKey = 0;
    uint16_t OrderWeight = 0;
    bool Scrambled = false;
    uint32_t Checksum = 0;
    bool HasChecksum = false;
};

struct TDepartment {
    std::string Name; // at most 50 characters, letter case of the first record that named it
    // Numbered 1..Count; use Article(n). Each article starts from its own member defaults,
    // so a new department is not cleared byte by byte first.
    std::array<TArticle, MaxArticles> Articles;
    int16_t Count = 0;
    bool OrderByWeight = false;

    TArticle& Article(int number) { return Articles.at(static_cast<size_t>(number - 1)); }
    const TArticle& Article(int number) const {
        return Articles.at(static_cast<size_t>(number - 1));
    }
};

// Departments 1..DepartmentCount are valid; use Department(n).
extern std::array<std::unique_ptr<TDepartment>, MaxDepartments> Departments;
extern int16_t DepartmentCount;

TDepartment& Department(int number);

// True when (department, article) names an article in the catalogue.
bool IsCatalogued(int department, int article);

// True when path names (as the same file on disk) one of the index files the catalogue was
// loaded from, relative to the current directory.
bool IsCatalogueFile(const std::string& path);

// Empties the catalogue (start-up state; tests load several catalogues in one run).
void ClearCatalogue();

} // namespace core
