#include "core/catalogue/catalogueparts.h"

#include <utility>

namespace core {

TCataloguePart WholePart(TCatalogue catalogue) {
    TCataloguePart part;
    part.Catalogue = std::move(catalogue);
    for (int d = 1; d <= part.Catalogue.Count(); ++d)
        part.Departments.push_back({static_cast<uint32_t>(d), 0});
    return part;
}

} // namespace core
