#include "platform/host/stream_log.h"

namespace platform {

namespace {

// A line break inside a message would split it into two log lines.
void writeLine(std::ostream& out, const char* prefix, const std::string& line) {
    out << prefix;
    for (char c : line) {
        if (c == '\n') out << "\\n";
        else if (c == '\r') out << "\\r";
        else out << c;
    }
    out << '\n' << std::flush;
}

}  // namespace

void StreamLog::info(const std::string& line) { writeLine(*info_, "", line); }

void StreamLog::error(const std::string& line) { writeLine(*errors_, "ERROR ", line); }

}  // namespace platform
