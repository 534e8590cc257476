/*
 * Turns the argument list into an AppOptions in one pass from left to right, then checks which
 * options may go together. Options with a value take the next argument through a shared helper,
 * and small parsers turn that text into a number, a date or a world and level. The combination
 * checks wait until the loop is over, so they do not depend on the order the options were written
 * in. The first problem found ends the parse with one reason.
 */
#include "app/options.h"

#include <charconv>

#include "app/gallery.h"
#include "levels/level_catalogue.h"
#include "platform/host/fixed_date_clock.h"
#include "platform/host/main_scene.h"

namespace {

// Accepts text that is a whole number from its first character to its last and at least min.
// from_chars stops at the first character it cannot use, so "12x" parses 12 but leaves end short
// of the text and is refused, as are "" and a number too big for int. *out is written only on
// success.
bool parseCount(const std::string& text, int min, int* out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min) return false;
    *out = value;
    return true;
}

// Like parseCount with a minimum of 0, but for long. It parses straight into *out, so "-5" returns
// false with -5 already stored; the caller must drop the value on false.
bool parseEvents(const std::string& text, long* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc{} && end == text.data() + text.size() && *out >= 0;
}

// The type is unsigned, so from_chars takes no minus sign and "-1" fails; a number above 2^64 - 1
// fails as out of range.
bool parseSeed(const std::string& text, uint64_t* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits at the first colon: "Sara:3" gives the world Sara and level 3, while "Sara:3:1" fails
// because "3:1" is not a whole number. A level below 1 is refused, but whether the world has that
// many levels is not checked here. *out may hold the new world even when the level is refused.
bool parsePlay(const std::string& text, PlayTarget* out) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    auto world = LevelCatalogue::worldNamed(std::string_view(text).substr(0, colon));
    if (!world) return false;
    out->world = *world;
    return parseCount(text.substr(colon + 1), 1, &out->level);
}

}  // namespace

// The gallery is a scene of its own, booted in place of the main one.
const char* AppOptions::scene() const { return gallery ? kGalleryScene : platform::kMainScene; }

std::string PlayTarget::name() const { return LevelTypeName(world) + ":" + std::to_string(level); }

bool parseOptions(const std::vector<std::string>& args, AppOptions* out, std::string* error) {
    // Filled in place of *out, which is assigned after the last check, so a refused command line
    // leaves the caller's options untouched.
    AppOptions o;
    // Returns false so that a caller can report and leave in one statement; error may be null when
    // the reason is not wanted.
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The option's value, the next argument; nullptr when there is none.
        auto value = [&]() -> const std::string* {
            // A following "--" word counts as the next option, not as a value, so "--store --dump"
            // is refused for lacking a path. A single dash gets through: "--frames -5" reaches
            // parseCount, and the message can then quote the '-5'.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) return nullptr;
            // Moves the loop's own index on, so the value is not read again as an argument. Call
            // this at most once per option; arg still refers to the option itself.
            return &args[++i];
        };
        // For options whose value is kept as plain text. On false the target keeps what it had.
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
        } else if (arg == "--gallery") {
            o.gallery = true;
        } else if (arg == "--timings") {
            o.timings = true;
        } else if (arg == "--verify-levels") {
            o.verifyLevels = true;
        } else if (arg == "--no-ads") {
            o.noAds = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            // Parsed as a plain int first; o.frames stays unset unless the option was given, which
            // keeps "--frames 0" apart from no --frames at all.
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
            // A missing value and a malformed one share this message, since the example shows the
            // whole form.
            if (!v || !parsePlay(*v, &t)) return refuse("--play needs WORLD:LEVEL, e.g. Sara:3 (worlds: Sara, Underground, UnderSea)");
            o.play = t;
        } else if (arg == "--seed") {
            const std::string* v = value();
            uint64_t seed = 0;
            if (!v) return refuse("--seed needs a number");
            if (!parseSeed(*v, &seed))
                return refuse("--seed needs a whole number from 0 to 2^64 - 1, not '" + *v + "'");
            o.seed = seed;
        } else if (arg == "--date") {
            const std::string* v = value();
            if (!v) return refuse("--date needs a date YYYY-MM-DD");
            // An unreadable date leaves o.today empty, which the next check turns into a refusal
            // rather than a silent fall back to the real date.
            o.today = platform::parseIsoDate(*v);
            if (!o.today) return refuse("--date needs a real date YYYY-MM-DD, not '" + *v + "'");
        } else if (arg == "--monkey") {
            const std::string* v = value();
            long events = 0;
            if (!v) return refuse("--monkey needs a number of events");
            if (!parseEvents(*v, &events)) return refuse("--monkey needs a whole number of events >= 0, not '" + *v + "'");
            o.monkey = events;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
            // The word "lose" is optional, so it is looked at before it is taken. Anything else
            // stays for the next turn of the loop: "--autoplay --dump" reads --dump as an option,
            // and "--autoplay win" ends as an unexpected argument.
            if (i + 1 < args.size() && args[i + 1] == "lose") {
                o.autoplayLose = true;
                ++i;
            }
        } else if (arg.rfind("-", 0) == 0) {
            // Must come after the known names, as it catches whatever else starts with a dash.
            return refuse("unknown option '" + arg + "' (see --help)");
        } else {
            return refuse("unexpected argument '" + arg + "' (see --help)");
        }
    }
    // From here on the whole line has been read, and each check refuses one combination.
    if (o.headless && !o.screenshotFile.empty()) return refuse("--headless and --screenshot exclude each other");
    if (o.dump && !o.headless) return refuse("--dump needs --headless");
    // Each line plays from a fresh store on its own level, to its outcome.
    bool playsItsOwn = o.play || o.gallery || o.monkey || o.autoplay || o.frames || o.dump || !o.scriptFile.empty() || !o.storePath.empty();
    // The optionals in playsItsOwn count as soon as they are given, whatever their value, so
    // "--frames 0" is refused here too.
    if (o.verifyLevels && (!o.headless || playsItsOwn))
        return refuse("--verify-levels goes with --headless and at most --seed, --date and --no-ads");
    // Tests whether --monkey was given, not its number: "--monkey 0" needs --headless as well.
    if (o.monkey && !o.headless) return refuse("--monkey needs --headless");
    if (o.monkey && (o.autoplay || !o.scriptFile.empty())) return refuse("--monkey plays alone: not with --script or --autoplay");
    if (o.gallery && o.play) return refuse("--gallery and --play exclude each other: the gallery has no levels");
    if (o.gallery && o.monkey) return refuse("--monkey plays the game: not with --gallery");
    *out = o;
    return true;
}

// Keep this text in step with parseOptions and with the exit codes: 0, 3 and 4 here are
// Walkthrough's kDone, kStepFailed and kTimedOut.
void printUsage(std::ostream& out) {
    out << "usage: rescue-tales [options]\n"
           "  (no options)              play in a window\n"
           "  --headless                run without a window on a fixed 1/60 s clock\n"
           "  --screenshot FILE         render the canvas offscreen into a PNG\n"
           "  --frames N                frames to run, after the script if any (60 headless, 30 screenshot,\n"
           "                            a window until it is closed)\n"
           "  --store PATH              the progress store: a SQLite file, or :memory:\n"
           "  --script FILE             play input steps (JSON) first\n"
           "  --dump                    with --headless: print the game's state as JSON at exit\n"
           "  --no-ads                  no ad overlays\n"
           "  --play WORLD:LEVEL        start at a level (Sara, Underground, UnderSea)\n"
           "  --autoplay [lose]         with --play: play its walkthrough (winning, or losing line)\n"
           "  --seed N                  the game's random seed (fixed unless in a window)\n"
           "  --date YYYY-MM-DD         the local date the game sees (default: today)\n"
           "  --monkey N                with --headless: N seeded random input events (see --seed), the game's\n"
           "                            invariants checked after every frame; with --play, from that level\n"
           "  --gallery                 the prop gallery: every scene prop to try, and a board to draw on\n"
           "  --timings                 print boot, first frame and worst frame times to stderr at exit\n"
           "  --verify-levels           with --headless: play every level's walkthroughs, each from a fresh store;\n"
           "                            one line per level, exit code of the first line that failed\n"
           "with --play, the script plays once the level has started (after the walkthrough, if any)\n"
           "exit codes: 0 done\n"
           "            1 could not run (no display, a level that never started, the store in use by another game)\n"
           "            2 bad command line, or a script or walkthrough it names that cannot be used\n"
           "            3 a script step failed\n"
           "            4 a walkthrough missed its outcome in time\n"
           "            5 --monkey broke an invariant\n"
           "            6 the progress store cannot be opened or written (missing folder, no permission)\n";
}
