// The environments of a chemical database: an older file without the table,
// the first save, the built-in and shipped read-only environments, names
// unique whatever their letter case, and the rules on every write.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/environment/EnvironmentTable.h"
#include "core/store/EnvironmentStore.h"
#include "tests/core/store/TestDatabase.h"

namespace quarn {
namespace {

using test::ExecSql;
using test::FileBytes;
using test::QueryRows;

// These tests check how environments are saved, found, changed and deleted in the Environments
// table that shares a file with the chemicals. SetUp gives each fixture test a new database
// holding only a Chemicals table with one row, so the environments table starts out absent. A test
// then acts through EnvironmentStore and checks the outcome through Names, Find, plain SQL or the
// raw bytes of the file. Many steps open a new store on the same path, so what they see must have
// come from the file. The last test stands apart from the fixture and reads a database made by
// quarn-dbinit from the shipped texts.
class EnvironmentStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("dbQUARN.mdb"));
        // A chemical database as every earlier version wrote it: no environments.
        ExecSql(path_,
                {QString::fromLatin1(test::kCreateChemicalsSql),
                 QStringLiteral("INSERT INTO Chemicals (ChemName, ChemType, MolMass) VALUES ('Benzene', 1, 78.11)")});
    }

    // Returns the names in the order List gives them, the built-in environment first. The status
    // is checked with EXPECT because ASSERT can only be used in a function that returns nothing.
    std::vector<std::string> Names() {
        std::vector<StoredEnvironment> all;
        const StoreStatus status = EnvironmentStore(path_).List(all);
        EXPECT_TRUE(status.ok) << status.reason.toStdString();
        std::vector<std::string> names;
        for (const StoredEnvironment& e : all) names.push_back(e.inputs.EnvName);
        return names;
    }

    // A valid environment that differs from the Standard in its name, its notes and two depths.
    // The comma and the quotes in the notes show that text is stored unaltered, and 0.07 has no
    // exact float form, which brings out any rounding on the way to the file and back.
    static EnvironmentInputs Lake(const char* name = "Lake") {
        EnvironmentInputs e = StandardEnvironmentInputs();
        e.EnvName = name;
        e.Notes = "A deep lake, \"quoted\".";
        e.Depth_Water_m = 120.5f;
        e.Depth_Sediment_L3_m = 0.07f;
        return e;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(EnvironmentStoreTest, AnOldDatabaseOpensAndTheFirstSaveCreatesTheTable) {
    const QByteArray before = FileBytes(path_);
    EXPECT_EQ(Names(), std::vector<std::string>{"QUARN Standard"});
    std::optional<StoredEnvironment> found;
    // The leading space and the mixed case are deliberate: a lookup ignores both.
    ASSERT_TRUE(EnvironmentStore(path_).Find(QStringLiteral(" quarn STANDARD"), found).ok);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->readOnly && found->builtIn);
    EXPECT_EQ(FileBytes(path_), before) << "reading must not change the file";

    // The first write is what creates the table; the reads above had to manage without it and
    // leave the file as it was.
    ASSERT_TRUE(EnvironmentStore(path_).Add(Lake()).ok);
    EXPECT_EQ(Names(), (std::vector<std::string>{"QUARN Standard", "Lake"}));
    // Stored straight into its columns.
    const auto rows =
        QueryRows(path_, QStringLiteral("SELECT EnvName, Notes, ReadOnly, Depth_Water_m, Depth_Soil_L3_m, "
                                        "Depth_Sediment_L3_m FROM Environments"));
    // Names lists two environments but the table has one row, because the Standard is built in and
    // not stored.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Lake"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("A deep lake, \"quoted\"."));
    EXPECT_EQ(rows[0][2].toInt(), 0);
    EXPECT_EQ(rows[0][3].toDouble(), double(120.5f));
    // Lake takes this depth unchanged from the Standard, and its column holds NULL rather than a
    // number.
    EXPECT_TRUE(rows[0][4].isNull());
    // The column holds the float widened to a double, about 0.0700000003, so a comparison with the
    // plain double 0.07 would fail.
    EXPECT_EQ(rows[0][5].toDouble(), double(0.07f));
    // The chemicals are untouched.
    EXPECT_EQ(QueryRows(path_, QStringLiteral("SELECT ChemName FROM Chemicals")).size(), 1u);
}

TEST_F(EnvironmentStoreTest, ReadsBackExactlyWhatWasSaved) {
    ASSERT_TRUE(EnvironmentStore(path_).Add(Lake()).ok);
    std::optional<StoredEnvironment> found;
    ASSERT_TRUE(EnvironmentStore(path_).Find(QStringLiteral("LAKE"), found).ok);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->readOnly);
    EXPECT_TRUE(found->problem.empty()) << found->problem;
    const EnvironmentInputs lake = Lake();
    EXPECT_EQ(found->inputs.Notes, lake.Notes);
    // Walking the parameter table instead of naming fields means that a parameter added later is
    // covered without touching this test.
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        EXPECT_EQ(ParameterValue(found->inputs, p), ParameterValue(lake, p)) << p.name;
    }
}

TEST_F(EnvironmentStoreTest, NamesAreUniqueIgnoringCaseAndTheStandardIsReserved) {
    EnvironmentStore store(path_);
    ASSERT_TRUE(store.Add(Lake()).ok);
    // Spaces around the name are dropped and case is ignored before the comparison, so " LAKE "
    // collides with "Lake". The Standard's name is taken as well, though no row holds it.
    EXPECT_FALSE(store.Add(Lake(" LAKE ")).ok);
    EXPECT_FALSE(store.Add(Lake("quarn standard")).ok);
    ASSERT_TRUE(store.Add(Lake("Pond")).ok);
    // A rename onto another's name is refused; a change of case is stored.
    EXPECT_FALSE(store.Change(QStringLiteral("Pond"), Lake("lake")).ok);
    // Pond and POND are equal when case is ignored, so the uniqueness check must not count the row
    // being renamed as its own rival.
    ASSERT_TRUE(store.Change(QStringLiteral("pond"), Lake("POND")).ok);
    EXPECT_EQ(Names(), (std::vector<std::string>{"QUARN Standard", "Lake", "POND"}));
}

TEST_F(EnvironmentStoreTest, ChangeAndDeleteUserEnvironmentsOnly) {
    EnvironmentStore store(path_);
    ASSERT_TRUE(store.Add(Lake()).ok);
    // The second argument marks the row read-only, as a shipped environment is; the store must
    // then protect it just like the built-in one.
    ASSERT_TRUE(store.Add(Lake("Shipped"), true).ok);

    EnvironmentInputs deeper = Lake("Deep lake");
    deeper.Depth_Water_m = 300;
    ASSERT_TRUE(store.Change(QStringLiteral("Lake"), deeper).ok);
    std::optional<StoredEnvironment> found;
    ASSERT_TRUE(store.Find(QStringLiteral("Deep lake"), found).ok);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->inputs.Depth_Water_m, 300.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"QUARN Standard", "Deep lake", "Shipped"}));

    // All four calls run while the list is built, before the first check. Each is refused for the
    // environment it names, whatever the new content is, and the ReadOnly fault lets a caller tell
    // this from other refusals.
    for (const StoreStatus& refused :
         {store.Change(QStringLiteral("Shipped"), Lake("Shipped")), store.Delete(QStringLiteral("shipped")),
          store.Change(QStringLiteral("QUARN Standard"), Lake("X")), store.Delete(QStringLiteral("QUARN Standard"))}) {
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.fault, StoreFault::ReadOnly);
        EXPECT_TRUE(refused.reason.contains(QStringLiteral("read-only"))) << refused.reason.toStdString();
    }
    // Changing an environment that does not exist fails and does not add it, unlike deleting one,
    // which succeeds when there is nothing to delete.
    EXPECT_FALSE(store.Change(QStringLiteral("Nowhere"), Lake("Nowhere")).ok);

    ASSERT_TRUE(store.Delete(QStringLiteral("DEEP LAKE")).ok);
    EXPECT_TRUE(store.Delete(QStringLiteral("Deep lake")).ok);  // already gone: nothing to do
    EXPECT_EQ(Names(), (std::vector<std::string>{"QUARN Standard", "Shipped"}));
}

TEST_F(EnvironmentStoreTest, ABrokenRuleSavesNothing) {
    EnvironmentStore store(path_);
    EnvironmentInputs broken = Lake();
    // A share of 0.6 is not wrong in itself, since the EU preset below uses it together with 0.2
    // air and 0.2 water. It breaks the rule here beside the fractions Lake takes from the
    // Standard.
    broken.VolFrac_SoilSolids = 0.6f;
    const QByteArray before = FileBytes(path_);
    const StoreStatus status = store.Add(broken);
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(status.reason.contains(QStringLiteral("VolFrac_SoilSolids"))) << status.reason.toStdString();
    // Unchanged bytes also show that the rules are checked before the missing table is created.
    EXPECT_EQ(FileBytes(path_), before);
}

// A table written by an older version lacks a parameter added since: it reads
// as the Standard's value, and the next save adds the column. A row whose
// value is not a number is listed with its problem.
TEST_F(EnvironmentStoreTest, AnOlderTableAndADamagedRow) {
    // SQLite keeps text that it cannot convert even in a REAL column, so 'lots' really ends up in
    // Area_m2 and the store has to cope with it when reading.
    ExecSql(path_, {QStringLiteral("CREATE TABLE Environments (EnvName TEXT NOT NULL, Notes TEXT, ReadOnly INTEGER, "
                                   "Area_m2 REAL, Depth_Water_m REAL)"),
                    QStringLiteral("INSERT INTO Environments VALUES ('Old', 'n', 0, 2E+11, 7)"),
                    QStringLiteral("INSERT INTO Environments VALUES ('Bad', 'n', 0, 'lots', 7)")});
    std::vector<StoredEnvironment> all;
    ASSERT_TRUE(EnvironmentStore(path_).List(all).ok);
    // The Standard comes first, then the two rows. The damaged one stays in the list, so one bad
    // value does not hide the other environments.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[1].problem.empty()) << all[1].problem;
    EXPECT_EQ(all[1].inputs.Area_m2, 2E+11f);
    EXPECT_EQ(all[1].inputs.Depth_Water_m, 7.0f);
    EXPECT_EQ(all[1].inputs.RainRate_m_h, StandardEnvironmentInputs().RainRate_m_h);
    EXPECT_NE(all[2].problem.find("Area_m2"), std::string::npos) << all[2].problem;

    ASSERT_TRUE(EnvironmentStore(path_).Add(Lake()).ok);
    const auto columns = QueryRows(path_, QStringLiteral("SELECT name FROM pragma_table_info('Environments')"));
    // The table began with five columns, only two of them parameters. Reaching the full count
    // shows that a single save added all the missing ones.
    EXPECT_EQ(columns.size(), 4 + EnvironmentParameters().size());  // name, notes, read-only, half-life rule
}

TEST_F(EnvironmentStoreTest, AReadOnlyStoreListsButNeverWrites) {
    // The file itself can be written here, so the refusal comes from the access mode alone.
    // Listing must work even though the environments table does not exist and cannot be created in
    // this mode.
    EnvironmentStore store(path_, ChemicalStore::kDefaultBusyTimeoutMs, StoreAccess::ReadOnly);
    std::vector<StoredEnvironment> all;
    EXPECT_TRUE(store.List(all).ok);
    const StoreStatus status = store.Add(Lake());
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.fault, StoreFault::ReadOnly);
}

TEST(ShippedEnvironments, TheEuRegionalPresetIsReadOnlyWithTheSimpleBoxValues) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dbQUARN.mdb"));
    QProcess tool;
    // The third argument names the environment text to load beside the chemicals. The database
    // path is new because the tool leaves an existing database as it is.
    tool.start(QStringLiteral(QUARN_DBINIT),
               {QStringLiteral(QUARN_CHEMICALS_CSV), db, QStringLiteral(QUARN_EU_ENVIRONMENT_CSV)});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    std::optional<StoredEnvironment> eu;
    ASSERT_TRUE(EnvironmentStore(db).Find(QStringLiteral("EU regional (SimpleBox 4)"), eu).ok);
    ASSERT_TRUE(eu);
    EXPECT_TRUE(eu->readOnly);
    EXPECT_TRUE(eu->problem.empty()) << eu->problem;
    EXPECT_NE(eu->inputs.Notes.find("SimpleBox 4"), std::string::npos);
    // The values the issue lists, everything else the Standard's.
    const std::pair<const char*, float> given[] = {
        {"Area_m2", 2.2957E+11f},
        {"WaterArea_m2", 7.857E+09f},
        {"Depth_Water_m", 10.95f},
        {"Depth_Soil_L3_m", 0.1428f},
        {"Depth_Soil_L12_m", 0.0714f},
        {"Depth_Sediment_L3_m", 0.03f},
        {"Depth_Sediment_L12_m", 0.006f},
        {"VolFrac_SuspendedParticles", 6E-06f},
        {"VolFrac_SoilAir", 0.2f},
        {"VolFrac_SoilWater", 0.2f},
        {"VolFrac_SoilSolids", 0.6f},
        {"Density_Water_kg_m3", 998},
        {"Density_SoilSolids_kg_m3", 2500},
        {"Density_SedimentSolids_kg_m3", 2500},
        {"OrgCarbon_SuspendedParticles", 0.1f},
        {"OrgCarbon_SoilSolids", 0.02f},
        {"OrgCarbon_SedimentSolids", 0.05f},
        {"AdvResTime_Air_h", 29.5f},
        {"AdvResTime_Water_h", 15300},
        {"AdvResTime_Sediment_h", 96000},
        {"MTC_AirSide_AirWater_m_h", 18.2f},
        {"MTC_WaterSide_AirWater_m_h", 0.0206f},
        {"RainRate_m_h", 7.985E-05f},
        {"AerosolDeposition_m_h", 3.91E-10f},
        {"MTC_SoilAirBoundary_m_h", 3.77f},
        {"MTC_SedimentWater_m_h", 9.9E-05f},
        {"SedimentDeposition_m_h", 6.24E-07f},
        {"SedimentResuspension_m_h", 5.6E-07f},
        {"SoilWaterRunoff_m_h", 2.0E-05f},
        {"SoilSolidsRunoff_m_h", 3.42E-09f},
        {"Temperature_C", 12},  // the regional default temperature
    };
    // Each parameter is expected to have the Standard's value unless the list above gives another:
    // Depth_Water_m must be 10.95, for example. Going through all parameters, and not just the
    // listed ones, also catches a value that the preset changes without being meant to.
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        std::optional<float> expected = StandardValue(p);
        for (const auto& [name, value] : given) {
            // Compares the text of the names; two plain character pointers would be compared by
            // address.
            if (std::string_view(name) == p.name) expected = value;
        }
        EXPECT_EQ(ParameterValue(eu->inputs, p), expected) << p.name;
    }
    // The protection must hold for the row the tool itself wrote, not only for one added through
    // the store as in the tests above.
    EXPECT_FALSE(EnvironmentStore(db).Delete(QStringLiteral("EU regional (SimpleBox 4)")).ok);
}

}  // namespace
}  // namespace quarn
