#pragma once
// The screens' own labels (buttons, headings, notes) in the language the game
// shows, from the resource Xml/ui_labels. The level texts stay in StringClass.
#include <string>
#include <string_view>

class UiLabels {
public:
    // The label of `key`; a missing key is logged and shows as the key itself.
    static std::string Text(std::string_view key);
    // The label with "{0}" replaced by `value`.
    static std::string Text(std::string_view key, int value);
};
