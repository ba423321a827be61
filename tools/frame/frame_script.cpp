/*
 * Runs text scripts that set, advance, check and photograph a game state. RunFrameScript cuts the
 * text into lines and passes each to StateFieldEquals, SetStateField or RunCommand. The two field
 * functions find their target in a table from field name to address, built for the state at hand,
 * while commands call the simulation and gesture functions directly. Frames leave through the
 * callbacks in ScriptOptions, which also carries the frame size and shot count from one command to
 * the next. A failure comes back as false with a reason and ends the script, leaving the effects
 * of earlier lines in place.
 */
#include "frame/frame_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "sim/duel.h"
#include "sim/gestures.h"
#include "sim/step.h"

namespace {

// Tells which C++ type lies behind a FieldRef's untyped pointer. A new kind needs a parsing case
// in SetStateField and a size in StateFieldEquals.
enum class Kind { Float, Double, Int, Bool, Phase, State, DropPhase, Caption };
// `where` points into the GameState given to Fields, so an entry is usable only while that state
// lives. `kind` must match the real type of the member: the pointer is cast back by kind alone,
// and the compiler cannot notice a mismatch.
struct FieldRef {
    Kind kind;
    void* where;
};
using FieldTable = std::map<std::string, FieldRef>;

// The prefix includes its dot, so "player." and "x" make the script name "player.x".
void AddFighter(FieldTable& t, const std::string& p, Fighter& f) {
    t[p + "x"] = {Kind::Float, &f.x};
    t[p + "stateTime"] = {Kind::Float, &f.stateTime};
    t[p + "stateDuration"] = {Kind::Float, &f.stateDuration};
    t[p + "health"] = {Kind::Int, &f.health};
    t[p + "state"] = {Kind::State, &f.state};
    t[p + "hitLanded"] = {Kind::Bool, &f.hitLanded};
    t[p + "swingSounded"] = {Kind::Bool, &f.swingSounded};
    t[p + "walkPhase"] = {Kind::Float, &f.walkPhase};
    t[p + "moveStartX"] = {Kind::Float, &f.moveStartX};
    t[p + "moveDistance"] = {Kind::Float, &f.moveDistance};
    t[p + "lift"] = {Kind::Float, &f.lift};
    t[p + "movingAway"] = {Kind::Bool, &f.movingAway};
    t[p + "rollContact"] = {Kind::Bool, &f.rollContact};
    t[p + "splatTimer"] = {Kind::Float, &f.splatTimer};
    t[p + "beheaded"] = {Kind::Bool, &f.beheaded};
    t[p + "slainByHeadStrike"] = {Kind::Bool, &f.slainByHeadStrike};
    t[p + "headX"] = {Kind::Float, &f.headX};
    t[p + "headY"] = {Kind::Float, &f.headY};
    t[p + "headVelX"] = {Kind::Float, &f.headVelX};
    t[p + "headVelY"] = {Kind::Float, &f.headVelY};
    t[p + "headAngle"] = {Kind::Float, &f.headAngle};
}

void AddRemoval(FieldTable& t, const std::string& p, RemovalEntry& e) {
    t[p + "who"] = {Kind::Int, &e.who};
    t[p + "startTime"] = {Kind::Float, &e.startTime};
    t[p + "bodyX"] = {Kind::Float, &e.bodyX};
    t[p + "direction"] = {Kind::Float, &e.direction};
    t[p + "exitX"] = {Kind::Float, &e.exitX};
    t[p + "entryX"] = {Kind::Float, &e.entryX};
    t[p + "pullX"] = {Kind::Float, &e.pullX};
    t[p + "arriveTime"] = {Kind::Float, &e.arriveTime};
    t[p + "grabEndTime"] = {Kind::Float, &e.grabEndTime};
    t[p + "reachX"] = {Kind::Float, &e.reachX};
    t[p + "pullReadyTime"] = {Kind::Float, &e.pullReadyTime};
    t[p + "dragStartTime"] = {Kind::Float, &e.dragStartTime};
    t[p + "endTime"] = {Kind::Float, &e.endTime};
}

// Builds a new table on each call, because the addresses belong to this particular `g`. A member
// missing from this list is an unknown field to scripts, for setting and for `expect` alike.
FieldTable Fields(GameState& g) {
    FieldTable t;
    t["phase"] = {Kind::Phase, &g.phase};
    t["phaseBeforePause"] = {Kind::Phase, &g.phaseBeforePause};
    AddFighter(t, "player.", g.player);
    AddFighter(t, "cpu.", g.cpu);
    t["walkTargetX"] = {Kind::Float, &g.walkTargetX};
    t["cpuLevelIndex"] = {Kind::Int, &g.cpuLevelIndex};
    t["cpuDecisionTimer"] = {Kind::Float, &g.cpuDecisionTimer};
    // With i = 1 this yields names such as "hitSplash[1].age", "carafe[1]" and
    // "removals[1].startTime". The index is plain text within the key, so it must be spelled
    // exactly like this in a script.
    for (int i = 0; i < 2; ++i) {
        const std::string p = "hitSplash[" + std::to_string(i) + "].";
        t[p + "x"] = {Kind::Float, &g.hitSplash[i].x};
        t[p + "y"] = {Kind::Float, &g.hitSplash[i].y};
        t[p + "age"] = {Kind::Float, &g.hitSplash[i].age};
        t[p + "direction"] = {Kind::Float, &g.hitSplash[i].direction};
        t["carafe[" + std::to_string(i) + "]"] = {Kind::Int, &g.carafe[i]};
        AddRemoval(t, "removals[" + std::to_string(i) + "].", g.removals.entries[i]);
    }
    t["caption"] = {Kind::Caption, &g.caption};
    t["captionTimer"] = {Kind::Float, &g.captionTimer};
    t["cheer"] = {Kind::Int, &g.cheer};
    t["cheerTimer"] = {Kind::Float, &g.cheerTimer};
    t["cheerOnRight"] = {Kind::Bool, &g.cheerOnRight};
    t["fightClock"] = {Kind::Double, &g.fightClock};
    t["ambientClock"] = {Kind::Float, &g.ambientClock};
    t["resultClock"] = {Kind::Float, &g.resultClock};
    t["duelCount"] = {Kind::Int, &g.duelCount};
    t["winCount"] = {Kind::Int, &g.winCount};
    t["drawCount"] = {Kind::Int, &g.drawCount};
    t["flyerTimer"] = {Kind::Float, &g.flyerTimer};
    t["flyerHeadingRight"] = {Kind::Bool, &g.flyerHeadingRight};
    t["dropTime"] = {Kind::Float, &g.dropTime};
    t["dropPhase"] = {Kind::DropPhase, &g.dropPhase};
    t["dropX"] = {Kind::Float, &g.dropX};
    t["dropY"] = {Kind::Float, &g.dropY};
    t["dropVelX"] = {Kind::Float, &g.dropVelX};
    t["dropVelY"] = {Kind::Float, &g.dropVelY};
    t["splatLife"] = {Kind::Float, &g.splatLife};
    t["splatContact"] = {Kind::Int, &g.splatContact};
    t["flashTimer"] = {Kind::Float, &g.flashTimer};
    t["flashX"] = {Kind::Float, &g.flashX};
    t["flashShape"] = {Kind::Int, &g.flashShape};
    t["closing.womanX"] = {Kind::Float, &g.closing.womanX};
    t["closing.meetX"] = {Kind::Float, &g.closing.meetX};
    t["closing.winnerStepX"] = {Kind::Float, &g.closing.winnerStepX};
    t["closing.womanWalkTime"] = {Kind::Float, &g.closing.womanWalkTime};
    t["closing.winnerWalkTime"] = {Kind::Float, &g.closing.winnerWalkTime};
    t["closing.facing"] = {Kind::Int, &g.closing.facing};
    t["closing.winnerNear"] = {Kind::Bool, &g.closing.winnerNear};
    t["closingWomanOnRight"] = {Kind::Bool, &g.closingWomanOnRight};
    t["closingHasWinner"] = {Kind::Bool, &g.closingHasWinner};
    t["closingBeheading"] = {Kind::Bool, &g.closingBeheading};
    t["removals.count"] = {Kind::Int, &g.removals.count};
    t["removals.endTime"] = {Kind::Float, &g.removals.endTime};
    return t;
}

// Built once, on the first call, and shared afterwards. Lookup is exact, so capitals matter.
const std::map<std::string, int32_t>& PhaseNames() {
    static const std::map<std::string, int32_t> names = {
        {"Title", Title}, {"Duel", Duel}, {"Pause", Pause}, {"Result", Result}};
    return names;
}

const std::map<std::string, int32_t>& StateNames() {
    static const std::map<std::string, int32_t> names = {
        {"Idle", Idle},         {"Walk", Walk},   {"HeadStrike", HeadStrike}, {"BodyStrike", BodyStrike},
        {"LegStrike", LegStrike}, {"Parry", Parry}, {"Stagger", Stagger},     {"Collapse", Collapse},
        {"SpinStrike", SpinStrike}, {"Duck", Duck}, {"Jump", Jump},           {"Roll", Roll},
        {"Tumble", Tumble},     {"Shoved", Shoved}};
    return names;
}

// Accepts only text that is a finite number from start to end. "1.5x" fails because strtod stops
// at the x, "1e999" because errno reports the range error, and "inf" or "nan" because of isfinite.
// `*out` is written only on success.
bool ParseDouble(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Decimal only: "0x10" stops at the x and fails, and "010" is ten. Where long has 64 bits, the
// INT32 comparison rejects 3000000000; where it has 32, errno does.
bool ParseInt(const std::string& text, int32_t* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// Tries the name first and then a decimal number, so a script may use either form.
bool ParseNamedInt(const std::map<std::string, int32_t>& names, const std::string& text, int32_t* out) {
    const auto it = names.find(text);
    if (it != names.end()) {
        *out = it->second;
        return true;
    }
    return ParseInt(text, out);
}

// Carriage returns count as blanks, so scripts with Windows line ends work although getline splits
// at the line feed alone. Text made up of these blanks becomes empty.
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// 0 stands for an unknown name, which RunCommand turns into an argument error.
int ButtonNamed(const std::string& name) {
    if (name == "left") return kButtonLeft;
    if (name == "right") return kButtonRight;
    if (name == "middle") return kButtonMiddle;
    return 0;
}

void RunSeconds(GameState& g, double seconds) {
    // Time is rounded to the nearest whole step. With steps of 1/120 s, 0.01 s is 1.2 steps and
    // runs one, while 0.004 s is 0.48 and runs none. Truncating instead could lose a step when a
    // quotient such as 0.55 s, meant to be 66, lands just below it.
    const long steps = std::lround(seconds / static_cast<double>(kStepSeconds));
    for (long i = 0; i < steps; ++i) StepSimulation(g, kStepSeconds);
}

// The frame size is read at the moment of the shot, so a `size` command affects only later frames.
// `shotsTaken` counts successes only. `error` must not be null here or in RunCommand, unlike in
// the public functions.
bool Shoot(GameState& g, const std::string& path, ScriptOptions& options, std::string* error) {
    if (!options.shot) {
        *error = "this run cannot write frames";
        return false;
    }
    if (!options.shot(g, path, options.width, options.height)) {
        *error = "could not render or write " + path;
        return false;
    }
    ++options.shotsTaken;
    return true;
}

// `words` must hold at least the verb. Handlers check their arguments before touching `g` or
// `options`, so a line with wrong arguments changes nothing.
bool RunCommand(GameState& g, const std::vector<std::string>& words, ScriptOptions& options, std::string* error) {
    const std::string& verb = words[0];
    const size_t args = words.size() - 1;
    auto wrongArgs = [&]() {
        *error = "wrong arguments for " + verb;
        return false;
    };
    if (verb == "seed") {
        int32_t seed = 0;
        if (args != 1 || !ParseInt(words[1], &seed)) return wrongArgs();
        g.ambientRng.seed(static_cast<unsigned>(seed));
        // Same pairing as ResetToStartState: `seed 1` gives the generators 1 and 2. The 1 is added
        // after the cast to unsigned, so that 2147483647 does not overflow a signed int.
        g.cpuRng.seed(static_cast<unsigned>(seed) + 1);
    } else if (verb == "start") {
        if (args != 0) return wrongArgs();
        StartDuel(g, false);
    } else if (verb == "run") {
        double seconds = 0;
        if (args != 1 || !ParseDouble(words[1], &seconds) || seconds < 0) return wrongArgs();
        RunSeconds(g, seconds);
    } else if (verb == "move") {
        double dx = 0, dy = 0;
        if (args != 2 || !ParseDouble(words[1], &dx) || !ParseDouble(words[2], &dy)) return wrongArgs();
        AccumulateMotion(g, static_cast<float>(dx), static_cast<float>(dy));
    } else if (verb == "press" || verb == "release" || verb == "click") {
        // A missing argument and an unknown button both end up as 0 and share one error path.
        const int button = args == 1 ? ButtonNamed(words[1]) : 0;
        if (button == 0) return wrongArgs();
        // Script events happen at the simulated time; the fight clock stands in for it.
        const uint64_t now = static_cast<uint64_t>(g.fightClock * 1000.0);
        // A click passes both conditions: a press and then a release with the same timestamp, with
        // no simulation step between them. To hold a button for some time, a script needs `press`,
        // `run` and `release`.
        if (verb != "release") MouseButtonEvent(g, button, true, false, now);
        if (verb != "press") MouseButtonEvent(g, button, false, false, now);
    } else if (verb == "wheel") {
        if (args != 0) return wrongArgs();
        WheelParry(g);
    } else if (verb == "pause") {
        // Pausing twice is refused because the second time would store Pause in phaseBeforePause,
        // and `resume` would then have no phase to return to.
        if (args != 0 || (g.phase != Duel && g.phase != Result)) return wrongArgs();
        g.phaseBeforePause = g.phase;
        g.phase = Pause;
        ResetGestures(g);
    } else if (verb == "resume") {
        if (args != 0 || g.phase != Pause) return wrongArgs();
        g.phase = g.phaseBeforePause;
    } else if (verb == "size") {
        int w = 0, h = 0;
        char tail = 0;
        // Exactly two conversions are wanted. The trailing %c catches leftovers: "1920x1080" gives
        // 2, "1920x1080p" gives 3 and "1920" gives 1.
        if (args != 1 || std::sscanf(words[1].c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0)
            return wrongArgs();
        options.width = w;
        options.height = h;
    } else if (verb == "shot") {
        if (args != 1) return wrongArgs();
        return Shoot(g, words[1], options, error);
    } else if (verb == "shots") {
        int32_t count = 0;
        double interval = 0;
        if (args != 3 || !ParseInt(words[1], &count) || count < 0 || !ParseDouble(words[2], &interval) ||
            interval < 0)
            return wrongArgs();
        for (int i = 0; i < count; ++i) {
            // Time runs before each shot, so the first frame is one interval after the current
            // state: `shots 3 0.5 a` shows 0.5, 1.0 and 1.5 s. Each interval is rounded to steps
            // by itself, so ten intervals of 0.01 s run 10 steps, while `run 0.1` runs 12.
            RunSeconds(g, interval);
            // Just large enough: an underscore, up to ten digits, ".png" and the terminator make
            // 16. Three digits is a minimum width, so frame 1000 becomes "_1000.png".
            char number[16];
            std::snprintf(number, sizeof number, "_%03d.png", i);
            if (!Shoot(g, words[3] + number, options, error)) return false;
        }
    } else if (verb == "contact") {
        int32_t columns = 0;
        if (args != 2 || !ParseInt(words[2], &columns) || columns <= 0) return wrongArgs();
        if (!options.contact) {
            *error = "this run cannot write contact sheets";
            return false;
        }
        // Only the path and the column count are passed on, so the callback has to know for itself
        // which shots belong on the sheet.
        if (!options.contact(words[1], columns)) {
            *error = "could not write " + words[1];
            return false;
        }
    } else {
        *error = "unknown command " + verb;
        return false;
    }
    return true;
}

}  // namespace

// Writes one member and nothing else: `phase = Duel` changes the phase without starting a duel.
// When the name or value is refused, the state stays as it was. `error` may be null.
bool SetStateField(GameState& g, const std::string& name, const std::string& value, std::string* error) {
    FieldTable fields = Fields(g);
    const auto it = fields.find(name);
    if (it == fields.end()) {
        if (error) *error = "unknown field " + name;
        return false;
    }
    const FieldRef& f = it->second;
    double d = 0;
    int32_t i = 0;
    bool ok = false;
    switch (f.kind) {
        case Kind::Float:
            ok = ParseDouble(value, &d);
            // The text is parsed as a double and then narrowed. StateFieldEquals takes the same
            // route, so a field set to 0.1 still compares equal to "0.1".
            if (ok) *static_cast<float*>(f.where) = static_cast<float>(d);
            break;
        case Kind::Double:
            ok = ParseDouble(value, &d);
            if (ok) *static_cast<double*>(f.where) = d;
            break;
        case Kind::Int:
            ok = ParseInt(value, &i);
            if (ok) *static_cast<int32_t*>(f.where) = i;
            break;
        case Kind::Bool:
            ok = value == "true" || value == "false" || value == "1" || value == "0";
            if (ok) *static_cast<bool*>(f.where) = value == "true" || value == "1";
            break;
        case Kind::Phase:
            ok = ParseNamedInt(PhaseNames(), value, &i);
            if (ok) *static_cast<GamePhase*>(f.where) = static_cast<GamePhase>(i);
            break;
        case Kind::State:
            ok = ParseNamedInt(StateNames(), value, &i);
            if (ok) *static_cast<FighterState*>(f.where) = static_cast<FighterState>(i);
            break;
        case Kind::DropPhase:
            // Numbers only, and just those from kDropNone to kDropSplat.
            ok = ParseInt(value, &i) && i >= kDropNone && i <= kDropSplat;
            if (ok) *static_cast<DropPhase*>(f.where) = static_cast<DropPhase>(i);
            break;
        case Kind::Caption: {
            static const std::map<std::string, Caption> captions = {{"", kCaptionNone},
                                                                    {"TREFFER", kCaptionHit},
                                                                    {"PARIERT", kCaptionParried},
                                                                    {"DECKUNG GEBROCHEN", kCaptionGuardBroken}};
            // Captions match by their exact text, with no numeric form as phases and fighter
            // states have.
            const auto c = captions.find(value);
            ok = c != captions.end();
            if (ok) *static_cast<Caption*>(f.where) = c->second;
            break;
        }
    }
    if (!ok && error) *error = "bad value '" + value + "' for " + name;
    return ok;
}

// Converts the expected text by storing it in a second, default-built state, so both sides have
// gone through the same parsing and rounding. The match is exact: a float reached by simulation
// must agree with the parsed value in every bit, with no tolerance. False means a mismatch, an
// unknown field or an unreadable value; `error` tells which.
bool StateFieldEquals(GameState& g, const std::string& name, const std::string& value, std::string* error) {
    FieldTable fields = Fields(g);
    const auto it = fields.find(name);
    if (it == fields.end()) {
        if (error) *error = "unknown field " + name;
        return false;
    }
    // Set a scratch record the same way and compare the two fields' bytes.
    auto scratch = std::make_unique<GameState>();
    if (!SetStateField(*scratch, name, value, error)) return false;
    const FieldRef mine = it->second;
    // The entry is copied because the temporary table is gone after this statement. The address
    // inside it points into `*scratch`, which lives on until the return.
    const FieldRef theirs = Fields(*scratch)[name];
    // The size must fit the member's own type: too few bytes could miss a difference, too many
    // would read into neighbouring members.
    size_t bytes = 0;
    switch (mine.kind) {
        case Kind::Float: bytes = sizeof(float); break;
        case Kind::Double: bytes = sizeof(double); break;
        case Kind::Int: bytes = sizeof(int32_t); break;
        case Kind::Phase: bytes = sizeof(GamePhase); break;
        case Kind::State: bytes = sizeof(FighterState); break;
        case Kind::DropPhase: bytes = sizeof(DropPhase); break;
        case Kind::Caption: bytes = sizeof(Caption); break;
        case Kind::Bool: bytes = sizeof(bool); break;
    }
    if (std::memcmp(mine.where, theirs.where, bytes) == 0) return true;
    if (error) *error = name + " is not " + value;
    return false;
}

// Neither resets nor seeds `g`: the script carries on from the state it is given, and its changes
// to `g` and `options` remain afterwards.
bool RunFrameScript(GameState& g, const std::string& script, ScriptOptions& options, std::string* error) {
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    std::string reason;
    while (std::getline(lines, line)) {
        ++number;
        // The comment is cut before anything else is looked at, so a '#' cannot be part of a value
        // or a file name.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        bool ok;
        const size_t eq = line.find('=');
        // This test has to come before plain assignment, because an `expect` line contains '=' too
        // and would otherwise be taken for a field called "expect ...".
        if (eq != std::string::npos && line.rfind("expect ", 0) == 0) {
            // 7 is the length of "expect " with its blank. In `expect player.x = 400` the '=' is
            // at index 16, so nine characters from index 7 give "player.x ", which Trim shortens
            // to the name.
            ok = StateFieldEquals(g, Trim(line.substr(7, eq - 7)), Trim(line.substr(eq + 1)), &reason);
        } else if (eq != std::string::npos) {
            // The first '=' splits the line, and the rest stays in one piece, so "DECKUNG
            // GEBROCHEN" keeps its inner blank.
            ok = SetStateField(g, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), &reason);
        } else {
            std::istringstream in(line);
            std::vector<std::string> words;
            // Commands are split at white space without any quoting, so a file name must be a
            // single word.
            for (std::string w; in >> w;) words.push_back(w);
            ok = RunCommand(g, words, options, &reason);
        }
        if (!ok) {
            // Blank and comment lines are counted as well, so the number matches the line in the
            // script text.
            if (error) *error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    return true;
}
