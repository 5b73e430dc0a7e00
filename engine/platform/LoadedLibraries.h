#pragma once

namespace engine {

// True in the address sanitizer builds, whose leak check runs as the process ends.
bool LeakCheckedBuild();

// In the address sanitizer builds, keeps every shared library loaded now loaded until the process ends;
// elsewhere does nothing. A library that goes (SDL unloads the GL driver it loaded for the window) takes
// its globals with it: what they pointed at then looks leaked, from code no longer mapped, which no
// report can name nor suppression match. Kept, it is still reachable at the leak check.
void KeepLoadedLibrariesToTheEnd();

}  // namespace engine
