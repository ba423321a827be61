// Every recording of the game: its resource file, its exact length, how loud
// it sits in the mix, and the maker that synthesises it. Each is mastered to
// its length and loudness and written in the game's one WAV layout.
#include <cstdio>
#include <functional>
#include <string>

#include "assetgen.h"
#include "common/wav_io.h"
#include "shared/resource_ids.h"
#include "sound/master.h"
#include "sound/recordings.h"

namespace {

// Loudness targets (see master.h for the measure): the effects and voices
// sit together, the music 7 dB under them and the ambience further down. The
// game adds its twelve channels without lowering any, so the targets leave
// room for a blow, a cry and the music to sound at once.
constexpr double kEffectLoudness = -18.0;
constexpr double kSwingLoudness = -20.0;  // a swing is air, it comes with every strike
constexpr double kVoiceLoudness = -18.0;
constexpr double kAmbienceLoudness = -32.0;
constexpr double kMusicLoudness = -25.0;

struct Recording {
    int id;
    const char* name;
    double seconds;
    double loudness;
    bool loop;
    std::function<dsp::Signal(size_t)> make;
};

std::vector<Recording> Recordings() {
    using V = Voice;
    return {
        {kResAmbience, "ambience", 6.00, kAmbienceLoudness, true, [](size_t n) { return MakeAmbience(n); }},
        {kResSwingA, "swing_a", 0.40, kSwingLoudness, false, [](size_t n) { return MakeSwing(n, 0); }},
        {kResSwingB, "swing_b", 0.46, kSwingLoudness, false, [](size_t n) { return MakeSwing(n, 1); }},
        {kResSwingC, "swing_c", 0.33, kSwingLoudness, false, [](size_t n) { return MakeSwing(n, 2); }},
        {kResParryA, "parry_a", 0.76, kEffectLoudness, false, [](size_t n) { return MakeParry(n, 0); }},
        {kResParryB, "parry_b", 0.52, kEffectLoudness, false, [](size_t n) { return MakeParry(n, 1); }},
        {kResParryC, "parry_c", 0.80, kEffectLoudness, false, [](size_t n) { return MakeParry(n, 2); }},
        {kResHit, "hit", 0.25, kEffectLoudness, false, [](size_t n) { return MakeHit(n); }},
        {kResDuelStart, "duel_start", 1.20, kEffectLoudness, false, [](size_t n) { return MakeDuelStart(n); }},
        {kResMusic, "music", 48.00, kMusicLoudness, true, [](size_t n) { return MakeMusic(n); }},
        {kResPlayerCryA, "player_cry_a", 0.52, kVoiceLoudness, false, [](size_t n) { return MakeWarCry(n, V::Player, 0); }},
        {kResPlayerCryB, "player_cry_b", 0.93, kVoiceLoudness, false, [](size_t n) { return MakeWarCry(n, V::Player, 1); }},
        {kResPlayerCryC, "player_cry_c", 0.62, kVoiceLoudness, false, [](size_t n) { return MakeWarCry(n, V::Player, 2); }},
        {kResCpuCryA, "cpu_cry_a", 1.62, kVoiceLoudness, false, [](size_t n) { return MakeWarCry(n, V::Cpu, 0); }},
        {kResCpuCryB, "cpu_cry_b", 0.73, kVoiceLoudness, false, [](size_t n) { return MakeWarCry(n, V::Cpu, 1); }},
        {kResCpuCryC, "cpu_cry_c", 1.25, kVoiceLoudness, false, [](size_t n) { return MakeWarCry(n, V::Cpu, 2); }},
        {kResPlayerHurtA, "player_hurt_a", 0.71, kVoiceLoudness, false, [](size_t n) { return MakeHurtCry(n, V::Player, 0); }},
        {kResPlayerHurtB, "player_hurt_b", 0.57, kVoiceLoudness, false, [](size_t n) { return MakeHurtCry(n, V::Player, 1); }},
        {kResPlayerHurtC, "player_hurt_c", 0.49, kVoiceLoudness, false, [](size_t n) { return MakeHurtCry(n, V::Player, 2); }},
        {kResCpuHurtA, "cpu_hurt_a", 0.39, kVoiceLoudness, false, [](size_t n) { return MakeHurtCry(n, V::Cpu, 0); }},
        {kResCpuHurtB, "cpu_hurt_b", 0.25, kVoiceLoudness, false, [](size_t n) { return MakeHurtCry(n, V::Cpu, 1); }},
        {kResCpuHurtC, "cpu_hurt_c", 0.64, kVoiceLoudness, false, [](size_t n) { return MakeHurtCry(n, V::Cpu, 2); }},
        {kResPlayerDeathA, "player_death_a", 0.78, kVoiceLoudness, false, [](size_t n) { return MakeDeathCry(n, V::Player, 0); }},
        {kResPlayerDeathB, "player_death_b", 0.60, kVoiceLoudness, false, [](size_t n) { return MakeDeathCry(n, V::Player, 1); }},
        {kResPlayerDeathC, "player_death_c", 0.47, kVoiceLoudness, false, [](size_t n) { return MakeDeathCry(n, V::Player, 2); }},
        {kResCpuDeathA, "cpu_death_a", 1.51, kVoiceLoudness, false, [](size_t n) { return MakeDeathCry(n, V::Cpu, 0); }},
        {kResCpuDeathB, "cpu_death_b", 3.50, kVoiceLoudness, false, [](size_t n) { return MakeDeathCry(n, V::Cpu, 1); }},
        {kResCpuDeathC, "cpu_death_c", 0.91, kVoiceLoudness, false, [](size_t n) { return MakeDeathCry(n, V::Cpu, 2); }},
    };
}

// For review: one line of figures per recording, next to the contact sheets.
void WriteLevels(const std::string& file, const Recording& r, const dsp::Signal& s) {
    if (ReviewFolder().empty()) return;
    const Levels l = MeasureLevels(s, r.loop);
    const std::string path = ReviewFolder() + "/" + file + ".levels";
    if (FILE* out = std::fopen(path.c_str(), "w")) {
        std::fprintf(out, "%s\t%.3f\t%.2f\t%.2f\t%.2f\n", file.c_str(), l.seconds, l.peakDb, l.rmsDb, l.loudness);
        std::fclose(out);
    }
}

}  // namespace

void AddSoundJobs(std::vector<AssetJob>& jobs) {
    for (const Recording& r : Recordings()) {
        const std::string file = std::to_string(r.id) + "_" + r.name + ".wav";
        jobs.push_back({file, [r, file](const std::string& path) {
                            const size_t samples = dsp::Samples(r.seconds);
                            const dsp::Signal s = Master(r.make(samples), samples, r.loudness, r.loop);
                            WriteLevels(file, r, s);
                            return WriteWav(path, ToPcm16(s));
                        }});
    }
}
