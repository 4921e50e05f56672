/*
 * Finds a menu item by name below a given one, depth first, so the first match in menu order wins
 * when names repeat.
 */
#include "forms/Menu.h"

#include <cassert>

namespace dorvinex {

namespace {

MenuItem* search(std::vector<MenuItem>& items, std::string_view name) {
    for (MenuItem& item : items) {
        if (item.name == name) {
            return &item;
        }
        if (MenuItem* found = search(item.children, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// The result refers into a children vector, so adding siblings there can leave it dangling.
MenuItem& MenuItem::find(std::string_view childName) {
    MenuItem* found = search(children, childName);
    assert(found && "a menu item the program itself names");
    return *found;
}

} // namespace dorvinex
