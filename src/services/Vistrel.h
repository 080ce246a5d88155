#pragma once

#include <QRect>
#include <QString>

// Vistrel, the maker's separate magnifier program.

// Its full path from the machine-wide settings (Fennick/Vistrel, "Path");
// empty when it is not installed. Read once at start-up.
QString ReadMagnifierPath();

// Starts it with no arguments in its own folder. When no full path is known
// or nothing there can be started (the file is gone, may not be run, or the
// system cannot run it), asks (text 150, Yes/No) and opens the download page
// on Yes; any other failure to start is not reported.
void LaunchVistrel(const QString& MagnifierPath, const QRect& owner);
