#include "platform/Desktop.h"

namespace {
Desktop* g_desktop = nullptr;
} // namespace

Desktop& desktop() {
    return g_desktop ? *g_desktop : systemDesktop();
}
void setDesktop(Desktop* d) {
    g_desktop = d;
}
