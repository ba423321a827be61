/*
 * Seeds a duel's two random generators and gives captions their German words.
 */
#include "sim/duel_state.h"

void SeedGenerators(DuelState& g) {
    std::random_device source;
    g.ambientRng.seed(source());
    g.cpuRng.seed(source());
}

const wchar_t* CaptionText(Caption caption) {
    switch (caption) {
        case kCaptionParried: return L"PARIERT";
        case kCaptionGuardBroken: return L"DECKUNG GEBROCHEN";
        case kCaptionHit: return L"TREFFER";
        case kCaptionNone: break;
    }
    // Values outside the enum also end here, so the result is never null.
    return L"";
}
