#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dorvinex {

// A menu item: a caption of "-" makes a separator line. Its children form its submenu.
struct MenuItem {
    MenuItem(std::string itemName, std::string itemCaption)
        : name(std::move(itemName)), caption(std::move(itemCaption)) {}

    std::string name;
    std::string caption;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::function<void()> onClick;
    std::vector<MenuItem> children;

    // The child of that name, searched through every level.
    MenuItem& find(std::string_view childName);
};

} // namespace dorvinex
