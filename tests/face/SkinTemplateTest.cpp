/*
 * Checks the stored picture of the clock's body, a grid of byte values written as rows of hex
 * text, and the parser that turns the text into numbers. The parser is first tried on made-up
 * rows; the remaining tests look at the stored text itself or at one parsed map that they share
 * through skin(). They go from exact facts (row length, corner bytes, the face rectangle) over two
 * complete lines of cells to zones with tolerances, and end with a formula for the shading of the
 * bezel. Loops over many cells cap their reports where one wrong area could flood the output.
 */
#include "face/SkinTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace dorvinex {
namespace {

const BodyMap& skin() {
    // Parsed at the first call and then kept, so the tests share one read-only map and don't
    // depend on the order they run in.
    static const BodyMap map = parseBodyMap();
    return map;
}

bool inFace(int r, int c) {
    // Bounds are inclusive: 153 rows by 296 columns, which gives the 45288 cells counted in
    // FaceRectangleIsExact.
    return r >= 43 && r <= 195 && c >= 57 && c <= 352;
}

TEST(ParseBodyMap, ReadsTwoHexDigitsPerCellRowMajor) {
    // Every cell different from its neighbours, with both digits and both letter ranges in use.
    auto valueAt = [](int r, int c) { return (r * 7 + c * 13) % 256; };
    // The strings own the text and must outlive the call to parseBodyMap, which gets bare pointers
    // into them.
    std::vector<std::string> text(templateRows);
    for (int r = 0; r < templateRows; ++r) {
        for (int c = 0; c < templateColumns; ++c) {
            // Two digits and the terminating zero.
            char cell[3];
            // The padding matters: cell 0, 1 has the value 13 and must be written "0D", or all
            // later cells of the row would shift by one digit.
            std::snprintf(cell, sizeof cell, "%02X", valueAt(r, c));
            text[r] += cell;
        }
    }
    // The pointers are taken in a loop of their own, after the last append, because appending can
    // move a string's buffer.
    const char* rows[templateRows];
    for (int r = 0; r < templateRows; ++r) {
        rows[r] = text[r].c_str();
    }
    const BodyMap map = parseBodyMap(rows);
    for (int r = 0; r < templateRows; ++r) {
        for (int c = 0; c < templateColumns; ++c) {
            ASSERT_EQ(map[r][c], valueAt(r, c)) << "row " << r << " column " << c;
        }
    }
}

TEST(SkinTemplate, StoredRowsAreUpperCaseHexOfFullLength) {
    for (int r = 0; r < templateRows; ++r) {
        // 412 columns at two digits each. The length comes first, since a short row would make the
        // parser's column positions meaningless.
        ASSERT_EQ(std::strlen(bodyHex[r]), 824u) << "row " << r;
        for (const char* p = bodyHex[r]; *p != '\0'; ++p) {
            // Lower-case digits fail too, so the stored text keeps a single spelling.
            ASSERT_TRUE((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'F'))
                << "row " << r << " holds '" << *p << "'";
        }
    }
}

TEST(SkinTemplate, FaceRectangleIsExact) {
    int faceCells = 0;
    for (int r = 0; r < templateRows; ++r) {
        for (int c = 0; c < templateColumns; ++c) {
            // The test works in both directions: the face value may not appear outside the
            // rectangle, and no cell inside may hold another value.
            if (skin()[r][c] == faceCell) {
                ++faceCells;
                EXPECT_TRUE(inFace(r, c)) << "255 outside the face at row " << r << " column " << c;
            } else {
                EXPECT_FALSE(inFace(r, c)) << "face cell " << r << ", " << c << " is not 255";
            }
        }
    }
    EXPECT_EQ(faceCells, 45288);
    // Two opposite corners of the face, then the neighbours just above and just left of the first,
    // so a shift by one row or column shows up by name.
    EXPECT_EQ(skin()[43][57], faceCell);
    EXPECT_EQ(skin()[195][352], faceCell);
    EXPECT_NE(skin()[42][57], faceCell);
    EXPECT_NE(skin()[43][56], faceCell);
}

TEST(SkinTemplate, CornerBytes) {
    // The same six cells are checked as text and as numbers: C1, CD, DC are 193, 205, 220. In the
    // last row the final six digits start at 818, which is column 409.
    EXPECT_EQ(std::string(bodyHex[0]).substr(0, 6), "C1CDDC");
    EXPECT_EQ(std::string(bodyHex[236]).substr(824 - 6), "1E1F4A");
    EXPECT_EQ(skin()[0][0], 193);
    EXPECT_EQ(skin()[0][1], 205);
    EXPECT_EQ(skin()[0][2], 220);
    EXPECT_EQ(skin()[236][409], 30);
    EXPECT_EQ(skin()[236][410], 31);
    EXPECT_EQ(skin()[236][411], 74);
}

// A stretch of row 119 or column 205 as tabled: listed values, or an even run from the first
// value to the last.
struct Stretch {
    // Must be the position right after the previous stretch; expectLine stops at a gap or an
    // overlap.
    int from;
    // One value per position when listed; exactly the first and last value when to is set.
    std::vector<int> values;
    int to = -1; // set for an even run between values[0] and values[1]
};

void expectLine(const char* name, const std::vector<Stretch>& stretches,
                int (*cellAt)(int position), int length) {
    // The position the next stretch has to start at. It runs through the table, so a finished
    // table is known to cover the line from 0 to its end without holes.
    int next = 0;
    for (const Stretch& s : stretches) {
        // A failed ASSERT leaves this helper only, not the calling test, so a broken table for the
        // row doesn't stop the column from being checked.
        ASSERT_EQ(s.from, next) << name << ": the table leaves out position " << next;
        if (s.to < 0) {
            for (size_t i = 0; i < s.values.size(); ++i) {
                EXPECT_EQ(cellAt(s.from + static_cast<int>(i)), s.values[i])
                    << name << " at " << s.from + static_cast<int>(i);
            }
            next = s.from + static_cast<int>(s.values.size());
            continue;
        }
        const int first = s.values[0];
        const int last = s.values[1];
        EXPECT_EQ(cellAt(s.from), first) << name << " at " << s.from;
        EXPECT_EQ(cellAt(s.to), last) << name << " at " << s.to;
        for (int p = s.from; p <= s.to; ++p) {
            // A cell must be the even run's value rounded to a whole number. In row 119 the run
            // from 185 at 361 to 166 at 401 gives 175.5 at 381, so 175 and 176 both pass; the 1e-9
            // keeps such exact halves from failing on floating point error. A run needs to be
            // greater than from, or this divides by zero.
            const double even = first + (last - first) * double(p - s.from) / (s.to - s.from);
            EXPECT_LE(std::abs(cellAt(p) - even), 0.5 + 1e-9) << name << " at " << p;
        }
        next = s.to + 1;
    }
    // Catches a table that ends before the line does, and one that runs past it.
    EXPECT_EQ(next, length) << name << ": the table stops early";
}

std::vector<int> repeated(int value, int count) {
    return std::vector<int>(count, value);
}

// Both lines cross the face near its middle, so together they pass through the bevels, the bezel
// bands, the four recess walls and the face. The lambdas capture nothing, which lets them convert
// to the plain function pointer that expectLine takes.
TEST(SkinTemplate, TellingLinesAreAsTabled) {
    expectLine(
        "row 119",
        {
            {0, {192, 184, 185, 185, 186, 186, 187, 187, 187, 150}},
            {10, repeated(128, 24)},
            {34, repeated(129, 15)},
            {49, {51, 44, 47, 49, 52, 55, 58, 62}},
            {57, repeated(255, 296)},
            {353, {198, 162, 159, 156, 154, 151, 148, 151}},
            {361, {185, 166}, 401},
            {402, {84, 55, 54, 53, 52, 52, 51, 51, 51, 51}},
        },
        [](int c) { return skin()[119][c]; }, templateColumns);
    expectLine(
        "column 205",
        {
            {0, {220, 221, 222, 222, 223, 224, 205}},
            {7, {149, 160}, 34},
            {35, {27, 33, 32, 31, 30, 30, 21, 16}},
            {43, repeated(255, 153)},
            {196, {226, 195, 194, 192, 190, 188, 191}},
            {203, {231, 223}, 228},
            {229, {34, 33, 32, 31, 30, 30, 30, 30}},
        },
        [](int r) { return skin()[r][205]; }, templateRows);
}

// Every cell of a rectangle (bounds inclusive) lies in lo..hi.
struct Zone {
    // Shown in failures only; several zones may carry the same text.
    std::string what;
    int top;
    int bottom;
    int left;
    int right;
    int lo;
    int hi;
};

// Values "within a few units" of a given one.
constexpr int few = 2;

// One zone per line of a band whose lines are each constant along their length.
void addRows(std::vector<Zone>& zones, const std::string& what, int firstRow,
             const std::vector<int>& values, int left, int right) {
    // The values belong to consecutive rows. Starting at row 36, the values 33, 32 become row 36
    // with 31..35 and row 37 with 30..34.
    for (int v : values) {
        zones.push_back({what + " row " + std::to_string(firstRow), firstRow, firstRow, left, right,
                         v - few, v + few});
        ++firstRow;
    }
}

// The same for vertical lines: the values belong to consecutive columns, and top and bottom bound
// each of them.
void addColumns(std::vector<Zone>& zones, const std::string& what, int firstColumn,
                const std::vector<int>& values, int top, int bottom) {
    for (int v : values) {
        zones.push_back({what + " column " + std::to_string(firstColumn), top, bottom, firstColumn,
                         firstColumn, v - few, v + few});
        ++firstColumn;
    }
}

TEST(SkinTemplate, ZonesKeepTheirBoundsAndValues) {
    std::vector<Zone> zones = {
        {"every cell", 0, 236, 0, 411, 16, 255},

        // Outer bevel, its mitred corners and the lines between bevel and surface.
        {"left bevel column 0", 0, 99, 0, 0, 193, 193},
        {"left bevel column 0", 100, 176, 0, 0, 191, 192},
        {"left bevel column 0", 177, 234, 0, 0, 200, 200},
        {"left bevel column 0", 235, 236, 0, 0, 197, 197},
        {"left bevel columns 1..8", 6, 228, 1, 8, 183, 189},
        {"bottom bevel row 229, left end", 229, 229, 10, 113, 43, 54},
        {"bottom bevel row 229", 229, 229, 114, 402, 34, 34},
        {"top left mitre, top side", 0, 0, 3, 8, 220 - few, 220 + few},
        {"top left mitre, left side", 5, 5, 1, 6, 183, 189},
        {"top right mitre, top side", 0, 0, 403, 410, 220 - few, 220 + few},
        {"top right mitre, right side", 5, 5, 405, 411, 51, 55},
        {"bottom left mitre, bottom side", 236, 236, 2, 8, 30 - few, 30 + few},
        {"bottom left mitre, left side", 229, 229, 1, 6, 183, 189},
        {"bottom right mitre, bottom side", 236, 236, 403, 408, 30 - few, 30 + few},
        {"bottom right mitre, right side", 229, 229, 405, 411, 51, 55},
        {"edge column 9", 7, 121, 9, 9, 150, 150},
        {"edge column 9", 122, 228, 9, 9, 142, 146},
        {"edge row 6", 6, 6, 9, 402, 200 - few, 229 + few},
        {"edge row 6, left end", 6, 6, 9, 12, 200 - few, 200 + few},
        {"edge row 6 at the highlight", 6, 6, 293, 293, 229 - few, 229 + few},
        {"edge row 6, right end", 6, 6, 401, 402, 222 - few, 222 + few},
        {"edge column 402", 7, 228, 402, 402, 63 - few, 112 + few},
        {"edge column 402, top", 7, 7, 402, 402, 112 - few, 112 + few},
        {"edge column 402, bottom", 228, 228, 402, 402, 63 - few, 63 + few},
        {"edge row 228, shadowed part", 228, 228, 234, 401, 107 - few, 210},
        {"edge row 228, right end", 228, 228, 399, 401, 107 - 5, 107 + 5},

        // Bezel bands beside the recess.
        {"left band", 35, 202, 10, 48, 128, 139},
        {"right band, top", 35, 35, 361, 361, 212 - few, 212 + few},
        {"right band, bottom", 202, 202, 401, 401, 141 - few, 141 + few},

        // Recess walls and their 45 degree corners.
        {"top wall upper edge", 35, 35, 50, 359, 20, 69 + few},
        {"top wall upper edge, left end", 35, 35, 57, 60, 22 - few, 22 + few},
        {"top wall upper edge at the highlight", 35, 35, 273, 274, 69 - few, 69 + few},
        {"top wall upper edge, right end", 35, 35, 352, 352, 59 - few, 59 + few},
        {"left wall column 49, upper half", 43, 110, 49, 49, 63, 63},
        {"left wall column 49, lower half", 125, 195, 49, 49, 51, 52},
        {"right wall next to the face", 43, 195, 353, 353, 189, 199},
        {"right wall column 360, top", 43, 43, 360, 360, 166 - few - 1, 166 + few},
        {"right wall column 360, bottom", 195, 195, 360, 360, 150 - few, 150 + few},
        {"bottom wall next to the face", 196, 196, 57, 99, 219, 219},
        {"bottom wall next to the face", 196, 196, 100, 352, 226, 226},
        {"bottom wall outer edge", 202, 202, 57, 352, 175, 194},
        {"recess top left corner, top side", 36, 36, 51, 56, 33 - few, 33 + few},
        {"recess top left corner, left side", 42, 42, 50, 55, 44, 58},
        {"recess top right corner, top side", 36, 36, 353, 358, 33 - few, 33 + few},
        {"recess top right corner, right side", 42, 42, 354, 359, 140, 170},
        {"recess bottom left corner, bottom side", 202, 202, 50, 56, 175, 194},
        {"recess bottom left corner, left side", 196, 196, 49, 54, 44, 63},
        {"recess bottom right corner, bottom side", 202, 202, 354, 359, 175, 194},
        {"recess bottom right corner, right side", 196, 196, 355, 359, 140, 170},
    };
    // The number after the name is the first row or column, and the length of the list sets how
    // many follow: six values from row 0 cover rows 0..5.
    addRows(zones, "top bevel", 0, {220, 221, 222, 222, 223, 224}, 10, 401);
    addRows(zones, "bottom bevel", 230, {33, 32, 31, 30, 30, 30, 30}, 10, 402);
    addColumns(zones, "right bevel", 403, {55, 54, 53, 52, 52, 51, 51, 51, 51}, 6, 228);
    addRows(zones, "top wall", 36, {33, 32, 31, 30, 30, 21, 16}, 57, 352);
    addColumns(zones, "left wall", 50, {44, 47, 49, 52, 55, 58, 62}, 43, 195);
    addColumns(zones, "right wall, top", 354, {157, 154, 152, 149, 146, 143}, 43, 43);
    addColumns(zones, "right wall, bottom", 354, {166, 163, 161, 158, 155, 152}, 195, 195);
    addRows(zones, "bottom wall", 197, {195, 194, 192, 190, 188}, 57, 352);

    for (const Zone& z : zones) {
        int misses = 0;
        for (int r = z.top; r <= z.bottom; ++r) {
            for (int c = z.left; c <= z.right; ++c) {
                const int v = skin()[r][c];
                // The count goes up only for a cell out of range, because && stops before it
                // otherwise. After three reports a zone stays silent; it has failed by then
                // anyway.
                if ((v < z.lo || v > z.hi) && ++misses <= 3) {
                    ADD_FAILURE() << z.what << ": cell " << r << ", " << c << " is " << v
                                  << ", not in " << z.lo << ".." << z.hi;
                }
            }
        }
    }
}

TEST(SkinTemplate, ShadingRunsTheDescribedWay) {
    for (int c = 1; c <= 8; ++c) {
        // Rows 7 and 228 are the two ends of the bevel's straight part, and only these are
        // compared.
        EXPECT_GT(skin()[7][c], skin()[228][c]) << "left bevel column " << c << " darkens downward";
    }
    for (int r = 8; r <= 228; ++r) {
        // Equal neighbours are allowed: the column drops by about 50 values over more than 200
        // rows, so many rows repeat the one above.
        EXPECT_LE(skin()[r][402], skin()[r - 1][402]) << "edge column 402 falls at row " << r;
    }
    // The drop has to be at least 6, more than the tolerance of the zones could hide.
    EXPECT_LT(skin()[228][234], skin()[228][233] - 5) << "edge row 228 darkens from column 234";
}

// The bezel's value by horizontal distance d from the highlight line.
double highlightProfile(double d) {
    struct Point {
        double d;
        double value;
    };
    // Must ascend in d, since the search below walks from left to right and the interpolation
    // divides by the distance between neighbours.
    static const Point points[] = {
        {-183, 128}, {-173, 129}, {-153, 131}, {-133, 134}, {-113, 138}, {-93, 146},
        {-73, 157},  {-53, 174},  {-33, 197},  {-13, 228},  {0, 254},    {7, 251},
        {57, 227},   {107, 203},  {157, 179},  {207, 155},  {257, 133},
    };
    // Flat to the left of the table. The first cell tested, row 7 column 10, lies at about -282.6
    // and gets 128 here.
    if (d <= points[0].d) {
        return 128;
    }
    size_t i = 1;
    // Stops at the last pair even when d is beyond it, so the final slope is carried on. This
    // happens near the lower right: row 227, column 401 gives d of about 258.9, just past 257.
    while (i + 1 < std::size(points) && d > points[i].d) {
        ++i;
    }
    const Point a = points[i - 1];
    const Point b = points[i];
    // Straight line between two neighbours: d = 32 lies halfway between 7 and 57, so the value is
    // 251 - 24 / 2 = 239.
    return a.value + (b.value - a.value) * (d - a.d) / (b.d - a.d);
}

TEST(SkinTemplate, BezelFollowsTheHighlightProfile) {
    // The recess with its walls and the face has its own shading and is left out of the profile.
    auto inRecess = [](int r, int c) { return r >= 35 && r <= 202 && c >= 49 && c <= 360; };
    int misses = 0;
    for (int r = 7; r <= 228; ++r) {
        for (int c = 10; c <= 401; ++c) {
            // Row 228 turns darker from column 234 on and leaves the profile there; its zones
            // cover that part.
            if (inRecess(r, c) || (r == 228 && c >= 234)) {
                continue;
            }
            // The highlight is a slanted line that moves 0.684 columns to the left per row: column
            // 292.6 in row 7, about 216 in row 119.
            const double expected = highlightProfile(c - (297.4 - 0.684 * r));
            // Two units of tolerance plus the half lost by storing whole numbers.
            if (std::abs(skin()[r][c] - expected) > few + 0.5 && ++misses <= 5) {
                ADD_FAILURE() << "cell " << r << ", " << c << " is " << skin()[r][c]
                              << ", the profile gives " << expected;
            }
        }
    }
}

} // namespace
} // namespace dorvinex
