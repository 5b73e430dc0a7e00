#pragma once

#include <exception>
#include <string>

namespace engine {

// A scene load in progress. Progress goes from 0 to 1 over a few frames; IsDone turns true in the
// frame after the scene was built. A load that failed is done and carries its error.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return _sceneName; }
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    std::exception_ptr Error() const { return _error; }

private:
    friend class SceneManager;

    std::string _sceneName;
    float _progress = 0;
    bool _done = false;
    int _stage = 0;
    std::exception_ptr _error;
};

}  // namespace engine
