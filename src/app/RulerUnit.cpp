#include "app/RulerUnit.h"

#include "app/MenuIcons.h"
#include "app/Product.h"
#include "lang/Languages.h"
#include "platform/Desktop.h"
#include "render/Resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

TfrmRuler::TfrmRuler(const QString& exePath, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_exePath(exePath.isEmpty() ? QCoreApplication::applicationFilePath() : exePath),
      m_exeDir(QFileInfo(m_exePath).absolutePath()) {
    setWindowTitle(QString::fromLatin1(ProductName));
    setAttribute(Qt::WA_QuitOnClose, false); // closing runs the shutdown sequence and quits explicitly
    setFocusPolicy(Qt::StrongFocus);
    RulerImage = new TImage32(this);
    RulerImage->move(0, 0);
    RulerImage->setContextMenuPolicy(Qt::NoContextMenu);
    connect(RulerImage, &TImage32::MouseDown, this, &TfrmRuler::RulerImageMouseDown);
    connect(RulerImage, &TImage32::MouseUp, this, &TfrmRuler::RulerImageMouseUp);
    InitResources();
    LogoImage = QImage(QStringLiteral(":/logo.png")).convertToFormat(QImage::Format_ARGB32);

    StickTimer.setInterval(20);
    HintTimer.setInterval(40);
    PMTLInesRefresh.setInterval(500);
    OnlineCheckTimer.setInterval(1000);

    FormCreate();
}

TfrmRuler::~TfrmRuler() { FormDestroy(); }

void TfrmRuler::FormCreate() {
    Dragging = false;
    ilMenuIcons = CreateMenuIcons();
    CreateMenus();
    LoadLanguages(m_exeDir + QStringLiteral("/Languages/"));
    BuildLanguageMenu();

    ReadSettings();

    LogoClicked = false;
    Resized = false;

    InfoLayer = RulerImage->AddLayer();
    InfoLayer->Bitmap.OuterColor = 0;
    InfoLayer->Bitmap.SetFont(BitmapFont(QStringLiteral("Tahoma"), 14, true));
    LogoLayer = RulerImage->AddLayer();


    SetResParams();
    GenerateColorIcons();
    SetTransparency();
    SetSize();
    SetColor();
    GenerateMainColorIcon();
    PaintRuler();
    SetCenter();
    SetLanguage();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { SetWinOrders(); });
}

void TfrmRuler::FormDestroy() {
    if (m_shutDown) return;
    m_shutDown = true;
    StickTimer.stop();
    HintTimer.stop();
    PMTLInesRefresh.stop();
    OnlineCheckTimer.stop();
    WriteSettings();
    if (RulerImage) RulerImage->FreeLayers();
    InfoLayer = LogoLayer = nullptr;
}

void TfrmRuler::SetWinOrders() {
    if (isVisible()) desktop().raiseTopmost(this);
}

void TfrmRuler::menuExitClick(TMenuItem*) { close(); }

void TfrmRuler::closeEvent(QCloseEvent* e) {
    FormDestroy();
    e->accept();
    QCoreApplication::quit();
}

void TfrmRuler::keyPressEvent(QKeyEvent* e) {
    const QKeySequence key(e->keyCombination());
    if (DispatchShortCut(RightMenu, key)) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TfrmRuler::PopupRightMenu(QPoint globalPos) {
    QMenu menu;
    BuildQMenu(RightMenu, menu, ilMenuIcons);
    menu.exec(globalPos);
}

void TfrmRuler::RulerImageMouseDown(QMouseEvent* e) {
    Dragging = true;
    DragX = int(e->position().x());
    DragY = int(e->position().y());
    SetWinOrders();
}

void TfrmRuler::RulerImageMouseUp(QMouseEvent* e) {
    Dragging = false;
    DragX = DragY = 0;
    if (e->button() == Qt::RightButton) PopupRightMenu(e->globalPosition().toPoint());
}
