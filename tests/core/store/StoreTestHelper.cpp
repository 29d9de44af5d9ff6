// A second program working on the same database file as the tests:
//   store_test_helper add DB PREFIX COUNT   adds COUNT chemicals PREFIX-0 ...
//   store_test_helper hold DB MILLISECONDS  keeps the file locked for a while,
//                                           printing "locked" once it holds it
//   store_test_helper write-and-wait DB     changes every row in a transaction
//                                           it never ends, printing "written"
//                                           once the change is in the file, and
//                                           waits to be killed
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

#include "core/store/ChemicalStore.h"

namespace {

int Add(const QString& path, const QString& prefix, int count) {
    quarn::ChemicalStore store(path);
    for (int i = 0; i < count; ++i) {
        quarn::ChemicalRecord record;
        record.ChemName = QStringLiteral("%1-%2").arg(prefix).arg(i);
        record.setValue(QStringLiteral("ChemType"), 1.0);
        record.setValue(QStringLiteral("MolMass"), i + 0.5);
        const quarn::StoreStatus status = store.AddRecord(record);
        if (!status.ok) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(status.reason));
            return 1;
        }
    }
    return 0;
}

int Hold(const QString& path, int milliseconds) {
    int result = 1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hold"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
                std::printf("locked\n");
                std::fflush(stdout);
                QThread::msleep(static_cast<unsigned long>(milliseconds));
                result = query.exec(QStringLiteral("COMMIT")) ? 0 : 1;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hold"));
    return result;
}

int WriteAndWait(const QString& path) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("write"));
        db.setDatabaseName(path);
        if (!db.open()) return 1;
        QSqlQuery query(db);
        // A cache of very few pages makes SQLite write changed pages into the
        // file before the commit, the old ones kept in the journal.
        for (const char* sql :
             {"PRAGMA cache_size = 1", "BEGIN", "UPDATE Chemicals SET ChemName = 'overwritten', MolMass = -1"}) {
            if (!query.exec(QString::fromLatin1(sql))) {
                std::fprintf(stderr, "%s: %s\n", sql, qUtf8Printable(query.lastError().text()));
                return 1;
            }
        }
        std::printf("written\n");
        std::fflush(stdout);
        QThread::sleep(600);
    }
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args[1] == QLatin1String("add")) return Add(args[2], args[3], args[4].toInt());
    if (args.size() == 4 && args[1] == QLatin1String("hold")) return Hold(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("write-and-wait")) return WriteAndWait(args[2]);
    std::fprintf(stderr, "usage: store_test_helper add DB PREFIX COUNT | hold DB MILLISECONDS\n");
    return 2;
}
