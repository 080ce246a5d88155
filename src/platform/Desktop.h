#pragma once

#include "platform/Result.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;

// Everything the program needs from the desktop. QtDesktop talks to X11;
// FakeDesktop scripts the answers for tests. Every query reports failure
// (an empty optional or false) instead of guessing.
class Desktop {
  public:
    virtual ~Desktop() = default;

    // Monitor rectangles in virtual-screen pixels, in the system's order.
    virtual QVector<QRect> monitors() const = 0;

    // Pointer position in virtual-screen pixels.
    virtual std::optional<QPoint> cursorPos() const = 0;

    // Colour of one screen pixel as 0xFFRRGGBB.
    virtual std::optional<quint32> pixelColor(QPoint p) const = 0;

    // The pointer and the colour of the pixel under it, for a timer that
    // asks many times a second. `lastPointer` is where the caller last saw
    // the pointer: a desktop may read that pixel in the same exchange as the
    // pointer and only read again when the pointer has moved. A desktop may
    // also ask ahead for the next call, so that what a steady caller reads
    // is as old as its interval at most: after a move the colour may be that
    // of the place the pointer had at the last call, the new place's colour
    // following at the next call. The colour is empty when the pointer is
    // unknown or the read failed.
    struct PointerPixel {
        std::optional<QPoint> pointer;
        std::optional<quint32> color;
    };
    virtual PointerPixel pointerAndPixel(std::optional<QPoint> lastPointer) const {
        Q_UNUSED(lastPointer);
        PointerPixel r;
        r.pointer = cursorPos();
        if (r.pointer) r.color = pixelColor(*r.pointer);
        return r;
    }

    // Whether the pointer lies where this desktop cannot see it (on Wayland:
    // over another program's window while nothing reports its position).
    // The reads above then give no position: not a failure, nothing stale.
    virtual bool pointerHidden() const { return false; }

    // How much of the screen the reads above see. On X11 everything. On
    // Wayland everything while the screen cast runs; until it runs, and when
    // it cannot, only X11 windows, for the reason given.
    enum class ScreenReading {
        Everything,
        Pending,      // the screen cast is being asked for
        X11Windows,   // no screen cast wanted
        NoPortal,     // no screen-cast portal on the session bus
        NoScreenCast, // a portal without the ScreenCast interface
        Declined,     // the user did not share the screen
        NoPipeWire,   // PipeWire is missing or could not be reached
        Ended,        // the cast ended (stopped, a monitor gone, PipeWire gone)
        Failed,       // the portal failed otherwise
    };
    virtual ScreenReading screenReading() const { return ScreenReading::Everything; }

    // The token with which the screen-cast portal restores its last session
    // without asking the user again. Empty where there is none. The program
    // keeps it in its state (and the settings file): it hands it in at the
    // start and is told of each token the portal gives or drops.
    virtual QString screenCastToken() const { return {}; }
    virtual void setScreenCastToken(const QString& token) { Q_UNUSED(token); }
    using TokenChanged = std::function<void(const QString& token)>;
    virtual void onScreenCastTokenChanged(TokenChanged changed) { Q_UNUSED(changed); }

    // The pointer for a timer that asks at a steady pace: like cursorPos(),
    // but it may have been read ahead since the last call, so it can be as
    // old as the caller's interval. Never for a reply to the user's input.
    virtual std::optional<QPoint> cursorPosForTimer() const { return cursorPos(); }

    // Copy of a screen rectangle. Pixels that lie outside the screen are
    // black; a null image when none lies on it or the copy failed.
    virtual QImage grabScreen(const QRect& r) const = 0;

    // Reports of change, so that the readers above need not ask many times a
    // second while nothing moves. PointerChanges: the pointer may have moved
    // (any device's motion at once; a pointer that a program put elsewhere
    // within a second). ScreenChanges: the screen's content changed, outside
    // the program's own windows (their drawing is the program's own doing),
    // in the rectangle given (virtual-screen pixels; empty for a pointer
    // report). The handler is called on the event loop.
    enum ChangeKind : unsigned { PointerChanges = 1, ScreenChanges = 2 };
    using ChangeHandler = std::function<void(ChangeKind kind, const QRect& where)>;
    // Asks for the reports of `kinds` (0: none, and nothing is watched),
    // replacing what was asked before.
    virtual void watchChanges(unsigned kinds, ChangeHandler handler) {
        Q_UNUSED(kinds);
        Q_UNUSED(handler);
    }
    // Whether every change of `kinds` is reported now; a reader asks at its
    // own pace for what is not. A desktop that stops reporting a kind (the
    // Wayland screen cast ended) reports one change of everything first.
    virtual bool reportsChanges(unsigned kinds) const {
        Q_UNUSED(kinds);
        return false;
    }

    // Hands the requests made so far to the window system at once, so that
    // a window just shown appears while the program goes on working.
    virtual void sendRequests() {}

    // Moves a window's top-left corner to p (virtual-screen pixels), and
    // nothing else. For a window that moves many times a second (a ruler
    // that sticks to the pointer): on X11 Qt would also rewrite the
    // window's size hints on every move, which the window manager answers
    // by rewriting the frame's properties, which Qt then reads back. The
    // window's pos() follows once the window system has moved it.
    virtual void moveWindow(QWidget* w, QPoint p);

    // Put a shown window on top of the topmost windows without activating,
    // moving or sizing it. Called for several windows in a row, each ends up
    // above the one before. False where the window manager takes no such
    // request (on X11: one that keeps no windows on top, such as i3, which
    // stacks floating windows by the focus alone).
    virtual bool raiseTopmost(QWidget* w) = 0;

    // Limits what a window shows and where it takes pointer input to a region
    // in window co-ordinates (empty: nothing). Elsewhere the windows below
    // show through and get the clicks.
    virtual bool setWindowShape(QWidget* w, const QRegion& region) = 0;

    // Calls `restack` from the event loop whenever another program's window
    // has come above the program's windows where nothing else keeps them on
    // top (on X11: no window manager runs; one that runs keeps them above
    // normal windows itself). An empty function stops the calls.
    virtual void watchStacking(std::function<void()> restack) { Q_UNUSED(restack); }

    // Keep a window out of the taskbar and pager. Call before every show: the
    // window manager forgets it when the window is hidden.
    virtual bool hideFromTaskbar(QWidget* w) = 0;

    // Shows one of the windows that stay on top of other programs' windows
    // (the ruler, the precise tool's windows): out of the taskbar and pager,
    // and shown while another program is active (on X11 a tool window that
    // belongs to another window of the program is hidden by KWin whenever no
    // window of the program is active).
    virtual bool showTopmost(QWidget* w) = 0;

    // Whether the desktop has a notification area that can hold an icon.
    virtual bool trayAvailable() const = 0;

    // Open a web address or mailto: link in the user's default program.
    virtual bool openUrl(const QUrl& url) = 0;

    // The entry that starts a program when the user logs in (on X11 an XDG
    // autostart entry $XDG_CONFIG_HOME/autostart/<name>.desktop). Exists:
    // there is an entry file of that name (a folder, a link that leads
    // nowhere and the like are none).
    virtual bool autostartEntryExists(const QString& name) const = 0;
    // Whether an entry can start the program at this full path at all: the
    // session may take no entry for some paths.
    virtual bool autostartCanStart(const QString& program) const = 0;
    // Writes the entry for the program's full path; on failure, why.
    virtual Result<void> writeAutostartEntry(const QString& name, const QString& program) = 0;
    // Removes the entry; on failure, why.
    virtual Result<void> removeAutostartEntry(const QString& name) = 0;

    // Starts a program with an argument list (never through a shell) in a
    // working folder, without waiting for it. NotFound: nothing that can be
    // started as a program at that full path (a missing file, a relative
    // path, a file that may not be run or that the system cannot run);
    // Failed: the program was not started for another reason.
    enum class StartResult { Started, NotFound, Failed };
    virtual StartResult startProgram(const QString& program, const QStringList& arguments,
                                     const QString& workingFolder) = 0;

    // A text value of another program's machine-wide settings; empty when
    // there is none.
    virtual QString systemSetting(const QString& organization, const QString& application,
                                  const QString& key) const = 0;

    // The languages the user wants the program's texts in, most wanted
    // first, as locale names ("de_DE.UTF-8", "pt_BR", "C"); empty when the
    // desktop names none.
    virtual QStringList userLanguages() const = 0;

    // The size factor of the user interface on the monitor at p
    // (virtual-screen pixels; see UiScale.h). Sizes stay in device pixels:
    // the program draws its windows this many times larger itself.
    virtual double uiScale(QPoint p) const;
};

// The desktop used by the program; tests install a FakeDesktop.
Desktop& desktop();
void setDesktop(Desktop* d); // not owned; nullptr restores the system's desktop

// The system's desktop (X11 here; one implementation per platform folder).
Desktop& systemDesktop();

// A Wayland session: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland". The
// windows stay on XWayland there; what the program reads of the screen and
// the pointer goes another way.
bool isWaylandSession(const QString& waylandDisplay, const QString& sessionType);

// The languages that the POSIX locale variables ask for, most wanted first:
// the entries of LANGUAGE (a list separated by colons), then the first set
// one of LC_ALL, LC_MESSAGES and LANG. A locale of "C" or "POSIX" (with any
// code set, "C.UTF-8") asks for untranslated texts: it gives only "C", and
// LANGUAGE counts for nothing then, as for every program translated with
// gettext.
QStringList LocaleLanguages(const QString& language, const QString& lcAll, const QString& lcMessages,
                            const QString& lang);

// Process set-up that must happen before QApplication exists (on X11: xcb
// rather than Wayland, which forbids placing windows and reading the
// pointer, and one widget pixel per screen pixel).
void preparePlatformEnvironment();

// Registers the Tahoma fonts when the system has them. Only the first call
// does anything. It sets up the font database (fontconfig reads its
// configuration and caches: several milliseconds, unless prepareFontsAhead
// did that already), so the program calls it just before it first draws
// text.
void registerFonts();

// Begins, on another thread, the part of registerFonts that needs no
// application object: fontconfig reads its configuration and caches, and
// the fonts' files are read and prepared. Called at the very start, before
// QApplication exists, so that this runs while the application connects to
// the display rather than in front of the first frame of a ruler with its
// scale. registerFonts waits for it.
void prepareFontsAhead();

// Calls handler on the event loop when the process is asked to terminate
// (SIGTERM, SIGINT, SIGHUP on POSIX). A signal that the process inherited
// as ignored stays ignored (a program started by nohup keeps running when
// the terminal hangs up). Returns false when unsupported.
bool installTerminationHandler(void (*handler)());
