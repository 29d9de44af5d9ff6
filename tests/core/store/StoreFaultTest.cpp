// The store under faults: it reports them in plain words, never creates,
// damages or half-writes the file, and waits for other programs' locks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <set>

#include "core/store/ChemicalStore.h"
#include "tests/core/store/TestDatabase.h"

namespace quarn {
namespace {

using test::ExecSql;
using test::FileBytes;
using test::QueryRows;

ChemicalRecord Benzene(double molMass = 78.11) {
    ChemicalRecord record;
    record.ChemName = QStringLiteral("Benzene");
    record.setValue(QStringLiteral("ChemType"), 1.0);
    record.setValue(QStringLiteral("MolMass"), molMass);
    return record;
}

struct Operation {
    const char* name;
    bool writes;
    std::function<StoreStatus(ChemicalStore&)> run;
};

// Every operation; the reads also check that a failure leaves their results
// empty.
std::vector<Operation> EveryOperation() {
    return {
        {"ListNames", false,
         [](ChemicalStore& s) {
             QStringList names{QStringLiteral("stale")};
             const StoreStatus status = s.ListNames(names);
             EXPECT_TRUE(status.ok || names.isEmpty());
             return status;
         }},
        {"FindByName", false,
         [](ChemicalStore& s) {
             std::optional<ChemicalRecord> row = ChemicalRecord{};
             const StoreStatus status = s.FindByName(QStringLiteral("benzene"), row);
             EXPECT_TRUE(status.ok || !row.has_value());
             return status;
         }},
        {"FindByExactName", false,
         [](ChemicalStore& s) {
             std::optional<ChemicalRecord> row = ChemicalRecord{};
             const StoreStatus status = s.FindByExactName(QStringLiteral("Benzene"), row);
             EXPECT_TRUE(status.ok || !row.has_value());
             return status;
         }},
        {"FirstRow", false,
         [](ChemicalStore& s) {
             std::optional<ChemicalRecord> row = ChemicalRecord{};
             const StoreStatus status = s.FirstRow(row);
             EXPECT_TRUE(status.ok || !row.has_value());
             return status;
         }},
        {"AllRows", false,
         [](ChemicalStore& s) {
             std::vector<ChemicalRecord> rows(1);
             const StoreStatus status = s.AllRows(rows);
             EXPECT_TRUE(status.ok || rows.empty());
             return status;
         }},
        {"ReadRows", false,
         [](ChemicalStore& s) {
             int calls = 0;
             const StoreStatus status = s.ReadRows(8, [&](std::vector<ChemicalRecord>&) { return ++calls > 0; });
             EXPECT_TRUE(status.ok || calls == 0);
             return status;
         }},
        {"AddRecord", true, [](ChemicalStore& s) { return s.AddRecord(Benzene(1)); }},
        {"ChangeRecord", true, [](ChemicalStore& s) { return s.ChangeRecord(Benzene(2)); }},
        {"DeleteRecord", true, [](ChemicalStore& s) { return s.DeleteRecord(QStringLiteral("Benzene")); }},
    };
}

class StoreFaultTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("dbQUARN.mdb"));
    }

    void MakeDatabase() {
        ExecSql(path_, {QString::fromLatin1(test::kCreateChemicalsSql),
                        QStringLiteral("INSERT INTO Chemicals (ChemName, ChemType, MolMass) VALUES "
                                       "('Benzene', 1, 78.11), ('Toluene', 1, 92.14)")});
    }

    // Runs the operations (all, or only the writes) and expects each to fail
    // with `fault` and `reason`, leaving the folder exactly as it was.
    void ExpectEveryOperationFails(ChemicalStore& store, StoreFault fault, const QString& reason,
                                   bool writesOnly = false) {
        const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray bytesBefore = FileBytes(path_);
        for (const Operation& operation : EveryOperation()) {
            if (writesOnly && !operation.writes) continue;
            const StoreStatus status = operation.run(store);
            EXPECT_FALSE(status.ok) << operation.name;
            EXPECT_EQ(status.fault, fault) << operation.name;
            EXPECT_EQ(status.reason.toStdString(), reason.toStdString()) << operation.name;
        }
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
        EXPECT_EQ(FileBytes(path_), bytesBefore);
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(StoreFaultTest, MissingFileIsReportedAndNeverCreated) {
    for (const QString& path : {path_, dir_.filePath(QStringLiteral("DataFile/dbQUARN.mdb"))}) {
        ChemicalStore store(path);
        ExpectEveryOperationFails(store, StoreFault::FileNotFound,
                                  QStringLiteral("The chemical database file %1 was not found.").arg(path));
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(StoreFaultTest, FileThatIsNotAChemicalDatabaseIsLeftUntouched) {
    const QString table = QString::fromLatin1(test::kCreateChemicalsSql);
    const QString plain = QStringLiteral("The file %1 is not a chemical database.").arg(path_);
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        QString reason;
    } cases[] = {
        {"text file", [](const QString& p) { test::WriteFile(p, "ChemName,ChemType\nBenzene,1\n"); }, plain},
        {"empty file", [](const QString& p) { test::WriteFile(p, QByteArray()); }, plain},
        {"SQLite file without the table",
         [](const QString& p) { ExecSql(p, {QStringLiteral("CREATE TABLE Other (x)")}); }, plain},
        // An incomplete table is named with what it lacks, so that it can be mended.
        {"table lacking a column",
         [&](const QString& p) {
             ExecSql(p, {QString(table).replace(QStringLiteral(", \"HL_h Sed\" REAL"), QString())});
         },
         QStringLiteral("The file %1 is not a chemical database (its table \"Chemicals\" lacks the column "
                        "\"HL_h Sed\").")
             .arg(path_)},
        {"table lacking two columns",
         [&](const QString& p) {
             ExecSql(p, {QString(table)
                             .replace(QStringLiteral(", \"MolMass\" REAL"), QString())
                             .replace(QStringLiteral(", \"HL_h Sed\" REAL"), QString())});
         },
         QStringLiteral("The file %1 is not a chemical database (its table \"Chemicals\" lacks the columns "
                        "\"MolMass\", \"HL_h Sed\").")
             .arg(path_)},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(path_);
        ChemicalStore store(path_);
        ExpectEveryOperationFails(store, StoreFault::NotADatabase, c.reason);
        ASSERT_TRUE(QFileInfo(path_).isDir() ? QDir(path_).removeRecursively() : QFile::remove(path_));
    }
}

TEST_F(StoreFaultTest, ReadOnlyFileIsReadButNeverWritten) {
    MakeDatabase();
    // Tests may run as root, whom the missing write bits do not stop; the store
    // must refuse by itself.
    ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ChemicalStore store(path_);
    ExpectEveryOperationFails(store, StoreFault::ReadOnly,
                              QStringLiteral("The chemical database file %1 is read-only.").arg(path_),
                              /*writesOnly=*/true);
    QStringList names;
    ASSERT_TRUE(store.ListNames(names).ok);
    EXPECT_EQ(names, (QStringList{"Benzene", "Toluene"}));
}

// An installed program's database: the file may be written, its folder not.
// SQLite could not make its journal there, and the file is the program's.
TEST_F(StoreFaultTest, FileInAReadOnlyFolderIsReadButNeverWritten) {
    MakeDatabase();
    const QFileDevice::Permissions folder = QFileInfo(dir_.path()).permissions();
    ASSERT_TRUE(
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    ChemicalStore store(path_);
    ExpectEveryOperationFails(store, StoreFault::ReadOnly,
                              QStringLiteral("The chemical database file %1 is read-only.").arg(path_),
                              /*writesOnly=*/true);
    QStringList names;
    EXPECT_TRUE(store.ListNames(names).ok);
    EXPECT_EQ(names, (QStringList{"Benzene", "Toluene"}));
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), folder));
}

// Another connection to the file, as another program would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~OtherConnection() {
        { QSqlDatabase::database(kName).close(); }
        QSqlDatabase::removeDatabase(kName);
    }
    void Exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(kName));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    }

private:
    static constexpr const char* kName = "other_program";
};

TEST_F(StoreFaultTest, LockedDatabaseIsReportedAsInUseWithoutDamage) {
    MakeDatabase();
    const QByteArray before = FileBytes(path_);
    const QString inUse =
        QStringLiteral("The chemical database file %1 is in use by another program; try again.").arg(path_);
    ChemicalStore store(path_, /*busyTimeoutMs=*/100);
    {
        OtherConnection other(path_);
        other.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        for (const Operation& operation : EveryOperation()) {
            const StoreStatus status = operation.run(store);
            EXPECT_EQ(status.fault, StoreFault::InUse) << operation.name;
            EXPECT_EQ(status.reason, inUse) << operation.name;
        }
        other.Exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(FileBytes(path_), before);
    ASSERT_TRUE(store.ChangeRecord(Benzene(78.5)).ok);
}

TEST_F(StoreFaultTest, WriteThatCannotCommitLeavesNoTrace) {
    // A reader in another program keeps its shared lock: the write gets as far
    // as COMMIT, times out there and must be rolled back whole.
    MakeDatabase();
    const QByteArray before = FileBytes(path_);
    ChemicalStore store(path_, /*busyTimeoutMs=*/100);
    const std::vector<Operation> all = EveryOperation();
    for (const Operation& operation : all) {
        if (!operation.writes) continue;
        OtherConnection other(path_);
        other.Exec(QStringLiteral("BEGIN"));
        other.Exec(QStringLiteral("SELECT count(*) FROM Chemicals"));
        const StoreStatus status = operation.run(store);
        EXPECT_EQ(status.fault, StoreFault::InUse) << operation.name;
        other.Exec(QStringLiteral("COMMIT"));
        EXPECT_EQ(FileBytes(path_), before) << operation.name;
    }
    EXPECT_FALSE(QFile::exists(path_ + QStringLiteral("-journal")));
    EXPECT_EQ(QueryRows(path_, QStringLiteral("PRAGMA integrity_check"))[0][0].toString(), QStringLiteral("ok"));
}

#ifdef QUARN_STORE_HELPER
TEST_F(StoreFaultTest, WriteWaitsForAnotherProgramsLock) {
    MakeDatabase();
    QProcess holder;
    holder.start(QStringLiteral(QUARN_STORE_HELPER), {QStringLiteral("hold"), path_, QStringLiteral("600")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    ChemicalStore store(path_);  // the usual five seconds of patience
    ChemicalRecord record = Benzene();
    record.ChemName = QStringLiteral("Phenol");
    const StoreStatus status = store.AddRecord(record);
    EXPECT_TRUE(status.ok) << status.reason.toStdString();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitCode(), 0);
    QStringList names;
    ASSERT_TRUE(store.ListNames(names).ok);
    EXPECT_EQ(names, (QStringList{"Benzene", "Toluene", "Phenol"}));
}

TEST_F(StoreFaultTest, TwoProgramsAddingAtOnceLoseNoRow) {
    MakeDatabase();
    constexpr int kEach = 100;
    QProcess first;
    QProcess second;
    for (auto [process, prefix] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        process->start(QStringLiteral(QUARN_STORE_HELPER),
                       {QStringLiteral("add"), path_, QString::fromLatin1(prefix), QString::number(kEach)});
    }
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }

    QStringList names;
    ASSERT_TRUE(ChemicalStore(path_).ListNames(names).ok);
    EXPECT_EQ(names.size(), 2 + 2 * kEach);
    const std::set<QString> unique(names.begin(), names.end());
    for (const char* prefix : {"first", "second"}) {
        for (int i = 0; i < kEach; ++i) {
            EXPECT_TRUE(unique.count(QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i))) << prefix << i;
        }
    }
    EXPECT_EQ(QueryRows(path_, QStringLiteral("PRAGMA integrity_check"))[0][0].toString(), QStringLiteral("ok"));
}
#endif

}  // namespace
}  // namespace quarn
