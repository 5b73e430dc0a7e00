#pragma once

#include "engine/widgets/LinearLayoutGroup.h"

namespace engine {

// Children left to right in child order.
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace engine
