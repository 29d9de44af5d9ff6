// Where the programs find their data: the program folder of the build tree and
// of an install under a prefix, and the chemical database of a read-only
// program folder, which is the user's own copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "core/store/ChemicalStore.h"
#include "core/store/Locations.h"
#include "tests/core/store/TestDatabase.h"

namespace quarn {
namespace {

using test::ExecSql;
using test::FileBytes;

const QFileDevice::Permissions kNoWriteBits =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
const QFileDevice::Permissions kFolderBits = kNoWriteBits | QFile::WriteOwner;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        qputenv(name, value);
    }
    ~ScopedEnv() { old_ ? qputenv(name_, *old_) : qunsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

TEST(ProgramFolderTest, DataBesideTheProgramOrBelowTheSharedFolderOfItsPrefix) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    for (const char* folder : {"tree/bin/DataFile", "images/bin/Images", "usr/bin", "usr/share/quarn",
                               "both/bin/HelpFiles", "both/share/quarn", "bare/bin"}) {
        ASSERT_TRUE(QDir().mkpath(r + "/" + folder));
    }
    const struct {
        const char* layout;
        QString executable;
        QString expected;
    } cases[] = {
        {"build tree", r + "/tree/bin", r + "/tree/bin"},
        {"one data folder is enough", r + "/images/bin", r + "/images/bin"},
        {"installed", r + "/usr/bin", r + "/usr/share/quarn"},
        {"data beside the program wins", r + "/both/bin", r + "/both/bin"},
        {"no data anywhere", r + "/bare/bin", r + "/bare/bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(ProgramFolder(c.executable).toStdString(), c.expected.toStdString());
    }
}

// A program folder holding the shipped database, and an empty data folder of
// the user's.
class LocateDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && user_.isValid());
        ASSERT_TRUE(QDir(program_.path()).mkpath(QStringLiteral("DataFile")));
        shipped_ = program_.filePath(QStringLiteral("DataFile/dbQUARN.mdb"));
        copy_ = user_.filePath(QStringLiteral("quarn/dbQUARN.mdb"));
        ExecSql(shipped_, {QString::fromLatin1(test::kCreateChemicalsSql),
                           QStringLiteral("INSERT INTO Chemicals (ChemName, ChemType, MolMass) VALUES "
                                          "('Benzene', 1, 78.11), ('Toluene', 1, 92.14)")});
        // As installed: read-only to everybody. Root ignores the missing write
        // bits, which is why the rule looks at them too.
        ASSERT_TRUE(QFile::setPermissions(shipped_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    void TearDown() override {
        MakeReadOnly(false);
        QFile::setPermissions(shipped_, QFile::ReadOwner | QFile::WriteOwner);
    }

    void MakeReadOnly(bool readOnly) {
        for (const QString& folder : {program_.path(), program_.filePath(QStringLiteral("DataFile"))}) {
            QFile::setPermissions(folder, readOnly ? kNoWriteBits : kFolderBits);
        }
    }

    static QStringList Names(const QString& path) {
        QStringList names;
        const StoreStatus status = ChemicalStore(path).ListNames(names);
        EXPECT_TRUE(status.ok) << status.reason.toStdString();
        return names;
    }

    static ChemicalRecord Water() {
        ChemicalRecord record;
        record.ChemName = QStringLiteral("Water-like");
        record.setValue(QStringLiteral("ChemType"), 1.0);
        record.setValue(QStringLiteral("MolMass"), 18.0);
        return record;
    }

    QTemporaryDir program_;
    QTemporaryDir user_;
    ScopedEnv data_{"XDG_DATA_HOME", user_.path().toUtf8()};
    QString shipped_;
    QString copy_;
};

TEST_F(LocateDatabaseTest, AWritableProgramFolderKeepsItsOwnDatabase) {
    const DatabaseLocation location = LocateDatabase(program_.path());
    EXPECT_EQ(location.path, shipped_);
    EXPECT_TRUE(location.problem.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(user_.filePath(QStringLiteral("quarn"))));
}

TEST_F(LocateDatabaseTest, AReadOnlyProgramFolderGivesTheUserACopyMadeOnceAndKept) {
    const QByteArray shippedBytes = FileBytes(shipped_);
    MakeReadOnly(true);
    EXPECT_EQ(UserDatabasePath(), copy_);

    DatabaseLocation location = LocateDatabase(program_.path());
    EXPECT_EQ(location.path, copy_);
    EXPECT_TRUE(location.problem.isEmpty()) << location.problem.toStdString();
    EXPECT_EQ(FileBytes(copy_), shippedBytes);
    EXPECT_EQ(QDir(user_.filePath(QStringLiteral("quarn"))).entryList(QDir::Files), QStringList{"dbQUARN.mdb"});

    // The copy is the user's to change, though the shipped file had no write bit.
    EXPECT_TRUE(QFileInfo(copy_).permissions() & QFile::WriteOwner);
    const StoreStatus added = ChemicalStore(copy_).AddRecord(Water());
    ASSERT_TRUE(added.ok) << added.reason.toStdString();

    // Later starts use the copy as it is, never a fresh one.
    location = LocateDatabase(program_.path());
    EXPECT_EQ(location.path, copy_);
    EXPECT_EQ(Names(copy_), (QStringList{"Benzene", "Toluene", "Water-like"}));
    EXPECT_EQ(FileBytes(shipped_), shippedBytes);
}

TEST_F(LocateDatabaseTest, ACopyThatCannotBeMadeIsToldAndTheShippedDatabaseIsOnlyRead) {
    // A file where the data folder should be: no folder can be made in it.
    const QString blocked = user_.filePath(QStringLiteral("blocked"));
    test::WriteFile(blocked, "not a folder");
    const ScopedEnv data("XDG_DATA_HOME", blocked.toUtf8());
    MakeReadOnly(true);
    QFile::setPermissions(shipped_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    const DatabaseLocation location = LocateDatabase(program_.path());
    EXPECT_EQ(location.path, shipped_);
    EXPECT_TRUE(location.problem.startsWith(
        QStringLiteral("Your own copy of the chemical database, %1/quarn/dbQUARN.mdb, could not be made (")
            .arg(blocked)))
        << location.problem.toStdString();
    EXPECT_TRUE(location.problem.contains(shipped_));

    // Read, but refused for writing in the store's own words, though the file
    // itself has its write bit.
    EXPECT_EQ(Names(shipped_), (QStringList{"Benzene", "Toluene"}));
    const StoreStatus added = ChemicalStore(shipped_).AddRecord(Water());
    EXPECT_EQ(added.fault, StoreFault::ReadOnly);
    EXPECT_EQ(added.reason, QStringLiteral("The chemical database file %1 is read-only.").arg(shipped_));
}

TEST_F(LocateDatabaseTest, AMissingShippedDatabaseIsToldAndNoCopyIsLeft) {
    QFile::setPermissions(shipped_, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::remove(shipped_));
    MakeReadOnly(true);
    const DatabaseLocation location = LocateDatabase(program_.path());
    EXPECT_EQ(location.path, shipped_);
    EXPECT_TRUE(location.problem.contains(QStringLiteral("the file %1 was not found").arg(shipped_)))
        << location.problem.toStdString();
    EXPECT_TRUE(QDir(user_.filePath(QStringLiteral("quarn"))).entryList(QDir::Files).isEmpty());
}

// An installed program: <prefix>/bin and <prefix>/share/quarn, every folder
// writable, as root finds /usr/share/quarn.
class InstalledProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix_.isValid() && user_.isValid());
        ASSERT_TRUE(QDir(prefix_.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(prefix_.path()).mkpath(QStringLiteral("share/quarn/DataFile")));
        shipped_ = prefix_.filePath(QStringLiteral("share/quarn/DataFile/dbQUARN.mdb"));
        ExecSql(shipped_, {QString::fromLatin1(test::kCreateChemicalsSql),
                           QStringLiteral("INSERT INTO Chemicals (ChemName, ChemType, MolMass) VALUES "
                                          "('Benzene', 1, 78.11)")});
        program_ = ProgramFolder(prefix_.filePath(QStringLiteral("bin")));
        ASSERT_EQ(program_, prefix_.filePath(QStringLiteral("share/quarn")));
        ASSERT_TRUE(IsWritableFolder(program_));
        ASSERT_TRUE(IsInstalledProgramFolder(program_));
    }

    static ChemicalRecord Phenol() {
        ChemicalRecord record;
        record.ChemName = QStringLiteral("Phenol");
        record.setValue(QStringLiteral("ChemType"), 1.0);
        return record;
    }

    QTemporaryDir prefix_;
    QTemporaryDir user_;
    QString shipped_;
    QString program_;
};

TEST_F(InstalledProgramTest, AlwaysUsesTheUsersCopyThoughItsOwnFolderIsWritable) {
    const ScopedEnv data("XDG_DATA_HOME", user_.path().toUtf8());
    const QByteArray shippedBytes = FileBytes(shipped_);
    const DatabaseLocation location = LocateDatabase(program_);
    EXPECT_EQ(location.path, user_.filePath(QStringLiteral("quarn/dbQUARN.mdb")));
    EXPECT_TRUE(location.problem.isEmpty()) << location.problem.toStdString();
    EXPECT_FALSE(location.readOnly);
    ASSERT_TRUE(ChemicalStore(location.path).AddRecord(Phenol()).ok);
    EXPECT_EQ(FileBytes(shipped_), shippedBytes);
    // Saved files go to the documents folder, not into the package's folder.
    EXPECT_NE(DefaultOutputFolder(program_), program_);
    // A build tree or portable folder keeps its database in place.
    EXPECT_FALSE(IsInstalledProgramFolder(prefix_.filePath(QStringLiteral("bin"))));
}

// With no home folder set, the copy cannot be placed: the message says so
// (not "//.local/share/..."), and the shipped database is only read, though
// it could be written.
TEST_F(InstalledProgramTest, WithoutAHomeFolderTheShippedDatabaseIsOnlyRead) {
    const ScopedEnv data("XDG_DATA_HOME", QByteArray());
    const ScopedEnv home("HOME", QByteArray());
    EXPECT_EQ(UserDatabasePath(), QString());
    const QByteArray shippedBytes = FileBytes(shipped_);
    const DatabaseLocation location = LocateDatabase(program_);
    EXPECT_EQ(location.path, shipped_);
    EXPECT_TRUE(location.readOnly);
    EXPECT_TRUE(location.problem.contains(QStringLiteral("no home folder is set"))) << location.problem.toStdString();
    EXPECT_FALSE(location.problem.contains(QStringLiteral("//"))) << location.problem.toStdString();

    const ChemicalStore store(location.path, ChemicalStore::kDefaultBusyTimeoutMs, StoreAccess::ReadOnly);
    QStringList names;
    ASSERT_TRUE(store.ListNames(names).ok);
    EXPECT_EQ(names, QStringList{"Benzene"});
    ChemicalStore writer(location.path, ChemicalStore::kDefaultBusyTimeoutMs, StoreAccess::ReadOnly);
    EXPECT_EQ(writer.AddRecord(Phenol()).fault, StoreFault::ReadOnly);
    EXPECT_EQ(FileBytes(shipped_), shippedBytes);
}

TEST(UserDatabasePathTest, NamesTheRealFolder) {
    const ScopedEnv data("XDG_DATA_HOME", QByteArray());
    const ScopedEnv home("HOME", "/");
    EXPECT_EQ(UserDatabasePath(), QStringLiteral("/.local/share/quarn/dbQUARN.mdb"));
}

TEST(DefaultOutputFolderTest, TheProgramFolderWhileWritableElseTheDocumentsFolder) {
    QTemporaryDir program;
    QTemporaryDir home;
    ASSERT_TRUE(program.isValid() && home.isValid());
    const ScopedEnv homeVariable("HOME", home.path().toUtf8());
    // The documents folder is named in $XDG_CONFIG_HOME/user-dirs.dirs; an empty
    // configuration folder leaves the default, ~/Documents.
    const ScopedEnv config("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());

    EXPECT_EQ(DefaultOutputFolder(program.path()), program.path());
    ASSERT_TRUE(QFile::setPermissions(program.path(), kNoWriteBits));
    EXPECT_EQ(DefaultOutputFolder(program.path()), home.path());  // no ~/Documents yet
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    EXPECT_EQ(DefaultOutputFolder(program.path()), home.filePath(QStringLiteral("Documents")));
    QFile::setPermissions(program.path(), kFolderBits);
}

}  // namespace
}  // namespace quarn
