#include "core/catalogue/catalogue.h"

#include <filesystem>

namespace core {

std::array<std::unique_ptr<TDepartment>, MaxDepartments> Departments;
int16_t DepartmentCount = 0;

TDepartment& Department(int number) {
    return *Departments.at(static_cast<size_t>(number - 1));
}

bool IsCatalogued(int department, int article) {
    return department >= 1 && department <= DepartmentCount && article >= 1 &&
           article <= Departments[static_cast<size_t>(department - 1)]->Count;
}

void ClearCatalogue() {
    for (auto& department : Departments)
        department.reset();
    DepartmentCount = 0;
}

bool IsCatalogueFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (!std::filesystem::exists(target, ec)) return false;
    std::string last; // articles of one file stand together; test each name once in a row
    for (int d = 1; d <= DepartmentCount; ++d) {
        const TDepartment& dept = Department(d);
        for (int a = 1; a <= dept.Count; ++a) {
            const std::string& name = dept.Article(a).FileName;
            if (name == last) continue;
            last = name;
            if (std::filesystem::equivalent(target, name, ec)) return true;
        }
    }
    return false;
}

} // namespace core
