// first_frame: the time to a program's first frame, sampled from outside. Polls one screen
// pixel with XGetImage every 5 ms until it shows the colour, then prints the milliseconds since
// the start given (wall clock, as `date +%s%3N` gives it), or "never" after the limit.
//
//   first_frame START_MS X Y RRGGBB [LIMIT_MS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: first_frame START_MS X Y RRGGBB [LIMIT_MS]\n");
        return 2;
    }
    long long start = std::atoll(argv[1]);
    int x = std::atoi(argv[2]);
    int y = std::atoi(argv[3]);
    unsigned long wanted = std::stoul(argv[4], nullptr, 16);
    long long limit = argc > 5 ? std::atoll(argv[5]) : 10000;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: no display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    while (nowMs() - start < limit) {
        if (XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap)) {
            unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
            XDestroyImage(image);
            if (pixel == wanted) {
                std::printf("%lld\n", nowMs() - start);
                XCloseDisplay(display);
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("never\n");
    XCloseDisplay(display);
    return 1;
}
