#include "forms/DialogLayout.h"

#include "numbers/Rounding.h"
#include "numbers/Twips.h"

#include <algorithm>

namespace dorvinex {

int32_t twipsToPixels(int twips) {
    return roundedClamped(static_cast<double>(twips) / twipsPerPixel);
}

namespace {

void readContainer(const DialogLayout& layout, int container, std::vector<int>& order) {
    std::vector<int> inside;
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].container == container) {
            inside.push_back(static_cast<int>(i));
        }
    }
    std::stable_sort(inside.begin(), inside.end(), [&](int a, int b) {
        const ControlLayout& first = layout.controls[static_cast<size_t>(a)];
        const ControlLayout& second = layout.controls[static_cast<size_t>(b)];
        return first.top != second.top ? first.top < second.top : first.left < second.left;
    });
    for (int control : inside) {
        order.push_back(control);
        if (layout.controls[static_cast<size_t>(control)].kind == ControlKind::frame) {
            readContainer(layout, control, order);
        }
    }
}

} // namespace

std::vector<int> readingOrder(const DialogLayout& layout) {
    std::vector<int> order;
    readContainer(layout, -1, order);
    return order;
}

} // namespace dorvinex
