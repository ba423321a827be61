// kz_play_check: the eyes and ears of the play-through script (play.sh).
//
//   kz_play_check look  WINDOW STRIP OUT.png     grab an X window, save it, print what it shows
//   kz_play_check burst WINDOW STRIP COUNT MS [COMMAND]
//                                                grab once, run COMMAND, then grab COUNT times,
//                                                MS apart; one line of facts each, with the
//                                                change around the player since the first
//   kz_play_check facts FILE.png STRIP           the facts of a saved screenshot
//   kz_play_check audio OUTPUT.raw ASSET_DIR [MARKS]
//                                                what the program played (disk audio driver);
//                                                with MARKS, whether each strike made was heard
//
// WINDOW is an X window id; STRIP the height of the menu strip above the client
// area in the window's picture. Facts are coarse properties of the game's
// picture, measured in the game's logical units (960 by 540) so that they do not
// depend on the window's size:
//   phase         title, duel, closing (a duel is over, no panel yet), pause, result, unknown
//   picture       where the 16:9 picture lies in the client area; bars: how much of
//                 the rest is pure black (1 when there are no bars)
//   top_bar, panel, button   how much of the top bar, the pause/result panel and the
//                 title's start button is the slate colour they are filled with
//   logo          how much of the logo's box is bright metal and fire
//   tally         whether the result panel's tally line carries text
//   player_health, cpu_health   read from the lengths of the two health bars
//   teal_n, teal_x, teal_y      the player's teal accents in the arena: count and centre
//
// The audio report explains the output as the ambient loop and the music at their
// own play positions plus one-shot cues, and finds every cue by its recording.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shared/resource_ids.h"

namespace {

// ---- Pictures ---------------------------------------------------------------------

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

int R(uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
int G(uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
int B(uint32_t p) { return static_cast<int>(p & 0xFF); }

bool Near(uint32_t p, int r, int g, int b, int tolerance) {
    return std::abs(R(p) - r) <= tolerance && std::abs(G(p) - g) <= tolerance && std::abs(B(p) - b) <= tolerance;
}

// The HUD's colours.
bool Slate(uint32_t p) { return Near(p, 22, 28, 37, 3); }
bool PlayerBar(uint32_t p) { return Near(p, 68, 177, 177, 6); }
bool CpuBar(uint32_t p) { return Near(p, 204, 103, 82, 6); }
bool Cream(uint32_t p) { return R(p) > 190 && G(p) > 170 && B(p) > 120; }
// The player's teal accents, lit or shaded.
bool Teal(uint32_t p) {
    return G(p) > 70 && G(p) - R(p) > 45 && B(p) - R(p) > 45 && std::abs(G(p) - B(p)) < 45;
}
// The logo's polished metal and fire: bright, and not the cream of a text.
bool LogoBright(uint32_t p) { return R(p) > 200 && G(p) > 120 && (R(p) + G(p) + B(p)) > 520; }

bool WritePng(const Image& img, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(img.width) * 3);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint32_t p = img.At(x, y);
            row[x * 3] = static_cast<png_byte>(R(p));
            row[x * 3 + 1] = static_cast<png_byte>(G(p));
            row[x * 3 + 2] = static_cast<png_byte>(B(p));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

bool ReadPng(const char* path, Image* img) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    img->width = static_cast<int>(image.width);
    img->height = static_cast<int>(image.height);
    img->pixels.resize(static_cast<size_t>(img->width) * img->height);
    for (size_t i = 0; i < img->pixels.size(); ++i)
        img->pixels[i] = static_cast<uint32_t>(bytes[i * 3]) << 16 | static_cast<uint32_t>(bytes[i * 3 + 1]) << 8 |
                         bytes[i * 3 + 2];
    return true;
}

int g_xError = 0;
int IgnoreXError(Display*, XErrorEvent* e) {
    g_xError = e->error_code;
    return 0;
}

// The window's pixels as the screen shows them; false when it is not viewable.
// Parts of the window beyond the screen's edges read as black.
bool Grab(Display* display, Window window, Image* img) {
    XWindowAttributes attributes, rootAttributes;
    g_xError = 0;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    const Window root = DefaultRootWindow(display);
    XGetWindowAttributes(display, root, &rootAttributes);
    int wx = 0, wy = 0;
    Window child;
    XTranslateCoordinates(display, window, root, 0, 0, &wx, &wy, &child);
    const int x0 = std::max(0, wx), y0 = std::max(0, wy);
    const int x1 = std::min(rootAttributes.width, wx + attributes.width);
    const int y1 = std::min(rootAttributes.height, wy + attributes.height);
    if (x1 <= x0 || y1 <= y0) return false;
    XImage* x = XGetImage(display, root, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                          AllPlanes, ZPixmap);
    XSync(display, False);
    if (!x || g_xError) {
        if (x) XDestroyImage(x);
        return false;
    }
    img->width = attributes.width;
    img->height = attributes.height;
    img->pixels.assign(static_cast<size_t>(img->width) * img->height, 0);
    const bool fast = x->bits_per_pixel == 32 && x->red_mask == 0xFF0000 && x->green_mask == 0xFF00 &&
                      x->blue_mask == 0xFF && x->byte_order == LSBFirst;
    for (int y = 0; y < x->height; ++y) {
        uint32_t* out = img->pixels.data() + static_cast<size_t>(y + y0 - wy) * img->width + (x0 - wx);
        if (fast) {
            const auto* row = reinterpret_cast<const uint32_t*>(x->data + static_cast<ptrdiff_t>(y) * x->bytes_per_line);
            for (int i = 0; i < x->width; ++i) out[i] = row[i] & 0xFFFFFF;
        } else {
            for (int i = 0; i < x->width; ++i) out[i] = static_cast<uint32_t>(XGetPixel(x, i, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(x);
    return true;
}

struct Facts {
    int clientWidth = 0, clientHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;  // the picture, client pixels
    double bars = 1, pictureBlack = 0;
    double topBar = 0, panel = 0, button = 0, logo = 0;
    bool tally = false;
    int playerHealth = -1, cpuHealth = -1;
    int tealCount = 0;
    double tealX = -1, tealY = -1;
    std::string phase = "unknown";
};

// The picture rectangle of a client area: the largest centred 16:9 rectangle.
void PresentationRect(int cw, int ch, Facts* f) {
    const int w = std::min(cw, ch * 16 / 9);
    const int h = w * 9 / 16;
    f->left = (cw - w) / 2;
    f->top = (ch - h) / 2;
    f->width = w;
    f->height = h;
}

struct Client {
    const Image& img;
    int strip;
    const Facts& f;
    // A pixel at logical (lx, ly) of the picture.
    uint32_t Logical(double lx, double ly) const {
        int x = f.left + static_cast<int>(lx * f.width / 960.0);
        int y = f.top + static_cast<int>(ly * f.height / 540.0);
        x = std::clamp(x, 0, f.clientWidth - 1);
        y = std::clamp(y, 0, f.clientHeight - 1);
        return img.At(x, y + strip);
    }
    // The share of a logical box's pixels that pass `test` (sampled on the pixel grid).
    template <typename Test>
    double Share(double l, double t, double r, double b, Test test) const {
        const int x0 = f.left + static_cast<int>(std::ceil(l * f.width / 960.0));
        const int x1 = f.left + static_cast<int>(r * f.width / 960.0);
        const int y0 = f.top + static_cast<int>(std::ceil(t * f.height / 540.0));
        const int y1 = f.top + static_cast<int>(b * f.height / 540.0);
        long hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                ++all;
                hits += test(img.At(x, y + strip));
            }
        return all ? static_cast<double>(hits) / all : 0;
    }
};

Facts Measure(const Image& img, int strip) {
    Facts f;
    f.clientWidth = img.width;
    f.clientHeight = img.height - strip;
    if (f.clientWidth < 16 || f.clientHeight < 9) return f;
    PresentationRect(f.clientWidth, f.clientHeight, &f);
    const Client c{img, strip, f};

    // Bars: everything of the client area outside the picture.
    long barPixels = 0, barBlack = 0, picturePixels = 0, pictureBlack = 0;
    for (int y = 0; y < f.clientHeight; ++y)
        for (int x = 0; x < f.clientWidth; ++x) {
            const bool black = img.At(x, y + strip) == 0;
            if (x >= f.left && x < f.left + f.width && y >= f.top && y < f.top + f.height) {
                ++picturePixels;
                pictureBlack += black;
            } else {
                ++barPixels;
                barBlack += black;
            }
        }
    f.bars = barPixels ? static_cast<double>(barBlack) / barPixels : 1.0;
    f.pictureBlack = picturePixels ? static_cast<double>(pictureBlack) / picturePixels : 0.0;

    // Boxes of the text layer, without the rows their texts use.
    f.topBar = c.Share(4, 2, 956, 7, Slate) * 0.5 + c.Share(340, 52, 620, 69, Slate) * 0.5;
    f.panel = c.Share(126, 108, 834, 118, Slate) * 0.5 + c.Share(126, 290, 834, 304, Slate) * 0.5;
    f.button = c.Share(346, 466, 614, 470, Slate) * 0.5 + c.Share(346, 497, 614, 503, Slate) * 0.5;
    f.logo = c.Share(240, 110, 720, 190, LogoBright);
    f.tally = c.Share(200, 218, 760, 236, Cream) > 0.01;

    // Health bars: 3 logical units per hit point, the player's from the left end,
    // the CPU's from the right end, read along the bars' middle row.
    const double unit = f.width / 960.0;
    auto barLength = [&](double from, double to, bool (*colour)(uint32_t)) {
        const int x0 = f.left + static_cast<int>(from * unit), x1 = f.left + static_cast<int>(to * unit);
        const int y = f.top + static_cast<int>(44.5 * f.height / 540.0) + strip;
        int count = 0;
        for (int x = x0; x < x1; ++x) count += colour(img.At(x, y));
        return static_cast<int>(std::lround(count / unit / 3.0));
    };
    f.playerHealth = std::min(100, barLength(34, 336, PlayerBar));
    f.cpuHealth = std::min(100, barLength(624, 926, CpuBar));

    // The player's accents in the arena, between the top bar and the bottom panel.
    double sx = 0, sy = 0;
    const int ay0 = f.top + static_cast<int>(72 * f.height / 540.0);
    const int ay1 = f.top + static_cast<int>(473 * f.height / 540.0);
    for (int y = ay0; y < ay1; ++y)
        for (int x = f.left; x < f.left + f.width; ++x)
            if (Teal(img.At(x, y + strip))) {
                ++f.tealCount;
                sx += x - f.left;
                sy += y - f.top;
            }
    if (f.tealCount) {
        f.tealX = sx / f.tealCount * 960.0 / f.width;
        f.tealY = sy / f.tealCount * 540.0 / f.height;
        f.tealCount = static_cast<int>(std::lround(f.tealCount / (unit * unit)));  // in logical units
    }

    if (f.button > 0.6 && f.topBar < 0.3) {
        f.phase = "title";
    } else if (f.topBar > 0.6) {
        if (f.panel > 0.6) f.phase = f.tally ? "result" : "pause";
        else if (f.playerHealth == 0 || f.cpuHealth == 0) f.phase = "closing";
        else f.phase = "duel";
    }
    return f;
}

void PrintFacts(const Facts& f) {
    std::printf("phase=%s client=%dx%d picture=%dx%d+%d+%d picture_x=%d picture_y=%d picture_w=%d picture_h=%d bars=%.3f picture_black=%.3f top_bar=%.2f panel=%.2f "
                "button=%.2f logo=%.3f tally=%d player_health=%d cpu_health=%d teal_n=%d teal_x=%.1f teal_y=%.1f\n",
                f.phase.c_str(), f.clientWidth, f.clientHeight, f.width, f.height, f.left, f.top, f.left, f.top, f.width,
                f.height, f.bars,
                f.pictureBlack, f.topBar, f.panel, f.button, f.logo, f.tally ? 1 : 0, f.playerHealth, f.cpuHealth,
                f.tealCount, f.tealX, f.tealY);
    std::fflush(stdout);
}

Display* OpenDisplay() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) std::fprintf(stderr, "kz_play_check: no X display\n");
    else XSetErrorHandler(IgnoreXError);
    return d;
}

int Look(Window window, int strip, const char* out) {
    Display* d = OpenDisplay();
    if (!d) return 2;
    Image img;
    const bool ok = Grab(d, window, &img);
    XCloseDisplay(d);
    if (!ok) {
        std::printf("phase=hidden\n");
        return 1;
    }
    if (out && !WritePng(img, out)) std::fprintf(stderr, "kz_play_check: cannot write %s\n", out);
    PrintFacts(Measure(img, strip));
    return 0;
}

// The share of pixels of the player's surroundings (around the teal accents of
// `before`, in logical units) that differ clearly between two pictures.
double PlayerChange(const Image& before, const Facts& f, const Image& after, int strip) {
    if (f.tealCount == 0 || before.width != after.width || before.height != after.height) return -1;
    const double l = std::max(0.0, f.tealX - 70), r = std::min(960.0, f.tealX + 130);
    const int x0 = f.left + static_cast<int>(l * f.width / 960.0), x1 = f.left + static_cast<int>(r * f.width / 960.0);
    const int y0 = f.top + static_cast<int>(150 * f.height / 540.0), y1 = f.top + static_cast<int>(465 * f.height / 540.0);
    long changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t a = before.At(x, y + strip), b = after.At(x, y + strip);
            ++all;
            changed += std::abs(R(a) - R(b)) + std::abs(G(a) - G(b)) + std::abs(B(a) - B(b)) > 90;
        }
    return all ? static_cast<double>(changed) / all : 0;
}

// One look before `command` runs, then `count` looks `ms` apart, each with the
// change around the player since the first.
int Burst(Window window, int strip, int count, int ms, const char* command) {
    Display* d = OpenDisplay();
    if (!d) return 2;
    Image first;
    Facts firstFacts;
    const bool haveFirst = Grab(d, window, &first);
    if (haveFirst) {
        firstFacts = Measure(first, strip);
        std::printf("change=0.000 ");
        PrintFacts(firstFacts);
    }
    if (command && *command && std::system(command) != 0) std::fprintf(stderr, "kz_play_check: %s failed\n", command);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        Image img;
        if (Grab(d, window, &img)) {
            std::printf("change=%.3f ", haveFirst ? PlayerChange(first, firstFacts, img, strip) : -1.0);
            PrintFacts(Measure(img, strip));
        } else {
            std::printf("phase=hidden\n");
        }
        next += std::chrono::milliseconds(ms);
        std::this_thread::sleep_until(next);
    }
    XCloseDisplay(d);
    return 0;
}

// ---- Sound --------------------------------------------------------------------------

constexpr int kRate = 22050;
using Signal = std::vector<double>;
using Cplx = std::complex<double>;

bool ReadSamples(const std::string& path, size_t skip, Signal* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < skip) return false;
    out->clear();
    for (size_t at = skip; at + 1 < bytes.size(); at += 2)
        out->push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8));
    return true;
}

void Fft(std::vector<Cplx>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * M_PI / static_cast<double>(len) * (inverse ? 1 : -1);
        const Cplx step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            Cplx w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const Cplx u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    if (inverse)
        for (Cplx& x : a) x /= static_cast<double>(n);
}

size_t PowerOfTwoAtLeast(size_t n) {
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// corr[k] = sum_i x[k + i] * t[i] for k = 0 .. x.size() - t.size(), by FFT in blocks.
Signal CrossCorrelate(const Signal& x, const Signal& t) {
    const size_t m = t.size();
    if (x.size() < m || m == 0) return {};
    const size_t outCount = x.size() - m + 1;
    const size_t n = PowerOfTwoAtLeast(std::max<size_t>(4 * m, 1 << 15));
    const size_t block = n - m + 1;
    std::vector<Cplx> kernel(n);
    for (size_t i = 0; i < m; ++i) kernel[(n - i) % n] = t[i];  // reversed: correlation, not convolution
    Fft(kernel, false);
    Signal corr(outCount);
    std::vector<Cplx> buf(n);
    for (size_t start = 0; start < outCount; start += block) {
        std::fill(buf.begin(), buf.end(), Cplx(0));
        for (size_t i = 0; i < n && start + i < x.size(); ++i) buf[i] = x[start + i];
        Fft(buf, false);
        for (size_t i = 0; i < n; ++i) buf[i] *= kernel[i];
        Fft(buf, true);
        for (size_t k = 0; k < block && start + k < outCount; ++k) corr[start + k] = buf[k].real();
    }
    return corr;
}

double Energy(const Signal& s, size_t from, size_t count) {
    double e = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) e += s[i] * s[i];
    return e;
}

// One loop voice: its recording.
struct Loop {
    Signal samples;
};

double LoopSample(const Loop& loop, long index) {
    const long n = static_cast<long>(loop.samples.size());
    return loop.samples[static_cast<size_t>(((index % n) + n) % n)];
}

// The loop position in [from, from + span) that best explains `window`.
long BestLoopPosition(const Loop& loop, const Signal& window, long from, long span) {
    Signal segment(static_cast<size_t>(span) + window.size());
    for (size_t i = 0; i < segment.size(); ++i) segment[i] = LoopSample(loop, from + static_cast<long>(i));
    const Signal corr = CrossCorrelate(segment, window);
    const long best = static_cast<long>(std::max_element(corr.begin(), corr.end()) - corr.begin());
    const long n = static_cast<long>(loop.samples.size());
    return ((from + best) % n + n) % n;
}

// Least-squares gains of the two loops at the given positions in `piece`.
void FitLoops(const Loop& a, long aAt, const Loop& m, long mAt, const Signal& piece, double* aGain, double* mGain) {
    double aa = 0, am = 0, mm = 0, at = 0, mt = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
        const double x = LoopSample(a, aAt + static_cast<long>(i)), y = LoopSample(m, mAt + static_cast<long>(i));
        aa += x * x, am += x * y, mm += y * y, at += x * piece[i], mt += y * piece[i];
    }
    const double det = aa * mm - am * am;
    if (std::fabs(det) < 1e-9 * (aa * mm + 1)) {  // the two loops coincide here: take the ambience alone
        *aGain = aa > 0 ? at / aa : 0;
        *mGain = 0;
        return;
    }
    *aGain = (at * mm - mt * am) / det;
    *mGain = (mt * aa - at * am) / det;
}

struct Cue {
    const char* name;
    std::vector<int> ids;  // its recordings
};
const Cue kCues[] = {
    {"swing", {kResSwingA, kResSwingB, kResSwingC}},
    {"parry", {kResParryA, kResParryB, kResParryC}},
    {"hit", {kResHit}},
    {"duel_start", {kResDuelStart}},
    {"player_strike", {kResPlayerCryA, kResPlayerCryB, kResPlayerCryC}},
    {"cpu_strike", {kResCpuCryA, kResCpuCryB, kResCpuCryC}},
    {"player_hurt", {kResPlayerHurtA, kResPlayerHurtB, kResPlayerHurtC}},
    {"cpu_hurt", {kResCpuHurtA, kResCpuHurtB, kResCpuHurtC}},
    {"player_death", {kResPlayerDeathA, kResPlayerDeathB, kResPlayerDeathC}},
    {"cpu_death", {kResCpuDeathA, kResCpuDeathB, kResCpuDeathC}},
};

std::string RecordingPath(const std::string& dir, int id) {
    static const std::map<int, const char*> kNames = {
        {kResAmbience, "ambience"}, {kResSwingA, "swing_a"}, {kResSwingB, "swing_b"},
        {kResSwingC, "swing_c"}, {kResParryA, "parry_a"}, {kResParryB, "parry_b"},
        {kResParryC, "parry_c"}, {kResHit, "hit"}, {kResDuelStart, "duel_start"},
        {kResMusic, "music"}, {kResPlayerCryA, "player_cry_a"}, {kResPlayerCryB, "player_cry_b"},
        {kResPlayerCryC, "player_cry_c"}, {kResCpuCryA, "cpu_cry_a"}, {kResCpuCryB, "cpu_cry_b"},
        {kResCpuCryC, "cpu_cry_c"}, {kResPlayerHurtA, "player_hurt_a"}, {kResPlayerHurtB, "player_hurt_b"},
        {kResPlayerHurtC, "player_hurt_c"}, {kResCpuHurtA, "cpu_hurt_a"}, {kResCpuHurtB, "cpu_hurt_b"},
        {kResCpuHurtC, "cpu_hurt_c"}, {kResPlayerDeathA, "player_death_a"}, {kResPlayerDeathB, "player_death_b"},
        {kResPlayerDeathC, "player_death_c"}, {kResCpuDeathA, "cpu_death_a"}, {kResCpuDeathB, "cpu_death_b"},
        {kResCpuDeathC, "cpu_death_c"},
    };
    return dir + "/" + std::to_string(id) + "_" + kNames.at(id) + ".wav";
}

// A cue's recording: its opening (the first 0.1 s, by which it is known) and the whole.
struct Template {
    int cue;
    Signal samples;  // the opening
    double self;     // the opening's energy
    Signal whole;
};

// The strikes the script made (MARKS: one "name sample" line each, the sample
// being where the output stood when the button went down): for each, whether
// its sound follows within kStrikeLate after the mark. A body or leg strike
// sounds its swing; when the blow lands or is parried on the very step the
// swing sounds, the hit or the parry starts on the same sample, far louder, and
// covers it, so either of those counts too. A head strike or the spin sounds the
// player's strike cry. The cue search above
// counts every cue greedily, so a swing laid over another loud cue can go
// uncounted; here the strike's own sounds are looked for where they must be, by
// their normalised correlation with what the loops do not explain. One line per
// strike:
//   strike.NAME=heard T CUE (counted|matched, similarity S)   or   strike.NAME=missing ...
constexpr double kStrikeEarly = 0.1, kStrikeLate = 1.5, kStrikeSimilarity = 0.6;
void ReportStrikes(const char* marksPath, const Signal& out, const Signal& loopFree, const std::string& timeline,
                   const std::vector<Template>& templates, const std::vector<std::vector<double>>& found) {
    std::ifstream marks(marksPath);
    std::string name;
    long at = 0;
    auto cueIndex = [](const char* cueName) {
        size_t cue = 0;
        while (std::strcmp(kCues[cue].name, cueName) != 0) ++cue;
        return static_cast<int>(cue);
    };
    while (marks >> name >> at) {
        std::vector<int> cues;
        if (name == "left" || name == "right") {
            cues = {cueIndex("swing"), cueIndex("hit"), cueIndex("parry")};
        } else {
            cues = {cueIndex("player_strike")};
        }
        const double t0 = static_cast<double>(at) / kRate;
        bool heard = false;
        for (int cue : cues) {
            const std::vector<double>& times = found[static_cast<size_t>(cue)];
            const auto counted = std::find_if(times.begin(), times.end(),
                                              [&](double t) { return t >= t0 - kStrikeEarly && t <= t0 + kStrikeLate; });
            if (counted != times.end()) {
                std::printf("strike.%s=heard %.2f %s (counted)\n", name.c_str(), *counted, kCues[cue].name);
                heard = true;
                break;
            }
        }
        if (heard) continue;
        const long from = std::max(0L, at - static_cast<long>(kStrikeEarly * kRate));
        const long to = std::min(static_cast<long>(loopFree.size()), at + static_cast<long>(kStrikeLate * kRate));
        double best = 0, bestAt = 0;
        int bestCue = cues.front();
        const Signal data(loopFree.begin() + from, loopFree.begin() + std::max(from, to));
        for (const Template& t : templates) {
            if (std::find(cues.begin(), cues.end(), t.cue) == cues.end() || data.size() < t.samples.size()) continue;
            const Signal corr = CrossCorrelate(data, t.samples);
            double there = Energy(data, 0, t.samples.size());
            for (size_t p = 0; p < corr.size(); ++p) {
                if (p > 0) there += data[p + t.samples.size() - 1] * data[p + t.samples.size() - 1] - data[p - 1] * data[p - 1];
                const double similarity = corr[p] / std::sqrt(t.self * std::max(there, 1e-9));
                if (similarity > best)
                    best = similarity, bestAt = static_cast<double>(from + static_cast<long>(p)) / kRate, bestCue = t.cue;
            }
        }
        if (best >= kStrikeSimilarity) {
            std::printf("strike.%s=heard %.2f %s (matched, similarity %.2f)\n", name.c_str(), bestAt,
                        kCues[bestCue].name, best);
            continue;
        }
        std::printf("strike.%s=missing: best similarity %.2f at %.2f; cues counted near %.2f:", name.c_str(), best,
                    bestAt, t0);
        for (size_t c = 0; c < std::size(kCues); ++c)
            for (double t : found[c])
                if (t >= t0 - 1 && t <= t0 + 2) std::printf(" %s@%.2f", kCues[c].name, t);
        // What sounded there: the timeline around the strike and how much of
        // the output the two loops left unexplained.
        const size_t first = static_cast<size_t>(std::max(0.0, (t0 - 1) * 4));
        const size_t span = static_cast<size_t>(std::max(0L, to - from));
        const double left = Energy(loopFree, static_cast<size_t>(from), span) /
                            std::max(1.0, Energy(out, static_cast<size_t>(from), span));
        std::printf("; timeline from %.2f: %s; left by the loops %.2f\n", first / 4.0,
                    first < timeline.size() ? timeline.substr(first, 12).c_str() : "", left);
    }
}

// The timeline, one letter per window of 0.25 s:
//   .  silence (every sample 0)
//   a  the ambient loop alone           m  ambience and music
//   A  the ambient loop and cues        M  ambience, music and cues
//   ?  nothing the loops explain
int Audio(const char* rawPath, const std::string& dir, const char* marksPath) {
    Signal out;
    Loop ambience, music;
    if (!ReadSamples(rawPath, 0, &out) || !ReadSamples(RecordingPath(dir, 201), 44, &ambience.samples) ||
        !ReadSamples(RecordingPath(dir, 206), 44, &music.samples)) {
        std::printf("error: cannot read the output or the loops\n");
        return 2;
    }
    // While the program is inactive or muted every voice is paused and the output
    // is exactly zero; a paused loop keeps its position. With those silences cut
    // out, the ambient loop plays on without a break from its first sample, and
    // the music too except while its switch is off.
    constexpr size_t kSilenceRun = 64;
    std::vector<size_t> origin;  // sounding sample -> its place in the output
    std::vector<std::pair<size_t, size_t>> silences;  // where and how long (output samples)
    for (size_t i = 0; i < out.size();) {
        if (out[i] != 0) {
            origin.push_back(i++);
            continue;
        }
        size_t j = i;
        while (j < out.size() && out[j] == 0) ++j;
        if (j - i >= kSilenceRun) {
            silences.emplace_back(i, j - i);
        } else {
            for (size_t k = i; k < j; ++k) origin.push_back(k);
        }
        i = j;
    }
    Signal sounding(origin.size());
    for (size_t i = 0; i < origin.size(); ++i) sounding[i] = out[origin[i]];

    const long window = kRate / 4;
    const long windows = static_cast<long>(sounding.size()) / window;
    struct Fit {
        bool ambienceOn = false, musicOn = false;
        long ambienceAt = 0, musicAt = 0;
    };
    std::vector<Fit> fits(static_cast<size_t>(windows));
    auto pieceAt = [&](long w) {
        const long from = w * window;
        return Signal(sounding.begin() + from, sounding.begin() + from + window);
    };
    // Each window is fitted where the loops are expected: a loop plays on from
    // where it was, so a window that does not show it clearly (a loud cue that
    // resembles it can hide it) keeps to that track. A loop is moved only where
    // another position explains the window far better, and the music is taken
    // for stopped only where the ambience alone explains everything.
    long ambienceNext = 0, musicNext = 0, ambienceLost = 0, musicLost = 0;
    bool musicPlaying = true;
    auto plays = [](double gain) { return gain > 0.5 && gain < 1.5; };
    constexpr long kLostLoop = 9;  // windows unexplained before a loop is looked for everywhere
    auto find = [&](const Loop& loop, const Signal& target, long next, long lost) {
        return lost >= kLostLoop ? BestLoopPosition(loop, target, 0, static_cast<long>(loop.samples.size()))
                        : BestLoopPosition(loop, target, next - window, 2 * window + 1);
    };
    auto without = [&](const Signal& target, const Loop& loop, long at) {
        Signal rest = target;
        for (long i = 0; i < window; ++i) rest[static_cast<size_t>(i)] -= LoopSample(loop, at + i);
        return rest;
    };
    for (long w = 0; w < windows; ++w) {
        Fit& fit = fits[static_cast<size_t>(w)];
        const Signal piece = pieceAt(w);
        const double energy = Energy(piece, 0, piece.size());
        long ambienceAt = ambienceNext, musicAt = musicNext;
        double ambienceGain = 0, musicGain = 0;
        FitLoops(ambience, ambienceAt, music, musicAt, piece, &ambienceGain, &musicGain);
        if (!plays(ambienceGain)) {
            const long a = find(ambience, piece, ambienceNext, ambienceLost);
            double ga = 0, gm = 0;
            FitLoops(ambience, a, music, musicAt, piece, &ga, &gm);
            if (std::fabs(ga - 1) < 0.1) ambienceAt = a, ambienceGain = ga, musicGain = gm;
        }
        const Signal rest = without(piece, ambience, ambienceAt);
        const double restEnergy = Energy(rest, 0, rest.size());
        bool musicSeen = plays(musicGain), musicOff = false;
        if (!musicSeen) {
            // Music switched back on resumes where it stopped, but a stop in mid-window
            // leaves that place uncertain: it is looked for along the whole loop.
            const long m = find(music, rest, musicNext, musicPlaying ? musicLost : kLostLoop);
            double ga = 0, gm = 0;
            FitLoops(ambience, ambienceAt, music, m, piece, &ga, &gm);
            const Signal there = without(rest, music, m), expected = without(rest, music, musicNext);
            if (std::fabs(gm - 1) < 0.1 && Energy(there, 0, there.size()) < 0.5 * Energy(expected, 0, expected.size())) {
                musicAt = m, musicSeen = true;
            } else if (restEnergy < 1e-3 * energy) {
                musicOff = true;
            }
        }
        if (musicSeen) musicPlaying = true;
        if (musicOff) musicPlaying = false;
        fit.ambienceOn = true;
        fit.musicOn = musicPlaying;
        fit.ambienceAt = ambienceAt;
        fit.musicAt = musicAt;
        ambienceLost = plays(ambienceGain) ? 0 : ambienceLost + 1;
        musicLost = musicSeen || musicOff ? 0 : musicLost + 1;
        ambienceNext = ambienceAt + window;
        if (musicPlaying) musicNext = musicAt + window;
    }
    // Where a loud cue hid a loop: between two windows in which both loops were
    // found, if both went on without a break (the music switch untouched), they
    // played all the way through.
    auto wraps = [](const Loop& loop, long a, long b, long distance) {
        const long n = static_cast<long>(loop.samples.size());
        return ((b - a - distance) % n + n) % n == 0;
    };
    long previous = -1;
    for (long w = 0; w < windows; ++w) {
        const Fit& fit = fits[static_cast<size_t>(w)];
        if (!fit.musicOn) continue;
        if (previous >= 0 && w - previous > 1) {
            const Fit& p = fits[static_cast<size_t>(previous)];
            const long distance = (w - previous) * window;
            if (wraps(ambience, p.ambienceAt, fit.ambienceAt, distance) && wraps(music, p.musicAt, fit.musicAt, distance))
                for (long k = previous + 1; k < w; ++k) {
                    Fit& gap = fits[static_cast<size_t>(k)];
                    gap.ambienceOn = gap.musicOn = true;
                    gap.ambienceAt = p.ambienceAt + (k - previous) * window;
                    gap.musicAt = p.musicAt + (k - previous) * window;
                }
        }
        previous = w;
    }

    // The timeline, one letter per 0.25 s, in the order heard:
    //   .  silence (inactive or muted)
    //   a  the ambient loop alone           m  ambience and music
    //   A  the ambient loop and cues        M  ambience, music and cues
    //   ?  what the loops do not explain
    std::string timeline;
    Signal residual(out.size(), 0.0);  // what the loops do not explain
    long longestAmbienceAlone = 0, ambienceAloneRun = 0;
    size_t longestSilence = 0, nextSilence = 0;
    for (long w = 0; w < windows; ++w) {
        const size_t from = static_cast<size_t>(w * window);
        for (; nextSilence < silences.size() && silences[nextSilence].first <= origin[from]; ++nextSilence) {
            timeline.append(static_cast<size_t>(std::lround(silences[nextSilence].second / (kRate / 4.0))), '.');
            longestSilence = std::max(longestSilence, silences[nextSilence].second);
            ambienceAloneRun = 0;
        }
        const Fit& fit = fits[static_cast<size_t>(w)];
        const Signal piece = pieceAt(w);
        Signal rest = piece;
        for (long i = 0; i < window; ++i) {
            if (fit.ambienceOn) rest[static_cast<size_t>(i)] -= LoopSample(ambience, fit.ambienceAt + i);
            if (fit.musicOn) rest[static_cast<size_t>(i)] -= LoopSample(music, fit.musicAt + i);
        }
        const double left = Energy(rest, 0, rest.size()) / std::max(1.0, Energy(piece, 0, piece.size()));
        for (long i = 0; i < window; ++i) residual[origin[from + static_cast<size_t>(i)]] = rest[static_cast<size_t>(i)];
        char letter = '?';
        if (fit.ambienceOn) letter = fit.musicOn ? 'm' : 'a';
        if (fit.ambienceOn && left > 1e-4) letter = static_cast<char>(std::toupper(letter));
        timeline += letter;
        ambienceAloneRun = letter == 'a' ? ambienceAloneRun + 1 : 0;
        longestAmbienceAlone = std::max(longestAmbienceAlone, ambienceAloneRun);
    }
    for (; nextSilence < silences.size(); ++nextSilence) {
        timeline.append(static_cast<size_t>(std::lround(silences[nextSilence].second / (kRate / 4.0))), '.');
        longestSilence = std::max(longestSilence, silences[nextSilence].second);
    }

    std::printf("duration=%.2f\n", static_cast<double>(out.size()) / kRate);
    std::printf("timeline=%s\n", timeline.c_str());
    std::printf("longest_silence=%.2f\n", static_cast<double>(longestSilence) / kRate);
    std::printf("longest_ambience_alone=%.2f\n", longestAmbienceAlone * 0.25);

    // Cues: matching pursuit over the residual, one second at a time. Cues of one
    // step start on the same sample (swing, parry and hit; a hit and a cry) and a
    // cue may be cut off by a restart, so each recording is known by its first
    // 0.1 s: the opening that takes away the most energy at its own level (gain
    // near 1) marks a cue, which is then taken out, and the search repeats until
    // no opening explains at least a fifth of what sounds there.
    std::vector<Template> templates;
    const size_t length = kRate / 10;
    for (size_t c = 0; c < std::size(kCues); ++c)
        for (int id : kCues[c].ids) {
            Signal recording;
            if (!ReadSamples(RecordingPath(dir, id), 44, &recording)) {
                std::printf("error: cannot read recording %d\n", id);
                return 2;
            }
            recording.resize(std::max(recording.size(), length));
            Signal opening(recording.begin(), recording.begin() + static_cast<long>(length));
            const double self = Energy(opening, 0, length);
            if (self > 0) templates.push_back({static_cast<int>(c), std::move(opening), self, std::move(recording)});
        }
    const Signal loopFree = residual;  // kept for the strikes' own search below
    std::vector<std::vector<double>> found(std::size(kCues));
    const size_t chunk = kRate;
    for (size_t start = 0; start + length <= residual.size(); start += chunk) {
        const size_t end = std::min(residual.size(), start + chunk + length - 1);
        for (int round = 0; round < 24; ++round) {
            const Signal data(residual.begin() + static_cast<long>(start), residual.begin() + static_cast<long>(end));
            if (Energy(data, 0, data.size()) == 0) break;
            Signal energyPrefix(data.size() + 1, 0.0);
            for (size_t i = 0; i < data.size(); ++i) energyPrefix[i + 1] = energyPrefix[i] + data[i] * data[i];
            double bestTaken = 0;
            size_t bestAt = 0;
            const Template* best = nullptr;
            for (const Template& t : templates) {
                const Signal corr = CrossCorrelate(data, t.samples);
                for (size_t p = 0; p < corr.size(); ++p) {
                    const double gain = corr[p] / t.self;
                    if (gain < 0.85 || gain > 1.15) continue;
                    const double taken = 2 * corr[p] - t.self;
                    const double there = energyPrefix[p + length] - energyPrefix[p];
                    if (taken > bestTaken && taken >= 0.2 * there) bestTaken = taken, bestAt = p, best = &t;
                }
            }
            if (!best) break;
            // Take the cue out piece by piece for as long as it still sounds there
            // (it stops early when a restart cut it off).
            const size_t at = start + bestAt;
            for (size_t piece = 0; piece < best->whole.size() && at + piece < residual.size(); piece += length) {
                const size_t count = std::min({length, best->whole.size() - piece, residual.size() - at - piece});
                double dot = 0, self = 0;
                for (size_t i = 0; i < count; ++i) {
                    dot += residual[at + piece + i] * best->whole[piece + i];
                    self += best->whole[piece + i] * best->whole[piece + i];
                }
                if (piece > 0 && self > 0 && dot < 0.75 * self) break;
                for (size_t i = 0; i < count; ++i) residual[at + piece + i] -= best->whole[piece + i];
            }
            found[static_cast<size_t>(best->cue)].push_back(static_cast<double>(start + bestAt) / kRate);
        }
    }
    for (size_t c = 0; c < std::size(kCues); ++c) {
        std::vector<double>& times = found[c];
        std::sort(times.begin(), times.end());
        std::printf("cue.%s=%zu", kCues[c].name, times.size());
        for (size_t i = 0; i < times.size(); ++i) std::printf("%s%.2f", i ? "," : " at ", times[i]);
        std::printf("\n");
    }
    if (marksPath) ReportStrikes(marksPath, out, loopFree, timeline, templates, found);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "look" && argc == 5) return Look(std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), argv[4]);
    if (mode == "burst" && (argc == 6 || argc == 7))
        return Burst(std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                     argc == 7 ? argv[6] : nullptr);
    if (mode == "facts" && argc == 4) {
        Image img;
        if (!ReadPng(argv[2], &img)) {
            std::fprintf(stderr, "kz_play_check: cannot read %s\n", argv[2]);
            return 2;
        }
        PrintFacts(Measure(img, std::atoi(argv[3])));
        return 0;
    }
    if (mode == "audio" && (argc == 4 || argc == 5)) return Audio(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    std::fprintf(stderr,
                 "usage: kz_play_check look WINDOW STRIP OUT.png | burst WINDOW STRIP COUNT MS [COMMAND] | "
                 "facts FILE.png STRIP | audio OUTPUT.raw ASSET_DIR [MARKS]\n");
    return 2;
}
