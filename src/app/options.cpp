#include "app/options.h"

#include <charconv>

namespace {

const char* const kWorlds[] = {"Sara", "Underground", "UnderSea"};

bool parseCount(const std::string& text, int min, int* out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min) return false;
    *out = value;
    return true;
}

bool parsePlay(const std::string& text, PlayTarget* out) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    std::string world = text.substr(0, colon);
    bool known = false;
    for (const char* w : kWorlds) known = known || world == w;
    if (!known) return false;
    out->world = world;
    return parseCount(text.substr(colon + 1), 1, &out->level);
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, AppOptions* out, std::string* error) {
    AppOptions o;
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The option's value, the next argument; nullptr when there is none.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) return nullptr;
            return &args[++i];
        };
        auto text = [&](std::string* into) {
            const std::string* v = value();
            if (!v) return false;
            *into = *v;
            return true;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--dump") {
            o.dump = true;
        } else if (arg == "--no-ads") {
            o.noAds = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            int n = 0;
            if (!v) return refuse("--frames needs a number of frames");
            if (!parseCount(*v, 0, &n)) return refuse("--frames needs a whole number >= 0, not '" + *v + "'");
            o.frames = n;
        } else if (arg == "--store") {
            if (!text(&o.storePath)) return refuse("--store needs a file path or :memory:");
        } else if (arg == "--script") {
            if (!text(&o.scriptFile)) return refuse("--script needs a file");
        } else if (arg == "--screenshot") {
            if (!text(&o.screenshotFile)) return refuse("--screenshot needs a PNG file");
        } else if (arg == "--play") {
            const std::string* v = value();
            PlayTarget t;
            if (!v || !parsePlay(*v, &t)) return refuse("--play needs WORLD:LEVEL, e.g. Sara:3 (worlds: Sara, Underground, UnderSea)");
            o.play = t;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
            if (i + 1 < args.size() && args[i + 1] == "lose") {
                o.autoplayLose = true;
                ++i;
            }
        } else if (arg.rfind("-", 0) == 0) {
            return refuse("unknown option '" + arg + "' (see --help)");
        } else {
            return refuse("unexpected argument '" + arg + "' (see --help)");
        }
    }
    if (o.headless && !o.screenshotFile.empty()) return refuse("--headless and --screenshot exclude each other");
    if (o.dump && !o.headless) return refuse("--dump needs --headless");
    *out = o;
    return true;
}

void printUsage(std::ostream& out) {
    out << "usage: rescue-tales [options]\n"
           "  (no options)              play in a window\n"
           "  --headless                run without a window on a fixed 1/60 s clock\n"
           "  --screenshot FILE         render the canvas offscreen into a PNG\n"
           "  --frames N                frames to run, after the script if any (60 headless, 30 screenshot)\n"
           "  --store PATH              the progress store: a SQLite file, or :memory:\n"
           "  --script FILE             play input steps (JSON) first\n"
           "  --dump                    with --headless: print the game's state as JSON at exit\n"
           "  --no-ads                  no ad overlays\n"
           "  --play WORLD:LEVEL        start at a level (Sara, Underground, UnderSea)\n"
           "  --autoplay [lose]         play the levels' walkthroughs (winning, or losing lines)\n"
           "exit codes: 0 done, 1 could not run, 2 bad command line, 3 a script step failed\n";
}
