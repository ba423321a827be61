// Struck and scraped steel, and the body behind it: the layers every parry
// and hit are built from.
//
// A blade is a modal model: a bank of resonators tuned to the bending modes of
// a free-free steel bar (frequency ratios 1, 2.756, 5.404, 8.933, 13.34, ...,
// tending to ((2n+1)/3)^2; measured steel bars follow them to within a few per
// cent, the higher modes a little flat from shear, which is modelled too). Each
// mode is a close pair (the blade is not quite symmetric), so the ring beats.
// How long a mode rings follows steel's small, nearly constant loss factor
// plus radiation, which takes the highs sooner; the grip damps the lowest
// modes. Whatever drives the bank (a contact pulse, the stick-slip of a
// scrape) is heard through the same modes.
#pragma once

#include <vector>

#include "sound/dsp.h"

struct BladeShape {
    double firstModeHz;   // lowest bending mode
    double ringAt1kHz;    // s for a free mode at 1 kHz to fall 60 dB
    double gripRing;      // s a mode at 500 Hz rings in the hand (lower ones less)
    double strikePoint;   // 0..0.5: where along the blade it is struck (0 at a tip)
    uint64_t seed;
};

class Blade {
public:
    explicit Blade(const BladeShape& shape);
    // One sample of the blade's radiated sound for the force `force`.
    double Run(double force);

private:
    struct Mode {
        double b1, b2, gain;
    };
    std::vector<Mode> modes_;
    std::vector<double> y1_, y2_;
};

// A contact pulse: a half sine of `contactSeconds` (steel on steel lasts a
// fraction of a millisecond; the shorter it is, the higher the modes it
// reaches).
dsp::Signal ContactPulse(size_t samples, double at, double contactSeconds, double level);

// The force of a scrape: stick-slip, the blades catching and letting go at
// irregular intervals of about 1/rateHz, the rate falling as they part, under
// `envelope` (0..1 over the scrape), from `start` for `seconds`.
dsp::Signal StickSlip(size_t samples, double start, double seconds, double rateHz, double level, dsp::Rng& rng);

// A body struck: a low thump whose pitch falls as the flesh and leather give,
// and their muffled slap. `weight` 0..1 sets how heavy.
dsp::Signal BodyThud(size_t samples, double at, double weight, double level, dsp::Rng& rng);
