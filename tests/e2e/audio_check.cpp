// kz_audio_check OUTPUT.raw ASSET_DIR
// Reads what the real program played through SDL's disk audio driver (raw
// 22050 Hz mono 16-bit) during the audio end-to-end script, and checks it
// against the game's recordings:
//   1. Once the window is active, the output is exactly the ambient loop plus
//      the music, both from their first sample (the mixer adds without gain).
//   2. After the click that starts a duel, what the loops do not explain is the
//      duel-start cue: its energy envelope matches the recording's.
//   3. The player's first strike: after the duel-start cue, the next sound is
//      the first sword swing, 1 to 3 s after the duel started.
//   4. After M, the output is silent to the end.
// Exits 0 when all hold, 1 otherwise, with one line per finding.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr long kRate = 22050;
constexpr long kLoopSearch = 2048;         // the two loops start within one mixer buffer or so of each other
constexpr long kEnvelopeFrame = kRate / 50;  // 20 ms
constexpr double kEnvelopeMatch = 0.9;
constexpr double kMutedTailSeconds = 0.8;
constexpr double kLoopsAloneSeconds = 1.0;
constexpr double kSwingEarliest = 1.0;  // s after the duel start: the script clicks 1.5 s in,
constexpr double kSwingLatest = 3.0;    // and a body strike's swing sounds 0.2 s later

using Samples = std::vector<double>;

bool ReadRaw(const std::string& path, Samples* out, size_t skip) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < skip) return false;
    out->clear();
    for (size_t at = skip; at + 1 < bytes.size(); at += 2) {
        const auto lo = static_cast<unsigned char>(bytes[at]), hi = static_cast<unsigned char>(bytes[at + 1]);
        out->push_back(static_cast<int16_t>(lo | hi << 8));
    }
    return true;
}

bool Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return false;
}

// The offset (in `out`) where `loop` starts that best explains out[from, from + length).
long BestLoopStart(const Samples& out, const Samples& loop, long from, long length, long guess) {
    long best = guess;
    double bestScore = -1e300;
    for (long p = guess - kLoopSearch; p <= guess + kLoopSearch; ++p) {
        double score = 0;
        for (long i = from; i < from + length; i += 3) {
            const long k = ((i - p) % static_cast<long>(loop.size()) + static_cast<long>(loop.size())) % static_cast<long>(loop.size());
            score += out[i] * loop[k];
        }
        if (score > bestScore) bestScore = score, best = p;
    }
    return best;
}

double LoopAt(const Samples& loop, long index, long start) {
    const long n = static_cast<long>(loop.size());
    return loop[static_cast<size_t>(((index - start) % n + n) % n)];
}

Samples Envelope(const Samples& s, long from, long to) {
    Samples e;
    for (long f = from; f + kEnvelopeFrame <= to; f += kEnvelopeFrame) {
        double sum = 0;
        for (long i = f; i < f + kEnvelopeFrame; ++i) sum += s[static_cast<size_t>(i)] * s[static_cast<size_t>(i)];
        e.push_back(std::sqrt(sum / kEnvelopeFrame));
    }
    return e;
}

double Correlation(const Samples& a, const Samples& b);

struct CueMatch {
    long at = 0;         // where the cue starts in the output
    double envelope = 0; // correlation of the heard and recorded energy envelopes
    size_t frames = 0;
};

// Finds `cue` in `residual` starting near the first sound at or after `from`
// (before `until`), and compares the energy envelopes.
bool MatchCue(const Samples& residual, const Samples& cue, long from, long until, CueMatch* match) {
    long onset = from;
    while (onset < until && std::fabs(residual[static_cast<size_t>(onset)]) <= 2) ++onset;
    if (onset >= until) return false;
    const long n = static_cast<long>(residual.size());
    const long length = static_cast<long>(cue.size());
    double best = -1e300;
    for (long lag = onset - kEnvelopeFrame; lag <= onset + kEnvelopeFrame; lag += 2) {
        if (lag < 0 || lag + length > n) continue;
        double score = 0;
        for (long k = 0; k < length; k += 5) score += residual[static_cast<size_t>(lag + k)] * cue[static_cast<size_t>(k)];
        if (score > best) best = score, match->at = lag;
    }
    const long end = std::min(match->at + length, until);
    const Samples heard = Envelope(residual, match->at, end);
    const Samples recorded = Envelope(cue, 0, end - match->at);
    match->frames = heard.size();
    match->envelope = Correlation(heard, recorded);
    return true;
}

double Correlation(const Samples& a, const Samples& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kz_audio_check OUTPUT.raw ASSET_DIR\n");
        return 2;
    }
    const std::string dir = argv[2];
    Samples out, ambience, music, duelStart, swingA;
    if (!ReadRaw(argv[1], &out, 0) || !ReadRaw(dir + "/201_ambience.wav", &ambience, 44) ||
        !ReadRaw(dir + "/206_music.wav", &music, 44) || !ReadRaw(dir + "/205_duel_start.wav", &duelStart, 44) ||
        !ReadRaw(dir + "/202_swing_a.wav", &swingA, 44)) {
        std::printf("FAIL: cannot read the output or the recordings\n");
        return 1;
    }
    const long n = static_cast<long>(out.size());
    std::printf("output: %.2f s\n", static_cast<double>(n) / kRate);
    bool ok = true;

    // 1. The loops from the moment the program became active.
    long first = 0;
    while (first < n && out[static_cast<size_t>(first)] == 0) ++first;
    const long alone = static_cast<long>(kLoopsAloneSeconds * kRate);
    if (first + alone + kLoopSearch >= n) {
        Fail("no sound at all, or too little");
        return 1;
    }
    const long ambienceStart = BestLoopStart(out, ambience, first, alone, first);
    const long musicStart = BestLoopStart(out, music, first, alone, first);
    Samples residual(out.size(), 0.0);
    for (long i = 0; i < n; ++i)
        residual[static_cast<size_t>(i)] = out[static_cast<size_t>(i)] - LoopAt(ambience, i, ambienceStart) -
                                          LoopAt(music, i, musicStart);
    double worst = 0, energy = 0;
    for (long i = std::max(first, std::max(ambienceStart, musicStart)); i < first + alone; ++i) {
        worst = std::max(worst, std::fabs(residual[static_cast<size_t>(i)]));
        energy += out[static_cast<size_t>(i)] * out[static_cast<size_t>(i)];
    }
    std::printf("loops: sound from %.3f s, ambience from %.3f s, music from %.3f s, largest difference %.0f\n",
                static_cast<double>(first) / kRate, static_cast<double>(ambienceStart) / kRate,
                static_cast<double>(musicStart) / kRate, worst);
    if (energy == 0 || worst > 2) ok = Fail("the first second is not exactly the ambient loop and the music");

    // 4. Muted to the end (checked first: the cues are looked for before it).
    long silentFrom = n;
    while (silentFrom > 0 && out[static_cast<size_t>(silentFrom - 1)] == 0) --silentFrom;
    const double silentSeconds = static_cast<double>(n - silentFrom) / kRate;
    std::printf("muted: silent for the last %.2f s\n", silentSeconds);
    if (silentSeconds < kMutedTailSeconds) ok = Fail("the output does not fall silent after M");

    // 2. The duel start: the first sound the loops do not explain.
    CueMatch start;
    if (!MatchCue(residual, duelStart, first + alone, silentFrom, &start)) {
        Fail("nothing but the loops before the silence: no duel-start cue");
        return 1;
    }
    std::printf("duel start: from %.3f s, %zu envelope frames, envelope correlation %.3f\n",
                static_cast<double>(start.at) / kRate, start.frames, start.envelope);
    if (start.frames < 20 || start.envelope < kEnvelopeMatch) ok = Fail("the duel-start cue's energy envelope is not in the output");

    // 3. The first swing: what is left once the duel-start cue is taken away too.
    for (size_t k = 0; k < duelStart.size() && start.at + static_cast<long>(k) < n; ++k)
        residual[static_cast<size_t>(start.at) + k] -= duelStart[k];
    CueMatch swing;
    const long afterStart = start.at + static_cast<long>(duelStart.size());
    if (!MatchCue(residual, swingA, afterStart, silentFrom, &swing)) {
        ok = Fail("no sound between the duel start and the silence: the strike was not heard");
    } else {
        const double since = static_cast<double>(swing.at - start.at) / kRate;
        std::printf("first swing: %.3f s after the duel start, %zu envelope frames, envelope correlation %.3f\n",
                    since, swing.frames, swing.envelope);
        if (swing.frames < 10 || swing.envelope < kEnvelopeMatch) ok = Fail("the next sound is not the first sword swing");
        if (since < kSwingEarliest || since > kSwingLatest) ok = Fail("the swing came at the wrong moment");
    }

    std::printf(ok ? "audio output: all checks passed\n" : "audio output: checks failed\n");
    return ok ? 0 : 1;
}
