// The floors of the start-up probe: an empty Qt window of the game window's size that reports its
// first paint the way the game does; with --text, the same window drawing one number in the
// panels' face (a bold sans chosen by name, as the game's panels are), so that the cost any
// window showing text pays for fontconfig and its font files is measured apart.

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

class EmptyWindow : public QWidget {
public:
    explicit EmptyWindow(bool text) : text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkBlue);
        if (text_) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSize(10);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QPoint(160, 88), QStringLiteral("0"));
        }
        if (!reported_) {
            reported_ = true;
            std::fprintf(stderr, "brikko.startup: first paint\n");
        }
    }

private:
    bool text_;
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    EmptyWindow window(text);
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(251, 340);
    window.show();
    return QApplication::exec();
}
