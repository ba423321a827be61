// Images from memory streams: every PNG colour type to premultiplied pixels
// (8-bit RGBA the quick way, checked against the pixels for every row filter),
// damaged or truncated data refused with a status, decoding on several threads.
#include <libdeflate.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "gdi_test_support.h"
#include "platform/codec/gdiplus_png_rgba.h"
#include "platform/draw/tiled_pixels.h"
#include "platform/gdiplus/gdiplus_image_tiles.h"
#include "platform/gdiplus/gdiplus_objects.h"

namespace {

// Has libpng append what it writes to `out`.
void WriteInto(png_structp png, std::vector<BYTE>* out) {
    // libpng hands the callback its io pointer, here `out`, so the lambda captures nothing and can
    // serve as a plain function pointer.
    png_set_write_fn(
        png, out,
        [](png_structp p, png_bytep data, size_t size) {
            auto* bytes = static_cast<std::vector<BYTE>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
}

// PNG bytes written by libpng from raw rows in the file's own layout.
std::vector<BYTE> WritePng(int width, int height, int colourType, int depth, bool interlaced,
                           const std::vector<std::vector<png_byte>>& rows, const std::vector<png_color>& palette = {},
                           const std::vector<png_byte>& paletteAlpha = {}) {
    std::vector<BYTE> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    WriteInto(png, &out);
    png_set_IHDR(png, info, width, height, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    // This writes the header chunks, so the palette and its transparency have to be set before it;
    // a reader needs both before the pixels.
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
    // png_write_image goes through all the Adam7 passes itself, so interlaced files take the same
    // plain rows as others.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Draws the image 1:1 onto black and returns the pixels: what premultiplied
// pixels give when composited over black.
std::vector<uint32_t> DrawnOnBlack(GpImage* image, int width, int height) {
    // Over opaque black nothing of the background adds to the colour, so each channel read back is
    // the premultiplied one, with alpha 255.
    MemorySurface s(width, height);
    {
        TestGraphics g(s);
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        EXPECT_EQ(GdipDrawImageRect(g, image, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height)), Ok);
    }
    return s.Read().pixels;
}

// On success the caller owns `image` and must dispose of it; the failure tests expect it to be
// null.
struct Decoded {
    GpStatus status;
    GpBitmap* image;
};

Decoded Decode(const std::vector<BYTE>& bytes) {
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    // A non-null dummy, so that a null result after a failure can only come from the call itself.
    GpBitmap* image = reinterpret_cast<GpBitmap*>(1);
    const GpStatus status = GdipCreateBitmapFromStream(stream, &image);
    IStreamRelease(stream);  // the image needs no stream once decoded
    return {status, image};
}

TEST(GdiplusPng, DecodesEveryColourTypeToPremultipliedPixels) {
    struct Case {
        const char* name;
        std::vector<BYTE> png;
        uint32_t left, right;  // the two pixels drawn over black
    };
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    // Premultiplying explains the right RGBA pixel: alpha 128 turns 200, 100 and 50 into 100, 50
    // and 25, which is 0x643219. Pixels with alpha 0 leave the black background whatever their
    // colour. The 16-bit rows hold two bytes for each sample.
    const Case cases[] = {
        {"RGBA", WritePng(2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {{255, 0, 0, 255, 200, 100, 50, 128}}), 0xFFFF0000,
         0xFF643219},
        {"RGB", WritePng(2, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3, 250, 251, 252}}), 0xFF010203, 0xFFFAFBFC},
        {"grey", WritePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{0x80, 0x10}}), 0xFF808080, 0xFF101010},
        {"grey with alpha", WritePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{255, 0, 255, 255}}), kOpaqueBlack,
         0xFFFFFFFF},
        {"palette with transparency", WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{0, 1}}, palette, {255, 0}),
         0xFFFF0000, kOpaqueBlack},
        {"16 bits", WritePng(2, 1, PNG_COLOR_TYPE_RGB, 16, false, {{255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255}}),
         0xFFFF0000, 0xFF0000FF},
        {"interlaced", WritePng(2, 1, PNG_COLOR_TYPE_RGBA, 8, true, {{0, 255, 0, 255, 0, 0, 255, 0}}), 0xFF00FF00,
         kOpaqueBlack},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.png);
        // ASSERT, because the calls below need a valid image.
        ASSERT_EQ(d.status, Ok) << c.name;
        UINT w = 0, h = 0;
        GdipGetImageWidth(d.image, &w);
        GdipGetImageHeight(d.image, &h);
        EXPECT_EQ(w, 2u) << c.name;
        EXPECT_EQ(h, 1u) << c.name;
        const std::vector<uint32_t> pixels = DrawnOnBlack(d.image, 2, 1);
        EXPECT_EQ(pixels[0], c.left) << c.name;
        EXPECT_EQ(pixels[1], c.right) << c.name;
        GdipDisposeImage(d.image);
    }
}

// PNG stores its numbers with the highest byte first: 0, 0, 1, 0 is 256. The bytes are widened to
// unsigned before the shift because a byte of 0x80 or more, shifted by 24 as an int, would not
// fit.
uint32_t BigEndian(const BYTE* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }

// The bytes with one byte of the last chunk of type `type` changed at `fromEnd`
// bytes before its data ends, and that chunk's checksum made right again.
std::vector<BYTE> ChangedInChunk(std::vector<BYTE> png, const char* type, size_t fromEnd) {
    // Zero can mean "not found" because the eight signature bytes come first and no chunk starts
    // before offset 8.
    size_t found = 0;
    // A chunk is a four-byte length, a four-byte type, the data and a four-byte checksum, so the
    // next one starts 12 bytes plus the data length further on. Later matches overwrite earlier
    // ones, which leaves the last.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + BigEndian(&png[at]))
        if (std::memcmp(&png[at + 4], type, 4) == 0) found = at;
    EXPECT_NE(found, 0u) << type;
    const uint32_t length = BigEndian(&png[found]);
    // The data starts eight bytes into the chunk, so `fromEnd` must lie between 1 and the length.
    // With 2 in the last IDAT chunk the changed byte is the last but one, inside the four checksum
    // bytes that end the zlib stream.
    png[found + 8 + length - fromEnd] ^= 0x5A;
    // The checksum covers the type and the data but not the length field, hence the start at +4
    // and the four extra bytes.
    const uint32_t crc = libdeflate_crc32(0, &png[found + 4], length + 4);
    for (int i = 0; i < 4; ++i) png[found + 8 + length + i] = static_cast<BYTE>(crc >> (24 - 8 * i));
    return png;
}

TEST(GdiplusPng, RefusesAnythingButACompleteValidPng) {
    std::vector<uint32_t> picture(64 * 16);
    // The multiplication varies the colours so that the picture does not shrink to almost nothing;
    // the cases below rely on the middle of the file lying in the pixel data.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
    const std::vector<BYTE> good = EncodePng(picture, 64, 16);
    const Decoded whole = Decode(good);
    // The undamaged file has to decode first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_EQ(whole.status, Ok);
    GdipDisposeImage(whole.image);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        GpStatus status;
    };
    // Drops bytes from the end: good.size() - 8 leaves just the signature, and 12 removes exactly
    // the end chunk, which has no data.
    auto cut = [&](size_t dropped) { return std::vector<BYTE>(good.begin(), good.end() - dropped); };
    auto flipped = [&](size_t at) {
        std::vector<BYTE> b = good;
        // XOR with a non-zero value is certain to change the byte, and the chunk's checksum is
        // left as it was, so it no longer matches.
        b[at] ^= 0x5A;
        return b;
    };
    // The status tells two failures apart: bytes without a PNG signature are an unknown format,
    // while a file that starts as a PNG but is cut or damaged is an invalid parameter. Offset 20
    // is the first byte of the height, after the signature, the chunk's length and type, and the
    // width.
    const Case cases[] = {
        {"empty", {}, UnknownImageFormat},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, UnknownImageFormat},
        {"signature only", cut(good.size() - 8), InvalidParameter},
        {"cut in the middle of the pixels", cut(good.size() / 2), InvalidParameter},
        {"without its end chunk", cut(12), InvalidParameter},
        {"last byte missing", cut(1), InvalidParameter},
        {"damaged pixel data", flipped(good.size() / 2), InvalidParameter},
        {"damaged header", flipped(20), InvalidParameter},
        // The zlib stream's own Adler-32 checksum (its last four bytes) is wrong
        // although every chunk checksum is right: the quick way and libpng both refuse it.
        {"wrong zlib checksum", ChangedInChunk(good, "IDAT", 2), InvalidParameter},
        {"wrong zlib checksum, RGB",
         ChangedInChunk(WritePng(2, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3, 4, 5, 6}}), "IDAT", 2),
         InvalidParameter},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.status, c.status) << c.name;
        EXPECT_EQ(d.image, nullptr) << c.name;
    }
    GpBitmap* image = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromStream(nullptr, &image), InvalidParameter);
}

TEST(GdiplusPng, StreamKeepsItsOwnCopyOfTheCallersBytes) {
    std::vector<uint32_t> picture(40 * 30, 0xFF336699u);
    std::vector<BYTE> png = EncodePng(picture, 40, 30);
    IStream* stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
    std::fill(png.begin(), png.end(), BYTE{0});  // the caller may reuse or free its bytes at once
    GpBitmap* image = nullptr;
    // The caller's bytes are all zero by now, so this can succeed only from the stream's own copy.
    EXPECT_EQ(GdipCreateBitmapFromStream(stream, &image), Ok);
    GdipDisposeImage(image);
    // Release returns the references that are left; zero shows that decoding the image kept none
    // on the stream.
    EXPECT_EQ(IStreamRelease(stream), 0u);
}

TEST(GdiplusPng, DecodesOnSeveralThreadsAtOnce) {
    std::vector<uint32_t> picture(300 * 200, 0x80402010u);
    const std::vector<BYTE> png = EncodePng(picture, 300, 200);
    IStream* stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
    constexpr int kThreads = 4;
    GpBitmap* images[kThreads] = {};
    GpStatus statuses[kThreads] = {};
    std::vector<std::thread> threads;
    // `i` is captured by value because the loop goes on changing it. Each thread writes to its own
    // slots of the arrays, so they need no lock. All threads read one stream, so no decode may
    // depend on how far another has read.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { statuses[i] = GdipCreateBitmapFromStream(stream, &images[i]); });
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(statuses[i], Ok);
        UINT w = 0;
        GdipGetImageWidth(images[i], &w);
        EXPECT_EQ(w, 300u);
        GdipDisposeImage(images[i]);
    }
    EXPECT_EQ(IStreamRelease(stream), 0u);
}

// An image is checked when made and decoded when first needed: threads asking
// for its tiles at once all get the same tiles, with the image's pixels.
TEST(GdiplusPng, TilesAreDecodedOnceWhenFirstNeededByAnyThread) {
    constexpr int kWidth = 70, kHeight = 40;  // ragged edge tiles
    // Everything outside x 20 to 65 and y 5 to 29 stays transparent. The picture inside is opaque,
    // so premultiplying changes nothing and the result can be compared with the source directly.
    std::vector<uint32_t> picture(kWidth * kHeight, 0);
    for (int y = 5; y < 30; ++y)
        for (int x = 20; x < 66; ++x) picture[y * kWidth + x] = 0xFF000000u | static_cast<uint32_t>(x * 3 + y);
    const std::vector<BYTE> png = EncodePng(picture, kWidth, kHeight);
    IStream* stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
    GpBitmap* image = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromStream(stream, &image), Ok);
    constexpr int kThreads = 4;
    std::shared_ptr<const TiledPixels> got[kThreads];
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { got[i] = ReadyTiles(*image->pixels); });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(got[0], nullptr);
    // This compares pointers, not contents: a second decode would give equal pixels in another
    // object and fail here.
    for (const auto& tiles : got) EXPECT_EQ(tiles, got[0]) << "one set of tiles, whichever thread decoded first";
    // Filled with 1 rather than 0, so that transparent pixels match only if CopyPixels really
    // writes them.
    std::vector<uint32_t> copied(kWidth * kHeight, 1);
    CopyPixels(*got[0], PixelBox{0, 0, kWidth, kHeight}, copied.data(), kWidth);
    EXPECT_EQ(copied, picture);
    GdipDisposeImage(image);
    IStreamRelease(stream);
}

// Forcing validation decodes the image on the calling thread at once (a thread
// that has just checked images decodes through its checking scratch): the tiles
// are then ready for every drawing thread without another decode.
TEST(GdiplusPng, ForcedValidationDecodesAtOnce) {
    constexpr int kWidth = 90, kHeight = 33;
    std::vector<uint32_t> picture(kWidth * kHeight, 0);
    for (int y = 2; y < 31; ++y)
        for (int x = 7; x < 80; ++x) picture[y * kWidth + x] = 0xFF000000u | static_cast<uint32_t>(x * 5 + y * 7);
    const std::vector<BYTE> png = EncodePng(picture, kWidth, kHeight);
    const std::vector<BYTE> bigger = EncodePng(std::vector<uint32_t>(300 * 200, 0xFF102030u), 300, 200);
    IStream* stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
    IStream* biggerStream = SHCreateMemStream(bigger.data(), static_cast<UINT>(bigger.size()));
    GpBitmap* before = nullptr;  // leaves this thread's checking scratch dirty and bigger than needed
    ASSERT_EQ(GdipCreateBitmapFromStream(biggerStream, &before), Ok);
    GpBitmap* image = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromStream(stream, &image), Ok);
    ASSERT_EQ(GdipImageForceValidation(image), Ok);
    TileSource& source = *image->pixels->source;
    {
        // The state is read under the source's lock, and the block releases it before ReadyTiles
        // works on the same source; a thread cannot take a std::mutex it already holds.
        std::lock_guard<std::mutex> held(source.lock);
        // This comes before the first ReadyTiles call, which would decode the tiles itself and
        // hide a validation that had done nothing.
        ASSERT_EQ(source.state, TileSource::State::Ready);
    }
    const std::shared_ptr<const TiledPixels> tiles = ReadyTiles(*image->pixels);
    EXPECT_EQ(tiles, source.tiles) << "drawing finds the tiles decoded";
    EXPECT_EQ(GdipImageForceValidation(image), Ok);
    // The same pointer as before means the tiles were neither replaced nor decoded into a new set.
    EXPECT_EQ(ReadyTiles(*image->pixels), tiles) << "a second call decodes nothing again";
    std::vector<uint32_t> copied(kWidth * kHeight, 1);
    CopyPixels(*tiles, PixelBox{0, 0, kWidth, kHeight}, copied.data(), kWidth);
    EXPECT_EQ(copied, picture);
    EXPECT_EQ(GdipImageForceValidation(nullptr), InvalidParameter);
    GdipDisposeImage(image);
    GdipDisposeImage(before);
    IStreamRelease(stream);
    IStreamRelease(biggerStream);
}

// 8-bit RGBA written with one row filter (or libpng's own choice per row), the
// image data split over many small chunks, with a text chunk before it.
std::vector<BYTE> WriteFilteredRgba(const std::vector<png_byte>& rgba, int width, int height, int filter,
                                    bool interlaced = false) {
    std::vector<BYTE> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    WriteInto(png, &out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, filter);
    // The compressed data is written out whenever this small buffer is full, so one zlib stream
    // runs across many IDAT chunks and a reader has to join them.
    png_set_compression_buffer_size(png, 64);
    png_text text = {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("test picture");
    // Text set before png_write_info is written with the header, ahead of the image data, so a
    // reader must step over a chunk it does not need for the pixels.
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // The pointers lead into `rgba` itself, at four bytes per pixel, so nothing is copied here.
    for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(GdiplusPng, QuickRgbaWayMatchesThePixelsForEveryRowFilter) {
    constexpr int kWidth = 37, kHeight = 23;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<png_byte> rgba(kWidth * kHeight * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<png_byte>(random());
    // Sixteen bytes are four pixels: offset 3 is the alpha of pixels 0, 4, 8 and so on, and offset
    // 7 below that of pixels 1, 5, 9.
    for (size_t i = 3; i < rgba.size(); i += 16) rgba[i] = 0;    // some fully transparent pixels
    for (size_t i = 7; i < rgba.size(); i += 16) rgba[i] = 255;  // and some opaque ones
    std::vector<uint32_t> expected(kWidth * kHeight);
    for (size_t p = 0; p < expected.size(); ++p) {
        const png_byte* c = &rgba[p * 4];
        // The expected value is worked out separately in floating point and rounded to the
        // nearest: 200 at alpha 128 is 100.39, so 100.
        auto scaled = [&](int v) { return static_cast<uint32_t>(std::lround(v * c[3] / 255.0)); };
        expected[p] = (uint32_t{c[3]} << 24) | (scaled(c[0]) << 16) | (scaled(c[1]) << 8) | scaled(c[2]);
    }
    const struct {
        const char* name;
        int filter;
    } filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},         {"up", PNG_FILTER_UP},
                   {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"mixed", PNG_ALL_FILTERS}};
    for (const auto& f : filters) {
        const std::vector<BYTE> png = WriteFilteredRgba(rgba, kWidth, kHeight, f.filter);
        TiledPixels quick;
        // Called directly, because through the stream function libpng could step in and hide that
        // the quick way had declined.
        ASSERT_TRUE(DecodeRgbaPngDirect(png.data(), png.size(), 16384, &quick)) << f.name;
        ASSERT_EQ(quick.width, kWidth);
        ASSERT_EQ(quick.height, kHeight);
        std::vector<uint32_t> pixels(expected.size());
        CopyPixels(quick, {0, 0, kWidth, kHeight}, pixels.data(), kWidth);
        EXPECT_EQ(pixels, expected) << f.name;
    }

    // Whatever the quick way does not take is left to libpng, with `out` untouched.
    const std::vector<BYTE> good = WriteFilteredRgba(rgba, kWidth, kHeight, PNG_ALL_FILTERS);
    auto damaged = [&](size_t at) {
        std::vector<BYTE> b = good;
        // One flipped bit with the chunk's checksum left alone, so the two no longer agree.
        b[at] ^= 0x01;
        return b;
    };
    const struct {
        const char* name;
        // Each entry breaks one condition of the quick way. The size limit is tested with the good
        // file itself, 37 pixels wide against a limit of 36.
        std::vector<BYTE> bytes;
        uint32_t maxSide;
    } declined[] = {
        {"interlaced", WriteFilteredRgba(rgba, kWidth, kHeight, PNG_ALL_FILTERS, true), 16384},
        {"wider than allowed", good, kWidth - 1},
        {"a checksum off", damaged(good.size() / 2), 16384},
        {"without its end chunk", std::vector<BYTE>(good.begin(), good.end() - 12), 16384},
        {"RGB", WritePng(2, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3, 4, 5, 6}}), 16384},
    };
    for (const auto& c : declined) {
        TiledPixels untouched;
        EXPECT_FALSE(DecodeRgbaPngDirect(c.bytes.data(), c.bytes.size(), c.maxSide, &untouched)) << c.name;
        // A width still at zero shows that nothing was stored before the decoder gave up, so the
        // caller can pass the same object on.
        EXPECT_EQ(untouched.width, 0) << c.name;
    }
    // Nor does libpng take a text chunk with a wrong checksum.
    std::vector<BYTE> badText = good;
    for (size_t at = 8; at + 12 <= badText.size(); at += 12 + BigEndian(&badText[at]))
        if (std::memcmp(&badText[at + 4], "tEXt", 4) == 0) badText[at + 8] ^= 0x01;
    // This goes through the whole stream path, so it shows that both decoders refuse the file.
    const Decoded refused = Decode(badText);
    EXPECT_EQ(refused.status, InvalidParameter);
    EXPECT_EQ(refused.image, nullptr);
}

}  // namespace
