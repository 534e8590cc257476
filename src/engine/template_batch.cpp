#include "engine/template_batch.h"

#include <algorithm>
#include <atomic>

#include "engine/platform.h"
#include "engine/template_compile.h"

namespace engine {

struct TemplateBatch::File {
    std::string path;
    JsonDoc doc;
    bool missing = false;
    bool parsed = false;
    bool queued = false;  // for its compile
    bool done = false;    // its outcome is known
    std::vector<File*> names;     // the files it names that are not cached yet
    std::vector<File*> namedBy;   // files waiting for this one
    size_t waiting = 0;           // of `names`, those not done
    std::unique_ptr<Template> made;
    std::string error;  // when its compile failed
    // What the compile's outcome depends on, in the order it met them: the
    // files it loaded, and the sprites it named before their names were known.
    struct Met {
        File* file;
        std::string sprite, line;  // the sprite's, and the line if it is unknown
    };
    std::vector<Met> met;
    // Once every sprite name is known: where the outcome was decided (an
    // unknown sprite, a file that failed, or the compile's own end) and its
    // line, nullptr when the file can be used.
    bool resolved = false, kept = false;
    size_t decidedAt = 0;
    const std::string* failure = nullptr;
};

// The other files of a compile on a worker: all done before it started.
class TemplateBatch::Files : public TemplateFiles {
public:
    struct Unnamed {};  // leaves the file to the load on one thread
    Files(TemplateBatch& batch, File& file) : batch_(batch), file_(file) {}
    void checkSprite(const std::string& name, const Where& at) override {
        if (batch_.spritesKnown_.load(std::memory_order_acquire)) {
            if (!batch_.templates_.sprites_.has(name)) at.fail(unknownSprite(name));
            return;
        }
        file_.met.push_back({nullptr, name, at.line(unknownSprite(name))});
    }
    const Template* other(const std::string& path, const char* /*what*/, const Where& /*w*/) override {
        // A cycle never gets here: its files wait for one another.
        if (auto it = batch_.templates_.cache_.find(path); it != batch_.templates_.cache_.end()) return it->second.get();
        auto it = std::find_if(file_.names.begin(), file_.names.end(), [&](File* f) { return f->path == path; });
        if (it == file_.names.end()) throw Unnamed{};  // cannot be: every file the compile can load is named
        File& other = **it;
        file_.met.push_back({&other, {}, {}});
        if (other.missing) return nullptr;
        if (!other.made) throw TemplateError{other.error};
        return other.made.get();
    }

private:
    TemplateBatch& batch_;
    File& file_;
};

TemplateBatch::TemplateBatch(Templates& templates, const std::string& root) : templates_(templates) {
    if (!templates_.spritesLoaded_) reads_.push_back({Step::SpriteIndex});
    else spritesKnown_ = templates_.spriteError_.empty();
    fileFor(root);
}

TemplateBatch::~TemplateBatch() = default;

void TemplateBatch::run(Workers& workers) {
    workers.together([this] { work(); });
}

void TemplateBatch::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!reads_.empty() || !compiles_.empty() || running_ > 0) {
        // Reads first: the sprite catalogue's and the parses that find the files still to read.
        std::deque<Job>& queue = !reads_.empty() ? reads_ : compiles_;
        if (queue.empty()) {
            ++idle_;
            changed_.wait(lock);
            --idle_;
            continue;
        }
        Job job = queue.front();
        queue.pop_front();
        ++running_;
        lock.unlock();
        perform(job);
        lock.lock();
        --running_;
        // Wake those the new jobs need (this one takes the next), or all once nothing is left.
        size_t queued = reads_.size() + compiles_.size();
        if (queued == 0 && running_ == 0) changed_.notify_all();
        for (size_t i = 1; i < queued && i <= idle_; ++i) changed_.notify_one();
    }
}

void TemplateBatch::perform(const Job& job) {
    try {
        switch (job.step) {
            case Step::SpriteIndex: return readSpriteIndex();
            case Step::SpriteFile: return readSpriteFile(job.part);
            case Step::SpriteAsset: return readSpriteAsset(job.part, job.entry);
            case Step::Parse: return parse(*job.file);
            case Step::Compile: return compile(*job.file);
        }
    } catch (...) {
        // Out of memory, say: the file stays unmade, and so do those that name it.
    }
}

void TemplateBatch::readSpriteIndex() {
    SpriteIndex index = SpriteNames::index(templates_.res_);
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        spriteIndex_ = std::move(index);
        spriteFiles_.resize(spriteIndex_.files.size());
        spritePiecesLeft_ = spriteFiles_.size() + 1;  // and this index
        // Next, in their order, before the parses still to come.
        for (size_t i = spriteFiles_.size(); i-- > 0;) reads_.push_front({Step::SpriteFile, nullptr, i});
        last = --spritePiecesLeft_ == 0;
    }
    if (last) joinSprites();
}

void TemplateBatch::readSpriteFile(size_t part) {
    SpriteFile file = SpriteNames::readEntries(templates_.res_, spriteIndex_.files[part]);
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        spriteFiles_[part] = std::move(file);
        // Each asset on its own: the heroine's pictures together would take longest of any job.
        const auto& entries = spriteFiles_[part].entries;
        for (size_t e = entries.size(); e-- > 0;)
            if (entries[e].asset != SpriteFile::Asset::None) {
                ++spritePiecesLeft_;
                reads_.push_front({Step::SpriteAsset, nullptr, part, e});
            }
        last = --spritePiecesLeft_ == 0;
    }
    if (last) joinSprites();
}

void TemplateBatch::readSpriteAsset(size_t part, size_t entry) {
    SpriteNames::readAsset(templates_.res_, spriteIndex_.files[part], spriteFiles_[part].entries[entry]);
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        last = --spritePiecesLeft_ == 0;
    }
    if (last) joinSprites();
}

// Once the last piece is read: the names are known from then on.
void TemplateBatch::joinSprites() {
    templates_.spritesLoaded_ = true;
    templates_.sprites_.join(spriteIndex_, spriteFiles_, &templates_.spriteError_);
    spritesKnown_.store(templates_.spriteError_.empty(), std::memory_order_release);
}

TemplateBatch::File& TemplateBatch::fileFor(const std::string& path) {
    auto& slot = files_[path];
    if (!slot) {
        slot = std::make_unique<File>();
        slot->path = path;
        reads_.push_front({Step::Parse, slot.get()});  // before the sprite files: parses lead to compiles
    }
    return *slot;
}

void TemplateBatch::parse(File& f) {
    std::optional<std::string> text = templates_.res_.readText(f.path);
    std::vector<std::string> named;
    if (text) {
        f.doc = parseDocument(*text);
        named = namedFiles(f.doc.root());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    f.parsed = true;
    if (!text) {
        f.missing = true;
        return finish(f);
    }
    for (const std::string& path : named) {
        if (templates_.cache_.count(path)) continue;
        File& other = fileFor(path);
        f.names.push_back(&other);
        if (other.done) continue;
        ++f.waiting;
        other.namedBy.push_back(&f);
    }
    compileWhenReady(f);
}

void TemplateBatch::compileWhenReady(File& f) {
    if (f.parsed && !f.queued && !f.done && f.waiting == 0) {
        f.queued = true;
        compiles_.push_back({Step::Compile, &f});
    }
}

void TemplateBatch::compile(File& f) {
    Files files(*this, f);
    std::unique_ptr<NodeSpec> root = compileDocument(files, f.path, f.doc, &f.error);
    if (root) f.made = std::make_unique<Template>(f.path, std::move(root));
    f.doc = {};
    std::lock_guard<std::mutex> lock(mutex_);
    finish(f);
}

void TemplateBatch::finish(File& f) {
    f.done = true;
    for (File* waiting : f.namedBy) {
        --waiting->waiting;
        compileWhenReady(*waiting);
    }
}

std::optional<const Template*> TemplateBatch::adopt(const std::string& path, bool* missing, std::string* error) {
    auto it = files_.find(path);
    if (it == files_.end() || !it->second->done) return std::nullopt;
    File& f = *it->second;
    if (f.missing) {
        *missing = true;
        return nullptr;
    }
    keep(f);
    if (!f.failure) return templates_.cache_[path].get();
    if (error) *error = *f.failure;
    return nullptr;
}

void TemplateBatch::resolve(File& f) {
    if (f.resolved) return;
    f.resolved = true;
    for (f.decidedAt = 0; f.decidedAt < f.met.size(); ++f.decidedAt) {
        File::Met& m = f.met[f.decidedAt];
        if (m.file && !m.file->missing) {
            resolve(*m.file);
            f.failure = m.file->failure;
        } else if (!m.file && !templates_.sprites_.has(m.sprite)) {
            f.failure = &m.line;
        }
        if (f.failure) return;
    }
    if (!f.made) f.failure = &f.error;
}

// As a load on one thread keeps them: the file when it can be used, and
// the files loaded before its outcome was decided.
void TemplateBatch::keep(File& f) {
    if (f.kept) return;
    f.kept = true;
    resolve(f);
    for (size_t i = 0; i < f.met.size() && i <= f.decidedAt; ++i)
        if (File* other = f.met[i].file; other && !other->missing) keep(*other);
    if (!f.failure) templates_.cache_[f.path] = std::move(f.made);
}

}  // namespace engine
