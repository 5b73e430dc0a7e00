#pragma once

#include <string>

namespace reelplay {

// Text as one cell of the commands' tab-separated output: a tab or a line break in it would start
// another cell or line, so those (and the backslash) are written as escapes.
std::string TabCell(const std::string& text);

}  // namespace reelplay
