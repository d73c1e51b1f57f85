// Display order of one department's articles.
#pragma once

namespace core {

struct TDepartment;

// By OrderKey, then upper-cased title (or OrderWeight, largest first, when the department
// orders by weight); keys of 999 and above go last in loaded order.
void SortDepartment(TDepartment& department);

} // namespace core
