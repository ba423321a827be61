// The generated asset files as tests read them: paths in the build's asset
// folder (KZ_ASSET_DIR), pictures as Cairo surfaces, any file as bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kztest {

inline std::string AssetPath(const std::string& file) { return std::string(KZ_ASSET_DIR) + "/" + file; }

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Picture = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A PNG of the asset folder, or null when it cannot be read.
inline Picture LoadPicture(const std::string& file) {
    Picture p(cairo_image_surface_create_from_png(AssetPath(file).c_str()));
    if (cairo_surface_status(p.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return p;
}

// Pixel (x, y) of an image surface as 0xAARRGGBB (premultiplied), and its alpha.
inline uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x];
}
inline int Alpha(cairo_surface_t* s, int x, int y) { return static_cast<int>(Pixel(s, x, y) >> 24); }

// The bytes of a file of the asset folder (empty when it cannot be read).
inline std::vector<unsigned char> ReadAsset(const std::string& file) {
    std::ifstream in(AssetPath(file), std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace kztest
