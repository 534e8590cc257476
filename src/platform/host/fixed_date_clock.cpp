/*
 * Checks and reads ISO dates strictly by position, without trimming or partial results.
 */
#include "platform/host/fixed_date_clock.h"

#include <cctype>

namespace platform {

namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int year, int month) {
    // For February of a common year or any other month; month must be 1 to 12.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// The digits text[from, from + count) as a number; -1 unless all are digits.
int digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<engine::LocalDate> parseIsoDate(std::string_view text) {
    // Must come first, because digits() reads its positions without a bounds check.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    // A -1 from digits() fails the < 1 tests, and the month is checked before daysIn() uses it as
    // an index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return std::nullopt;
    return engine::LocalDate{year, month, day};
}

}  // namespace platform
