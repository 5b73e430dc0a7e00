#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// One threshold's point of the trade-off: the share of drawings of patterns recognised as their own
// pattern and the share of other shapes accepted as some pattern, both 0..1.
struct TradeoffPoint {
    float threshold = 0;
    double recognised = 0;
    double othersAccepted = 0;
};

// Draws the curve (other shapes accepted across, recognised up, one dot a threshold, every second
// named) with the point at `marked` ringed and named, and writes it as a PNG. Throws
// std::runtime_error naming the file when it cannot be written.
void WriteTradeoffPlot(const std::filesystem::path& file, const std::string& title,
                       const std::vector<TradeoffPoint>& points, float marked);

}  // namespace bench
