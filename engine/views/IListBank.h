#pragma once

namespace engine {

// The items a CircularScrollList cycles through. GetListContent is called with 0 <= index < length and may
// return the same reusable object every time: the list hands it straight to a box and keeps nothing.
template <typename Content>
class IListBank {
public:
    virtual ~IListBank() = default;
    virtual int GetListLength() = 0;
    virtual const Content& GetListContent(int index) = 0;
};

}  // namespace engine
