// The installed program: its folder is read-only, so a chemical the user saves
// goes into the user's own copy of the database, made on the first start in an
// empty XDG_DATA_HOME; a copy that cannot be made is told once, and then
// nothing is written anywhere.
#include <QtTest>
#include <optional>

#include "core/store/Locations.h"
#include "tests/gui/ChemicalScreens.h"

using namespace quarn;
using namespace quarn::test;

namespace {

const QFileDevice::Permissions kNoWriteBits =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

QStringList StoredNames(const QString& path) {
    QStringList names;
    const StoreStatus status = ChemicalStore(path).ListNames(names);
    if (!status.ok) qWarning("%s", qPrintable(status.reason));
    return names;
}

// An installed program folder (no write bits, which stop even root here, as
// they do in the program) with the shipped database, and a data folder for
// the user.
struct Installed {
    QTemporaryDir program;
    QTemporaryDir data;
    QString shipped;
    QString copy;
    std::vector<Shown> shown;

    Installed() {
        QDir(program.path()).mkpath(QStringLiteral("DataFile"));
        shipped = program.filePath(QStringLiteral("DataFile/dbQUARN.mdb"));
        copy = data.filePath(QStringLiteral("quarn/dbQUARN.mdb"));
        const StoreStatus status = CreateChemicalDatabase(shipped, StoredChemicals());
        if (!status.ok) qFatal("test database: %s", qPrintable(status.reason));
        QFile::setPermissions(program.filePath(QStringLiteral("DataFile")), kNoWriteBits);
        QFile::setPermissions(program.path(), kNoWriteBits);
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        SetMessageHandler([this](const QString& text, const QString& title, int style) {
            shown.push_back({text, title, style});
            return int(AnswerOk);
        });
    }
    ~Installed() {
        SetMessageHandler({});
        qunsetenv("XDG_DATA_HOME");
        const auto writable = kNoWriteBits | QFile::WriteOwner;
        QFile::setPermissions(program.path(), writable);
        QFile::setPermissions(program.filePath(QStringLiteral("DataFile")), writable);
    }
};

// Types a new chemical of type 1 and saves it, adding it in the confirmation.
void SaveNewChemical(QWidget* s, const QString& name) {
    TypeName(s, name);
    Retype(s, "txtMolMass", "18");
    Retype(s, "txtDataTempC", "20");
    Retype(s, "txtwatsol", "1000");
    Retype(s, "txtVapPress", "100");
    Retype(s, "txtLogKow", "-1.38");
    Retype(s, "txtMeltPtC", "0");
    for (int i = 0; i < 4; ++i) Retype(s, QStringLiteral("txtHLh_%1").arg(i), "12");
    WhenDialog(QStringLiteral("frmDatabaseOp"), [](QDialog* d) { Click(d, "cmdDB_OK"); });
    Click(s, "cmdSave");
}

}  // namespace

class UserDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { StopWatching(); }
    void aNewChemicalIsSavedInTheUsersOwnCopy();
    void aCopyThatCannotBeMadeIsToldOnceAndNothingIsWritten();
    void aWritableInstalledFolderIsNeverWritten_data();
    void aWritableInstalledFolderIsNeverWritten();
};

void UserDatabaseTest::aNewChemicalIsSavedInTheUsersOwnCopy() {
    Installed in;
    const QStringList shippedNames = StoredNames(in.shipped);
    QCOMPARE(shippedNames, (QStringList{kType1, kType2, kType3}));
    {
        AppState state;
        InitSession(state, in.program.path());
        QCOMPARE(state.Session.DatabasePath, in.copy);
        QVERIFY(QFileInfo::exists(in.copy));
        auto screen = OpenChemProp(state);
        SaveNewChemical(screen.get(), QStringLiteral("Water-like"));
        QCOMPARE(in.shown.size(), 0u);
    }
    QCOMPARE(StoredNames(in.copy), (QStringList{kType1, kType2, kType3, "Water-like"}));
    QCOMPARE(StoredNames(in.shipped), shippedNames);

    // The next start finds the chemical: the copy is kept, not made afresh.
    AppState again;
    InitSession(again, in.program.path());
    QCOMPARE(again.Session.DatabasePath, in.copy);
    auto screen = OpenChemProp(again);
    QVERIFY(Choose(screen.get(), QStringLiteral("Water-like")));
    QCOMPARE(Text(screen.get(), "txtMolMass"), QStringLiteral("18"));
    QCOMPARE(in.shown.size(), 0u);
}

void UserDatabaseTest::aCopyThatCannotBeMadeIsToldOnceAndNothingIsWritten() {
    Installed in;
    // A file where the data folder should be: no folder can be made in it.
    const QString blocked = in.data.filePath(QStringLiteral("blocked"));
    {
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    const QByteArray shippedBytes = [&] {
        QFile f(in.shipped);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    AppState state;
    InitSession(state, in.program.path());
    QCOMPARE(state.Session.DatabasePath, in.shipped);
    QCOMPARE(in.shown.size(), 1u);
    QCOMPARE(in.shown[0].title, QStringLiteral("Chemical Database"));
    QCOMPARE(in.shown[0].style, 48);
    QVERIFY2(in.shown[0].text.startsWith(
                 QStringLiteral("Your own copy of the chemical database, %1/quarn/dbQUARN.mdb, could not be made (")
                     .arg(blocked)),
             qPrintable(in.shown[0].text));
    QVERIFY(in.shown[0].text.contains(in.shipped));

    // The shipped chemicals are there to use; a save is refused in the
    // store's words, and the file stays as it was.
    auto screen = OpenChemProp(state);
    QCOMPARE(Names(screen.get())->count(), 3);
    SaveNewChemical(screen.get(), QStringLiteral("Water-like"));
    QCOMPARE(in.shown.size(), 2u);
    QCOMPARE(in.shown[1].title, QStringLiteral("Chemical Database"));
    QVERIFY2(in.shown[1].text.startsWith(QStringLiteral("The chemical database file %1 is read-only.").arg(in.shipped)),
             qPrintable(in.shown[1].text));
    QFile f(in.shipped);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), shippedBytes);
}

// Installed under a prefix whose share/quarn may be written, as root finds
// /usr/share/quarn: the package's database is never written. With a data
// folder the save goes into the user's copy; with no home folder set it is
// refused, and the start-up message says that no home folder is set.
void UserDatabaseTest::aWritableInstalledFolderIsNeverWritten_data() {
    QTest::addColumn<bool>("home");
    QTest::newRow("data folder") << true;
    QTest::newRow("no home folder") << false;
}

void UserDatabaseTest::aWritableInstalledFolderIsNeverWritten() {
    QFETCH(bool, home);
    QTemporaryDir prefix;
    QTemporaryDir data;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/quarn/DataFile")));
    const QString shipped = prefix.filePath(QStringLiteral("share/quarn/DataFile/dbQUARN.mdb"));
    QVERIFY(CreateChemicalDatabase(shipped, StoredChemicals()).ok);
    const QByteArray shippedBytes = [&] {
        QFile f(shipped);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const std::optional<QByteArray> oldHome =
        qEnvironmentVariableIsSet("HOME") ? std::optional(qgetenv("HOME")) : std::nullopt;
    qputenv("XDG_DATA_HOME", home ? data.path().toUtf8() : QByteArray());
    if (!home) qunsetenv("HOME");
    std::vector<Shown> shown;
    SetMessageHandler([&shown](const QString& text, const QString& title, int style) {
        shown.push_back({text, title, style});
        return int(AnswerOk);
    });

    AppState state;
    InitSession(state, ProgramFolder(prefix.filePath(QStringLiteral("bin"))));
    oldHome ? qputenv("HOME", *oldHome) : qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    {
        auto screen = OpenChemProp(state);
        QCOMPARE(Names(screen.get())->count(), 3);
        SaveNewChemical(screen.get(), QStringLiteral("Water-like"));
    }
    SetMessageHandler({});

    if (home) {
        const QString copy = data.filePath(QStringLiteral("quarn/dbQUARN.mdb"));
        QCOMPARE(state.Session.DatabasePath, copy);
        QCOMPARE(shown.size(), 0u);
        QCOMPARE(StoredNames(copy), (QStringList{kType1, kType2, kType3, "Water-like"}));
    } else {
        QCOMPARE(state.Session.DatabasePath, shipped);
        QCOMPARE(shown.size(), 2u);
        QVERIFY2(shown[0].text.contains(QStringLiteral("no home folder is set")), qPrintable(shown[0].text));
        QVERIFY2(!shown[0].text.contains(QStringLiteral("//")), qPrintable(shown[0].text));
        QVERIFY2(shown[1].text.startsWith(QStringLiteral("The chemical database file %1 is read-only.").arg(shipped)),
                 qPrintable(shown[1].text));
    }
    QFile f(shipped);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), shippedBytes);
}

QTEST_MAIN(UserDatabaseTest)
#include "userdb.moc"
