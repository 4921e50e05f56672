// The bare Qt 6 window of bare_qt_window.cpp with the clock's two default lines drawn on it: a
// date with a Japanese weekday in the Japanese stand-in font and a time in a serif italic. What
// showing that text costs Qt itself (font engines, glyphs, shaping), for the clock's memory to
// be read against.

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class TextWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(247, 160, 2));
        QFont upper(QStringLiteral("Noto Sans CJK JP"));
        upper.setPointSize(9);
        painter.setFont(upper);
        painter.drawText(QPoint(8, 20), QString::fromUtf8("26/12/20(日)"));
        QFont lower(QStringLiteral("times new roman"));
        lower.setPointSize(16);
        lower.setItalic(true);
        painter.setFont(lower);
        painter.drawText(QPoint(8, 50), QStringLiteral(" am 9:05"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TextWindow window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window.setGeometry(50, 150, 135, 61);
    window.show();
    QTimer tick;
    int seen = 0;
    QObject::connect(&tick, &QTimer::timeout, &window, [&seen] { seen += QCursor::pos().x(); });
    tick.start(100);
    return QApplication::exec();
}
