#include "SkinZones.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

// The template is a relief lit from the upper left: a raised outer bevel, a brushed bezel crossed
// by one diagonal highlight, and a recess sunk eight cells deep around the face. Values are built
// in double precision and rounded once at the end; 128 shows the body colour unchanged.

namespace dorvinex::skin {

namespace {

constexpr int lastRow = templateRows - 1;       // 236
constexpr int lastColumn = templateColumns - 1; // 411

// Outer bevel: top rows 0..5, left columns 0..8, right columns 403..411, bottom rows 229..236.
constexpr int topBevelEnd = 5;
constexpr int leftBevelEnd = 8;
constexpr int rightBevelStart = 403;
constexpr int bottomBevelStart = 229;

// Edge lines between bevel and surface.
constexpr int topEdge = 6;
constexpr int leftEdge = 9;
constexpr int rightEdge = 402;
constexpr int bottomEdge = 228;

// Recess walls, outer edges included.
constexpr int recessTop = 35;
constexpr int recessLeft = 49;
constexpr int recessRight = 360;
constexpr int recessBottom = 202;
constexpr int topWallDepth = 8;
constexpr int leftWallDepth = 8;
constexpr int rightWallDepth = 8;
constexpr int bottomWallDepth = 7;

// Face, edges included.
constexpr int faceTop = 43;
constexpr int faceLeft = 57;
constexpr int faceRight = 352;
constexpr int faceBottom = 195;

struct Point {
    double x;
    double y;
};

// Linear through the points (x ascending), held level before the first and after the last.
double polyline(std::span<const Point> points, double x) {
    if (x <= points.front().x) {
        return points.front().y;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        if (x <= points[i].x) {
            const Point a = points[i - 1];
            const Point b = points[i];
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return points.back().y;
}

double polyline(std::initializer_list<Point> points, double x) {
    return polyline(std::span<const Point>(points.begin(), points.size()), x);
}

// Value of the bezel by horizontal distance from the highlight: steep and then level at 128 on
// the left, falling evenly on the right.
constexpr Point highlightProfile[] = {
    {-183, 128}, {-173, 129}, {-153, 131}, {-133, 134}, {-113, 138}, {-93, 146},
    {-73, 157},  {-53, 174},  {-33, 197},  {-13, 228},  {0, 254},    {7, 251},
    {57, 227},   {107, 203},  {157, 179},  {207, 155},  {257, 133},
};

double profileAt(double d) {
    const Point last = highlightProfile[std::size(highlightProfile) - 1];
    const Point beforeLast = highlightProfile[std::size(highlightProfile) - 2];
    if (d > last.x) {
        // The bottom right corner reaches a little past the table; keep falling at its slope.
        return last.y + (last.y - beforeLast.y) / (last.x - beforeLast.x) * (d - last.x);
    }
    return polyline(highlightProfile, d);
}

// Column of the highlight line in row r: column 297.4 in row 0, about 136 in row 236.
double highlightColumn(double r) {
    return 297.4 - 0.684 * r;
}

double bezelAt(int r, int c) {
    return profileAt(c - highlightColumn(r));
}

// How far up the highlight profile a cell is: 0 on the level left part, 1 on the highlight.
double litShare(int r, int c) {
    return (bezelAt(r, c) - 128) / (254 - 128);
}

double mean(double a, double b) {
    return (a + b) / 2;
}

// Outer bevel sides.

double topBevel(int r) {
    constexpr double values[] = {220, 221, 222, 222, 223, 224};
    return values[r];
}

// Column 0 is the frame's outer edge line and runs the full height, corners included.
double leftOuterEdge(int r) {
    if (r <= 99) {
        return 193;
    }
    if (r <= 139) {
        return 192;
    }
    if (r <= 176) {
        return 191;
    }
    return r <= 234 ? 200 : 197;
}

double leftBevel(int r, int c) {
    if (c == 0) {
        return leftOuterEdge(r);
    }
    // Lighter toward the inside; a little darker downward, three units over the height.
    constexpr double atMiddleRow[] = {184, 185, 185, 186, 186, 187, 187, 187};
    return atMiddleRow[c - 1] + 3.0 * (119 - r) / lastRow;
}

double rightBevel(int c) {
    constexpr double values[] = {55, 54, 53, 52, 52, 51, 51, 51, 51};
    return values[c - rightBevelStart];
}

double bottomBevel(int r, int c) {
    if (r == bottomBevelStart) {
        return c < 114 ? polyline({{leftEdge, 54}, {113, 43}}, c) : 34;
    }
    constexpr double values[] = {33, 32, 31, 30, 30, 30, 30};
    return values[r - bottomBevelStart - 1];
}

// A bevel corner is mitred along the line from the template's corner to the bevel's inner
// corner. mitre > 0 puts a cell on the horizontal (top or bottom) side; cells the line crosses
// take the mean of both sides.
double mitred(double mitre, double horizontal, double vertical) {
    if (mitre > 0.5) {
        return horizontal;
    }
    if (mitre < -0.5) {
        return vertical;
    }
    return mean(horizontal, vertical);
}

double outerBevel(int r, int c) {
    const double y = r + 0.5;
    const double x = c + 0.5;
    const bool top = r <= topBevelEnd;
    const bool bottom = r >= bottomBevelStart;
    const bool left = c <= leftBevelEnd;
    const bool right = c >= rightBevelStart;
    const double topDepth = topBevelEnd + 1;                     // 6 rows
    const double bottomDepth = templateRows - bottomBevelStart;  // 8 rows
    const double leftDepth = leftBevelEnd + 1;                   // 9 columns
    const double rightDepth = templateColumns - rightBevelStart; // 9 columns

    if (left && c == 0) {
        return leftOuterEdge(r);
    }
    if (top && left) {
        return mitred(x - y * leftDepth / topDepth, topBevel(r), leftBevel(r, c));
    }
    if (top && right) {
        return mitred(templateColumns - y * rightDepth / topDepth - x, topBevel(r), rightBevel(c));
    }
    if (bottom && left) {
        return mitred(x - (templateRows - y) * leftDepth / bottomDepth, bottomBevel(r, c),
                      leftBevel(r, c));
    }
    if (bottom && right) {
        return mitred(templateColumns - (templateRows - y) * rightDepth / bottomDepth - x,
                      bottomBevel(r, c), rightBevel(c));
    }
    if (top) {
        return topBevel(r);
    }
    if (bottom) {
        return bottomBevel(r, c);
    }
    return left ? leftBevel(r, c) : rightBevel(c);
}

// Edge lines.

// Row 6 catches the light: 200 where the bezel is level, 229 on the highlight, 222 at the right.
double topEdgeLine(int c) {
    const double highlight = highlightColumn(topEdge);
    if (c <= highlight) {
        return 200 + 29 * litShare(topEdge, c);
    }
    return polyline({{highlight, 229}, {rightEdge, 222}}, c);
}

double leftEdgeLine(int r) {
    return r <= 121 ? 150 : polyline({{122, 146}, {bottomEdge, 142}}, r);
}

double rightEdgeLine(int r) {
    return polyline({{topEdge + 1, 112}, {119, 84}, {bottomEdge, 63}}, r);
}

// Row 228 follows the bezel, then turns into a shadow from column 234 on.
double bottomEdgeLine(int c) {
    return c <= 233 ? bezelAt(bottomEdge, c) : polyline({{234, 200}, {rightEdge - 1, 107}}, c);
}

// Recess walls: top and left in shadow, right and bottom lit.

double topWall(int r, int c) {
    if (r == recessTop) {
        // The upper edge: about 22 where the bezel is level, rising slowly and then steeply to
        // 69 on the highlight, then falling to 59 at the right.
        const double highlight = highlightColumn(recessTop);
        if (c <= highlight) {
            return 22 + 47 * std::pow(litShare(recessTop, c), 1.67);
        }
        return polyline({{highlight, 69}, {recessRight, 59}}, c);
    }
    constexpr double values[] = {33, 32, 31, 30, 30, 21, 16};
    return values[r - recessTop - 1];
}

double leftWall(int r, int c) {
    if (c == recessLeft) {
        return r < 119 ? 63 : 51;
    }
    constexpr double values[] = {44, 47, 49, 52, 55, 58, 62};
    return values[c - recessLeft - 1];
}

double rightWall(int r, int c) {
    if (c == recessRight - rightWallDepth + 1) {
        return polyline({{recessTop, 189}, {119, 198}, {recessBottom, 199}}, r);
    }
    if (c == recessRight) {
        return polyline({{recessTop, 166}, {119, 151}, {recessBottom, 150}}, r);
    }
    // Columns 354..359: each rises by 9 from top to bottom.
    constexpr double atTop[] = {157, 154, 152, 149, 146, 143};
    const int first = recessRight - rightWallDepth + 2;
    return atTop[c - first] + 9.0 * (r - recessTop) / (recessBottom - recessTop);
}

double bottomWall(int r, int c) {
    const int first = recessBottom - bottomWallDepth + 1; // 196, next to the face
    if (r == first) {
        return c <= 99 ? 219 : 226;
    }
    if (r == recessBottom) {
        return 175 + 19 * litShare(recessBottom, c);
    }
    constexpr double values[] = {195, 194, 192, 190, 188};
    return values[r - first - 1];
}

// A recess cell belongs to the wall whose outer edge is nearest; where two walls are equally
// near, the 45 degree corner line runs through the cell and it takes the mean of both.
double recess(int r, int c) {
    const int topDepth = r - recessTop;
    const int bottomDepth = recessBottom - r;
    const int leftDepth = c - recessLeft;
    const int rightDepth = recessRight - c;

    constexpr int none = 1000;
    int horizontalDepth = none;
    double horizontal = 0;
    if (topDepth < topWallDepth) {
        horizontalDepth = topDepth;
        horizontal = topWall(r, c);
    } else if (bottomDepth < bottomWallDepth) {
        horizontalDepth = bottomDepth;
        horizontal = bottomWall(r, c);
    }
    int verticalDepth = none;
    double vertical = 0;
    if (leftDepth < leftWallDepth) {
        verticalDepth = leftDepth;
        vertical = leftWall(r, c);
    } else if (rightDepth < rightWallDepth) {
        verticalDepth = rightDepth;
        vertical = rightWall(r, c);
    }
    assert(horizontalDepth != none || verticalDepth != none);
    if (horizontalDepth < verticalDepth) {
        return horizontal;
    }
    if (verticalDepth < horizontalDepth) {
        return vertical;
    }
    return mean(horizontal, vertical);
}

bool inFace(int r, int c) {
    return r >= faceTop && r <= faceBottom && c >= faceLeft && c <= faceRight;
}

bool inRecess(int r, int c) {
    return r >= recessTop && r <= recessBottom && c >= recessLeft && c <= recessRight;
}

double cellValue(int r, int c) {
    if (r <= topBevelEnd || r >= bottomBevelStart || c <= leftBevelEnd || c >= rightBevelStart) {
        return outerBevel(r, c);
    }
    if (r == topEdge) {
        return topEdgeLine(c);
    }
    if (c == leftEdge) {
        return leftEdgeLine(r);
    }
    if (c == rightEdge) {
        return rightEdgeLine(r);
    }
    if (r == bottomEdge) {
        return bottomEdgeLine(c);
    }
    if (inFace(r, c)) {
        return faceCell;
    }
    if (inRecess(r, c)) {
        return recess(r, c);
    }
    return bezelAt(r, c);
}

// Row 119 and column 205 are given value by value; they are written as given, over what the
// zones make of them (which is within a unit or two).
class TabledLine {
public:
    TabledLine& values(int from, std::initializer_list<int> list) {
        for (int v : list) {
            cells.push_back({from++, v});
        }
        return *this;
    }
    TabledLine& constant(int from, int to, int value) { return even(from, to, value, value); }
    // From first at `from` to last at `to`, in equal steps, rounded.
    TabledLine& even(int from, int to, int first, int last) {
        for (int i = from; i <= to; ++i) {
            const double share = to == from ? 0 : static_cast<double>(i - from) / (to - from);
            cells.push_back({i, static_cast<int>(std::lround(first + (last - first) * share))});
        }
        return *this;
    }

    struct Cell {
        int position;
        int value;
    };
    std::vector<Cell> cells;
};

TabledLine row119() {
    TabledLine line;
    line.values(0, {192, 184, 185, 185, 186, 186, 187, 187, 187, 150})
        .constant(10, 33, 128)
        .constant(34, 48, 129)
        .values(49, {51, 44, 47, 49, 52, 55, 58, 62})
        .constant(faceLeft, faceRight, faceCell)
        .values(353, {198, 162, 159, 156, 154, 151, 148, 151})
        .even(361, 401, 185, 166)
        .values(rightEdge, {84, 55, 54, 53, 52, 52, 51, 51, 51, 51});
    return line;
}

TabledLine column205() {
    TabledLine line;
    line.values(0, {220, 221, 222, 222, 223, 224, 205})
        .even(7, 34, 149, 160)
        .values(recessTop, {27, 33, 32, 31, 30, 30, 21, 16})
        .constant(faceTop, faceBottom, faceCell)
        .values(196, {226, 195, 194, 192, 190, 188, 191})
        .even(203, bottomEdge, 231, 223)
        .values(bottomBevelStart, {34, 33, 32, 31, 30, 30, 30, 30});
    return line;
}

// The outermost corner cells where the bevel's sides meet, set by hand: the mitre rule alone
// would smooth them away.
struct CornerCell {
    int row;
    int column;
    int value;
};
constexpr CornerCell cornerCells[] = {
    {0, 1, 205},
    {lastRow, lastColumn - 1, 31},
    {lastRow, lastColumn, 74},
};

} // namespace

BodyMap buildSkinTemplate() {
    BodyMap map{};
    for (int r = 0; r < templateRows; ++r) {
        for (int c = 0; c < templateColumns; ++c) {
            map[r][c] = static_cast<int32_t>(std::lround(cellValue(r, c)));
        }
    }
    const TabledLine row = row119();
    assert(row.cells.size() == static_cast<size_t>(templateColumns));
    for (const TabledLine::Cell& cell : row.cells) {
        map[119][cell.position] = cell.value;
    }
    const TabledLine column = column205();
    assert(column.cells.size() == static_cast<size_t>(templateRows));
    for (const TabledLine::Cell& cell : column.cells) {
        map[cell.position][205] = cell.value;
    }
    for (const CornerCell& cell : cornerCells) {
        map[cell.row][cell.column] = cell.value;
    }
    return map;
}

} // namespace dorvinex::skin
