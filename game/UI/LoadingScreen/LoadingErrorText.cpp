/*
 * Listens for unhandled promise errors from Awake to OnDestroy and writes their description to the
 * label.
 */
#include "game/UI/LoadingScreen/LoadingErrorText.h"

#include "engine/log/Log.h"
#include "engine/promise/Promise.h"
#include "engine/text/Text.h"

namespace game {

void LoadingErrorText::Awake() {
    _token = engine::PromiseUnhandledException().Add([this](std::exception_ptr error) {
        if (label) label->SetText("Something went wrong:\n" + engine::DescribeException(error));
    });
}

void LoadingErrorText::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    if (_token) engine::PromiseUnhandledException().Remove(_token);
    _token = 0;
}

}  // namespace game
