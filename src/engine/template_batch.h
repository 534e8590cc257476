#pragma once
// One load's files made on every worker at once: each file read and parsed,
// the files it names found in it, and each compiled once all the files it
// names are; the sprite catalogue's files are read at the same time. A
// compile that names a sprite before the catalogue is read notes it, and
// its outcome is settled once the names are known: an unknown sprite
// decides it where the compile met it. A file's outcome depends only on its
// text, the sprite names and the outcomes of the files it names, so it is
// what a load on one thread makes of it. A file on an include cycle, or one
// that names it, is left to that load, which alone can say where the cycle
// closes. Internal to the template loader.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/template.h"
#include "engine/template_json.h"

namespace engine {

class TemplateBatch {
public:
    TemplateBatch(Templates& templates, const std::string& root);
    ~TemplateBatch();
    // Returns once nothing more can be made.
    void run(Workers& workers);
    // The file as the workers made it, now the templates' own (cached, with
    // the files its compile loaded, as a load on one thread keeps them);
    // nullopt when they could not make it.
    std::optional<const Template*> adopt(const std::string& path, bool* missing, std::string* error);

private:
    struct File;
    class Files;
    enum class Step { SpriteIndex, SpriteFile, SpriteAsset, Parse, Compile };
    struct Job {
        Step step;
        File* file = nullptr;
        size_t part = 0;   // of the sprite catalogue's files
        size_t entry = 0;  // of that file's entries
    };

    void work();
    void perform(const Job& job);
    void readSpriteIndex();
    void readSpriteFile(size_t part);
    void readSpriteAsset(size_t part, size_t entry);
    void joinSprites();
    void parse(File& f);
    void compile(File& f);
    void finish(File& f);  // under the lock
    void compileWhenReady(File& f);  // under the lock
    File& fileFor(const std::string& path);  // under the lock
    void resolve(File& f);
    void keep(File& f);

    Templates& templates_;
    std::map<std::string, std::unique_ptr<File>> files_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> reads_, compiles_;
    int running_ = 0;
    size_t idle_ = 0;  // workers waiting for a job
    SpriteIndex spriteIndex_;
    std::vector<SpriteFile> spriteFiles_;
    size_t spritePiecesLeft_ = 0;  // files and assets still to read
    std::atomic<bool> spritesKnown_{false};
};

}  // namespace engine
