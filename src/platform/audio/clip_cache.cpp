/*
 * Returns a clip from its WAV file when that file passes the checks, and otherwise makes it with
 * synthesise() and tries to store it. cachedClip drives both paths: readFile and readWav on the
 * way in, wavBytes and writeFile on the way out. A file that is missing or fails a check simply
 * leads to synthesis.
 */
#include "platform/audio/clip_cache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::audio {

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderBytes = 44;

// Lowest byte first: 90 1B 00 00 gives 7056. The caller must know that at + 3 is inside b.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::optional<std::vector<uint8_t>> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written beside its place and moved there, so a file is whole or absent.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path part = path;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return;
    }
    std::error_code ec;
    // The block above has closed the stream by now, and the rename replaces an older file of that
    // name.
    fs::rename(part, path, ec);
    if (ec) fs::remove(part, ec);
}

void removeOtherVersions(const fs::path& sounds, const fs::path& keep) {
    std::error_code ec;
    // A failed removal doesn't end the walk, because increment() sets ec afresh before it is
    // tested.
    for (fs::directory_iterator it(sounds, ec), end; !ec && it != end; it.increment(ec))
        if (it->path() != keep) fs::remove_all(it->path(), ec);
}

}  // namespace

std::string clipCacheFolder(const std::string& dataFolder) {
    return dataFolder + "/sounds/v" + std::to_string(kSynthVersion);
}

std::optional<Pcm> readWav(const std::vector<uint8_t>& b) {
    // Everything but the two lengths is as in the header of an empty clip.
    const std::vector<uint8_t> header = wavBytes(Pcm{});
    if (b.size() < kHeaderBytes || std::memcmp(b.data(), header.data(), 4) != 0 ||
        std::memcmp(b.data() + 8, header.data() + 8, 32) != 0)
        return std::nullopt;
    const uint32_t dataBytes = read32(b, 40);
    // Both lengths must fit the real size: 3528 samples need 7056 data bytes, 7092 in the RIFF
    // field and 7100 in all.
    if (dataBytes % 2 || b.size() != kHeaderBytes + dataBytes || read32(b, 4) != 36 + dataBytes) return std::nullopt;
    Pcm pcm;
    pcm.samples.resize(dataBytes / 2);
    // The cast restores the sign: FF FF is 65535, then -1.
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<int16_t>(b[kHeaderBytes + 2 * i] | b[kHeaderBytes + 2 * i + 1] << 8);
    return pcm;
}

Pcm cachedClip(const std::string& dataFolder, const std::string& clip) {
    const fs::path folder = clipCacheFolder(dataFolder), file = folder / (clip + ".wav");
    // Exact float equality works because both lengths divide a sample count by the same rate.
    if (auto bytes = readFile(file))
        if (auto pcm = readWav(*bytes); pcm && pcm->seconds() == clipSeconds(clip)) return *pcm;
    Pcm pcm = synthesise(clip);
    if (pcm.samples.empty() || dataFolder.empty()) return pcm;
    std::error_code ec;
    fs::create_directories(folder, ec);
    removeOtherVersions(folder.parent_path(), folder);
    if (!ec) writeFile(file, wavBytes(pcm));
    return pcm;
}

}  // namespace platform::audio
