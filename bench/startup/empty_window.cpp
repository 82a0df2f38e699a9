// The floor of the start-up probe: an empty Qt window of the game window's size that reports its
// first paint the way the game does.

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
        if (!reported_) {
            reported_ = true;
            std::fprintf(stderr, "brikko.startup: first paint\n");
        }
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    EmptyWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(251, 340);
    window.show();
    return QApplication::exec();
}
