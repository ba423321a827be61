// kz_frame: renders game states to PNG without a display.
//
//   kz_frame [--size WxH] [--out FILE] [--set NAME=VALUE]... [SCRIPT|-]
//
// The state starts as after start-up (the title screen over a fresh duel, fixed
// seeds), then the script runs (see frame_script.h), then each --set applies.
// When the script takes no shot of its own, the final state goes to --out
// (frame.png by default).
#include <cairo.h>

#include <algorithm>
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

// Returns the exit code for bad arguments, so main can end with return Usage(); failures while
// running give 1 instead.
int Usage() {
    std::fprintf(stderr, "usage: kz_frame [--size WxH] [--out FILE] [--set NAME=VALUE]... [SCRIPT|-]\n");
    return 2;
}

// Succeeds on empty input: nothing is inserted, and str() yields an empty script. When the file
// cannot be opened, text keeps its old value.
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

// Small copies of the shots for contact sheets, each with its file name and clock.
constexpr int kThumbWidth = 480;
struct Thumb {
    // Owned by the entry in g_thumbs. Thumb has no destructor, so whoever clears the vector must
    // destroy each surface first.
    cairo_surface_t* surface;
    std::string label;
};
std::vector<Thumb> g_thumbs;

void KeepThumb(const PresentedFrame& frame, const GameState& g, const std::string& path) {
    const int w = kThumbWidth;
    // Keeps the aspect ratio in integer arithmetic: 1920x1080 becomes 480x270. The outer max
    // matters for very flat frames, as 4800x5 would round down to height 0.
    const int h = std::max(1, frame.height * kThumbWidth / std::max(frame.width, 1));
    // Wraps the frame's pixels without copying them, so frame must outlive this surface. The cast
    // is needed because cairo takes a mutable pointer, though the surface only serves as a source
    // here.
    cairo_surface_t* full = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.pixels.data())), CAIRO_FORMAT_RGB24,
        frame.width, frame.height, frame.width * 4);
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(thumb);
    cairo_scale(cr, static_cast<double>(w) / frame.width, static_cast<double>(h) / frame.height);
    cairo_set_source_surface(cr, full, 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source and
    // before the paint.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(full);
    char clocks[96];
    std::snprintf(clocks, sizeof clocks, "  phase %d  result %.2f s  ambient %.2f s", g.phase, g.resultClock,
                  g.ambientClock);
    const size_t slash = path.find_last_of('/');
    g_thumbs.push_back({thumb, (slash == std::string::npos ? path : path.substr(slash + 1)) + clocks});
}

// Uses up the collected thumbs, so a later sheet holds only shots taken after this one. Divides by
// columns, which must therefore be at least 1. Returns false when there is nothing to lay out.
bool WriteContactSheet(const std::string& path, int columns) {
    if (g_thumbs.empty()) return false;
    constexpr int kLabel = 16;
    const int tw = cairo_image_surface_get_width(g_thumbs[0].surface);
    const int th = cairo_image_surface_get_height(g_thumbs[0].surface) + kLabel;
    const int count = static_cast<int>(g_thumbs.size());
    // Rounds up so a partly filled last row still gets space: 7 thumbs in 3 columns give (7 + 2) /
    // 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    // With fewer thumbs than columns the sheet shrinks to fit: 2 thumbs in 4 columns make it 960
    // pixels wide, not 1920.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, tw * std::min(columns, count), th * rows);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (int i = 0; i < count; ++i) {
        // Fills row by row: with 3 columns, thumb 4 lands in column 1 of row 1, at x = 480 and y =
        // th.
        const double x = (i % columns) * tw, y = (i / columns) * th;
        // The label's colour replaces the source on each pass, so the thumb must be set again
        // here. The kLabel offset leaves a strip above the picture for the text.
        cairo_set_source_surface(cr, g_thumbs[i].surface, x, y + kLabel);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, x + 3, y + 12);
        cairo_show_text(cr, g_thumbs[i].label.c_str());
        cairo_surface_destroy(g_thumbs[i].surface);
    }
    g_thumbs.clear();
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "frame.png", scriptPath, size;
    std::vector<std::string> sets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without a value, fails this test, and its leading dashes then keep
        // it from being taken as a script path, so it ends in Usage(). So does a second script
        // path.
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
    // The size line goes ahead of the script's first line, while the settings follow in
    // command-line order. Each starts with a newline because the script may not end with one.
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
    // Serves both the script's shots and the final one below. The thumb is kept before the PNG is
    // written, so a failed write still leaves an entry in g_thumbs.
    options.shot = [](GameState& state, const std::string& path, int width, int height) {
        PresentedFrame frame;
        if (!RenderFrame(state, width, height, &frame)) return false;
        KeepThumb(frame, state, path);
        return WritePng(frame, path);
    };
    options.contact = WriteContactSheet;
    // Failures from here on are recorded rather than returned at once, so that the renderer is
    // closed and the leftover thumbs are freed on both paths.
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
    for (Thumb& t : g_thumbs) cairo_surface_destroy(t.surface);  // shots never put on a contact sheet
    g_thumbs.clear();
    return status;
}
