#pragma once

#include "engine/core/Component.h"

namespace game {

class CollectionMediator;

// Plays the current gallery episode's final video, whatever its lock; bound to a button's click.
class ShowFinalVideoButton : public engine::Component {
public:
    void ShowFInalVideo();

protected:
    void Start() override;

private:
    CollectionMediator* collectionMediator = nullptr;
};

}  // namespace game
