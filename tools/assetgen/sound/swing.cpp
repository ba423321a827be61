// Sword swings: air torn by a blade passing the listener. Noise through a
// resonant band whose centre follows the blade's speed (the vortices it sheds
// come faster the faster it moves), a thin whistle of the edge on top and a low
// rush of displaced air beneath. On top of that the pass itself: while the
// blade comes closer every pitch is raised and as it leaves lowered (a Doppler
// shift, exaggerated as a blade tip close to the ear makes it seem), and the
// level swells with speed and nearness. The three swings differ in speed and
// pitch.
#include "sound/recordings.h"

using dsp::Signal;

namespace {

struct SwingShape {
    double peakTime;      // s: the blade passes closest
    double riseWidth;     // s: how long the approach sounds
    double fallWidth;     // s: how quickly it is gone
    double lowHz;         // the band's centre at rest
    double highHz;        // and at full speed
    double whistle;       // level of the edge's whistle
    double rush;          // level of the low rush
    double flutterHz;     // turbulence of the air behind the blade
    double approach;      // the Doppler factor's swing: closing speed over the speed of sound
    uint64_t seed;
};

constexpr SwingShape kSwings[] = {
    {0.165, 0.095, 0.070, 420, 1500, 0.35, 0.55, 38, 0.16, 21},   // a clean middle swing
    {0.215, 0.125, 0.095, 300, 1050, 0.20, 0.85, 27, 0.12, 22},   // slower and heavier
    {0.120, 0.065, 0.050, 660, 2250, 0.50, 0.40, 52, 0.20, 23},   // fast and bright
};

// Speed of the blade: an asymmetric bell around the pass.
double Speed(const SwingShape& s, double t) {
    const double width = t < s.peakTime ? s.riseWidth : s.fallWidth;
    const double x = (t - s.peakTime) / width;
    return std::exp(-x * x);
}

// The pitch factor of the pass: the blade's closing speed goes from towards
// the ear to away from it as it passes (a smooth turn over the rise and fall
// widths), and the heard frequency is c / (c - v).
double Doppler(const SwingShape& s, double t) {
    const double width = t < s.peakTime ? s.riseWidth : s.fallWidth;
    const double closing = -std::tanh(1.6 * (t - s.peakTime) / width);
    return 1 / (1 - s.approach * closing);
}

}  // namespace

Signal MakeSwing(size_t samples, int variant) {
    const SwingShape& shape = kSwings[variant];
    dsp::Rng rng(shape.seed);
    dsp::Biquad band, edge, rushLow;
    dsp::OnePole turbulence;
    Signal out(samples);
    for (size_t i = 0; i < samples; ++i) {
        const double t = dsp::TimeOf(i);
        const double speed = Speed(shape, t);
        const double doppler = Doppler(shape, t);
        const double centre = (shape.lowHz + (shape.highHz - shape.lowHz) * speed) * doppler;
        band.BandPass(centre, 2.2);
        edge.BandPass(centre * 2.1, 14.0);
        rushLow.LowPass(150 + 350 * speed, 0.8);
        const double white = rng.Bipolar();
        // Turbulence: the air behind the blade flutters.
        const double flutter = 1 + 2.5 * turbulence.Low(rng.Bipolar(), shape.flutterHz);
        const double air = band.Run(white) * flutter;
        const double whistle = shape.whistle * edge.Run(white) * 2.0;
        const double rush = shape.rush * rushLow.Run(white) * 1.5;
        // Louder with speed and nearness; the approach is heard a little louder
        // than the going, as the shift crowds the sound's energy together.
        out[i] = static_cast<float>((air + whistle + rush) * speed * speed * doppler);
    }
    return out;
}
