/*
 * Gives the linker a definition of the GDI+ flat calls and of the two memory stream functions. The
 * GpStatus functions return the zero status, which is Ok in GDI+, so callers carry on as if the
 * work had been done. No object is created, no setting is remembered and no pixel is drawn. Output
 * pointers are not written either, so what a caller sees after a create or get call is the value
 * it put there itself.
 */
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "platform/gdiplus.h"
// Null is also the failure result of the function in gdiplus_stream.cpp, so a caller that tests
// the stream takes its error path here.
IStream* SHCreateMemStream(const BYTE* bytes, UINT size) { return {};}
// Returns 0, the count that means the last reference is gone, although nothing is counted or
// freed.
ULONG IStreamRelease(IStream* stream) { return {};}
// The status reads as a successful start, but *token is not written. The value the caller
// initialised it with is what later reaches GdiplusShutdown, which ignores it.
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output) { return {};}
void GdiplusShutdown(ULONG_PTR token) {}
// Ok does not mean that *bitmap is valid here: it keeps its earlier value. Only a caller that set
// it to null first can tell that no image exists.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) { return {};}
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) { return {};}
GpStatus GdipDisposeImage(GpImage* image) { return {};}
// A caller that starts with a width of 0 still has 0 after the Ok status, so a scale worked out by
// dividing by it would have no usable value.
GpStatus GdipGetImageWidth(GpImage* image, UINT* width) { return {};}
GpStatus GdipGetImageHeight(GpImage* image, UINT* height) { return {};}
// *graphics keeps its earlier value. The drawing calls below never dereference their graphics
// argument, so null passes through them unnoticed.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) { return {};}
GpStatus GdipDeleteGraphics(GpGraphics* graphics) { return {};}
GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit) { return {};}
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) { return {};}
GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) { return {};}
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) { return {};}
// *mode is not written, so a caller that reads the mode, changes it and puts it back is passing
// round its own initial value.
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) { return {};}
// *state is left alone, and GdipRestoreGraphics ignores the state it is given, so the pair matches
// whatever the variable holds.
GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) { return {};}
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) { return {};}
// No matrix is kept, so the scale, translate and rotate calls have nothing to combine and the
// order argument has no effect.
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) { return {};}
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy,
                                     GpMatrixOrder order) { return {};}
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL degrees, GpMatrixOrder order) { return {};}
GpStatus GdipResetWorldTransform(GpGraphics* graphics) { return {};}
// The six elements stay as the caller left them. They are not set to the identity, which would be
// 1, 0, 0, 1, 0, 0.
GpStatus GdipGetWorldTransformElements(GpGraphics* graphics, REAL elements[6]) { return {};}
GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) { return {};}
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) { return {};}
GpStatus GdipResetClip(GpGraphics* graphics) { return {};}
// *path is not written. The path calls that follow accept any handle, because none of them looks
// at it.
GpStatus GdipCreatePath(GpFillMode fillMode, GpPath** path) { return {};}
GpStatus GdipDeletePath(GpPath* path) { return {};}
GpStatus GdipStartPathFigure(GpPath* path) { return {};}
GpStatus GdipClosePathFigure(GpPath* path) { return {};}
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) { return {};}
GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) { return {};}
// Neither points nor count is examined, so a null array or a count of 0 gets the same Ok as a real
// line.
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) { return {};}
GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) { return {};}
GpStatus GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) { return {};}
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) { return {};}
GpStatus GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count) { return {};}
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) { return {};}
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) { return {};}
GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush) { return {};}
// The rectangle is not read, so an empty one gets the same Ok as any other, and *brush keeps its
// earlier value.
GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB colour1, ARGB colour2, REAL angle,
                                               BOOL isAngleScalable, GpWrapMode wrap, GpLineGradient** brush) { return {};}
GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB colour1, ARGB colour2, REAL angle,
                                              BOOL isAngleScalable, GpWrapMode wrap, GpLineGradient** brush) { return {};}
// There is nothing to free, so deleting null or the same handle twice also returns Ok.
GpStatus GdipDeleteBrush(GpBrush* brush) { return {};}
GpStatus GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen) { return {};}
GpStatus GdipDeletePen(GpPen* pen) { return {};}
// The abort callback is never called, so a caller cannot count on it for progress or for
// cancelling.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx,
                               REAL sy, REAL sw, REAL sh, GpUnit srcUnit, const GpImageAttributes* attributes,
                               DrawImageAbort abort, void* abortData) { return {};}
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy,
                                INT sw, INT sh, GpUnit srcUnit, const GpImageAttributes* attributes,
                                DrawImageAbort abort, void* abortData) { return {};}
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) { return {};}
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) { return {};}
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) { return {};}
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) { return {};}
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) { return {};}
GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count, GpFillMode mode) { return {};}
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) { return {};}
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) { return {};}
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) { return {};}
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) { return {};}
GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) { return {};}
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) { return {};}
GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) { return {};}
GpStatus GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) { return {};}
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                        REAL x4, REAL y4) { return {};}
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                         INT y4) { return {};}
GpStatus GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) { return {};}
