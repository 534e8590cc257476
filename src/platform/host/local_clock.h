#pragma once
// Today's date as the machine's local time zone sees it.
#include "engine/platform.h"

namespace platform {

class LocalClock : public engine::Clock {
public:
    engine::LocalDate today() override;
};

}  // namespace platform
