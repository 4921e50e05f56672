// A pointer and keyboard for the GNOME Shell end-to-end test, through mutter's remote-desktop
// interface on the session bus. The session lives as long as this client's bus connection, so
// the client stays for the whole test and plays commands read from standard input, one a line,
// answering "ok" once mutter has taken each (or "error"):
//
//   move X Y            the pointer to (X, Y) in the monitor's pixels
//   press|release|click left|right
//   keydown|keyup|key NAME    NAME: ctrl, shift, enter, escape, space, down, a..z, 0..9
//   type TEXT           a..z, 0..9 and spaces, each pressed and released
//
// An absolute move names a screen-cast stream of the monitor, which mutter makes only with
// PipeWire running; buttons and keys need none.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <optional>
#include <sstream>
#include <string>

namespace {

const QString mutterRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString mutterScreenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");

// The evdev code of a key name.
std::optional<uint32_t> keyCode(const std::string& name) {
    static const char* const letters = "qwertyuiopasdfghjklzxcvbnm";
    static const uint32_t letterCodes[] = {
        KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P, KEY_A, KEY_S, KEY_D,
        KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return letterCodes[std::strchr(letters, name[0]) - letters];
    }
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
        return KEY_1 + static_cast<uint32_t>(name[0] - '1');
    }
    if (name == "0") {
        return KEY_0;
    }
    if (name == "ctrl") {
        return KEY_LEFTCTRL;
    }
    if (name == "shift") {
        return KEY_LEFTSHIFT;
    }
    if (name == "enter") {
        return KEY_ENTER;
    }
    if (name == "escape") {
        return KEY_ESC;
    }
    if (name == "space") {
        return KEY_SPACE;
    }
    if (name == "down") {
        return KEY_DOWN;
    }
    return std::nullopt;
}

std::optional<int32_t> buttonCode(const std::string& name) {
    if (name == "left") {
        return BTN_LEFT;
    }
    if (name == "right") {
        return BTN_RIGHT;
    }
    return std::nullopt;
}

// One method call on mutter's bus name; the reply, or an error reply.
QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

bool failed(const QDBusMessage& reply, const char* what) {
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "remote_desktop_input: %s: %s\n", what,
                     qPrintable(reply.errorMessage()));
        return true;
    }
    return false;
}

class RemoteDesktop {
public:
    // A remote-desktop session with a screen cast of the primary monitor, started.
    bool start() {
        QDBusMessage made =
            call(mutterRemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                 mutterRemoteDesktop, QStringLiteral("CreateSession"));
        if (failed(made, "CreateSession")) {
            return false;
        }
        session = made.arguments().value(0).value<QDBusObjectPath>().path();
        QDBusMessage id =
            call(mutterRemoteDesktop, session, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"), {sessionInterface(), QStringLiteral("SessionId")});
        if (failed(id, "SessionId")) {
            return false;
        }
        QString sessionId = id.arguments().value(0).value<QDBusVariant>().variant().toString();
        QVariantMap castOptions{{QStringLiteral("remote-desktop-session-id"), sessionId}};
        QDBusMessage cast = call(mutterScreenCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
                                 mutterScreenCast, QStringLiteral("CreateSession"), {castOptions});
        if (failed(cast, "ScreenCast CreateSession")) {
            return false;
        }
        QString castSession = cast.arguments().value(0).value<QDBusObjectPath>().path();
        // An empty connector is the primary monitor.
        QDBusMessage record =
            call(mutterScreenCast, castSession, mutterScreenCast + QStringLiteral(".Session"),
                 QStringLiteral("RecordMonitor"), {QString(), QVariantMap()});
        if (failed(record, "RecordMonitor")) {
            return false;
        }
        stream = record.arguments().value(0).value<QDBusObjectPath>().path();
        return !failed(sessionCall("Start"), "Start");
    }

    bool move(double x, double y) {
        return !failed(sessionCall("NotifyPointerMotionAbsolute", {stream, x, y}), "move");
    }
    bool button(int32_t code, bool down) {
        return !failed(sessionCall("NotifyPointerButton", {code, down}), "button");
    }
    bool key(uint32_t code, bool down) {
        return !failed(sessionCall("NotifyKeyboardKeycode", {code, down}), "key");
    }

private:
    static QString sessionInterface() { return mutterRemoteDesktop + QStringLiteral(".Session"); }
    QDBusMessage sessionCall(const char* method, const QVariantList& arguments = {}) {
        return call(mutterRemoteDesktop, session, sessionInterface(), QString::fromLatin1(method),
                    arguments);
    }

    QString session;
    QString stream;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    RemoteDesktop desktop;
    if (!desktop.start()) {
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        bool done = true;
        if (command == "move") {
            double x = 0;
            double y = 0;
            done = static_cast<bool>(words >> x >> y) && desktop.move(x, y);
        } else if (command == "press" || command == "release" || command == "click") {
            std::string name;
            words >> name;
            std::optional<int32_t> button = buttonCode(name);
            done = button.has_value();
            if (done && command != "release") {
                done = desktop.button(*button, true);
            }
            if (done && command != "press") {
                done = desktop.button(*button, false);
            }
        } else if (command == "keydown" || command == "keyup" || command == "key") {
            std::string name;
            words >> name;
            std::optional<uint32_t> code = keyCode(name);
            done = code.has_value();
            if (done && command != "keyup") {
                done = desktop.key(*code, true);
            }
            if (done && command != "keydown") {
                done = desktop.key(*code, false);
            }
        } else if (command == "type") {
            std::string text;
            std::getline(words >> std::ws, text);
            for (char c : text) {
                std::optional<uint32_t> code = keyCode(c == ' ' ? "space" : std::string(1, c));
                done = code && desktop.key(*code, true) && desktop.key(*code, false);
                if (!done) {
                    break;
                }
            }
        } else {
            done = false;
        }
        std::cout << (done ? "ok" : "error") << std::endl;
    }
    return 0;
}
