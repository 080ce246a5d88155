#include "render/Resources.h"

#include <QtGlobal>

static void initCompiledResources() {
    Q_INIT_RESOURCE(resources);
}

void InitResources() {
    static const bool done = (initCompiledResources(), true);
    Q_UNUSED(done);
}
