#pragma once

namespace engine {

// Implemented by a component on each box of a CircularScrollList: shows one item of the bank. The content
// is only valid during the call.
template <typename Content>
class IListBox {
public:
    virtual ~IListBox() = default;
    virtual void UpdateDisplayContent(const Content& content) = 0;
};

}  // namespace engine
