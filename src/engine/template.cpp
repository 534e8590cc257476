/*
 * Loads templates by path into a cache, coming back into loadIfThere for each file a template
 * names as the compile meets it. With workers, the outermost load first has a batch prepare those
 * files, then runs the usual path and adopts the results. The sprite names are read once, before
 * the first compile.
 */
#include "engine/template.h"

#include "engine/platform.h"
#include "engine/template_batch.h"
#include "engine/template_compile.h"

namespace engine {

// The files a load on this thread names, each loaded (and cached) as the
// compile meets it.
class TemplateLoader : public TemplateFiles {
public:
    explicit TemplateLoader(Templates& templates) : templates_(templates) {}
    void checkSprite(const std::string& name, const Where& at) override {
        if (!templates_.sprites_.has(name)) at.fail(unknownSprite(name));
    }
    const Template* other(const std::string& path, const char* what, const Where& w) override {
        // Checked before the nested load so that the line can say what kind of reference closed
        // the cycle and where it stands.
        if (templates_.isLoading(path)) w.fail(std::string(what) + " cycle: '" + path + "' is already being loaded");
        bool missing = false;
        std::string error;
        const Template* t = templates_.loadIfThere(path, &missing, &error);
        // Passes the inner file's own line up through the compile that asked for it; a missing
        // file is left to that compile as nullptr.
        if (!t && !missing) throw TemplateError{error};
        return t;
    }

private:
    Templates& templates_;
};

Template::Template(std::string path, std::unique_ptr<NodeSpec> root) : path_(std::move(path)), root_(std::move(root)) {}

Template::~Template() = default;

Templates::Templates(Resources& res, Workers* workers) : res_(res), workers_(workers) {}

Templates::~Templates() = default;

const Template* Templates::load(const std::string& path, std::string* error) {
    bool missing = false;
    const Template* t = loadIfThere(path, &missing, error);
    if (missing && error) *error = path + ": file not found";
    return t;
}

void Templates::loadSprites() {
    if (spritesLoaded_) return;
    // Set before reading, so a broken catalogue is not read again; its error stays and fails later
    // uncached loads.
    spritesLoaded_ = true;
    sprites_.load(res_, &spriteError_);
}

const Template* Templates::loadIfThere(const std::string& path, bool* missing, std::string* error) {
    auto fail = [error](std::string line) -> const Template* {
        if (error) *error = std::move(line);
        return nullptr;
    };
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    // Only an outermost load starts a batch; nested ones find batch_ set or loading_ filled.
    if (workers_ && !batch_ && loading_.empty()) {
        // A load of its own: the workers make everything it names, then it
        // runs as on one thread, taking what they made as it meets it.
        TemplateBatch batch(*this, path);
        batch.run(*workers_);
        batch_ = &batch;
        // Declared after the batch, so it clears batch_ before the batch is destroyed, however the
        // scope is left.
        struct Over {
            Templates& t;
            ~Over() { t.batch_ = nullptr; }
        } over{*this};
        return loadIfThere(path, missing, error);
    }
    loadSprites();
    if (!spriteError_.empty()) return fail(spriteError_);
    if (isLoading(path)) return fail(path + ": include cycle");
    // An empty optional means the batch has no outcome for this file, which is then loaded the
    // ordinary way.
    if (batch_)
        if (std::optional<const Template*> made = batch_->adopt(path, missing, error)) return *made;

    std::optional<std::string> text = res_.readText(path);
    if (!text) {
        *missing = true;
        return nullptr;
    }
    loading_.insert(path);
    std::string line;
    std::unique_ptr<NodeSpec> root = compileTemplate(*this, path, *text, &line);
    loading_.erase(path);
    if (!root) return fail(line);
    // Failures are not cached, so a later load tries the file again.
    auto& slot = cache_[path];
    slot = std::make_unique<Template>(path, std::move(root));
    return slot.get();
}

bool Templates::exists(const std::string& path) { return cache_.count(path) > 0 || res_.readText(path).has_value(); }

std::unique_ptr<NodeSpec> compileTemplate(Templates& templates, const std::string& file, const std::string& text,
                                          std::string* error) {
    TemplateLoader files(templates);
    return compileDocument(files, file, parseDocument(text), error);
}

}  // namespace engine
