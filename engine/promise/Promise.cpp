#include "engine/promise/Promise.h"

#include "engine/log/Log.h"

#include <cstdio>

namespace engine {

Event<std::exception_ptr>& PromiseUnhandledException() {
    static Event<std::exception_ptr> event;
    return event;
}

namespace detail {

void RaiseUnhandledPromiseError(const std::exception_ptr& error) {
    auto& event = PromiseUnhandledException();
    if (event.Empty()) {
        // Nobody listens yet (early start-up, a tool): keep the error visible.
        std::fprintf(stderr, "unhandled promise rejection: %s\n", DescribeException(error).c_str());
        return;
    }
    event.Invoke(error);
}

}  // namespace detail

}  // namespace engine
