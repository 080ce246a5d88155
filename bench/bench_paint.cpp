// Benchmarks of the ruler's repaint (drawing only, no window system):
// PaintRuler/<length>/<unit>/<orientation>.
#include "platform/Desktop.h"
#include "render/Resources.h"
#include "render/RulerPainter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void paintRuler(benchmark::State& state, int length, bool cm, bool rotated) {
    RulerPaintParams p;
    p.Rotated = rotated;
    p.ScaleShow = true;
    p.PixelsPerUnit = cm ? 72 / 2.54 : 1.0;
    const QImage logo = LogoPicture();
    if (logo.isNull()) state.SkipWithError("logo resource missing");
    TBitmap32 ruler(rotated ? 60 : length, rotated ? length : 60);
    BitmapLayer logoLayer;
    for (auto _ : state) {
        PaintRulerDrawing(ruler, logoLayer, logo, p);
        benchmark::DoNotOptimize(ruler.ScanLine(30));
    }
    state.counters["px/s"] =
        benchmark::Counter(double(length) * 60, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFonts();
    InitResources();
    for (int length : {1440, 1920, 3840, 7680})
        for (bool cm : {false, true})
            for (bool rotated : {false, true}) {
                const std::string name = "PaintRuler/" + std::to_string(length) + (cm ? "/cm72/" : "/px/") +
                                         (rotated ? "rotated" : "horizontal");
                benchmark::RegisterBenchmark(name.c_str(), paintRuler, length, cm, rotated)
                    ->Unit(benchmark::kMicrosecond);
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
