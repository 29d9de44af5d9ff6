// What the tests of the chemical properties screen, the new chemical screen
// and the database dialogs share: a program folder with a real chemical
// database of three chemicals, every message box captured, and a way to act
// on a modal dialog that a button opens.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/store/ChemicalStore.h"
#include "gui/chemical/frmChemProp.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"

namespace quarn::test {

inline const QString kType1 = QStringLiteral("Benzene");
inline const QString kType2 = QStringLiteral("Cadmium");  // every half-life negligible (1E+11 h)
inline const QString kType3 = QStringLiteral("Octamethylcyclotetrasiloxane (D4)");
inline const QColor kHighlight(0, 192, 192);
inline const QString kCubed = QString(QChar(0xB3));
inline const QString kDegree = QString(QChar(0xB0));

inline ChemicalRecord Row(const QString& name, const std::vector<std::pair<QString, QString>>& columns) {
    ChemicalRecord record;
    record.ChemName = name;
    for (const auto& [column, text] : columns) {
        if (!record.setText(column, text)) qFatal("bad column %s", qPrintable(column));
    }
    return record;
}

// Three chemicals of the shipped data, one of each type, in this storage order.
inline std::vector<ChemicalRecord> StoredChemicals() {
    return {
        Row(kType1, {{"ChemType", "1"},
                     {"MolMass", "78.11"},
                     {"DataTempC", "25"},
                     {"WatSol_g", "1780"},
                     {"VapPress", "12700"},
                     {"LogKow", "2.13"},
                     {"MeltPtC", "5.5"},
                     {"HL_h Air", "170"},
                     {"HL_h Water", "170"},
                     {"HL_h Soil", "550"},
                     {"HL_h Sed", "1700"}}),
        Row(kType2, {{"ChemType", "2"},
                     {"MolMass", "112.41"},
                     {"DataTempC", "25"},
                     {"K_Air_Water", "0"},
                     {"K_Soil_Water (L/kg)", "794"},
                     {"K_Sed_Water (L/kg)", "3980"},
                     {"K_SusSed_Water (L/kg)", "50100"},
                     {"K_Fish_Water (L/kg)", "200"},
                     {"K_Aerosol_Water", "1590"},
                     {"HL_h Air", "1E+11"},
                     {"HL_h Water", "1E+11"},
                     {"HL_h Soil", "1E+11"},
                     {"HL_h Sed", "1E+11"}}),
        Row(kType3, {{"ChemType", "3"},
                     {"MolMass", "296.62"},
                     {"DataTempC", "25"},
                     {"K_Water_Air", "0.00182"},
                     {"K_Soil_Air", "10"},
                     {"K_Sed_Air", "20.1"},
                     {"K_SusSed_Air", "62.7"},
                     {"K_Fish_Air", "869"},
                     {"K_Aerosol_Air", "45500"},
                     {"HL_h Air", "381"},
                     {"HL_h Water", "94"},
                     {"HL_h Soil", "170"},
                     {"HL_h Sed", "5500"}}),
    };
}

struct Shown {
    QString text;
    QString title;
    int style;
};

// A program folder with its chemical database and the shared state; every
// message box is captured and answered OK.
struct Fixture {
    QTemporaryDir dir;
    AppState state;
    std::vector<Shown> shown;

    explicit Fixture(bool withDatabase = true) {
        QDir(dir.path()).mkpath(QStringLiteral("DataFile"));
        InitSession(state, dir.path());
        if (withDatabase) {
            const StoreStatus status = CreateChemicalDatabase(state.Session.DatabasePath, StoredChemicals());
            if (!status.ok) qFatal("test database: %s", qPrintable(status.reason));
        }
        SetMessageHandler([this](const QString& text, const QString& title, int style) {
            shown.push_back({text, title, style});
            return int(AnswerOk);
        });
        // Values no screen action nor dialog may write: only the chemical
        // properties screen's OK changes the chemical.
        Chemical& c = state.model.Chemical;
        c.ChemName = "untouched";
        c.ChemType = 9;
        c.MolMass = -1;
        c.DataTempC = -2;
        c.DataTempK = -3;
        c.HalfLifeH = {-4, -4, -4, -4};
        c.WatSol_g = -5;
        c.VapPress = -5;
        c.LogKow = -5;
        c.MeltPtC = -5;
        c.K_Air_Water = -6;
        c.K_Soil_Water_Lkg = -6;
        c.K_Aerosol_Water = -6;
        c.K_Water_Air = -7;
        c.K_Aerosol_Air = -7;
    }
    ~Fixture() {
        SetMessageHandler({});
        // A test may have taken the write bits away; the folder must still go.
        QFile::setPermissions(state.Session.DatabasePath, QFile::ReadOwner | QFile::WriteOwner);
    }

    bool ChemicalUntouched() const {
        const Chemical& c = state.model.Chemical;
        return c.ChemName == "untouched" && c.ChemType == 9 && c.MolMass == -1 && c.DataTempC == -2 &&
               c.DataTempK == -3 && c.HalfLifeH[0] == -4 && c.WatSol_g == -5 && c.K_Air_Water == -6 &&
               c.K_Water_Air == -7;
    }

    // The file as a fresh store reads it.
    std::vector<ChemicalRecord> StoredRows() const {
        std::vector<ChemicalRecord> rows;
        const StoreStatus status = ChemicalStore(state.Session.DatabasePath).AllRows(rows);
        if (!status.ok) qWarning("reading the test database: %s", qPrintable(status.reason));
        return rows;
    }
};

template <class T>
T* Get(const QWidget* screen, const QString& name) {
    T* widget = screen->findChild<T*>(name);
    if (!widget) qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return widget;
}

inline QLineEdit* Box(const QWidget* s, const QString& name) { return Get<QLineEdit>(s, name); }
inline QString Text(const QWidget* s, const QString& name) { return Box(s, name)->text(); }
inline QString Label(const QWidget* s, const QString& name) { return Get<QLabel>(s, name)->text(); }
inline QComboBox* Names(const QWidget* s) { return Get<QComboBox>(s, QStringLiteral("cboChemName")); }
inline bool Highlighted(const QWidget* w) { return w->palette().color(QPalette::Base) == kHighlight; }
// Whether a label of the screen names the box (is its buddy) with this text.
inline bool HasCaption(const QWidget* s, const QWidget* box, const QString& caption) {
    for (const QLabel* label : s->findChildren<QLabel*>()) {
        if (label->buddy() == box && label->text() == caption) return true;
    }
    return false;
}
inline void Click(const QWidget* s, const QString& name) {
    QTest::mouseClick(Get<QAbstractButton>(s, name), Qt::LeftButton);
}
inline QColor BandColour(const QWidget* s, const QString& name = QStringLiteral("lblTitle")) {
    return Get<TitleBand>(s, name)->colour();
}

// Another program's lock on the database file: BEGIN EXCLUSIVE keeps every
// other connection from reading or writing it until the lock is released.
class HeldLock {
public:
    explicit HeldLock(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        held_ = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~HeldLock() {
        Release();
        QSqlDatabase::removeDatabase(kName);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return held_; }
    void Release() {
        if (!held_) return;
        QSqlDatabase db = QSqlDatabase::database(kName);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
        held_ = false;
    }

private:
    static constexpr const char* kName = "other_program";
    bool held_ = false;
};

inline QString InUse(const QString& path) {
    return QStringLiteral("The chemical database file %1 is in use by another program; try again.").arg(path);
}

// Which of the chemical properties screen's type frames shows: 1, 2 or 3, or
// 0 when not exactly one.
inline int ShownFrame(const QWidget* s, const QString& pattern = QStringLiteral("FrameType%1")) {
    int shown = 0;
    for (int type = 1; type <= 3; ++type) {
        if (Get<QGroupBox>(s, pattern.arg(type))->isVisibleTo(s)) {
            if (shown != 0) return 0;
            shown = type;
        }
    }
    return shown;
}

// Picks a name from the list as a click in the drop-down does.
inline bool Choose(QWidget* s, const QString& name) {
    QComboBox* combo = Names(s);
    const int index = combo->findText(name, Qt::MatchExactly);
    if (index < 0) return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

// Types a name into the name box as the user does, replacing its text.
inline void TypeName(QWidget* s, const QString& name) {
    QLineEdit* edit = Names(s)->lineEdit();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, name);
}

// Replaces a box's text as typing does.
inline void Retype(QWidget* s, const QString& box, const QString& text) {
    QLineEdit* edit = Box(s, box);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

inline std::unique_ptr<frmChemProp> OpenChemProp(AppState& state) {
    auto screen = std::make_unique<frmChemProp>(state);
    screen->show();
    if (!QTest::qWaitForWindowActive(screen.get())) qFatal("the screen did not become active");
    return screen;
}

// The watches for dialogs still waiting; each test ends them in its cleanup,
// so no watch of one test acts in the next.
inline std::vector<QPointer<QTimer>>& PendingWatches() {
    static std::vector<QPointer<QTimer>> watches;
    return watches;
}
inline void StopWatching() {
    for (const QPointer<QTimer>& watch : PendingWatches()) delete watch.data();
    PendingWatches().clear();
}

// Runs act on the modal dialog named `name` as soon as it shows. A dialog
// still open three seconds after act (act did not close it) is cancelled, so
// a failing test reports instead of hanging. `seen` (when given) tells
// whether the dialog showed.
inline void WhenDialog(const QString& name, std::function<void(QDialog*)> act, bool* seen = nullptr) {
    if (seen) *seen = false;
    auto* poll = new QTimer;
    PendingWatches().push_back(poll);
    QObject::connect(poll, &QTimer::timeout, [poll, act, name, seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != name || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        if (seen) *seen = true;
        QPointer<QDialog> guard = dialog;
        // Focus and key events reach a dialog only once it is the active
        // window, which a busy machine can delay past its first showing.
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 5000))
            qWarning("dialog %s did not become the active window", qPrintable(name));
        if (!guard) return;
        act(dialog);
        QTimer::singleShot(3000, [guard] {
            if (guard && guard->isVisible()) guard->reject();
        });
    });
    poll->start(5);
}

// The boxes of the Temperature Dependence dialog: the enthalpies of
// vaporisation and dissolution and the octanol-water internal energy.
inline const QStringList kEnergyBoxes = {QStringLiteral("txtDHvap"), QStringLiteral("txtDHsol"),
                                         QStringLiteral("txtDUow")};

// Opens the Temperature Dependence dialog from `screen` and runs act on it.
inline void WithEnergyDialog(QWidget* screen, std::function<void(QDialog*)> act, bool* seen = nullptr) {
    WhenDialog(QStringLiteral("frmTempDepend"), std::move(act), seen);
    Click(screen, QStringLiteral("cmdTempDepend"));
}

// Types the three energies into the dialog and presses OK; true when the
// dialog showed and took them.
inline bool GiveEnergies(QWidget* screen, const QStringList& texts) {
    bool seen = false;
    bool closed = false;
    WithEnergyDialog(
        screen,
        [texts, &closed](QDialog* d) {
            for (int i = 0; i < 3; ++i) Box(d, kEnergyBoxes[i])->setText(texts[i]);
            Click(d, QStringLiteral("cmdOK"));
            closed = !d->isVisible() && d->result() == QDialog::Accepted;
        },
        &seen);
    return seen && closed;
}

// The texts the dialog shows in its three boxes, and then Cancel.
inline QStringList ShownEnergies(QWidget* screen) {
    QStringList texts;
    WithEnergyDialog(screen, [&texts](QDialog* d) {
        for (const QString& box : kEnergyBoxes) texts << Text(d, box);
        Click(d, QStringLiteral("cmdCancel"));
    });
    return texts;
}

// Closes the help viewer that a Help button opens, noting the topic and the
// colour of the caller's band meanwhile.
struct HelpSeen {
    bool shown = false;
    QString topic;
    QColor band;
};
inline void WhenHelp(AppState& state, const QWidget* caller, const QString& bandName, HelpSeen& seen) {
    QTimer::singleShot(0, [&state, caller, bandName, &seen] {
        QWidget* viewer = QApplication::activeModalWidget();
        if (!viewer || viewer == caller) return;
        seen.shown = true;
        seen.topic = state.Session.HelpTopic;
        seen.band = BandColour(caller, bandName);
        if (auto* dialog = qobject_cast<QDialog*>(viewer)) {
            dialog->reject();
        } else {
            viewer->close();
        }
    });
}

}  // namespace quarn::test
