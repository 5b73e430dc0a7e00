/*
 * Keeps two lists of registered objects and exposes them by reference, so callers see later
 * changes.
 */
#pragma once

#include <vector>

#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"

namespace game {

class ProgressProcessor final : public IProgressProcessor {
public:
    const std::vector<IReadPlayerProgress*>& ProgressReaders() const override { return _progressReaders; }
    const std::vector<IWritePlayerProgress*>& ProgressWriters() const override { return _progressWriters; }
    void Cleanup() override;
    void Register(IReadPlayerProgress& reader) override;

private:
    // Raw pointers: an object must outlive its entry, and entries go away only in Cleanup.
    std::vector<IReadPlayerProgress*> _progressReaders;
    std::vector<IWritePlayerProgress*> _progressWriters;
};

}  // namespace game
