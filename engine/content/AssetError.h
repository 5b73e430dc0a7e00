#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// An authored asset that cannot be loaded. Path() is the content path asked for; Detail() says
// what is wrong, with the JSON pointer of the member at fault when there is one.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string contentPath, std::string detail);

    const std::string& Path() const noexcept { return _path; }
    const std::string& Detail() const noexcept { return _detail; }

private:
    std::string _path;
    std::string _detail;
};

}  // namespace engine
