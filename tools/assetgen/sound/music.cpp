// The music: 24 bars at 120 beats a minute in D Dorian, dark and driving,
// medieval in colour. A droning fifth (D and A, bowed and nasal) runs through
// it all; a frame drum drives it in a 3-3-2 pattern; a reed pipe plays the
// tune, doubled a fifth below in the bright section as the old organum did;
// plucked low strings mark the bars. The shape:
//   bars  1-4   drone and drum alone
//   bars  5-12  the tune and its answer
//   bars 13-16  higher, with the fifth below and jingles
//   bars 17-20  the drum falls back, long low notes
//   bars 21-24  the tune climbs again; a drum roll leads back to bar 1
// It is a loop: the piece is played twice over with its echoes running on,
// and the second time round is kept, so the first bar follows the last as
// seamlessly as any bar follows another. Continuous tones complete whole
// cycles in the loop.
#include <algorithm>
#include <vector>

#include "sound/recordings.h"

using dsp::Signal;

namespace {

constexpr double kBeatSeconds = 0.5;                  // 120 beats a minute
constexpr double kEighth = kBeatSeconds / 2;
constexpr int kEighthsPerBar = 8;
constexpr double kBarSeconds = kEighth * kEighthsPerBar;
constexpr int kBars = 24;
constexpr uint64_t kMusicSeed = 71;
constexpr double kReedDuty = 0.32;
constexpr double kStringRing = 1.1;  // s for a plucked note to fall 60 dB

constexpr int kRest = 0;
// MIDI note numbers of the tune's compass.
enum Note : int {
    A1 = 33, C2 = 36, D2 = 38, F2 = 41, G2 = 43, A2 = 45,
    A3 = 57, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
    C5 = 72, D5 = 74, E5 = 76, F5 = 77,
};

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Step {
    int note;     // MIDI, or kRest
    int eighths;  // length
};

// The tune, bar by bar (8 eighths each); empty bars leave the pipe silent.
const std::vector<std::vector<Step>> kTune = {
    {}, {}, {}, {},
    // 5-8: the tune
    {{D4, 2}, {F4, 1}, {G4, 1}, {A4, 3}, {G4, 1}},
    {{F4, 2}, {E4, 1}, {D4, 1}, {E4, 2}, {C4, 2}},
    {{D4, 2}, {F4, 1}, {G4, 1}, {A4, 2}, {C5, 2}},
    {{B4, 1}, {A4, 1}, {G4, 2}, {A4, 4}},
    // 9-12: its answer
    {{D5, 2}, {C5, 1}, {A4, 1}, {C5, 3}, {A4, 1}},
    {{G4, 2}, {F4, 1}, {G4, 1}, {A4, 2}, {G4, 1}, {F4, 1}},
    {{E4, 2}, {F4, 1}, {G4, 1}, {F4, 2}, {E4, 1}, {C4, 1}},
    {{D4, 6}, {kRest, 2}},
    // 13-16: higher, with the fifth below
    {{A4, 2}, {D5, 2}, {E5, 2}, {F5, 2}},
    {{E5, 1}, {D5, 1}, {C5, 2}, {D5, 4}},
    {{A4, 2}, {C5, 2}, {D5, 2}, {E5, 1}, {C5, 1}},
    {{D5, 3}, {C5, 1}, {A4, 4}},
    // 17-20: long, low notes
    {{D4, 8}},
    {{F4, 4}, {E4, 4}},
    {{D4, 4}, {C4, 4}},
    {{D4, 6}, {kRest, 2}},
    // 21-24: climbing again, and home
    {{D4, 1}, {F4, 1}, {A4, 1}, {D5, 1}, {C5, 2}, {A4, 2}},
    {{B4, 1}, {C5, 1}, {D5, 2}, {C5, 1}, {A4, 1}, {G4, 2}},
    {{F4, 1}, {G4, 1}, {A4, 2}, {G4, 1}, {F4, 1}, {E4, 2}},
    {{D4, 4}, {kRest, 4}},
};

// Interval of the second pipe below the tune, in semitones (0: none).
int SecondVoiceBelow(int bar) {
    if (bar >= 12 && bar < 16) return 7;  // organum at the fifth
    if (bar >= 20 && bar < 22) return 5;  // and at the fourth
    return 0;
}

// The low string's note per bar (0: none): the roots under the tune.
constexpr int kBass[kBars] = {0,  0,  D2, D2, D2, C2, D2, A1, D2, G2, C2, D2,
                              D2, C2, F2, A1, 0,  0,  0,  0,  D2, G2, F2, D2};

enum class Drum { Doum, Tek, Jingle };
struct Hit {
    Drum drum;
    double eighth;  // position in the bar, in eighths (fractions for rolls)
    double level;
};

std::vector<Hit> DrumBar(int bar) {
    std::vector<Hit> hits;
    auto add = [&](Drum d, double at, double level) { hits.push_back({d, at, level}); };
    const bool calm = bar >= 16 && bar < 20;
    if (bar < 2) {
        add(Drum::Doum, 0, 1.0);
        add(Drum::Tek, 7, 0.5);
        if (bar == 1) add(Drum::Doum, 6, 0.6);
        return hits;
    }
    if (calm) {
        add(Drum::Doum, 0, 0.85);
        add(Drum::Doum, 4, 0.55);
        if (bar == 19) add(Drum::Tek, 6, 0.4), add(Drum::Tek, 7, 0.55);
        return hits;
    }
    // The drive: 3 + 3 + 2.
    add(Drum::Doum, 0, 1.0);
    add(Drum::Doum, 3, 0.75);
    add(Drum::Doum, 6, 0.8);
    add(Drum::Tek, 2, 0.55);
    add(Drum::Tek, 5, 0.5);
    add(Drum::Tek, 7, 0.6);
    if (bar >= 12) {  // busier from the bright section on
        add(Drum::Tek, 1, 0.3);
        add(Drum::Tek, 4, 0.35);
    }
    if ((bar >= 12 && bar < 16) || bar >= 20)
        for (int e = 1; e < 8; e += 2) add(Drum::Jingle, e, 0.5);
    if (bar == kBars - 1) {  // the roll home: sixteenths that swell
        hits.clear();
        add(Drum::Doum, 0, 1.0);
        add(Drum::Doum, 3, 0.8);
        for (int s = 0; s < 8; ++s) add(Drum::Tek, 4 + s * 0.5, 0.35 + 0.07 * s);
    }
    if (bar == 11 || bar == 15) add(Drum::Doum, 7, 0.6);  // a push into the next section
    return hits;
}

// ---- Instruments -------------------------------------------------------------------

Signal Doum(double level, dsp::Rng& rng) {
    Signal s(dsp::Samples(0.6), 0.0f);
    dsp::Biquad skin;
    skin.LowPass(700, 0.8);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = dsp::TimeOf(i);
        const double hz = 62 + 55 * std::exp(-t / 0.04);
        phase += hz / dsp::kRate;
        const double body = std::sin(dsp::kTwoPi * phase) * dsp::Strike(t, 0.002, 0.45);
        const double slap = skin.Run(rng.Bipolar()) * dsp::Strike(t, 0.001, 0.06);
        s[i] = static_cast<float>(level * (body + 0.6 * slap));
    }
    return s;
}

Signal Tek(double level, dsp::Rng& rng) {
    Signal s(dsp::Samples(0.15), 0.0f);
    dsp::Biquad rim;
    rim.BandPass(2600, 1.3);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = dsp::TimeOf(i);
        const double tone = std::sin(dsp::kTwoPi * 410 * t) * dsp::Strike(t, 0.001, 0.07);
        s[i] = static_cast<float>(level * (1.4 * rim.Run(rng.Bipolar()) * dsp::Strike(t, 0.0005, 0.05) + 0.3 * tone));
    }
    return s;
}

Signal Jingle(double level, dsp::Rng& rng) {
    Signal s(dsp::Samples(0.2), 0.0f);
    dsp::Biquad high;
    high.HighPass(5500, 0.7);
    constexpr double kPlates[] = {5230, 6110, 7470};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = dsp::TimeOf(i);
        double metal = 0;
        for (double hz : kPlates) metal += std::sin(dsp::kTwoPi * hz * t);
        s[i] = static_cast<float>(level * (high.Run(rng.Bipolar()) * 0.8 + metal * 0.08) * dsp::Strike(t, 0.002, 0.12));
    }
    return s;
}

// A reed pipe: a narrow pulse and a saw, nasal formants, breath at the
// tongued start, and a vibrato that grows on long notes.
Signal Pipe(double hz, double seconds, double level, dsp::Rng& rng) {
    const double release = 0.06;
    Signal s(dsp::Samples(seconds + release + 0.02), 0.0f);
    dsp::Biquad reed1, reed2, tone, breathBand;
    breathBand.BandPass(hz * 4, 1.5);  // the player's breath past the reed, around the upper harmonics
    reed1.Peak(1250, 2.5, 9);
    reed2.Peak(2700, 3.0, 6);
    tone.LowPass(4200, 0.7);
    double phase = rng.Uniform();
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = dsp::TimeOf(i);
        const double vib = 1 + 0.007 * dsp::SmoothStep(t, 0.25, 0.3) * std::sin(dsp::kTwoPi * 5.6 * t);
        const double inc = hz * vib / dsp::kRate;
        phase += inc;
        phase -= std::floor(phase);
        const double pulse = dsp::PulseBlep(phase, inc, kReedDuty) - (2 * kReedDuty - 1);  // without its offset
        const double osc = 0.6 * pulse + 0.4 * dsp::SawBlep(phase, inc);
        const double env = dsp::SmoothStep(t, 0, 0.025) * (1 - dsp::SmoothStep(t, seconds - 0.02, release));
        const double noise = rng.Bipolar();
        const double chiff = noise * 0.25 * dsp::Strike(t, 0.002, 0.05);
        const double breath = breathBand.Run(noise) * 0.12 * (0.6 + 0.4 * (phase < kReedDuty));
        s[i] = static_cast<float>(level * env * tone.Run(reed2.Run(reed1.Run(osc + chiff + breath))));
    }
    return s;
}

// A plucked low string (Karplus-Strong): a burst of noise, shaped like a
// finger's pluck, circulates in a delay of one period through a gentle
// low-pass, so it settles into the string's own tone and loses its highs as it
// rings; a wooden body's two low resonances colour it.
Signal Pluck(double hz, double level, dsp::Rng& rng) {
    Signal s(dsp::Samples(1.4), 0.0f);
    const double period = dsp::kRate / hz;
    const size_t length = static_cast<size_t>(period);
    const double fraction = period - static_cast<double>(length);
    std::vector<double> loop(length + 2, 0.0);
    dsp::OnePole finger;
    for (double& v : loop) v = finger.Low(rng.Bipolar(), 1800);  // a soft fingertip, not a plectrum
    const double loss = std::pow(0.001, 1 / (hz * kStringRing));  // per trip round the string
    dsp::Biquad body1, body2;
    body1.Peak(110, 2.0, 6);
    body2.Peak(245, 2.5, 4);
    size_t at = 0;
    double previous = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Read one period back (with the fraction between two samples), then
        // average with the last output: the string's loss of highs.
        const double a = loop[(at + loop.size() - length) % loop.size()];
        const double b = loop[(at + loop.size() - length - 1) % loop.size()];
        const double delayed = a + (b - a) * fraction;
        const double y = loss * 0.5 * (delayed + previous);
        previous = delayed;
        loop[at] = y;
        at = (at + 1) % loop.size();
        const double t = dsp::TimeOf(i);
        s[i] = static_cast<float>(level * body2.Run(body1.Run(y)) * (1 - dsp::SmoothStep(t, 1.25, 0.15)));
    }
    return s;
}

// Rounds a frequency so it completes whole cycles in the loop.
double WholeCycles(double hz, double loopSeconds) { return std::round(hz * loopSeconds) / loopSeconds; }

}  // namespace

Signal MakeMusic(size_t samples) {
    const double loopSeconds = static_cast<double>(samples) / dsp::kRate;
    const size_t total = 2 * samples;  // played twice over; the second time is kept
    Signal notes(total, 0.0f), drums(total, 0.0f);

    // Every pass is played alike: the second keeps the echoes of the first,
    // and a third is begun only for the hits that come early to its first beat
    // (they sound before the end of the second).
    constexpr int kPasses = 3;
    for (int pass = 0; pass < kPasses; ++pass) {
        dsp::Rng rng(kMusicSeed);
        auto place = [&](Signal& into, long start, auto&& render) {
            dsp::Rng own(rng.Next());  // drawn even when skipped, so every pass draws alike
            if (start < static_cast<long>(total)) dsp::MixInto(into, render(own), start);
        };
        const double offset = pass * loopSeconds;
        for (int bar = 0; bar < kBars; ++bar) {
            const double barStart = offset + bar * kBarSeconds;
            double at = barStart;
            for (const Step& step : kTune[bar]) {
                const double length = step.eighths * kEighth;
                if (step.note != kRest) {
                    const long start = static_cast<long>(dsp::Samples(at));
                    place(notes, start, [&](dsp::Rng& r) { return Pipe(Hz(step.note), length - 0.015, 0.5, r); });
                    if (const int below = SecondVoiceBelow(bar))
                        place(notes, start,
                              [&](dsp::Rng& r) { return Pipe(Hz(step.note - below), length - 0.015, 0.3, r); });
                }
                at += length;
            }
            if (kBass[bar]) {
                for (int beat : {0, 2}) {
                    const long start = static_cast<long>(dsp::Samples(barStart + beat * kBeatSeconds));
                    place(notes, start, [&](dsp::Rng& r) { return Pluck(Hz(kBass[bar]), beat == 0 ? 0.55 : 0.4, r); });
                }
            }
            for (const Hit& h : DrumBar(bar)) {
                // A drummer's hands are never exactly on the grid, nor equally strong.
                const long humanise = static_cast<long>(std::lround(0.006 * dsp::kRate * rng.Bipolar()));
                const long start = static_cast<long>(dsp::Samples(barStart + h.eighth * kEighth)) + humanise;
                const double level = h.level * rng.Range(0.9, 1.05);
                switch (h.drum) {
                case Drum::Doum: place(drums, start, [&](dsp::Rng& r) { return Doum(level, r); }); break;
                case Drum::Tek: place(drums, start, [&](dsp::Rng& r) { return Tek(level * 0.7, r); }); break;
                case Drum::Jingle: place(drums, start, [&](dsp::Rng& r) { return Jingle(level * 0.35, r); }); break;
                }
            }
        }
    }

    // The drone: bowed D and A with a nasal body, breathing with the sections.
    const double droneLow = WholeCycles(Hz(D2), loopSeconds);
    const double droneFifth = WholeCycles(Hz(A2), loopSeconds);
    const double droneHigh = WholeCycles(Hz(D2 + 12), loopSeconds);
    const double droneSecond = WholeCycles(Hz(D2) * 1.004, loopSeconds);  // a second bow, never quite in tune
    const double swellHz = WholeCycles(1.0 / kBarSeconds / 8, loopSeconds);  // one swell per 8 bars
    dsp::Biquad nasal, nasal2, droneTone;
    nasal.Peak(820, 2.0, 8);
    nasal2.Peak(1650, 3.0, 5);
    droneTone.LowPass(2200, 0.7);
    double p1 = 0, p2 = 0.4, p3 = 0.7, p4 = 0.2;
    dsp::Rng rosin(kMusicSeed + 1);
    dsp::Biquad bowNoise;
    bowNoise.BandPass(1400, 0.9);
    // The bow's pressure sways with two slow movements that fit the loop.
    const double swayA = 37 / loopSeconds, swayB = 59 / loopSeconds;
    Signal mix(total, 0.0f);
    dsp::Room room(1.2, 0.72, 0.35);
    for (size_t i = 0; i < total; ++i) {
        const double t = dsp::TimeOf(i);
        p1 += droneLow / dsp::kRate, p1 -= std::floor(p1);
        p2 += droneFifth / dsp::kRate, p2 -= std::floor(p2);
        p3 += droneHigh / dsp::kRate, p3 -= std::floor(p3);
        p4 += droneSecond / dsp::kRate, p4 -= std::floor(p4);
        const double swell = 0.8 + 0.2 * std::sin(dsp::kTwoPi * swellHz * t);
        const double saw = dsp::SawBlep(p1, droneLow / dsp::kRate) + 0.7 * dsp::SawBlep(p2, droneFifth / dsp::kRate) +
                           0.25 * dsp::SawBlep(p3, droneHigh / dsp::kRate) + 0.5 * dsp::SawBlep(p4, droneSecond / dsp::kRate);
        // The bow's rosin: noise that catches once a period, as the string
        // sticks to the hair and slips, under a pressure that never holds still.
        const double pressure = 1 + 0.14 * std::sin(dsp::kTwoPi * swayA * t) + 0.09 * std::sin(dsp::kTwoPi * swayB * t + 1.3);
        const double scratch = bowNoise.Run(rosin.Bipolar()) * (p1 < 0.15 ? 1.0 : 0.3) * 0.35;
        const double drone = droneTone.Run(nasal2.Run(nasal.Run(saw * pressure + scratch))) * 0.1 * swell;
        const double dry = drone + notes[i] + drums[i];
        const double wet = room.Run(notes[i] * 0.8 + drums[i] * 0.5 + drone * 0.3);
        mix[i] = static_cast<float>(dry + 0.35 * wet);
    }
    return Signal(mix.begin() + static_cast<long>(samples), mix.end());
}
