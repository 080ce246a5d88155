// Benchmarks of the ruler's repaint (drawing only, no window system):
// PaintRuler/<length>/<unit>/<orientation>, and PaintRulerScaled/<scale>/7680/cm72
// at interface scales 1 and 2 side by side (2: 120 pixels thick).
#include "platform/Desktop.h"
#include "platform/UiScale.h"
#include "render/Resources.h"
#include "render/RulerPainter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void paintRuler(benchmark::State& state, int length, bool cm, bool rotated) {
    RulerPaintParams p;
    p.Rotated = rotated;
    p.ScaleShow = true;
    // At 72 dots per inch a centimetre is 72 / 2.54, about 28.35 pixels, so the unit step is
    // fractional; in pixel mode it is exactly 1.
    p.PixelsPerUnit = cm ? 72 / 2.54 : 1.0;
    const QImage logo = LogoPicture();
    // After SkipWithError the timed loop below runs no iterations, so a missing logo shows up as
    // an error, not as a fast result.
    if (logo.isNull()) state.SkipWithError("logo resource missing");
    TBitmap32 ruler(rotated ? 60 : length, rotated ? length : 60);
    BitmapLayer logoLayer;
    for (auto _ : state) {
        PaintRulerDrawing(ruler, logoLayer, logo, p);
        // Row 30 exists in both orientations, the bitmap being 60 or `length` rows high; using it
        // keeps the compiler from dropping the drawing.
        benchmark::DoNotOptimize(ruler.ScanLine(30));
    }
    // The counter is given per iteration and the library scales it by the iteration count: a 1440
    // ruler counts 86400 pixels a pass.
    state.counters["px/s"] =
        benchmark::Counter(double(length) * 60, benchmark::Counter::kIsIterationInvariantRate);
}

// A horizontal ruler at an interface scale: thicker, with longer and wider
// marks, larger numbers and logo; the same marks in device pixels.
void paintRulerScaled(benchmark::State& state, int length, double scale) {
    RulerPaintParams p;
    p.ScaleShow = true;
    p.PixelsPerUnit = 72 / 2.54;
    p.Scale = scale;
    const QImage logo = LogoPicture();
    if (logo.isNull()) state.SkipWithError("logo resource missing");
    p.LogoWidth = ScalePx(logo.width(), scale);
    const int thick = ScalePx(60, scale);
    TBitmap32 ruler(length, thick);
    BitmapLayer logoLayer;
    for (auto _ : state) {
        PaintRulerDrawing(ruler, logoLayer, logo, p);
        benchmark::DoNotOptimize(ruler.ScanLine(thick / 2));
    }
    state.counters["px/s"] =
        benchmark::Counter(double(length) * thick, benchmark::Counter::kIsIterationInvariantRate);
}

// The information line as the pointer moves: a text never drawn before at
// each tick (its co-ordinates change), drawn twice (highlight and shadow)
// into a cleared layer, as the ruler does 25 times a second.
void infoLine(benchmark::State& state) {
    TBitmap32 line(1440, 60);
    line.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    int n = 0;
    for (auto _ : state) {
        // x runs from 100 to 1799, then y steps by one: n = 1700 gives (100, 201). A pair comes
        // back only after 1700 * 800 = 1360000 iterations.
        const int x = 100 + n % 1700, y = 200 + (n / 1700) % 800;
        ++n;
        const QString text =
            QStringLiteral("Scale: cm @ 96 dpi \u2022 Mouse: (%1, %2) \u2022 RGB: (18, 52, 86) #123456")
                .arg(x)
                .arg(y);
        // Without clearing, the half-transparent highlight would build up over the earlier texts.
        line.Clear(0);
        line.RenderText(17, 36, text, 0x80FFFFFFu);
        line.RenderText(16, 35, text, 0xFF000000u);
        benchmark::DoNotOptimize(line.ScanLine(40));
    }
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
    for (double scale : {1.0, 2.0}) {
        const std::string name = "PaintRulerScaled/" + std::to_string(int(scale)) + "/7680/cm72";
        benchmark::RegisterBenchmark(name.c_str(), paintRulerScaled, 7680, scale)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("InfoLine/NewText", infoLine)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
