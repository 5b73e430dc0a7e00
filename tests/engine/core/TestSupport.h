/*
 * Provides a component that notes its engine callbacks in a journal shared with the test and then
 * runs an optional hook. The note comes first, so it is kept even if the hook throws.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TestEngine.h"

namespace engine::test {

// Records its lifecycle calls into a shared journal as "name.Callback".
class Recorder : public Component {
public:
    Recorder(std::shared_ptr<std::vector<std::string>> journal, std::string name)
        : _journal(std::move(journal)), _name(std::move(name)) {}

    // An empty hook is skipped. Exceptions from a hook are not caught here and reach the engine.
    std::function<void()> onUpdate;
    std::function<void()> onFixedUpdate;
    std::function<void()> onDestroy;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override {
        Note("FixedUpdate");
        if (onFixedUpdate) onFixedUpdate();
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus(true)" : "Focus(false)"); }

private:
    void Note(const char* what) { _journal->push_back(_name + "." + what); }
    // Shared ownership keeps the journal alive for an OnDestroy that arrives after the test has
    // dropped its own pointer.
    std::shared_ptr<std::vector<std::string>> _journal;
    std::string _name;
};

}  // namespace engine::test
