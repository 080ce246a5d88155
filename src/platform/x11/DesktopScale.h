#pragma once

// Keeps the scale variables of the environment (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, GDK_SCALE) for Desktop::uiScale before the
// platform set-up takes Qt's own scaling away; called once, before the
// application object exists.
void KeepScaleEnvironment();
