#pragma once
// The localised level texts by text id, loaded by LanguageManager at start.
#include <cstdint>
#include <map>
#include <string>

class StringClass {
public:
    static inline std::map<int32_t, std::string> stringDict;
};
