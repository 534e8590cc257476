// Numbers in log lines: the shortest text that reads back as the same float.
#include <string>

#include <gtest/gtest.h>

#include "engine/scene.h"

namespace {

struct NumberCase {
    float value;
    const char* text;
};

TEST(LogNumber, PrintsTheShortestTextThatReadsBack) {
    for (const NumberCase& c : {NumberCase{100, "100"}, NumberCase{12.5f, "12.5"}, NumberCase{0.1f, "0.1"},
                                NumberCase{-3, "-3"}, NumberCase{0, "0"}, NumberCase{1.0f / 3, "0.33333334"},
                                NumberCase{61250.25f, "61250.25"}}) {
        EXPECT_EQ(engine::logNumber(c.value), c.text) << c.value;
        EXPECT_EQ(std::stof(engine::logNumber(c.value)), c.value);
    }
}

}  // namespace
