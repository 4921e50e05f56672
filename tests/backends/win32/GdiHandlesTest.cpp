// The GDI guards through real GDI: a guard that forgot its handle would leak it without a
// sound, so every test asks GDI itself whether the object is still there.
#include "backends/win32/GdiHandles.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace dorvinex::win32 {
namespace {

bool alive(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

HFONT makeFont() {
    LOGFONTW font{};
    font.lfHeight = -12;
    return CreateFontIndirectW(&font);
}

HRGN makeRegion() {
    return CreateRectRgn(0, 0, 10, 10);
}

// Owns the object for a while and checks that GDI holds it, of that type, until the owner goes.
template <typename Owned, typename Handle>
void expectFreedWithItsOwner(Handle made, DWORD type) {
    ASSERT_NE(made, nullptr);
    {
        Owned owner(made);
        EXPECT_EQ(GetObjectType(owner.get()), type);
    }
    EXPECT_FALSE(alive(made));
}

TEST(GdiHandles, EachOwnerFreesItsObjectWhenItGoes) {
    expectFreedWithItsOwner<OwnedBitmap>(CreateBitmap(4, 4, 1, 32, nullptr), OBJ_BITMAP);
    expectFreedWithItsOwner<OwnedFont>(makeFont(), OBJ_FONT);
    expectFreedWithItsOwner<OwnedRegion>(makeRegion(), OBJ_REGION);
    expectFreedWithItsOwner<OwnedMemoryDc>(CreateCompatibleDC(nullptr), OBJ_MEMDC);

    HMENU menu = CreatePopupMenu();
    {
        OwnedMenu owner(menu);
        EXPECT_TRUE(IsMenu(owner.get()));
    }
    EXPECT_FALSE(IsMenu(menu));
}

// A moved-from owner holds nothing, so it cannot free the object under its new owner; an owner
// that gives its handle up frees nothing either.
TEST(GdiHandles, AMovedFromOwnerFreesNothing) {
    std::optional<OwnedRegion> from(std::in_place, makeRegion());
    HRGN region = from->get();
    OwnedRegion constructed(std::move(*from));
    EXPECT_EQ(from->get(), nullptr); // NOLINT(bugprone-use-after-move): the point of the test
    from.reset();
    EXPECT_TRUE(alive(region));

    OwnedRegion assigned(makeRegion());
    HRGN replaced = assigned.get();
    assigned = std::move(constructed);
    EXPECT_FALSE(alive(replaced)); // the object it held before goes at once
    EXPECT_EQ(assigned.get(), region);
    EXPECT_EQ(constructed.get(), nullptr); // NOLINT(bugprone-use-after-move)

    HRGN released = assigned.release();
    EXPECT_EQ(released, region);
    assigned.reset(makeRegion());
    HRGN taken = assigned.get();
    assigned.reset();
    EXPECT_FALSE(alive(taken));
    EXPECT_TRUE(alive(released)); // given up, so the caller frees it
    DeleteObject(released);
}

TEST(GdiHandles, ASelectGuardPutsTheOldObjectBack) {
    OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
    OwnedBitmap bitmap(CreateCompatibleBitmap(dc.get(), 4, 4));
    OwnedFont font(makeFont());
    struct Row {
        HGDIOBJ object;
        UINT type;
    };
    for (Row row : {Row{bitmap.get(), OBJ_BITMAP}, Row{font.get(), OBJ_FONT}}) {
        HGDIOBJ before = GetCurrentObject(dc.get(), row.type);
        ASSERT_NE(before, row.object);
        {
            SelectGuard select(dc.get(), row.object);
            EXPECT_EQ(GetCurrentObject(dc.get(), row.type), row.object);
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), row.type), before) << row.type;
    }
}

// Declared in the order they are made, the guards go in the order GDI needs: the select guard
// puts the DC's own bitmap back, so the bitmap is deleted at once as its owner goes, and the DC
// goes last.
TEST(GdiHandles, GuardsDeclaredInOrderFreeInTheOrderGdiNeeds) {
    HDC madeDc = nullptr;
    HGDIOBJ own = nullptr;
    {
        OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
        madeDc = dc.get();
        own = GetCurrentObject(dc.get(), OBJ_BITMAP);
        HBITMAP madeBitmap = nullptr;
        {
            OwnedBitmap bitmap(CreateCompatibleBitmap(dc.get(), 4, 4));
            SelectGuard select(dc.get(), bitmap.get());
            madeBitmap = bitmap.get();
        }
        EXPECT_FALSE(alive(madeBitmap));
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), own);

        // Why the order matters: a bitmap still selected when its owner goes is not deleted.
        HBITMAP selected = CreateCompatibleBitmap(dc.get(), 4, 4);
        {
            OwnedBitmap bitmap(selected);
            SelectObject(dc.get(), selected);
        }
        EXPECT_TRUE(alive(selected));
        SelectObject(dc.get(), own);
        DeleteObject(selected);
    }
    EXPECT_FALSE(alive(madeDc));
    EXPECT_TRUE(alive(own)); // the DC's own bitmap is a stock object, never deleted
}

} // namespace
} // namespace dorvinex::win32
