// The least a program that follows the pointer can cost: a small mapped window and one
// XQueryPointer every 100 ms, nothing else.

#include <X11/Xlib.h>
#include <chrono>
#include <thread>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    Window root = DefaultRootWindow(display);
    Window window = XCreateSimpleWindow(display, root, 50, 50, 135, 61, 0, 0, 0xF7A002);
    XMapWindow(display, window);
    XFlush(display);
    for (;;) {
        Window rootReturn = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned mask = 0;
        XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
