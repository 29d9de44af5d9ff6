// The desktop program as a user starts it: it must come up, outlive its
// splash screen, and end cleanly when the session asks it to.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

class AppTest : public QObject {
    Q_OBJECT
private slots:
    void runsPastTheSplashAndEndsOnRequest_data();
    void runsPastTheSplashAndEndsOnRequest();
    void endsOnSigtermWithADialogOpen_data();
    void endsOnSigtermWithADialogOpen();
};

void AppTest::runsPastTheSplashAndEndsOnRequest_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void AppTest::runsPastTheSplashAndEndsOnRequest() {
    QFETCH(int, signal);
    QProcess quarn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    quarn.setProcessEnvironment(env);
    quarn.start(QStringLiteral(QUARN_BINARY), {});
    QVERIFY2(quarn.waitForStarted(10000), qPrintable(quarn.errorString()));

    // The splash stays three seconds; the main window follows.
    QVERIFY(!quarn.waitForFinished(4500));
    QCOMPARE(quarn.state(), QProcess::Running);

    ::kill(pid_t(quarn.processId()), signal);
    QVERIFY(quarn.waitForFinished(10000));
    QCOMPARE(quarn.exitStatus(), QProcess::NormalExit);  // not killed by the signal
    QCOMPARE(quarn.exitCode(), 0);
}

// The end of a desktop session while a modal dialog waits, with an entry
// typed in it and not accepted: SIGTERM ends the program at once, asking
// nothing, as closing the main window does.
void AppTest::endsOnSigtermWithADialogOpen_data() {
    QTest::addColumn<bool>("atStart");
    QTest::newRow("Simulation ID dialog") << false;
    // Installed beside no database: the warning that the user's copy
    // could not be made waits before the main window is shown.
    QTest::newRow("warning at the start") << true;
}

void AppTest::endsOnSigtermWithADialogOpen() {
    QFETCH(bool, atStart);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QString program = QStringLiteral(QUARN_BINARY);
    if (atStart) {
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("usr/bin")));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("usr/share/quarn/DataFile")));
        program = home.filePath(QStringLiteral("usr/bin/quarn"));
        QVERIFY(QFile::copy(QStringLiteral(QUARN_BINARY), program));
    }
    QProcess quarn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUARN_SESSIONEND_DRIVER));
    // Under AddressSanitizer the driver is loaded before its runtime.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    quarn.setProcessEnvironment(env);
    quarn.start(program, {});
    QVERIFY2(quarn.waitForStarted(10000), qPrintable(quarn.errorString()));

    // The splash stays three seconds; then the driver opens the dialog.
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains("driver: modal dialog open") && quarn.state() == QProcess::Running &&
           waited.elapsed() < 20000) {
        quarn.waitForReadyRead(200);
        said += quarn.readAllStandardError();
    }
    QVERIFY2(said.contains("driver: modal dialog open"), said.constData());

    QElapsedTimer sent;
    sent.start();
    ::kill(pid_t(quarn.processId()), SIGTERM);
    // A second is the aim; five leave room for a loaded machine.
    QVERIFY2(quarn.waitForFinished(5000), "still running five seconds after SIGTERM");
    qInfo("%s ended %lld ms after SIGTERM", said.trimmed().split('\n').last().constData(),
          static_cast<long long>(sent.elapsed()));
    QCOMPARE(quarn.exitStatus(), QProcess::NormalExit);  // not killed by the signal
    QCOMPARE(quarn.exitCode(), 0);
}

QTEST_MAIN(AppTest)
#include "app.moc"
