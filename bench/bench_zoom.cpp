// Benchmarks of the drawing half of a magnifier refresh (no screen copy, no
// window system): the largest case, Large at 5 X, a 25 x 25 source enlarged
// into ZoomRect, the centre lines, then the read-outs.
//   RefreshZoomDrawing/Large/5x/same-texts: a still tool, the read-outs'
//     texts repeat (their shapes are kept by the font cache)
//   RefreshZoomDrawing/Large/5x/new-texts: a dragged tool, every read-out
//     value new
#include "measure/PreciseTool.h"

#include <benchmark/benchmark.h>

namespace {

void refreshZoomDrawing(benchmark::State& state, bool newTexts) {
    const ZoomWindowSize z = ZoomSizeOf(ZoomSize::Large);
    TBitmap32 image(z.W, z.H), layer(z.W, z.H);
    PaintZoomBackground(image, z.ZoomRect, 0xFFFFFFFF, 0xFF808080, true);
    layer.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    QImage source(25, 25, QImage::Format_ARGB32);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            source.setPixel(x, y, Color32(10 * x, 10 * y, 128));
    const ReadOutLayout layout = ReadOutLayoutFor(z.H, z.ZoomRect.Right);
    const QString cm = QStringLiteral("cm");
    int i = 0;
    for (auto _ : state) {
        StretchIntoZoomRect(image, z.ZoomRect, source);
        DrawCentreLines(image, z.ZoomRect, i % 2 ? 0xFFFFFFFF : 0xFF000000);
        const QPoint own(newTexts ? 100 + i % 100000 : 100, 200);
        DrawReadOuts(layer, layout, ReadOutTexts(own, own, QPoint(1900, 1000), 72 / 2.54, false, cm),
                     0xFFFFFFFF);
        benchmark::DoNotOptimize(image.ScanLine(60));
        benchmark::DoNotOptimize(layer.ScanLine(60));
        ++i;
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("RefreshZoomDrawing/Large/5x/same-texts", refreshZoomDrawing, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RefreshZoomDrawing/Large/5x/new-texts", refreshZoomDrawing, true)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
