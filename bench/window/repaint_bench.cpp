// The game window's repaint at screen ratios 1, 2 and 3 on the offscreen platform, which is given
// screens of those ratios side by side: one falling step (four cells erased, four drawn, and the
// two rows they cover repainted onto the window), and a repaint of the whole well; and the
// falling step at the game's zooms of 1.5, 2 and 3 on the screen of ratio 1.

#include <QApplication>
#include <QDir>
#include <QRegion>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "archive/archive.h"
#include "engine/engine_test_access.h"
#include "platform/qt/zoom.h"
#include "shell/game_shell.h"
#include "window/game_window.h"
#include "window/picture_ratio.h"
#include "window/surface_box.h"

namespace brikko {
namespace {

class QuietHost final : public ArchiveHost {
public:
    void dataFileError() override {}
};

// The game window on the screen of `ratio`, shown, with a game running and the well empty.
struct ShownWindow {
    explicit ShownWindow(int ratio, int percent = kNoZoomPercent) {
        QDir::setCurrent(folder.path());
        std::filesystem::copy_file(BRIKKO_DAT_PATH, "brikko.dat");
        auto extract = [this](const std::string& name) { return archive.ExpandFile(name); };
        shell = std::make_unique<GameShell>(extract, nullptr, PlayerFactory{});
        shell->FormCreate();
        window = &shell->fmGame();
        window->setZoom(percent);
        window->move(1000 * (ratio - 1) + 100, 100); // screens.json: one per ratio, 1000 wide
        window->show();
        QCoreApplication::processEvents();
        GameState& game = EngineTestAccess::State(window->engine());
        game.InGame = kTrue;
        game.Glass.fill(0);
        window->pbFieldPaint();
        field = window->findChild<SurfaceBox*>(QStringLiteral("pbField"));
        QCoreApplication::processEvents();
    }
    ~ShownWindow() { window->releaseFiles(); }

    QTemporaryDir folder;
    QuietHost host;
    Archive archive{host};
    std::unique_ptr<GameShell> shell;
    TfmGame* window = nullptr;
    SurfaceBox* field = nullptr;
};

void fallingSteps(benchmark::State& state, int ratio, int percent) {
    ShownWindow shown(ratio, percent);
    TfmGame& window = *shown.window;
    if (window.pictureRatio() != pictureRatioFor(ratio * zoomFactor(percent)))
        state.SkipWithError("window not on its screen");
    const double zoom = zoomFactor(percent);
    const int cell = 18;
    int row = 0;
    for (auto _ : state) {
        // an upright bar two cells wide in columns 3 and 4 falls one row
        const int top = cell * row + 1, next = top + cell;
        for (const int x : {3 * cell, 4 * cell}) {
            window.EraseRect(x, top);
            window.EraseRect(x, next);
        }
        for (const int x : {3 * cell, 4 * cell}) {
            window.DrawRect(x, next, 3);
            window.DrawRect(x, next + cell, 3);
        }
        shown.field->repaint(zoomed(QRect(3 * cell, top, 2 * cell, 3 * cell), zoom));
        row = (row + 1) % 13;
    }
}

void FallingStep(benchmark::State& state) {
    const int ratio = int(state.range(0));
    fallingSteps(state, ratio, kNoZoomPercent);
    state.SetLabel(std::to_string(ratio) + "x");
}
BENCHMARK(FallingStep)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void FallingStepZoomed(benchmark::State& state) {
    const int percent = int(state.range(0));
    fallingSteps(state, 1, percent);
    state.SetLabel(std::string("zoom ") + zoomName(percent));
}
BENCHMARK(FallingStepZoomed)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

void WholeWell(benchmark::State& state) {
    const int ratio = int(state.range(0));
    ShownWindow shown(ratio);
    TfmGame& window = *shown.window;
    for (auto _ : state) {
        window.pbFieldPaint();
        shown.field->repaint();
    }
    state.SetLabel(std::to_string(ratio) + "x");
}
BENCHMARK(WholeWell)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brikko

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" BRIKKO_SCREENS_JSON, 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
