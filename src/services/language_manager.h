#pragma once
// Picks the language once at start and loads the level texts into
// StringClass::stringDict.
#include <cstdint>
#include <string>

#include "core/mono_singleton.h"
#include "engine/registry.h"

enum class MyLanguage : int32_t { Default = 0, Chinese = 1, English = 2 };
ENGINE_ENUM_NAMES(MyLanguage, "Default", "Chinese", "English");

class LanguageManager : public MonoSingleton<LanguageManager> {
public:
    MyLanguage myLanguage = MyLanguage::Default;  // forced by the build, or follow the device
    std::string language;                         // in effect: "English", "Chinese", "German", ...

    // The language a manager forcing `forced` puts in effect.
    static std::string LanguageFor(MyLanguage forced);
    // The language in effect in the running scene, also before its manager
    // is created (the screens are made first).
    static std::string Current();
    // Every language but English reads the Chinese texts.
    static bool IsEnglish(const std::string& language) { return language == "English"; }

    static void describe(engine::TypeBuilder<LanguageManager>& t);

protected:
    void onCreated() override;

private:
    void LoadStringXml();
};
