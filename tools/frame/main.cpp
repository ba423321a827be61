// kz_frame: renders game states to PNG without a display.
//
//   kz_frame [--size WxH] [--out FILE] [--set NAME=VALUE]... [SCRIPT|-]
//
// The state starts as after start-up (the title screen over a fresh duel, fixed
// seeds), then the script runs (see frame_script.h), then each --set applies.
// When the script takes no shot of its own, the final state goes to --out
// (frame.png by default).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame_render.h"
#include "frame/frame_script.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kz_frame [--size WxH] [--out FILE] [--set NAME=VALUE]... [SCRIPT|-]\n");
    return 2;
}

bool ReadAll(const std::string& path, std::string* text) {
    std::stringstream buffer;
    if (path == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(path);
        if (!in) return false;
        buffer << in.rdbuf();
    }
    *text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "frame.png", scriptPath, size;
    std::vector<std::string> sets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--size" || arg == "--out" || arg == "--set") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--size") size = value;
            else if (arg == "--out") out = value;
            else sets.push_back(value);
        } else if (scriptPath.empty() && (arg == "-" || arg.rfind("--", 0) != 0)) {
            scriptPath = arg;
        } else {
            return Usage();
        }
    }

    std::string script;
    if (!scriptPath.empty() && !ReadAll(scriptPath, &script)) {
        std::fprintf(stderr, "kz_frame: cannot read %s\n", scriptPath.c_str());
        return 1;
    }
    if (!size.empty()) script = "size " + size + "\n" + script;
    for (const std::string& s : sets) script += "\n" + s;

    PlatformUseHeadless();
    auto g = std::make_unique<GameState>();
    std::string error;
    if (!OpenFrameRenderer(*g, &error)) {
        std::fprintf(stderr, "kz_frame: %s\n", error.c_str());
        return 1;
    }
    ResetToStartState(*g);

    ScriptOptions options;
    options.shot = [](GameState& state, const std::string& path, int width, int height) {
        PresentedFrame frame;
        return RenderFrame(state, width, height, &frame) && WritePng(frame, path);
    };
    int status = 0;
    if (!RunFrameScript(*g, script, options, &error)) {
        std::fprintf(stderr, "kz_frame: %s: %s\n", scriptPath.empty() ? "--set" : scriptPath.c_str(),
                     error.c_str());
        status = 1;
    } else if (options.shotsTaken == 0 && !options.shot(*g, out, options.width, options.height)) {
        std::fprintf(stderr, "kz_frame: could not render or write %s\n", out.c_str());
        status = 1;
    }
    CloseFrameRenderer(*g);
    return status;
}
