#pragma once
// Synthesised clips kept as WAV files in the data folder, so that a start
// reads them instead of making them again while the synthesiser is the same
// (kSynthVersion names the folder). A cache that cannot be read or written
// only makes a start slower.
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace platform::audio {

// DATA/sounds/v<kSynthVersion>
std::string clipCacheFolder(const std::string& dataFolder);

// The clip as cached, or made now and cached for the next start. Folders of
// other versions are removed when a clip is written.
Pcm cachedClip(const std::string& dataFolder, const std::string& clip);

// The samples of a WAV file as wavBytes() writes it; nullopt for anything else.
std::optional<Pcm> readWav(const std::vector<uint8_t>& bytes);

}  // namespace platform::audio
