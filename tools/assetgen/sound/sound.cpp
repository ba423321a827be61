// Every recording of the game. Placeholders (quiet tones of the right length)
// until the synthesiser makes them.
#include <cmath>
#include <string>

#include "assetgen.h"
#include "common/wav_io.h"

namespace {
struct Recording {
    int id;
    const char* name;
    double seconds;
};
const Recording kRecordings[] = {
    {201, "ambience", 6.00},        {202, "swing_a", 0.40},         {302, "swing_b", 0.46},
    {402, "swing_c", 0.33},         {203, "parry_a", 0.76},         {303, "parry_b", 0.52},
    {403, "parry_c", 0.80},         {204, "hit", 0.25},             {205, "duel_start", 1.20},
    {206, "music", 48.00},          {207, "player_cry_a", 0.52},    {307, "player_cry_b", 0.93},
    {407, "player_cry_c", 0.62},    {208, "cpu_cry_a", 1.62},       {308, "cpu_cry_b", 0.73},
    {408, "cpu_cry_c", 1.25},       {209, "player_hurt_a", 0.71},   {309, "player_hurt_b", 0.57},
    {409, "player_hurt_c", 0.49},   {210, "cpu_hurt_a", 0.39},      {310, "cpu_hurt_b", 0.25},
    {410, "cpu_hurt_c", 0.64},      {211, "player_death_a", 0.78},  {311, "player_death_b", 0.60},
    {411, "player_death_c", 0.47},  {212, "cpu_death_a", 1.51},     {312, "cpu_death_b", 3.50},
    {412, "cpu_death_c", 0.91},
};
}  // namespace

void AddSoundJobs(std::vector<AssetJob>& jobs) {
    for (const Recording& r : kRecordings) {
        jobs.push_back({std::to_string(r.id) + "_" + r.name + ".wav", [r](const std::string& path) {
                            const size_t n = static_cast<size_t>(std::lround(r.seconds * kSampleRate));
                            std::vector<float> s(n);
                            for (size_t i = 0; i < n; ++i) {
                                const double t = static_cast<double>(i) / kSampleRate;
                                const double fade = std::fmin(1.0, std::fmin(t, r.seconds - t) / 0.01);
                                s[i] = static_cast<float>(0.1 * fade * std::sin(2 * M_PI * (200 + r.id) * t));
                            }
                            return WriteWav(path, ToPcm16(s));
                        }});
    }
}
