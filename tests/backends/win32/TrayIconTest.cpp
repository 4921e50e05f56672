// What the tray icon asks of the shell, with the shell's answers scripted: no shell needed.
#include "backends/win32/TrayIcon.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace dorvinex::win32 {
namespace {

// A shell that gives the scripted answers in turn, and success once they run out, and keeps a
// line for every call: the message, and for an add or a modify the flags.
struct ScriptedShell {
    std::deque<ShellAnswer> answers;
    std::vector<std::string> calls;

    NotifyShell notify() {
        return [this](DWORD message, NOTIFYICONDATAW& icon) {
            static const char* const names[] = {"add", "modify", "delete", "focus", "version"};
            std::string call = names[message];
            if (message == NIM_ADD || message == NIM_MODIFY) {
                call += (icon.uFlags & NIF_SHOWTIP) != 0 ? " showing the tip" : " tip hidden";
            }
            if (message == NIM_SETVERSION) {
                call += " " + std::to_string(icon.uVersion);
            }
            calls.push_back(call);
            if (answers.empty()) {
                return ShellAnswer{true, 0};
            }
            ShellAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

const HWND owner = reinterpret_cast<HWND>(0x4321);
const HICON picture = reinterpret_cast<HICON>(0x77);

void admitNothing(HWND, UINT) {}

TEST(Win32TrayIcon, TheIconAsksForTheStandardTipWhichVersionFourHidesOtherwise) {
    ScriptedShell shell;
    TrayIcon tray(owner, shell.notify(), admitNothing);
    EXPECT_TRUE(tray.add("Morlo", picture));
    EXPECT_FALSE(tray.waitingForShell());
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"add showing the tip", "version 4"}));
}

TEST(Win32TrayIcon, AnIconTheShellRefusesIsTriedAgainUntilItIsTaken) {
    const ShellAnswer noShell{false, ERROR_FILE_NOT_FOUND};
    const ShellAnswer timedOut{false, ERROR_TIMEOUT};
    const ShellAnswer unanswered{false, ERROR_SUCCESS};
    struct Case {
        const char* what;
        std::deque<ShellAnswer> answers;
        int tries; // tryAgain calls after the add
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no shell yet, then a shell",
         {noShell, noShell},
         2,
         {"add showing the tip", "add showing the tip", "add showing the tip", "version 4"}},
        // The timed-out add had landed: a modify finds it, and another add would fail for good.
        {"an add that timed out had landed",
         {timedOut},
         1,
         {"add showing the tip", "modify showing the tip", "version 4"}},
        {"an add left unanswered had not landed",
         {unanswered, {false, ERROR_INVALID_WINDOW_HANDLE}},
         1,
         {"add showing the tip", "modify showing the tip", "add showing the tip", "version 4"}},
        {"a timeout, then no shell at all, then one",
         {timedOut, {false, ERROR_INVALID_WINDOW_HANDLE}, noShell},
         2,
         {"add showing the tip", "modify showing the tip", "add showing the tip",
          "add showing the tip", "version 4"}},
    };
    for (const Case& c : cases) {
        ScriptedShell shell;
        shell.answers = c.answers;
        TrayIcon tray(owner, shell.notify(), admitNothing);
        EXPECT_FALSE(tray.add("Morlo", picture)) << c.what;
        for (int i = 0; i < c.tries; ++i) {
            EXPECT_TRUE(tray.waitingForShell()) << c.what << ", try " << i;
            tray.tryAgain();
        }
        EXPECT_FALSE(tray.waitingForShell()) << c.what;
        // Once taken, the icon is left alone.
        tray.tryAgain();
        EXPECT_EQ(shell.calls, c.calls) << c.what;
    }
}

TEST(Win32TrayIcon, ARemovedIconIsNotTriedAgain) {
    ScriptedShell shell;
    shell.answers = {{false, ERROR_TIMEOUT}};
    TrayIcon tray(owner, shell.notify(), admitNothing);
    tray.add("Morlo", picture);
    tray.remove();
    EXPECT_FALSE(tray.waitingForShell());
    tray.tryAgain();
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"add showing the tip", "delete"}));
}

TEST(Win32TrayIcon, TheShellsAnnouncementReachesTheWindowOfAnElevatedClock) {
    std::vector<std::pair<HWND, UINT>> admitted;
    ScriptedShell shell;
    TrayIcon tray(owner, shell.notify(),
                  [&](HWND window, UINT message) { admitted.emplace_back(window, message); });
    ASSERT_NE(tray.shellStarted(), 0U);
    EXPECT_EQ(tray.shellStarted(), RegisterWindowMessageW(L"TaskbarCreated"));
    EXPECT_EQ(admitted, (std::vector<std::pair<HWND, UINT>>{{owner, tray.shellStarted()}}));
}

} // namespace
} // namespace dorvinex::win32
