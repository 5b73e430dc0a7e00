/*
 * Files each registered object as a reader and, where it qualifies, as a writer.
 */
#include "game/Kernel/Services/SaveLoad/ProgressProcessor.h"

namespace game {

void ProgressProcessor::Cleanup() {
    _progressReaders.clear();
    _progressWriters.clear();
}

void ProgressProcessor::Register(IReadPlayerProgress& reader) {
    // The cast must be dynamic: the reader interface is a virtual base, from which static_cast
    // cannot go down.
    if (auto* writer = dynamic_cast<IWritePlayerProgress*>(&reader)) _progressWriters.push_back(writer);
    _progressReaders.push_back(&reader);
}

}  // namespace game
