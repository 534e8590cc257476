#pragma once
// The game's log as text lines on two streams: information on one, errors
// (prefixed "ERROR ") on the other. Each call writes exactly one line.
#include <ostream>

#include "engine/platform.h"

namespace platform {

class StreamLog : public engine::Log {
public:
    StreamLog(std::ostream& info, std::ostream& errors) : info_(&info), errors_(&errors) {}
    void info(const std::string& line) override;
    void error(const std::string& line) override;
    // Where information lines go (the headless dump keeps stdout for itself).
    void setInfoStream(std::ostream& info) { info_ = &info; }

private:
    std::ostream* info_;
    std::ostream* errors_;
};

}  // namespace platform
