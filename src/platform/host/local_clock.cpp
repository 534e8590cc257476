/*
 * Converts the system clock's time to a local calendar date, or returns a default LocalDate if
 * conversion fails.
 */
#include "platform/host/local_clock.h"

#include <ctime>

namespace platform {

engine::LocalDate LocalClock::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform
