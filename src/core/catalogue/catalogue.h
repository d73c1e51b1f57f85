// The catalogue: departments and their articles, filled once by the loader, then only read.
#pragma once

#include "core/catalogue/bodyref.h"
#include "core/common/fieldtext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace core {

inline constexpr int MaxDepartments = 25;
inline constexpr int MaxArticles = 64;
inline constexpr int MaxTitle = 40, MaxDate = 5, MaxAuthor = 25, MaxKeywords = 80,
                     MaxDepartmentName = 50;

struct TArticle {
    TFieldText<MaxTitle> Title;
    TFieldText<MaxAuthor> Author;
    TFieldText<MaxKeywords> Keywords;
    TFieldText<MaxDate> Date;
    TBodyRef Body; // its FileName is the index file it came from, as that file was opened
    uint16_t OrderKey = 0;
    uint16_t OrderWeight = 0;
    uint8_t Record = 0; // the number of its record in that index file, from 1
};

// Slots 0..63 in their own order: where a department's articles stand until it is sorted.
constexpr std::array<uint8_t, MaxArticles> LoadedOrder() {
    std::array<uint8_t, MaxArticles> order{};
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint8_t>(i);
    return order;
}

struct TDepartment {
    std::string Name; // at most 50 characters, letter case of the first record that named it
    // In the order they were filed in, slots 0..Count-1. Each article starts from its own
    // member defaults, so a new department is not cleared byte by byte first.
    std::array<TArticle, MaxArticles> Articles;
    // The slot of the article numbered n is Order[n - 1]: sorting rewrites these 64 bytes
    // instead of moving the articles.
    std::array<uint8_t, MaxArticles> Order = LoadedOrder();
    int16_t Count = 0;
    bool OrderByWeight = false;

    // Numbered 1..Count, in the department's order.
    TArticle& Article(int number) { return Articles[Order.at(static_cast<size_t>(number - 1))]; }
    const TArticle& Article(int number) const {
        return Articles[Order.at(static_cast<size_t>(number - 1))];
    }
};

// Departments 1..Count() in the order their names were first met. A value: whoever loads it
// owns it and hands it on by reference; a new catalogue is a new value. Moving is cheap (the
// departments are held by pointer), copying is not offered.
class TCatalogue {
  public:
    TCatalogue() = default;
    TCatalogue(TCatalogue&&) = default;
    TCatalogue& operator=(TCatalogue&&) = default;

    int Count() const { return DepartmentCount; }

    TDepartment& Department(int number) { return *Departments.at(Slot(number)); }
    const TDepartment& Department(int number) const { return *Departments.at(Slot(number)); }

    // True when (department, article) names an article in the catalogue.
    bool IsCatalogued(int department, int article) const {
        return department >= 1 && department <= DepartmentCount && article >= 1 &&
               article <= Departments[Slot(department)]->Count;
    }

    // True when path names (as the same file on disk) one of the index files the catalogue's
    // articles were loaded from, relative to the current directory.
    bool IsCatalogueFile(const std::string& path) const;

    // A new, empty department numbered Count() + 1 under this name (cut to its capacity);
    // null when the catalogue already holds MaxDepartments.
    TDepartment* AddDepartment(std::string_view name);

  private:
    static size_t Slot(int number) { return static_cast<size_t>(number - 1); }

    std::array<std::unique_ptr<TDepartment>, MaxDepartments> Departments;
    int16_t DepartmentCount = 0;
};

} // namespace core
