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
#include <optional>
#include <set>
#include <vector>

#include "core/store/ChemicalStore.h"
#include "tests/core/store/TestDatabase.h"

namespace quarn {
namespace {

using test::ExecSql;
using test::FileBytes;
using test::QueryRows;

// Name, ChemType and MolMass are the only values set; the rest stay unset. The mass is a parameter
// so that a write can differ from the stored 78.11: the add below uses 1 and the change uses 2, so
// a write that slipped through would show up in the file's bytes.
ChemicalRecord Benzene(double molMass = 78.11) {
    ChemicalRecord record;
    record.ChemName = QStringLiteral("Benzene");
    record.setValue(QStringLiteral("ChemType"), 1.0);
    record.setValue(QStringLiteral("MolMass"), molMass);
    return record;
}

// One list of these serves each fault. `writes` picks out the operations that must be refused
// where reading is still allowed, and `name` labels a failed expectation, since all operations run
// through the same loop.
struct Operation {
    const char* name;
    bool writes;
    std::function<StoreStatus(ChemicalStore&)> run;
};

// Every operation; the reads also check that a failure leaves their results
// empty.
std::vector<Operation> EveryOperation() {
    // The results handed to the reads start out filled, so a failing read that merely returned
    // early would leave the old content behind and be caught. On success the content is not
    // checked here.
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
             // An engaged but blank record plays the stale result: after a failure the optional
             // must have been reset, not just left alone.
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
             // One default record stands in for rows of an earlier call; a failure has to clear
             // the vector.
             std::vector<ChemicalRecord> rows(1);
             const StoreStatus status = s.AllRows(rows);
             EXPECT_TRUE(status.ok || rows.empty());
             return status;
         }},
        {"ReadRows", false,
         [](ChemicalStore& s) {
             int calls = 0;
             // `++calls > 0` is true on each call, so the callback counts the blocks and also asks
             // for the next one. A read that fails must do so before it hands over a first block.
             const StoreStatus status = s.ReadRows(8, [&](std::vector<ChemicalRecord>&) { return ++calls > 0; });
             EXPECT_TRUE(status.ok || calls == 0);
             return status;
         }},
        {"AddRecord", true, [](ChemicalStore& s) { return s.AddRecord(Benzene(1)); }},
        {"ChangeRecord", true, [](ChemicalStore& s) { return s.ChangeRecord(Benzene(2)); }},
        {"DeleteRecord", true, [](ChemicalStore& s) { return s.DeleteRecord(QStringLiteral("Benzene")); }},
    };
}

// Each test gets a temporary folder of its own and the path of a database in it. SetUp creates no
// file, so a test about a missing file can start at once, while the others call MakeDatabase or
// write their own content first.
class StoreFaultTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("dbQUARN.mdb"));
    }

    // The rows go in by plain SQL rather than through the store, so the starting content does not
    // depend on the code under test. Tests rely on the order Benzene, Toluene when they compare
    // the listed names.
    void MakeDatabase() {
        ExecSql(path_, {QString::fromLatin1(test::kCreateChemicalsSql),
                        QStringLiteral("INSERT INTO Chemicals (ChemName, ChemType, MolMass) VALUES "
                                       "('Benzene', 1, 78.11), ('Toluene', 1, 92.14)")});
    }

    // Runs the operations (all, or only the writes) and expects each to fail
    // with `fault` and `reason`, leaving the folder exactly as it was.
    void ExpectEveryOperationFails(ChemicalStore& store, StoreFault fault, const QString& reason,
                                   bool writesOnly = false) {
        // Comparing the whole folder listing, not only the database, also catches a journal or a
        // new subfolder that an operation leaves behind.
        const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // For a missing file this is empty both before and after, so there the folder listing
        // carries the check.
        const QByteArray bytesBefore = FileBytes(path_);
        for (const Operation& operation : EveryOperation()) {
            if (writesOnly && !operation.writes) continue;
            const StoreStatus status = operation.run(store);
            // Expectations rather than assertions, so one failing operation does not hide the
            // results of those after it.
            EXPECT_FALSE(status.ok) << operation.name;
            EXPECT_EQ(status.fault, fault) << operation.name;
            EXPECT_EQ(status.reason.toStdString(), reason.toStdString()) << operation.name;
        }
        // Compared once, after all the operations, so a change made by any of them counts,
        // whatever status it returned.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
        EXPECT_EQ(FileBytes(path_), bytesBefore);
    }

    // Deletes the folder and its content when the fixture is destroyed, which needs the folder to
    // be writable again by then.
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(StoreFaultTest, MissingFileIsReportedAndNeverCreated) {
    // The first path lies in an existing folder, where SQLite could create the file by simply
    // opening it; the second lies in a subfolder that does not exist either.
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
    // Each case builds something different at the same path and states the reason expected for it.
    // The empty file matters because SQLite itself takes a file of zero length for a valid
    // database without tables, so opening it successfully proves nothing.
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
             // Works on a copy of the statement and cuts one column out of it. The text must match
             // kCreateChemicalsSql to the letter, leading comma included: a replace that finds
             // nothing would leave the table complete, and the case would no longer test a missing
             // column.
             ExecSql(p, {QString(table).replace(QStringLiteral(", \"HL_h Sed\" REAL"), QString())});
         },
         QStringLiteral("The file %1 is not a chemical database (its table \"Chemicals\" lacks the column "
                        "\"HL_h Sed\").")
             .arg(path_)},
        {"table lacking two columns",
         [&](const QString& p) {
             // MolMass stands near the front of the table and \"HL_h Sed\" at its end; the message
             // is expected to name them in that order.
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
        // A new store is made for each case, after the content is in place, so nothing learned
        // about the previous file can carry over.
        c.make(path_);
        ChemicalStore store(path_);
        ExpectEveryOperationFails(store, StoreFault::NotADatabase, c.reason);
        // The path must be free for the next case. A folder needs the recursive removal because
        // QFile::remove deletes only files, and the assertion stops the loop rather than let a
        // leftover distort the next case.
        ASSERT_TRUE(QFileInfo(path_).isDir() ? QDir(path_).removeRecursively() : QFile::remove(path_));
    }
}

TEST_F(StoreFaultTest, ReadOnlyFileIsReadButNeverWritten) {
    MakeDatabase();
    // Tests may run as root, whom the missing write bits do not stop; the store
    // must refuse by itself.
    ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ChemicalStore store(path_);
    // Only the writes are run here, since the reads are expected to succeed on this file;
    // ListNames below confirms that.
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
    // Kept so that the last line can give the folder its write permission back.
    const QFileDevice::Permissions folder = QFileInfo(dir_.path()).permissions();
    ASSERT_TRUE(
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    ChemicalStore store(path_);
    ExpectEveryOperationFails(store, StoreFault::ReadOnly,
                              QStringLiteral("The chemical database file %1 is read-only.").arg(path_),
                              /*writesOnly=*/true);
    QStringList names;
    // An expectation, unlike in the test above: an assertion would leave the test here and skip
    // restoring the folder's permissions.
    EXPECT_TRUE(store.ListNames(names).ok);
    EXPECT_EQ(names, (QStringList{"Benzene", "Toluene"}));
    // Without this the temporary folder could not delete the database inside it, unless the tests
    // run as root.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), folder));
}

// Another connection to the file, as another program would hold it.
class OtherConnection {
public:
    // busyTimeoutMs: how long its statements wait for the store's locks.
    explicit OtherConnection(const QString& path, int busyTimeoutMs = 5000) {
        // The connection is registered under a fixed name, so only one object of this class may
        // exist at a time; loops create and destroy it within each pass.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        // Connect options take effect when the connection is opened, so they have to be set before
        // open().
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    // The inner block lets the temporary database handle go before removeDatabase, which would
    // otherwise warn that the connection is still in use. Closing also ends a transaction left
    // open and so releases its locks.
    ~OtherConnection() {
        { QSqlDatabase::database(kName).close(); }
        QSqlDatabase::removeDatabase(kName);
    }
    // Each call uses a new query on the same connection, so a BEGIN in one call and the COMMIT or
    // ROLLBACK in a later one belong to the same transaction, and its locks last in between.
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
    // Each operation has to wait out the timeout before it reports. With one wait each, nine
    // operations take about 0.9 seconds at 100 ms, against 45 seconds at a five second timeout.
    ChemicalStore store(path_, /*busyTimeoutMs=*/100);
    {
        OtherConnection other(path_);
        // An exclusive lock keeps out readers as well as writers in SQLite's rollback journal
        // mode, so the reads must report the fault too. A plain BEGIN would take no lock yet.
        other.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        for (const Operation& operation : EveryOperation()) {
            const StoreStatus status = operation.run(store);
            EXPECT_EQ(status.fault, StoreFault::InUse) << operation.name;
            EXPECT_EQ(status.reason, inUse) << operation.name;
            // The name may well be stored: a caller must not take it as absent.
            EXPECT_FALSE(status.searched()) << operation.name;
        }
        other.Exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(FileBytes(path_), before);
    // The same store object works again once the lock is gone: a fault belongs to one call and
    // does not stick to the store.
    ASSERT_TRUE(store.ChangeRecord(Benzene(78.5)).ok);
}

// Only a missing file answers a search: nothing is stored at all.
TEST_F(StoreFaultTest, OnlyAMissingFileMeansNothingIsStored) {
    std::optional<ChemicalRecord> row;
    // The call itself fails with FileNotFound, yet searched() is true: a caller may treat the name
    // as absent.
    EXPECT_TRUE(ChemicalStore(path_).FindByName(QStringLiteral("Benzene"), row).searched());
    // Now a file exists but cannot be read as a database, so whether the name is stored stays
    // unknown and searched() must be false.
    test::WriteFile(path_, "ChemName,ChemType\nBenzene,1\n");
    EXPECT_FALSE(ChemicalStore(path_).FindByName(QStringLiteral("Benzene"), row).searched());
}

// A long read (quarn-batch --db over a large table) holds no lock between its
// blocks: another program's write goes through at once, even one that will
// not wait, and the read goes on in storage order with the rows as they are
// when their block is read.
TEST_F(StoreFaultTest, AnotherProgramWritesBetweenTheBlocksOfALongRead) {
    MakeDatabase();
    ExecSql(path_, {QStringLiteral("INSERT INTO Chemicals (ChemName, ChemType, MolMass) VALUES "
                                   "('Phenol', 1, 94.11), ('Xylene', 1, 106.17), ('Styrene', 1, 104.15)")});
    ChemicalStore store(path_, /*busyTimeoutMs=*/100);
    // With a timeout of zero, a lock still held by the store would make the statements in the
    // callback fail at once instead of being hidden by a wait.
    OtherConnection other(path_, /*busyTimeoutMs=*/0);
    QStringList names;
    std::vector<double> molMasses;
    std::vector<std::size_t> blocks;
    // Five rows in blocks of two: Benzene and Toluene, then Phenol and Xylene, then Styrene and
    // the row added meanwhile, Late. Xylene changes after the first block and is read in the
    // second, so its mass comes out as 106.5, not 106.17.
    const StoreStatus status = store.ReadRows(2, [&](std::vector<ChemicalRecord>& rows) {
        blocks.push_back(rows.size());
        for (const ChemicalRecord& row : rows) {
            names << row.ChemName;
            // Late is inserted without a MolMass, so its value is unset and is recorded as -1.
            molMasses.push_back(row.value(QStringLiteral("MolMass")).value_or(-1));
        }
        if (blocks.size() == 1) {
            // A row of a later block changes, and one is added at the end.
            other.Exec(QStringLiteral("UPDATE Chemicals SET MolMass = 106.5 WHERE ChemName = 'Xylene'"));
            other.Exec(QStringLiteral("INSERT INTO Chemicals (ChemName, ChemType) VALUES ('Late', 1)"));
        } else {
            // IMMEDIATE takes the write lock at the start, so a conflict would show up right here.
            // The update sets ChemType to the 1 that the rows already hold, so it is a full write
            // that leaves the expected values unchanged.
            other.Exec(QStringLiteral("BEGIN IMMEDIATE"));
            other.Exec(QStringLiteral("UPDATE Chemicals SET ChemType = 1"));
            other.Exec(QStringLiteral("COMMIT"));
        }
        return true;
    });
    ASSERT_TRUE(status.ok) << status.reason.toStdString();
    EXPECT_EQ(names, (QStringList{"Benzene", "Toluene", "Phenol", "Xylene", "Styrene", "Late"}));
    EXPECT_EQ(molMasses, (std::vector<double>{78.11, 92.14, 94.11, 106.5, 104.15, -1}));
    // The third block is full only because Late was added; without it the sizes would be 2, 2, 1.
    // The list also shows that no empty block is delivered at the end.
    EXPECT_EQ(blocks, (std::vector<std::size_t>{2, 2, 2}));

    // Stopping early reads no further block.
    blocks.clear();
    // The table now has six rows, so a block of four leaves two unread. Returning false ends the
    // read without turning it into a failure: the status is still ok.
    ASSERT_TRUE(store
                    .ReadRows(4,
                              [&](std::vector<ChemicalRecord>& rows) {
                                  blocks.push_back(rows.size());
                                  return false;
                              })
                    .ok);
    EXPECT_EQ(blocks, (std::vector<std::size_t>{4}));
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
        // Made anew in each pass, so the reader's lock is taken afresh for each write and is gone
        // before the next pass.
        OtherConnection other(path_);
        other.Exec(QStringLiteral("BEGIN"));
        // BEGIN alone is deferred and takes no lock; this SELECT acquires the shared lock, and the
        // open transaction keeps it after the query object is gone.
        other.Exec(QStringLiteral("SELECT count(*) FROM Chemicals"));
        const StoreStatus status = operation.run(store);
        EXPECT_EQ(status.fault, StoreFault::InUse) << operation.name;
        other.Exec(QStringLiteral("COMMIT"));
        // Checked after each write, so a trace is blamed on the operation that left it and not on
        // a later one.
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
    // The store may only start once the helper reports its lock; otherwise the add could finish
    // first and the test would pass without any waiting.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    // The helper holds its lock for 600 ms, well within this timeout, so the add has to wait and
    // then succeed rather than report InUse.
    ChemicalStore store(path_);  // the usual five seconds of patience
    ChemicalRecord record = Benzene();
    record.ChemName = QStringLiteral("Phenol");
    const StoreStatus status = store.AddRecord(record);
    EXPECT_TRUE(status.ok) << status.reason.toStdString();
    ASSERT_TRUE(holder.waitForFinished(10000));
    // The helper returns 0 only if its own COMMIT went through, so both programs must have
    // finished their work.
    EXPECT_EQ(holder.exitCode(), 0);
    QStringList names;
    ASSERT_TRUE(store.ListNames(names).ok);
    EXPECT_EQ(names, (QStringList{"Benzene", "Toluene", "Phenol"}));
}

// A writer killed mid-transaction leaves a journal holding the old pages of
// what it had already written into the file. A file that may be written is
// put right by the next read; one that may not is refused with the way to
// repair it, and left as it is.
TEST_F(StoreFaultTest, AJournalLeftByAKilledWriterIsPlayedBack) {
    // The 2000 long names spread the table over many pages, more than the helper's tiny cache can
    // hold, so part of its update reaches the file before any commit. MolMass equals the row's
    // number, which lets a single row be checked later.
    ExecSql(path_, {QString::fromLatin1(test::kCreateChemicalsSql),
                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                   "INSERT INTO Chemicals (ChemName, ChemType, MolMass) "
                                   "SELECT printf('Chemical %d of a table of many pages', i), 1, i FROM n")});
    const QByteArray before = FileBytes(path_);
    const QString journal = path_ + QStringLiteral("-journal");
    {
        QProcess writer;
        writer.start(QStringLiteral(QUARN_STORE_HELPER), {QStringLiteral("write-and-wait"), path_});
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << writer.readAllStandardError().toStdString();
        // The helper prints this after its UPDATE has run; killing it earlier might leave no
        // journal to test with.
        ASSERT_EQ(writer.readLine().trimmed(), QByteArray("written"));
        writer.kill();  // SIGKILL: no rollback, no cleanup
        ASSERT_TRUE(writer.waitForFinished(10000));
    }
    ASSERT_TRUE(QFile::exists(journal));
    const QByteArray torn = FileBytes(path_);
    ASSERT_NE(torn, before);  // the unfinished change reached the file itself

    ChemicalStore store(path_, /*busyTimeoutMs=*/100);
    QStringList names;
    // Playing the journal back means writing to the file. Without write permission the store can
    // neither do that nor return the half-changed rows, so it has to report Unfinished.
    ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    StoreStatus status = store.ListNames(names);
    EXPECT_EQ(status.fault, StoreFault::Unfinished);
    EXPECT_TRUE(status.reason.contains(QStringLiteral("open it once with write access")))
        << status.reason.toStdString();
    EXPECT_TRUE(status.reason.contains(journal)) << status.reason.toStdString();
    EXPECT_EQ(FileBytes(path_), torn);
    EXPECT_TRUE(QFile::exists(journal));

    // Only the permission changes; the same store object then reads again, and SQLite rolls the
    // journal back as part of that read.
    ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner));
    status = store.ListNames(names);
    ASSERT_TRUE(status.ok) << status.reason.toStdString();
    // An assertion, because front() and back() below need a list that is not empty.
    ASSERT_EQ(names.size(), 2000);
    EXPECT_EQ(names.front(), QStringLiteral("Chemical 1 of a table of many pages"));
    EXPECT_EQ(names.back(), QStringLiteral("Chemical 2000 of a table of many pages"));
    std::optional<ChemicalRecord> row;
    // The stored name begins with a capital C, so the lookup must also match across letter case.
    // Row 1234 was inserted with mass 1234, while the killed update had set it to -1.
    ASSERT_TRUE(store.FindByName(QStringLiteral("chemical 1234 of a table of many pages"), row).ok);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(QStringLiteral("MolMass")), 1234.0);
    EXPECT_FALSE(QFile::exists(journal));
    // Byte for byte the file from before the killed writer, which is stronger than the rows merely
    // reading correctly.
    EXPECT_EQ(FileBytes(path_), before);
}

TEST_F(StoreFaultTest, TwoProgramsAddingAtOnceLoseNoRow) {
    MakeDatabase();
    constexpr int kEach = 100;
    QProcess first;
    QProcess second;
    // start() does not wait for the program to end, so both helpers run at the same time and
    // compete for the write lock.
    for (auto [process, prefix] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        process->start(QStringLiteral(QUARN_STORE_HELPER),
                       {QStringLiteral("add"), path_, QString::fromLatin1(prefix), QString::number(kEach)});
    }
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        // The helper stops with exit code 1 at the first add that fails and prints the store's
        // reason, which is shown here.
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }

    QStringList names;
    ASSERT_TRUE(ChemicalStore(path_).ListNames(names).ok);
    // Two rows from MakeDatabase and 100 from each helper make 202. Together with the check of
    // each name below, this rules out lost rows as well as doubled ones.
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
