/*
 * Counts recorded lines equal to the whole given text; an error line needs its "ERROR " prefix.
 */
#include "support/test_platform.h"

#include <algorithm>

namespace testing_support {

bool RecordingLog::has(const std::string& line) const { return count(line) > 0; }

int RecordingLog::count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace testing_support
