#pragma once

#include <QIcon>
#include <QImage>

namespace dorvinex::qt {

// The program's picture, drawn from the skin in the default colours: the clock's body, as wide
// as the square and centred in it upright, the rest transparent.
QImage clockIconImage(int side);

// The window's and the tray's icon, in the sizes desktops ask for.
QIcon clockIcon();

} // namespace dorvinex::qt
