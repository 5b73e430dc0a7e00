#pragma once

namespace game {

class IProgressProcessor;
class IPersistantProgressService;

// Hands the live progress to every registered reader, in registration order.
void InformPlayerProgressReaders(IProgressProcessor& progressProcessor, IPersistantProgressService& progressService);

}  // namespace game
