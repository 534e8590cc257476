#include "services/string_class.h"

#include "engine/scene.h"

// Each boot starts with an empty table until the language manager fills it.
ENGINE_RESET_ON_BOOT([] { StringClass::stringDict.clear(); });
