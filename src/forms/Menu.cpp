#include "forms/Menu.h"

#include "base/Check.h"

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

MenuItem& MenuItem::find(std::string_view childName) {
    MenuItem* found = search(children, childName);
    STOP_IF(found == nullptr); // the program names an item its menu does not hold
    return *found;
}

} // namespace dorvinex
