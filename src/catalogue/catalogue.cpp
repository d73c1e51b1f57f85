/*
 * Owns the departments in a fixed array and numbers them from 1, so number 1 is slot 0.
 */
#include "catalogue/catalogue.h"

std::array<std::unique_ptr<TDepartment>, MaxDepartments> Departments;
int16_t DepartmentCount = 0;

TDepartment& Department(int number) {
    return *Departments.at(static_cast<size_t>(number - 1));
}

// The department range is tested first because the slot is dereferenced next; every slot below
// DepartmentCount must therefore be filled.
bool IsCatalogued(int department, int article) {
    return department >= 1 && department <= DepartmentCount && article >= 1 &&
           article <= Departments[static_cast<size_t>(department - 1)]->Count;
}

void ClearCatalogue() {
    for (auto& department : Departments)
        department.reset();
    DepartmentCount = 0;
}
