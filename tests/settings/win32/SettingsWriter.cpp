// Writes dorvinex.ini in the current folder for the Windows tests. It starts writing when the
// event whose handle value is its first argument is set, so that a test can start it ahead and
// pay the process start-up while another one runs.
//
//   settings_writer EVENT             rewrites the file without pause, switching one value
//                                     between "new" and "old", until it is killed (or 30
//                                     seconds have passed, so that it never outlives a test)
//   settings_writer EVENT NAME COUNT  writes the keys NAME0 .. NAME<COUNT-1> of section "w",
//                                     each its own number, and exits
//   settings_writer EVENT hold        takes the write lock and keeps it until it is killed (or
//                                     30 seconds have passed)
//   settings_writer EVENT open        opens the file, sharing its reading and writing but not
//                                     its deletion, as a virus scanner may, and keeps it open
//                                     until it is killed (or 30 seconds have passed)

#include "settings/Settings.h"
#include "settings/WriteLock.h"
#include "settings/win32/AnsiCodec.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        return 2;
    }
    auto go =
        reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
    if (WaitForSingleObject(go, 30000) != WAIT_OBJECT_0) {
        return 3;
    }
    if (argc == 3 && std::string(argv[2]) == "open") {
        HANDLE file = CreateFileW(L"dorvinex.ini", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return 4;
        }
        Sleep(30000);
        return 0;
    }
    if (argc == 3) {
        dorvinex::WriteLock lock("dorvinex.ini", std::chrono::milliseconds(0));
        if (!lock.held()) {
            return 4;
        }
        Sleep(30000);
        return 0;
    }
    dorvinex::Settings settings("dorvinex.ini", dorvinex::ansiCodePageCodec());
    if (argc == 4) {
        int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            settings.wini("w", argv[2] + std::to_string(i), std::to_string(i));
        }
        return 0;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        settings.wini("a", "k", "new");
        settings.wini("a", "k", "old");
    }
    return 1;
}
