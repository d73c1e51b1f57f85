// Display order of one department's articles.
#pragma once

#include <vector>

namespace core {

struct TArticle;
struct TDepartment;

// By OrderKey, then upper-cased title (or OrderWeight, largest first, when the department
// orders by weight); keys of 999 and above go last in loaded order.
void SortDepartment(TDepartment& department);

// The same order for a department of any size (articles in loaded order, put in place), for
// the tools that go past the reader's limits.
void SortArticles(std::vector<TArticle>& articles, bool orderByWeight);

} // namespace core
