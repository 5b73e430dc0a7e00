#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace game {

class CollectionMediator;

// Opens the gallery (isShow) or closes it, when the button on the same object is clicked.
class ButtonShowCollection : public engine::Component {
public:
    CollectionMediator* collectionMediator = nullptr;
    bool isShow = true;

    void ShowPanel();

protected:
    void Awake() override;

private:
    engine::Button* button = nullptr;
};

}  // namespace game
