// The catalogue: departments and their articles, filled once by the loader, then only read.
#pragma once

#include "core/catalogue/bodyref.h"
#include "core/common/fieldtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// A department's article slots, 0..MaxArticles-1, made as they are first written: most
// departments hold a few of their 64 articles, and an archive of hundreds of magazines would
// otherwise make and clear 64 for each of their departments. A slot comes from its members'
// defaults. The slots are filled while the catalogue loads, before anyone keeps a reference to
// one: a new slot may move those before it.
class TArticleSlots {
  public:
    TArticle& operator[](size_t slot) {
        if (slot >= Slots.size()) Slots.resize(std::min<size_t>(slot + 1, MaxArticles));
        return Slots.at(slot);
    }
    const TArticle& operator[](size_t slot) const { return Slots.at(slot); }
    // The slots made so far: at least the department's Count.
    std::vector<TArticle>::const_iterator begin() const { return Slots.begin(); }
    std::vector<TArticle>::const_iterator end() const { return Slots.end(); }

  private:
    std::vector<TArticle> Slots;
};

struct TDepartment {
    std::string Name; // at most 50 characters, letter case of the first record that named it
    // In the order they were filed in, slots 0..Count-1.
    TArticleSlots Articles;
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

// A file of directory as it is opened and reported: the name alone in the current directory
// ("" or "."), else "DIR/NAME".
std::string PathIn(const std::string& directory, const std::string& name);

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
    // articles were loaded from, or an index file of one of its ArchiveDirectories.
    bool IsCatalogueFile(const std::string& path) const;

    // A file of the catalogue's directory as it is opened (the name alone in the current one).
    std::string PathOf(const std::string& name) const { return PathIn(Directory, name); }
    // A body of the catalogue as it is opened: its FileName under the catalogue's directory.
    TBodyRef OpenedBody(const TBodyRef& body) const;

    // A new, empty department numbered Count() + 1 under this name (cut to its capacity);
    // null when the catalogue already holds MaxDepartments.
    TDepartment* AddDepartment(std::string_view name);

    // The directory the index files were read from ("." for the current one): the bodies, the
    // options file and the first place offered for an extracted file are found there.
    std::string Directory = ".";
    // The directories of the archive it was opened in, its own among them (shared, as an
    // archive may hold thousands): extraction never writes over an index file of any of them.
    std::shared_ptr<const std::vector<std::string>> ArchiveDirectories;

  private:
    static size_t Slot(int number) { return static_cast<size_t>(number - 1); }

    std::array<std::unique_ptr<TDepartment>, MaxDepartments> Departments;
    int16_t DepartmentCount = 0;
};

} // namespace core
