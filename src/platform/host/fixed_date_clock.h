#pragma once
// A local date that stays what it was set to (--date, tests), so a run that
// reads today's date repeats on any day.
#include <optional>
#include <string_view>

#include "engine/platform.h"

namespace platform {

class FixedDateClock : public engine::Clock {
public:
    explicit FixedDateClock(engine::LocalDate date) : date_(date) {}
    engine::LocalDate today() override { return date_; }
    void set(engine::LocalDate date) { date_ = date; }

private:
    engine::LocalDate date_;
};

// "YYYY-MM-DD" as a date that exists (2024-02-29 does, 2026-02-30 does not);
// nothing for any other text.
std::optional<engine::LocalDate> parseIsoDate(std::string_view text);

}  // namespace platform
