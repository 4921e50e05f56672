// Logs every image a program uploads to the X server, for scripts/return-paint-cost.sh. Loaded
// with LD_PRELOAD, it stands in for libxcb's image requests, writes one line for each to the
// file named by UPLOAD_LOG and passes the request on unchanged:
//
//   put DRAWABLE WIDTHxHEIGHT+X+Y       an image sent in the request (xcb_put_image)
//   shm DRAWABLE WIDTHxHEIGHT+X+Y       an image in shared memory (xcb_shm_put_image)
//
// DRAWABLE is in hexadecimal, as xwininfo names windows. Each line is written in one call, so
// a reader sees whole lines while the program runs.

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

int logFile() {
    static const int file = [] {
        const char* path = std::getenv("UPLOAD_LOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

void logUpload(const char* kind, uint32_t drawable, int width, int height, int x, int y) {
    char line[96];
    int length = std::snprintf(line, sizeof line, "%s 0x%x %dx%d+%d+%d\n", kind, drawable, width,
                               height, x, y);
    if (logFile() >= 0 && length > 0) {
        ssize_t written = write(logFile(), line, static_cast<size_t>(length));
        static_cast<void>(written);
    }
}

// The library's own function. Qt's platform plugin, which makes these requests, is loaded with
// its libraries out of the global scope, where RTLD_NEXT would not find them.
template <typename Function>
Function real(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) {
        handle = dlopen(library, RTLD_LAZY);
    }
    void* function = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (function == nullptr) {
        std::fprintf(stderr, "upload_log: %s not found in %s\n", name, library);
        std::abort();
    }
    return reinterpret_cast<Function>(function);
}

} // namespace

extern "C" {

// From xcb/shm.h, which only the shm extension's development package has.
using xcb_shm_seg_t = uint32_t;
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset);

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t dst_x,
                                int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
                                const uint8_t* data) {
    using PutImage = decltype(&xcb_put_image);
    static const auto put = real<PutImage>("libxcb.so.1", "xcb_put_image");
    logUpload("put", drawable, width, height, dst_x, dst_y);
    return put(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len,
               data);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset) {
    using ShmPutImage = decltype(&xcb_shm_put_image);
    static const auto put = real<ShmPutImage>("libxcb-shm.so.0", "xcb_shm_put_image");
    logUpload("shm", drawable, src_width, src_height, dst_x, dst_y);
    return put(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
               dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

} // extern "C"
