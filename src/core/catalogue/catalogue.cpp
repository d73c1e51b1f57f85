/*
 * Turns stored names into paths, tells whether a path on disk is one of the index files, and adds
 * departments. Articles hold bare file names, so OpenedBody and IsCatalogueFile both go through
 * PathOf, and so PathIn, before touching the disk. Departments fill their array from the front:
 * number n stands in slot n - 1, and AddDepartment raises the count only once that slot is filled.
 */
#include "core/catalogue/catalogue.h"

#include "core/catalogue/loader.h"
#include "core/common/runerror.h"

#include <filesystem>

namespace core {

std::string PathIn(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory == ".") return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

TBodyRef TCatalogue::OpenedBody(const TBodyRef& body) const {
    TBodyRef opened = body;
    opened.FileName = PathOf(body.FileName);
    return opened;
}

bool TCatalogue::IsCatalogueFile(const std::string& path) const {
    std::error_code ec;
    const std::filesystem::path target(path);
    // The error_code forms report a failure as false instead of throwing, so an unreadable path
    // simply does not match.
    if (!std::filesystem::exists(target, ec)) return false;
    std::string last; // articles of one file stand together; test each name once in a row
    for (int d = 1; d <= DepartmentCount; ++d) {
        const TDepartment& dept = Department(d);
        for (int a = 1; a <= dept.Count; ++a) {
            const std::string& name = dept.Article(a).Body.FileName;
            if (name == last) continue;
            last = name;
            if (std::filesystem::equivalent(target, PathOf(name), ec)) return true;
        }
    }
    if (!ArchiveDirectories) return false;
    // A bare name such as A.QWI has no parent path and is compared as lying in the current
    // directory.
    const std::filesystem::path parent =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (const std::string& directory : *ArchiveDirectories) {
        if (!std::filesystem::equivalent(parent, directory, ec)) continue;
        // The names are listed from the disk again, so index files that gave the catalogue no
        // articles are found too.
        std::vector<std::string> names;
        try {
            names = IndexFileNames(directory);
        } catch (const TRunError&) {
            continue; // no DOFIRST file there: nothing a load would read
        }
        for (const std::string& name : names)
            if (std::filesystem::equivalent(target, PathIn(directory, name), ec)) return true;
    }
    return false;
}

TDepartment* TCatalogue::AddDepartment(std::string_view name) {
    if (DepartmentCount >= MaxDepartments) return nullptr;
    // The members' own initializers still run here, so Order and Count start as declared.
    auto department = std::make_unique_for_overwrite<TDepartment>();
    department->Name = std::string(name.substr(0, MaxDepartmentName));
    TDepartment* added = department.get();
    Departments[Slot(DepartmentCount + 1)] = std::move(department);
    DepartmentCount = static_cast<int16_t>(DepartmentCount + 1);
    return added;
}

} // namespace core
