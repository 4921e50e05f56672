// A bare Qt 6 window of the clock's size that asks for the pointer every 100 ms: what Qt
// itself costs, for the clock's idle figures to be read against. With --text it draws the
// clock's two default lines on it, a date with a Japanese weekday in the Japanese stand-in font
// and a time in a serif italic: what showing that text costs Qt (font engines, glyphs, shaping).

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

class BareWindow final : public QWidget {
public:
    explicit BareWindow(bool withText) : text(withText) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!text) {
            return;
        }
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

private:
    bool text;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    BareWindow window(withText);
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Below the empty one, so that both are seen whole.
    window.setGeometry(50, withText ? 150 : 50, 135, 61);
    window.show();
    QTimer tick;
    int seen = 0;
    QObject::connect(&tick, &QTimer::timeout, &window, [&seen] { seen += QCursor::pos().x(); });
    tick.start(100);
    return QApplication::exec();
}
