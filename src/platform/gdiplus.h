// GDI+ (flat interface): images decoded from memory streams, graphics on a
// device context, world transforms, saved states, clip paths, paths, brushes,
// pens and drawing. Implemented over Cairo.
//
// Who calls what, and when:
// - The entry point (app) calls GdiplusStartup before the window exists and
//   GdiplusShutdown after every image is disposed.
// - Asset loading (app) wraps each PNG resource in SHCreateMemStream and calls
//   GdipCreateBitmapFromStream / GdipGetImageWidth / GdipGetImageHeight.
// - Frame composition (render) creates one GpGraphics per frame on the back
//   buffer DC with GdipCreateFromHDC, sets it up, draws every layer and deletes
//   it; brushes, pens and paths live only within one drawing call.
//
// Drawing calls are recorded, with GDI's own drawing on the same pixels, and
// put on the DC's pixels when they are next needed (read back, blitted, the DC
// freed), in horizontal strips drawn on a few threads. A graphics takes the DC's mapping and clip as they are when
// it is created. "High-quality bicubic" interpolation is bilinear filtering of
// sprite cells that carry their own edge pixels around them, taken from
// box-filtered half-size copies when the picture is shrunk below 0.75.
//
// Semantics the renderers rely on: transforms are kept in single precision and
// prepended by default (each call works in the coordinates of the earlier ones;
// a negative scale mirrors); save/restore nest and bring back transform, clip,
// smoothing and the other modes; clip paths intersect in their own fill mode
// and clip whole pixels (a pixel is in when its centre is);
// pens are in world units (they scale with the transform); ellipses are not
// anti-aliased unless SmoothingModeAntiAlias is set; a source rectangle never
// takes pixels from outside itself (no bleeding from a neighbouring cell). Every
// call returns a status; a null object gives InvalidParameter and draws nothing.
#pragma once

#include "platform/win_types.h"

using REAL = float;
using ARGB = DWORD;  // 0xAARRGGBB
using GraphicsState = UINT;

enum GpStatus : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};
using Status = GpStatus;

enum GpUnit : int { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
enum GpMatrixOrder : int { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum GpFillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };
enum CombineMode : int { CombineModeReplace = 0, CombineModeIntersect = 1 };
enum GpWrapMode : int { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeClamp = 4 };
enum InterpolationMode : int {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum PixelOffsetMode : int {
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};
enum SmoothingMode : int {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

struct GpPointF {
    REAL X, Y;
};
struct GpPoint {
    INT X, Y;
};
struct GpRectF {
    REAL X, Y, Width, Height;
};
struct GpRect {
    INT X, Y, Width, Height;
};

// Opaque objects of the layer.
struct GpGraphics;
struct GpImage;
struct GpPath;
struct GpBrush;
struct GpPen;
struct GpImageAttributes;
using GpBitmap = GpImage;
using GpSolidFill = GpBrush;
using GpLineGradient = GpBrush;
using DrawImageAbort = BOOL (*)(void*);

// ---- Memory streams ----------------------------------------------------------------
// A reference-counted copy of some bytes. An image decodes all of it at creation
// and keeps no reference to it (the game keeps its streams anyway).
struct IStream;
IStream* SHCreateMemStream(const BYTE* bytes, UINT size);
ULONG IStreamRelease(IStream* stream);  // returns the remaining reference count

// ---- Start-up --------------------------------------------------------------------
struct GdiplusStartupInput {
    uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

// ---- Images ----------------------------------------------------------------------
// Decodes a PNG (with alpha) from the stream. Fails with a status for anything
// that is not a complete, valid PNG: UnknownImageFormat when it is no PNG at all,
// InvalidParameter when it is damaged or truncated, OutOfMemory; *bitmap is null
// then. Thread-safe: the loader decodes its images on several threads at once.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
// Has the image's pixels decoded when it returns (an image is otherwise decoded
// behind the title or when first drawn): on the calling thread, unless they are
// decoded already or another caller is decoding them. Ok, or OutOfMemory. Unlike
// a first draw it does not set off the decoding of the other images.
GpStatus GdipImageForceValidation(GpImage* image);

// ---- Graphics --------------------------------------------------------------------
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);

// ---- World transform (single precision) ---------------------------------------------
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order = MatrixOrderPrepend);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy,
                                     GpMatrixOrder order = MatrixOrderPrepend);
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL degrees, GpMatrixOrder order = MatrixOrderPrepend);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
// The current transform as m11, m12, m21, m22, dx, dy (for tests and tools).
GpStatus GdipGetWorldTransformElements(GpGraphics* graphics, REAL elements[6]);

// ---- Clip ------------------------------------------------------------------------
GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode);
GpStatus GdipResetClip(GpGraphics* graphics);

// ---- Paths -----------------------------------------------------------------------
GpStatus GdipCreatePath(GpFillMode fillMode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipStartPathFigure(GpPath* path);
GpStatus GdipClosePathFigure(GpPath* path);
GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
GpStatus GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);

// ---- Brushes and pens ------------------------------------------------------------
GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush);
// A linear gradient over an integer rectangle; at 90 degrees the first colour
// is at the top edge and the second at the bottom edge. Outside the rectangle
// the gradient repeats with the wrap mode (tile).
GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB colour1, ARGB colour2, REAL angle,
                                               BOOL isAngleScalable, GpWrapMode wrap, GpLineGradient** brush);
GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB colour1, ARGB colour2, REAL angle,
                                              BOOL isAngleScalable, GpWrapMode wrap, GpLineGradient** brush);
GpStatus GdipDeleteBrush(GpBrush* brush);
// A pen of `width` world units (unit UnitWorld); it scales with the transform.
GpStatus GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);

// ---- Drawing ---------------------------------------------------------------------
// Draws the pixel source rectangle (srcUnit UnitPixel) into the destination
// rectangle in world units. A negative destination width or height mirrors.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx,
                               REAL sy, REAL sw, REAL sh, GpUnit srcUnit, const GpImageAttributes* attributes,
                               DrawImageAbort abort, void* abortData);
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy,
                                INT sw, INT sh, GpUnit srcUnit, const GpImageAttributes* attributes,
                                DrawImageAbort abort, void* abortData);
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count, GpFillMode mode);
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                        REAL x4, REAL y4);
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                         INT y4);
