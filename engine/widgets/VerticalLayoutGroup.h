#pragma once

#include "engine/widgets/LinearLayoutGroup.h"

namespace engine {

// Children top to bottom in child order.
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine
