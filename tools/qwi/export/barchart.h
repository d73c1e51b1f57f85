// A report's rows as a bar chart in inline SVG: for each row a bar for its bytes and one for
// its articles, each scaled to the largest of its kind, in the report's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qwi {

struct TChartRow {
    std::string Label; // UTF-8
    uint32_t Articles = 0;
    int64_t Bytes = 0;
};

// An <svg> element that names what it shows for those who cannot see it.
std::string BarChartSvg(const std::vector<TChartRow>& rows, const std::string& description);

} // namespace qwi
