// A failure of one qwi operation; the message already names the file and the problem.
#pragma once

#include <stdexcept>

namespace qwi {

class TQwiError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace qwi
