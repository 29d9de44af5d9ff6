/*
 * Brings up the start-up window and hands over to the main window when its timer runs out. The
 * constructor raises the busy pointer, lays out the picture and texts, and starts a single-shot
 * timer. The timer's slot shows the main window, closes the splash and releases the pointer, so
 * the handover needs a running event loop.
 */
#include "gui/main/frmSplash.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

frmSplash::frmSplash(AppState& state, QWidget* mainWindow, QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint), state_(state), mainWindow_(mainWindow) {
    // Held as a member, not a local, so that the busy pointer outlasts the constructor;
    // SplashTimer_Timer releases it.
    busy_ = std::make_unique<BusyCursor>();
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setWindowTitle(QStringLiteral("QUARN"));

    // A missing icon file leaves the picture empty.
    const QIcon icon(state_.ProgramDir + QStringLiteral("/Images/Quarn.ico"));
    setWindowIcon(icon);
    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(icon.pixmap(32, 32));

    auto* Label1 = new QLabel(QStringLiteral("QUARN"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSizeF(24);
    big.setBold(true);
    Label1->setFont(big);

    auto* Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    QFont titleFont = Label2->font();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    Label2->setFont(titleFont);
    // Qt breaks lines at the LF of each CR LF pair and draws the CR as nothing.
    Label2->setText(QStringLiteral("Fugacity-Based\r\nQUARN- Veltrane\r\nModel"));

    auto* Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setText(QStringLiteral("Version 2.02"));

    auto* name = new QHBoxLayout;
    name->addStretch(1);
    name->addWidget(Image1);
    name->addSpacing(Twips(240));
    name->addWidget(Label1);
    name->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Twips(360), Twips(360), Twips(360), Twips(360));
    layout->addLayout(name);
    layout->addStretch(1);
    layout->addWidget(Label2);
    layout->addStretch(1);
    layout->addWidget(Label3);

    FixDialogSize(this, 5580, 3930);
    CentreOnScreen(this);

    // As a child of the splash the timer is destroyed with it, so it cannot fire into a window
    // that is gone.
    SplashTimer_ = new QTimer(this);
    SplashTimer_->setObjectName(QStringLiteral("SplashTimer"));
    SplashTimer_->setSingleShot(true);
    // The 3000 milliseconds count from construction, not from the moment the splash is shown.
    SplashTimer_->setInterval(3000);
    connect(SplashTimer_, &QTimer::timeout, this, &frmSplash::SplashTimer_Timer);
    SplashTimer_->start();
}

// Defined here, where BusyCursor is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
frmSplash::~frmSplash() = default;

void frmSplash::SplashTimer_Timer() {
    // With a null main window the slot only closes the splash and frees the pointer.
    if (mainWindow_) {
        mainWindow_->setWindowIcon(windowIcon());
        mainWindow_->showMaximized();
    }
    close();
    busy_.reset();
}

}  // namespace quarn
