// The figure rig: jointed, shaded figures posed by keyframes and rendered into
// sprite sheets. The fighters use it, and so can every other figure of the game
// (the women, the attendant, the embrace).
//
// The pieces, in the order a picture is made:
//   1. Proportions + Pose  -> SolvePose -> Joints   (forward kinematics for the
//      spine, head and near arm; two-bone IK for the far arm and both legs)
//   2. PoseKey tracks      -> SamplePoses            (keyframes eased into frames)
//   3. PaintPart per body part, back to front, on the figure's own transparent
//      surface: gradient toward the light, core shadow, lit edge, details,
//      outline, and a contact shadow that falls only on parts already drawn
//   4. FinishFigure on the finished picture: per-pixel rim light from the
//      outline, dark outer contour, warm glow
//   5. Sheet helpers: crop frames into cells, check anchors, write a contact
//      sheet for review
//
// Conventions
// - Coordinates are pixels of a design frame: x to the right, y down.
// - A figure is posed facing +x ("forward"). A painter that wants it facing
//   left mirrors the drawing and passes the light mirrored (see LightFor).
// - Angles are directions in degrees: 0 points forward (+x), 90 straight down,
//   -90 straight up, 180 backward. Rotating by a positive angle turns
//   clockwise on screen.
// - "Near" limbs are on the viewer's side, "far" limbs behind the body.
// Everything here is deterministic: no clocks, no unseeded randomness.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace rig {

// ------------------------------------------------------------------ geometry

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }

float Length(Vec2 v);
Vec2 Normalized(Vec2 v);                            // zero stays zero
Vec2 Dir(float degrees);                            // unit vector of a direction
float AngleOf(Vec2 v);                              // direction of v in degrees
Vec2 Rotate(Vec2 v, float degrees);                 // about the origin
Vec2 RotateAbout(Vec2 p, Vec2 centre, float degrees);
Vec2 Perp(Vec2 v);                                  // v turned by +90 degrees

float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float SmoothStep(float t);                          // 3t^2 - 2t^3 on [0, 1]
float EaseIn(float t);                              // t^2
float EaseOut(float t);                             // 1 - (1 - t)^2

// A local coordinate frame: (a, b) -> origin + x * a + y * b. Parts are drawn
// in frames that follow their bones (x along "forward", y along "down").
struct Frame2 {
    Vec2 origin, x{1, 0}, y{0, 1};
    Vec2 operator()(float a, float b) const { return origin + x * a + y * b; }
};
// The frame of a bone or body whose "up" points along `upDegrees`: y points
// opposite (down the body) and x forward (up turned by +90 degrees).
Frame2 UprightFrame(Vec2 origin, float upDegrees, float scale = 1);

// Appends a smooth curve through `points` (Catmull-Rom turned into Bezier
// segments) to the current path as a new sub-path; a closed curve joins the
// last point back to the first.
void AppendSmoothPath(cairo_t* cr, const std::vector<Vec2>& points, bool closed);
// Appends a tapered capsule from a (half width ra) to b (half width rb).
void AppendCapsule(cairo_t* cr, Vec2 a, Vec2 b, float ra, float rb);

// ------------------------------------------------------------------ skeleton

// Bone lengths and joint offsets of one figure, in design pixels.
struct Proportions {
    float spine = 80;          // pelvis to the base of the neck
    float neck = 22;           // base of the neck to the head's centre
    float shoulderDrop = 10;   // shoulders below the base of the neck, along the spine
    float shoulderBack = 3;    // shoulders behind the spine line
    Vec2 farShoulderShift{-4, -1};  // far shoulder relative to the near one, torso frame (x forward)
    float upperArm = 50, forearm = 46;
    float hand = 6;            // wrist to the centre of the grip
    float thigh = 74, shin = 72;
    Vec2 farHipShift{-3, -2};  // far hip relative to the near one, pelvis frame
    float ankleHeight = 13;    // ankle above the sole of a flat foot
    float toe = 30;            // ankle to toe tip along the sole
    float heel = 9;            // ankle to heel along the sole
};

// One pose: a handful of joint angles and goals. Every field is a float or a
// Vec2, so poses blend field by field.
struct Pose {
    Vec2 pelvis{160, 170};     // hip joint in the frame
    float turn = 0;            // whole-body rotation about the pelvis, applied after
                               // solving (falls, rolls); ankle goals rotate with it
    float yaw = 0;             // turning about the vertical axis: 0 profile facing
                               // forward, 90 face-on, 180 profile facing backward
    float spine = -90;         // direction pelvis -> base of the neck
    float head = -90;          // direction base of the neck -> head centre
    float nearUpperArm = 80;   // direction shoulder -> elbow
    float nearForearm = 30;    // direction elbow -> wrist
    float held = -60;          // direction of the item in the near hand, grip -> tip
    float farGrip = 0;         // 0: far hand goes to farHand; 1: it holds the near
                               // hand's item gripSpacing behind the near hand
    float gripSpacing = 14;
    Vec2 farHand{150, 200};    // far hand goal (frame pixels, before `turn`)
    float farElbow = 1;        // bend of the far arm: +1 elbow on the clockwise side
                               // of shoulder -> hand (down for a forward reach)
    Vec2 nearAnkle{178, 303};  // ankle goals (frame pixels, before `turn`)
    Vec2 farAnkle{138, 303};
    float nearFoot = 0;        // foot pitch in degrees, + lifts the heel (toe down)
    float farFoot = 0;
    float breath = 0;          // 0..1 chest swell
    float heldBehind = 0;      // >= 0.5: the held item is drawn behind the body
    float aux[4] = {0, 0, 0, 0};  // free channels a painter gives meaning to
};

// Solved joint positions in the frame (after `turn`; `yaw` is left to the painter).
struct Joints {
    Vec2 pelvis, neck, head;           // neck = base of the neck, head = head centre
    float spineDir = -90, headDir = -90;
    Vec2 nearShoulder, nearElbow, nearWrist;
    Vec2 farShoulder, farElbow, farWrist;
    Vec2 nearHip, nearKnee, nearAnkle, nearHeel, nearToe;
    Vec2 farHip, farKnee, farAnkle, farHeel, farToe;
    float nearFootDir = 0, farFootDir = 0;  // direction heel -> toe
    float heldDir = -60;               // direction of the held item, grip -> tip
    Vec2 grip;                         // where the near hand holds the item
    bool farArmReached = true;         // false when a goal was out of reach
    bool nearLegReached = true, farLegReached = true;
};

// Two-bone IK: places `mid` and `end` for a chain root-mid-end with the given
// bone lengths so that `end` reaches `goal` (or points at it when too far).
// bend > 0 puts the middle joint on the clockwise side of root -> goal (an
// elbow below an arm reaching forward); bend < 0 on the other side (a knee in
// front of a leg reaching down). Returns false when the goal was out of reach.
bool SolveTwoBoneIk(Vec2 root, Vec2 goal, float upper, float lower, float bend, Vec2& mid, Vec2& end);

// Forward kinematics for the spine, head and near arm; IK for the far arm
// (elbow down) and the legs (knees forward); then `turn` about the pelvis.
Joints SolvePose(const Proportions& body, const Pose& pose);

// ------------------------------------------------------------------ keyframes

enum class KeyMotion {
    Flow,  // the motion passes through this key without stopping
    Stop,  // the motion comes to rest at this key (eases out of and into it)
};

struct PoseKey {
    float time;                // seconds, or any unit shared by the track
    Pose pose;
    KeyMotion motion = KeyMotion::Flow;
};

// Blends two poses field by field (t = 0 gives a, 1 gives b).
Pose MixPoses(const Pose& a, const Pose& b, float t);

// Samples a track of keys (sorted by time) with a smooth cubic through the keys.
// With loopLength > 0 the track repeats with that period (the first key follows
// the last); otherwise times outside the keys hold the first or last pose.
Pose SamplePoses(const std::vector<PoseKey>& keys, float time, float loopLength = 0);

// ------------------------------------------------------------------ colour and shading

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..1
};
Rgb MixRgb(Rgb a, Rgb b, float t);
Rgb ScaleRgb(Rgb c, float s);
Rgb RgbBytes(int r, int g, int b);

// The evening grade: light colours turn warm (fire light), dark ones violet
// (dusk). `brightness` is the shading level, -1 deep shadow .. +1 highlight.
Rgb EveningGrade(Rgb colour, float brightness);

// The tones a part is painted with, all graded for the evening.
struct Material {
    Rgb deep;     // core shadow
    Rgb shade;    // side away from the light
    Rgb base;     // body colour
    Rgb lit;      // side toward the light
    Rgb shine;    // highlight band and lit edge
    Rgb line;     // outline
    float gloss;  // 0 matte (cloth, leather) .. 1 polished steel
};
// Builds the tones from one base colour. Polished materials get a brighter
// band and a sharp dark line in the middle of their gradient.
Material MakeMaterial(Rgb base, float gloss);

// Direction toward the key light in the figure's own (posed) coordinates.
struct Light {
    Vec2 toward{-0.6f, -0.8f};  // unit vector toward the light
    float coreShift = 4.0f;     // how far the core shadow reaches in, pixels
    float edgeShift = 1.6f;     // width of the lit edge, pixels
};
// The scene's key light (the left fire bowl, high) for a figure painted with
// the given facing (+1 forward is +x on screen, -1 mirrored).
Light LightFor(int facing);

enum class ShadeKind {
    Plate,  // gradient along the light across the part (helmets, plates, cloth)
    Limb,   // a band across a limb's axis: lit side, dark core line, reflected edge
};

struct PartStyle {
    ShadeKind kind = ShadeKind::Plate;
    Vec2 axisFrom, axisTo;       // Limb: the limb's axis
    float halfWidth = 10;        // Limb: half its width across the axis
    float contactShadow = 0.38f; // opacity of the shadow cast on parts already drawn (0: none)
    Vec2 shadowOffset{0, 0};     // where that shadow falls; zero: away from the light
    float outline = 1.25f;       // outline width, pixels (0: none)
    float core = 1;              // strength of the core shadow (0: none)
    float edge = 1;              // strength of the lit edge (0: none)
};

// Paints the current path of `cr` as one part and clears the path. Start each
// part's path with cairo_new_sub_path (or move_to). `details` (optional) draws
// markings clipped to the part before the outline goes on.
void PaintPart(cairo_t* cr, const Material& material, const PartStyle& style, const Light& light,
               const std::function<void()>& details = {});

// Sets a Cairo source colour (optionally with opacity).
void SetColour(cairo_t* cr, Rgb c, float alpha = 1);

// ------------------------------------------------------------------ finishing

// Light that catches the figure's edges, in screen coordinates of the picture.
struct RimLight {
    Vec2 toward;      // unit vector from the figure toward the light
    Rgb colour;
    float strength;   // 0..1 at the very edge
    float depth;      // pixels the light reaches in from the edge
};

struct FinishStyle {
    std::vector<RimLight> rims;
    Rgb contour;          // dark outer contour stamped around the figure
    float contourWidth;   // pixels
    Rgb glow;             // blurred warm glow outside the lit edges
    float glowStrength;   // 0..1
    int glowRadius;       // pixels
};
// The fire-lit evening: warm from behind-left, weaker warm from the right,
// cool from the sky, a warm glow and a near-black contour.
FinishStyle EveningFinish();

// Finishes a figure painted on a transparent ARGB32 surface: rim light per pixel
// from the finished outline, the outer contour, then the glow. Works only inside
// the figure's bounding box.
void FinishFigure(cairo_surface_t* figure, const FinishStyle& style);

// ------------------------------------------------------------------ pictures and sheets

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// A transparent ARGB32 surface (owned by the caller: cairo_surface_destroy).
cairo_surface_t* NewPicture(int width, int height);
// Alpha 0..255 at a pixel (0 outside the surface).
int AlphaAt(cairo_surface_t* picture, int x, int y);
// The smallest box holding every pixel with alpha >= minAlpha, searched within
// `within` (whole picture when empty).
Box OpaqueBounds(cairo_surface_t* picture, int minAlpha, Box within = {});
// Pixels with alpha >= minAlpha outside `keep`.
int CountOpaqueOutside(cairo_surface_t* picture, Box keep, int minAlpha);

// A grid of equal cells, filled cell by cell.
struct Sheet {
    cairo_surface_t* surface = nullptr;
    int columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;
};
Sheet NewSheet(int columns, int rows, int cellWidth, int cellHeight);
void FreeSheet(Sheet& sheet);
// Copies the box `from` (x, y, cell size) of a picture into cell `cell`
// (column cell % columns, row cell / columns); parts of the box outside the
// picture stay transparent.
void PlaceCell(Sheet& sheet, int cell, cairo_surface_t* picture, int fromX, int fromY);
// The pixel box of a cell in the sheet (for drawing into it with Cairo).
Box CellBox(const Sheet& sheet, int cell);

// A named point in a cell, for checks and the contact sheet.
struct Anchor {
    int cell;
    Vec2 at;          // cell pixels
    std::string label;
};

// Check that an anchor lies on the picture: the pixel under it (or, with
// radius > 0, the most opaque pixel within that radius) has alpha >= minAlpha.
// On failure prints a message naming `what` and returns false.
bool CheckAnchorOnPicture(const Sheet& sheet, const Anchor& anchor, int minAlpha, int radius, const std::string& what);

// Writes a review picture of a sheet: the cells on a dusk background with grid
// lines, each cell's index, and every anchor as a labelled cross. `floorY` (in
// cell pixels, negative for none) draws the floor line in every cell.
bool WriteContactSheet(const Sheet& sheet, const std::vector<Anchor>& anchors, float floorY, const std::string& path);

// ------------------------------------------------------------------ part census and sheet checks

// While a census is open on this thread, PaintPart fills each part flat and
// without anti-aliasing in the colour of the current census part (1..254), so
// the finished picture tells how much of every part can be seen. A painter
// marks its parts with SetCensusPart (ignored while no census is open).
void OpenPartCensus(int part = 0);
void SetCensusPart(int part);
void ClosePartCensus();
// PaintPart's census fill: false when no census is open.
bool PaintCensusPart(cairo_t* cr, cairo_path_t* path);
// Pixels of each census part 0..parts-1 within a box of a census picture.
std::vector<int> CountCensus(cairo_surface_t* picture, Box within, int parts);

// Per cell, the census count of each part.
using PartAreas = std::vector<std::vector<int>>;
struct PartAreaRules {
    std::vector<std::string> names;     // by part; part 0 is the background
    std::vector<int> minArea;           // by part: fewer pixels fail in any cell (empty: no floor)
    float fraction = 0.4f;              // a part below this share of both neighbours vanished
    int minNeighbourArea = 150;         // neighbours smaller than this prove nothing
    bool loops = false;                 // the last cell is followed by the first
    std::function<bool(int part, int cell)> allowed;  // the content asks for this part to shrink here
};
// Fails (with a message per finding) where a part dips below a fraction of
// both neighbours' areas (it vanishes for a cell) or below its floor (it is
// gone or a stub for a cell or more).
bool CheckPartAreas(const PartAreas& areas, const PartAreaRules& rules, const std::string& what);

enum CellEdge : unsigned { kLeftEdge = 1, kTopEdge = 2, kRightEdge = 4, kBottomEdge = 8 };
// A pixel at least this opaque on a cell's edge shows the figure cut there.
constexpr int kEdgeAlpha = 48;
// Fails where a pixel with alpha >= kEdgeAlpha lies within `margin` pixels of a
// cell's edge, except on the edges `cutEdges` (optional) says the cell is cut at.
bool CheckCellBorders(const Sheet& sheet, const std::function<unsigned(int cell)>& cutEdges, const std::string& what,
                      int margin = 1);

}  // namespace rig
