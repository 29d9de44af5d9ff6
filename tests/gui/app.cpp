// The desktop program as a user starts it: it must come up, outlive its
// splash screen, and end cleanly when the session asks it to.
#include <QProcess>
#include <QtTest>
#include <csignal>

class AppTest : public QObject {
    Q_OBJECT
private slots:
    void runsPastTheSplashAndEndsOnRequest_data();
    void runsPastTheSplashAndEndsOnRequest();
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

QTEST_MAIN(AppTest)
#include "app.moc"
