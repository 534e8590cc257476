/*
 * Builds each clip by adding voices into a Track of doubles and then converting the sum to 16-bit
 * samples. synthesise() picks the builder by name; the builders place notes with play(), kick()
 * and hiss() and finish with toPcm(), which sets the loudness. clipSeconds() works from the same
 * length constants as the builders, so the two agree without any rendering. wavBytes() is separate
 * and turns finished samples into a file image.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace platform::audio {

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

// Note 69 is 440 Hz and 12 notes double it, so 81 is 880 Hz. Fractions are allowed, which slides
// and vibrato rely on.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// "C5", "F#4", "Bb3" to a MIDI note number.
int noteNumber(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // The name must begin with a capital A to G, since the table index isn't checked.
    int n = semitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++n, ++i;
    else if (name[i] == 'b') --n, ++i;
    // Octave -1 starts at note 0, hence the + 1: "C5" is 0 + 12 * 6 = 72 and "Bb3" is 11 - 1 + 12
    // * 4 = 58.
    return n + 12 * (std::stoi(name.substr(i)) + 1);
}

// Rounds down. Track and clipSeconds() both use it, so a clip has exactly the length announced:
// 0.08 s is 3528 samples.
size_t sampleCount(double seconds) { return static_cast<size_t>(seconds * kRate); }

// A mono float buffer that voices are added into; sounds that run past the
// end wrap around, so a buffer used as a loop has no seam.
struct Track {
    std::vector<double> s;
    bool wrap;
    Track(double seconds, bool wrapAround) : s(sampleCount(seconds)), wrap(wrapAround) {}
    void add(long i, double v) {
        long n = static_cast<long>(s.size());
        // The remainder of a negative index is negative in C++, so n is added before the second
        // one. With n = 672000, index 672010 lands on 10 and -1 on 671999.
        if (wrap) s[static_cast<size_t>(((i % n) + n) % n)] += v;
        else if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
    }
};

// Repeatable noise for the drums.
struct Noise {
    // Each builder starts its own Noise from this state, so a clip comes out the same every time.
    uint32_t state = 0x2545F491u;
    double next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits, scaled to run from -1 up to just below 1.
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

enum class Wave { Sine, Triangle, Square, Bell };

// The phase counts cycles, not radians, and only its fraction matters. Bell goes above 1 at its
// peaks, which is harmless because toPcm() rescales the sum.
double oscillator(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
    case Wave::Square:  // soft square: the first odd harmonics only
        return std::sin(kTau * p) + std::sin(3 * kTau * p) / 3 + std::sin(5 * kTau * p) / 5;
    case Wave::Bell: return std::sin(kTau * p) + 0.35 * std::sin(2 * kTau * p) + 0.15 * std::sin(3.01 * kTau * p);
    }
    return 0;
}

struct Note {
    double start = 0, length = 0;  // seconds
    double pitch = 60, endPitch = -1;  // MIDI; endPitch slides when set
    double gain = 0.2;
    Wave wave = Wave::Sine;
    // Attack, decay and release are seconds; sustain is a level, as a fraction of the peak.
    double attack = 0.005, decay = 0.08, sustain = 0.6, release = 0.06;
    double vibrato = 0;  // semitones
};

void play(Track& t, const Note& n) {
    long first = static_cast<long>(n.start * kRate);
    // The release comes after length, so a note sounds for length + release.
    long count = static_cast<long>((n.length + n.release) * kRate);
    double phase = 0;
    for (long k = 0; k < count; ++k) {
        double time = static_cast<double>(k) / kRate;
        double env;
        if (time < n.attack) env = time / n.attack;
        else if (time < n.attack + n.decay) env = 1 - (1 - n.sustain) * (time - n.attack) / n.decay;
        else env = n.sustain;
        // The fade multiplies whatever level the note has reached, so it may begin before the
        // decay is over: tap's note ends at 0.03 s, its decay only at 0.032 s.
        if (time > n.length) env *= std::max(0.0, 1 - (time - n.length) / n.release);
        double pitch = n.pitch;
        // The slide arrives at endPitch when length is over and stays there during the release.
        if (n.endPitch >= 0) pitch += (n.endPitch - n.pitch) * std::min(1.0, time / n.length);
        pitch += n.vibrato * std::sin(kTau * 5.5 * time) * std::min(1.0, time / 0.15);
        // Adding up the phase sample by sample keeps the wave unbroken while the pitch moves;
        // frequency times time would make it jump.
        phase += midiHz(pitch) / kRate;
        t.add(first + k, n.gain * env * oscillator(n.wave, phase));
    }
}

void kick(Track& t, double start) {
    long first = static_cast<long>(start * kRate);
    double phase = 0;
    for (long k = 0; k < kRate * 0.14; ++k) {
        double time = static_cast<double>(k) / kRate;
        // The pitch drops from 160 Hz to about 52 Hz over the 0.14 s, while the level falls to
        // about 5 %, so the cut at the end is faint.
        phase += (50 + 110 * std::exp(-time * 30)) / kRate;
        t.add(first + k, 0.45 * std::exp(-time * 22) * std::sin(kTau * phase));
    }
}

// The noise is passed by reference so that successive hits continue the sequence instead of
// repeating one burst. A higher damping dies away faster.
void hiss(Track& t, Noise& noise, double start, double seconds, double gain, double damping) {
    long first = static_cast<long>(start * kRate);
    double previous = 0;
    for (long k = 0; k < kRate * seconds; ++k) {
        double time = static_cast<double>(k) / kRate;
        double v = noise.next();
        t.add(first + k, gain * std::exp(-time * damping) * (v - previous));  // a crude high-pass
        previous = v;
    }
}

Pcm toPcm(const Track& t, double peakTarget) {
    // Not zero, so that a silent track doesn't divide by zero.
    double peak = 1e-9;
    for (double v : t.s) peak = std::max(peak, std::abs(v));
    Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.samples.reserve(t.s.size());
    // The loudest sample always lands on peakTarget, so a builder's gains only set the balance
    // between its voices. A target of 0.7 puts the peak at 22937; one above 1 would not fit 16
    // bits.
    for (double v : t.s) pcm.samples.push_back(static_cast<int16_t>(std::lround(v / peak * peakTarget * 32767)));
    return pcm;
}

// 126 beats a minute makes a beat exactly 21000 samples, so the loop's
// length is a whole number of samples and every bar starts on a sample.
constexpr double kBeat = 60.0 / 126.0;
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 8;

// Each clip's length, known without making it.
constexpr double kLoopSeconds = kBars * 4 * kBeat, kTapSeconds = 0.08, kSuccessSeconds = 1.1, kFailureSeconds = 1.4;

struct Chord {
    int bass;
    int triad[3];
};

Pcm musicLoop() {
    const Chord C{48, {60, 64, 67}}, G{43, {55, 59, 62}}, Am{45, {57, 60, 64}}, F{41, {53, 57, 60}};
    const Chord bars[] = {C, G, Am, F, C, G, F, G};
    // One word per eighth note: a note, "-" to hold the previous one, "." for a rest.
    const char* melody =
        "E5 G5 A5 G5 E5 - C5 D5  D5 - B4 D5 G5 - - .  C5 E5 A5 - G5 E5 C5 .  F5 - A5 - G5 F5 E5 D5 "
        "E5 G5 C6 - B5 G5 E5 -  D5 G5 B5 - A5 G5 D5 .  C5 F5 A5 - G5 F5 E5 D5  D5 - E5 - D5 - B4 -";
    // The last B4 stops about 0.024 s before the end, so some 0.036 s of its 0.06 s release wraps
    // onto the start of the loop.
    Track t(kLoopSeconds, true);
    Noise noise;

    std::istringstream words(melody);
    std::string w;
    std::vector<Note> lead;
    // Holds and rests advance the count too, so the 64 words fill 8 bars of 8 eighths. Notes are
    // collected before playing because a later "-" can still lengthen them.
    for (int eighth = 0; words >> w; ++eighth) {
        // A G5 followed by two holds lasts 0.9 + 2 = 2.9 eighths. A "-" straight after a "." would
        // stretch the note before the rest.
        if (w == "-" && !lead.empty()) lead.back().length += kEighth;
        else if (w != "-" && w != ".")
            lead.push_back({.start = eighth * kEighth, .length = kEighth * 0.9, .pitch = double(noteNumber(w)),
                            .gain = 0.16, .wave = Wave::Square, .sustain = 0.55});
    }
    for (const Note& n : lead) play(t, n);

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = bars[bar];
        double b0 = bar * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat) {
            double at = b0 + beat * kBeat;
            // The second and fourth beats play the fifth, 7 semitones up: 48, 55, 48, 55 for C.
            int bassNote = c.bass + (beat % 2 ? 7 : 0);
            play(t, {.start = at, .length = kBeat * 0.8, .pitch = double(bassNote), .gain = 0.3,
                     .wave = Wave::Triangle, .decay = 0.15, .sustain = 0.5});
            for (int note : c.triad)  // off-beat stabs give the bounce
                play(t, {.start = at + kEighth, .length = kEighth * 0.5, .pitch = double(note), .gain = 0.05,
                         .wave = Wave::Bell, .decay = 0.1, .sustain = 0.3, .release = 0.08});
            if (beat % 2 == 0) kick(t, at);
            else hiss(t, noise, at, 0.16, 0.12, 18);
            hiss(t, noise, at + kEighth, 0.04, 0.05, 90);
        }
    }
    return toPcm(t, 0.7);
}

// This track doesn't wrap, so anything past its end is dropped. The note fits, with 0.03 + 0.04 =
// 0.07 s of the 0.08 s.
Pcm tap() {
    Track t(kTapSeconds, false);
    play(t, {.start = 0, .length = 0.03, .pitch = 90, .endPitch = 83, .gain = 0.5, .attack = 0.002,
             .decay = 0.03, .sustain = 0.2, .release = 0.04});
    Noise noise;
    hiss(t, noise, 0, 0.01, 0.15, 300);
    return toPcm(t, 0.6);
}

Pcm success() {
    Track t(kSuccessSeconds, false);
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i)
        play(t, {.start = i * 0.09, .length = i == 3 ? 0.5 : 0.25, .pitch = double(noteNumber(notes[i])),
                 .gain = 0.25, .wave = Wave::Bell, .decay = 0.2, .sustain = 0.35, .release = 0.25});
    // These two start with the last note of the run (3 * 0.09 = 0.27 s) to make a chord. All fade
    // out by 1.02 s, inside the 1.1 s.
    for (const char* n : {"E5", "G5"})
        play(t, {.start = 0.27, .length = 0.5, .pitch = double(noteNumber(n)), .gain = 0.12, .wave = Wave::Bell,
                 .decay = 0.2, .sustain = 0.3, .release = 0.25});
    return toPcm(t, 0.7);
}

Pcm failure() {
    Track t(kFailureSeconds, false);
    const char* notes[] = {"Bb3", "A3", "Ab3"};
    for (int i = 0; i < 3; ++i)
        play(t, {.start = i * 0.28, .length = 0.24, .pitch = double(noteNumber(notes[i])), .gain = 0.25,
                 .wave = Wave::Square, .decay = 0.1, .sustain = 0.7});
    // Starts where a fourth step would (3 * 0.28 s) and sinks half a semitone, from 55 to 54.5.
    play(t, {.start = 0.84, .length = 0.4, .pitch = double(noteNumber("G3")), .endPitch = noteNumber("G3") - 0.5,
             .gain = 0.25, .wave = Wave::Square, .decay = 0.1, .sustain = 0.7, .release = 0.12, .vibrato = 0.3});
    return toPcm(t, 0.7);
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// The tag must have at least four characters; no terminator is written.
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

const std::vector<std::string>& clipNames() {
    static const std::vector<std::string> names{"music_loop", "tap", "success", "failure"};
    return names;
}

float clipSeconds(const std::string& clip) {
    double seconds = clip == "music_loop" ? kLoopSeconds
                     : clip == "tap"      ? kTapSeconds
                     : clip == "success"  ? kSuccessSeconds
                     : clip == "failure"  ? kFailureSeconds
                                          : 0;
    // Must stay the same division as in Pcm::seconds(), because cachedClip() compares the two with
    // ==.
    return static_cast<float>(sampleCount(seconds)) / kRate;
}

Pcm synthesise(const std::string& clip) {
    if (clip == "music_loop") return musicLoop();
    if (clip == "tap") return tap();
    if (clip == "success") return success();
    if (clip == "failure") return failure();
    return {};
}

// readWav() compares a file with the header this makes for an empty Pcm, so samples with another
// rate or channel count don't read back.
std::vector<uint8_t> wavBytes(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(pcm.channels);
    const uint32_t rate = static_cast<uint32_t>(pcm.sampleRate);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: 36 more header bytes and the data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    // Bytes per second, 88200 for mono at 44100 Hz.
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : pcm.samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace platform::audio
