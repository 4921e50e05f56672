// Time to a program's first frame: starts the program and samples one screen pixel with
// XGetImage every 5 ms until it shows the colour, then prints the milliseconds from the start
// and the program's process id. The program keeps running, its output dropped.
//
// usage: first_frame X Y RRGGBB PROGRAM [ARGUMENT...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// The pixel as 0xRRGGBB, on a 24-bit true-colour screen such as Xvfb's.
unsigned long pixelAt(Display* display, Window root, int x, int y) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return ~0UL;
    }
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: first_frame X Y RRGGBB PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const unsigned long colour = std::strtoul(argv[3], nullptr, 16);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("first_frame: no X display\n", stderr);
        return 1;
    }
    Window root = DefaultRootWindow(display);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // The program's output goes nowhere: it outlives the reader of ours.
        int nowhere = open("/dev/null", O_RDWR);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execvp(argv[4], argv + 4);
        std::perror("first_frame: cannot start the program");
        _exit(127);
    }
    if (child < 0) {
        std::perror("first_frame: cannot start the program");
        return 1;
    }
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (pixelAt(display, root, x, y) == colour) {
            long ms = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
            std::printf("%ld %d\n", ms, static_cast<int>(child));
            return 0;
        }
        if (now - start > std::chrono::seconds(20)) {
            std::printf("never %d\n", static_cast<int>(child));
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
