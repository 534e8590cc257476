#pragma once
// Every line of every level's walkthrough, played in the page as the
// headless host plays them (--headless --store :memory: --play W:N
// --autoplay [lose]): each from a fresh store, on the fixed 1/60 s clock, no
// painting. The page plays one line per call, so it stays responsive and
// reports as it goes.
#include <string>
#include <vector>

#include "app/options.h"
#include "levels/level_catalogue.h"

namespace platform::web {

class LevelCheck {
public:
    struct Line {
        PlayTarget target;
        LevelCatalogue::Line line;
    };
    struct Result {
        std::string text;  // "Sara:1 win: done, 5.3 game s, 41 ms"
        bool passed = false;
    };

    // Finds the lines; false with a reason when a walkthrough cannot be read.
    bool find(std::string* error);
    bool finished() const { return next_ >= lines_.size(); }
    size_t count() const { return lines_.size(); }
    // Plays the next line.
    Result playNext();

private:
    std::vector<Line> lines_;
    size_t next_ = 0;
};

}  // namespace platform::web
