// Icons: the GROUP_ICON resource lists its images ("SIZE ICON-ID" per line); each
// ICON resource is a PNG. LoadIconW keeps every size (the window icon uses the
// largest), LoadImageW the one nearest the asked size. Icons are shared: the same
// resource and size always give the same handle, kept for the process's life.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "platform/res.h"
#include "platform/win/win_internal.h"

namespace {
constexpr int kLargestIconSize = 256;
constexpr int kLargestWindowIconSize = 128;

const unsigned char* ResourceBytes(HINSTANCE instance, int id, LPCWSTR type, DWORD* size) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    if (!found) return nullptr;
    *size = SizeofResource(instance, found);
    return static_cast<const unsigned char*>(LockResource(LoadResource(instance, found)));
}

// Decodes one square PNG of the expected size; false on any mismatch.
bool DecodeIconPng(const unsigned char* bytes, DWORD size, int expectedSize, IconImage* out) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    if (static_cast<int>(image.width) != expectedSize || static_cast<int>(image.height) != expectedSize) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    out->size = expectedSize;
    out->argb.assign(static_cast<size_t>(expectedSize) * expectedSize, 0);
    if (!png_image_finish_read(&image, nullptr, out->argb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Every image the group lists, smallest first; images that fail to decode are left out.
std::vector<IconImage> LoadGroup(HINSTANCE instance, int groupId) {
    std::vector<IconImage> images;
    DWORD size = 0;
    const unsigned char* group = ResourceBytes(instance, groupId, RT_GROUP_ICON(), &size);
    if (!group) return images;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(group), size));
    int pixels = 0, iconId = 0;
    while (lines >> pixels >> iconId) {
        if (pixels <= 0 || pixels > kLargestIconSize) continue;
        DWORD pngSize = 0;
        const unsigned char* png = ResourceBytes(instance, iconId, RT_ICON(), &pngSize);
        IconImage image;
        if (png && DecodeIconPng(png, pngSize, pixels, &image)) images.push_back(std::move(image));
    }
    std::sort(images.begin(), images.end(), [](const IconImage& a, const IconImage& b) { return a.size < b.size; });
    return images;
}

using IconKey = std::tuple<HINSTANCE, int, int>;  // module, group id, wanted size (0: all)
std::map<IconKey, std::unique_ptr<IconObject>>& SharedIcons() {
    static std::map<IconKey, std::unique_ptr<IconObject>> icons;
    return icons;
}

HICON SharedIcon(HINSTANCE instance, LPCWSTR name, int wantedSize) {
    if (!instance || !IS_INTRESOURCE(name)) return nullptr;
    const int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    const IconKey key{instance, id, wantedSize};
    auto& icons = SharedIcons();
    auto it = icons.find(key);
    if (it != icons.end()) return it->second.get();
    std::vector<IconImage> images = LoadGroup(instance, id);
    if (images.empty()) return nullptr;
    auto icon = std::make_unique<IconObject>();
    if (wantedSize > 0) {
        // The nearest size, preferring the larger one on a tie.
        const IconImage* best = &images.front();
        for (const IconImage& image : images)
            if (std::abs(image.size - wantedSize) <= std::abs(best->size - wantedSize)) best = &image;
        icon->images.push_back(*best);
    } else {
        icon->images = std::move(images);
    }
    HICON handle = icon.get();
    icons.emplace(key, std::move(icon));
    return handle;
}
}  // namespace

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) { return SharedIcon(instance, name, 0); }

void* LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int, UINT) {
    if (type != IMAGE_ICON) return nullptr;
    return SharedIcon(instance, name, cx > 0 ? cx : kLargestIconSize);
}

SDL_Surface* IconToSurface(HICON icon) {
    if (!icon || icon->images.empty()) return nullptr;
    // The largest image that fits one X11 request: a 256-pixel icon property
    // exceeds the request size limit and arrives empty.
    const IconImage* chosen = &icon->images.front();
    for (const IconImage& image : icon->images)
        if (image.size <= kLargestWindowIconSize) chosen = &image;
    const IconImage& image = *chosen;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.size, image.size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int row = 0; row < image.size; ++row) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch,
                    image.argb.data() + static_cast<size_t>(row) * image.size, image.size * sizeof(uint32_t));
    }
    return surface;
}
