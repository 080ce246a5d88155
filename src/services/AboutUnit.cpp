#include "services/AboutUnit.h"

#include "lang/Languages.h"
#include "model/Product.h"
#include "platform/Desktop.h"
#include "render/CommonFunctions.h"
#include "render/WindowScale.h"
#include "services/AboutPicture.h"
#include "services/DialogLayout.h"
#include "services/unitDialog.h"

#include <QEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>

QFont AboutTextFont(int pixelHeight, bool bold) {
    registerFonts();
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return LanguageFont(f);
}

namespace {
QLabel* label(QWidget* parent, int x, int y, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->move(x, y);
    return l; // draws no background: the gradient shows through
}
} // namespace

// A dialog of the program rather than a main window: metacity, Mutter and
// xfwm4 keep the program's tool windows (the ruler) above its main windows,
// but not above its dialogs. It belongs to no other window of the program
// and is not kept out of the taskbar.
TfrmAbout::TfrmAbout(RulerModel& model, RulerHost& host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_model(model), m_host(host) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(DialogFont());
    setFixedSize(ClientWidth, ClientHeight);

    im32Back = new Image32(this);
    im32Back->setGeometry(0, 0, ClientWidth, ClientHeight);
    Label1 = label(im32Back, 24, 24, AboutTextFont(19, true));
    Label2 = label(im32Back, 24, 48, AboutTextFont(13));
    Label4 = label(im32Back, 24, 80, AboutTextFont(13));
    Label3 = label(im32Back, 24, 324, AboutTextFont(13));
    im32Picture = new Image32(im32Back);
    im32Picture->setGeometry(384, 24, PictureWidth, PictureHeight);
    btnOK = new QPushButton(im32Back);
    btnOK->setGeometry(136, 284, 81, 25);
    btnHelp = new QPushButton(im32Back);
    btnHelp->setGeometry(224, 284, 81, 25);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAbout::btnOKClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmAbout::btnHelpClick);

    FormCreate();
}

void TfrmAbout::FormCreate() {
    DrawBackground(size());
    im32Picture->Bitmap.Assign(AboutPicture());
    FormActivate();
    if (!QFileInfo::exists(m_host.SettingsFileName())) Open();
}

void TfrmAbout::DrawBackground(QSize outer) {
    TBitmap32& back = im32Back->Bitmap;
    // As large as the window with its frame, shown from its top-left corner:
    // the grey bottom band lies under the frame, not in the last row.
    back.SetSize(outer.width(), outer.height());
    // Grey at the top and bottom edges, white along the middle row.
    GradientFill(back, 0xFFC0C0C0, 0xFFFFFFFF, false);
    const QRect pic = im32Picture->geometry();
    Emboss(back, pic.left() - 2, pic.top() - 2, pic.left() + pic.width() + 2, pic.top() + pic.height() + 2, 2,
           0xFFFFFFFF, true);
    im32Back->update();
}

void TfrmAbout::Open() {
    if (!m_placed) {
        // Centred on the ruler's monitor the first time; where the user left
        // it afterwards. The frame is known only once the window manager has
        // framed the box, which then centres it again by its frame. It grows
        // from its top-left corner to the monitor's scale when shown.
        move(CenteredOver(MonitorRect(), SizeShownOver(MonitorRect(), size())));
        m_placed = true;
        m_centreByFrame = true;
    }
    show();
    raise();
    activateWindow();
    m_host.SetWinOrders();
}

QRect TfrmAbout::MonitorRect() const {
    const TMonitorArea& a = m_model.state.Monitors.ActiveMonitorArea;
    return QRect(a.Left, a.Top, a.Width, a.Height);
}

void TfrmAbout::FrameKnown() {
    const QSize outer = frameGeometry().size();
    if (outer == size() && !m_centreByFrame) return;
    if (outer != QSize(im32Back->Bitmap.Width(), im32Back->Bitmap.Height())) DrawBackground(outer);
    if (m_centreByFrame && outer != size()) {
        m_centreByFrame = false;
        move(CenteredOver(MonitorRect(), outer));
    }
}

void TfrmAbout::FormActivate() {
    // The fonts follow the language (see LanguageFont).
    setFont(DialogFont());
    Label1->setFont(AboutTextFont(19, true));
    for (QLabel* l : {Label2, Label4, Label3})
        l->setFont(AboutTextFont(13));
    setWindowTitle(QLatin1Char(' ') + LangText(85));
    Label1->setText(QString::fromLatin1(ProductName));
    Label2->setText(LangText(105) + QStringLiteral(": ") + QString::fromLatin1(ProductVersion));
    Label4->setText(NormalizeLineBreaks(LangText(204)));
    Label3->setText(NormalizeLineBreaks(LangText(203)));
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->adjustSize();
    btnOK->setText(LangText(100));
    btnHelp->setText(LangText(84));
}

bool TfrmAbout::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        FormActivate();
        m_host.SetWinOrders();
    }
    const bool handled = QWidget::event(e);
    // The window manager's frame arrives with a move of the window.
    if (e->type() == QEvent::Move || e->type() == QEvent::Show) FrameKnown();
    return handled;
}

void TfrmAbout::showEvent(QShowEvent* e) {
    // The texts follow the language in use even before the window manager
    // activates the box.
    FormActivate();
    QWidget::showEvent(e);
}

void TfrmAbout::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) FormClose();
}

void TfrmAbout::btnOKClick() {
    close();
}

void TfrmAbout::btnHelpClick() {
    m_host.OpenHelp(QString());
    close();
}

void TfrmAbout::FormClose() {
    m_host.SetWinOrders();
}
