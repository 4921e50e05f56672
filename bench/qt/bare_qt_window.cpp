// A bare Qt 6 window of the clock's size that asks for the pointer every 100 ms: what Qt
// itself costs, for the clock's idle figures to be read against.

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window.setGeometry(50, 50, 135, 61);
    window.show();
    QTimer tick;
    int seen = 0;
    QObject::connect(&tick, &QTimer::timeout, &window, [&seen] { seen += QCursor::pos().x(); });
    tick.start(100);
    return QApplication::exec();
}
