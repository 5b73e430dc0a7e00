#pragma once

#include <vector>

#include "game/Kernel/Services/SaveLoad/IReadPlayerProgress.h"
#include "game/Kernel/Services/SaveLoad/IWritePlayerProgress.h"

namespace game {

// The registry of the current scene's progress readers and writers. It refers to the objects and
// does not own them. ReadProgress and WriteProgress must not call Register or Cleanup.
class IProgressProcessor {
public:
    virtual ~IProgressProcessor() = default;

    // Every registered object, in registration order.
    virtual const std::vector<IReadPlayerProgress*>& ProgressReaders() const = 0;
    // Every registered object that is also a writer, in registration order.
    virtual const std::vector<IWritePlayerProgress*>& ProgressWriters() const = 0;
    virtual void Cleanup() = 0;
    // Registering an object twice makes it informed and asked twice.
    virtual void Register(IReadPlayerProgress& reader) = 0;
};

}  // namespace game
