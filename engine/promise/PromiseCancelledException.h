#pragma once

#include <stdexcept>

namespace engine {

// The error a cancelled wait's promise is rejected with.
class PromiseCancelledException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
