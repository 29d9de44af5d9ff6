// Making the shipped database from its text: the CSV import and quarn-dbinit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "core/store/ChemicalCsv.h"
#include "core/store/ChemicalStore.h"
#include "core/store/CsvReader.h"
#include "tests/core/store/TestDatabase.h"

namespace quarn {
namespace {

using test::ExecSql;
using test::FileBytes;
using test::QueryRows;

// These tests check how the chemical database is made from CSV text, first through
// ReadChemicalsCsv in memory and then through the quarn-dbinit program run as a separate process.
// The parser tests feed short texts and compare the records or the exact error message. The
// program tests write a CSV into a temporary folder, run the tool on it, and look at the result
// through ChemicalStore, through plain SQL and as raw file bytes. The last test does the same with
// the shipped text and compares each value. The header's 25 names are also the expected column
// order of the table, without the last one.
const char kHeader[] =
    "ChemName,ChemType,MolMass,DataTempC,WatSol_g,VapPress,LogKow,MeltPtC,K_Air_Water,"
    "K_Soil_Water (L/kg),K_Sed_Water (L/kg),K_SusSed_Water (L/kg),K_Fish_Water (L/kg),"
    "K_Aerosol_Water,K_Water_Air,K_Soil_Air,K_Sed_Air,K_SusSed_Air,K_Fish_Air,K_Aerosol_Air,"
    "HL_h Air,HL_h Water,HL_h Soil,HL_h Sed,Source";

// Three chemicals, one of each type, in the shipped file's layout.
const std::string kFixtureCsv =
    std::string(kHeader) + "\r\n" +
    "Benzene,1,78.11,25,1780,12700,2.13,5.5,,,,,,,,,,,,,17,170,170,550,"
    "\"Handbook, 2nd ed.; \"\"half-lives\"\" class 4\"\r\n"
    "\"1,2,4-Trichlorobenzene\",1,181.45,25,40,45.3,4.02,17,,,,,,,,,,,,,1.2E+03,1.7E+03,5500,17000,"
    "x\r\n"
    "Cadmium,2,112.41,25,,,,,0,1000,2000,2000,100,1,,,,,,,1E+11,1E+11,1E+11,1E+11,"
    "\"two\nlines\"\r\n"
    "Decamethylcyclopentasiloxane,3,370.77,25,,,,,,,,,,,0.000575,3.1E+02,620,2600,1.5E+04,9.9E+10,"
    "250,1E+11,1E+11,1E+11,y\r\n";

// The fixture puts the awkward CSV cases in early rows: a comma inside a quoted name, doubled
// quotes and a line break inside a quoted source. A mistake in any of them would shift or split
// the rows after it, so the checks on the last row cover them too.
TEST(ChemicalCsvTest, ReadsEveryKnownColumnAndSkipsTheSource) {
  std::vector<ChemicalRecord> rows;
  QString error;
  ASSERT_TRUE(ReadChemicalsCsv(kFixtureCsv, rows, &error)) << error.toStdString();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].ChemName, QStringLiteral("1,2,4-Trichlorobenzene"));
  EXPECT_EQ(rows[1].value(QStringLiteral("HL_h Air")), 1200.0);
  EXPECT_EQ(rows[0].value(QStringLiteral("WatSol_g")), 1780.0);
  // An empty field and a written 0 must stay different: benzene's empty K_Air_Water has no value,
  // while cadmium's 0 in the same column is a real zero.
  EXPECT_FALSE(rows[0].value(QStringLiteral("K_Air_Water")).has_value());
  EXPECT_EQ(rows[2].value(QStringLiteral("K_Air_Water")), 0.0);
  EXPECT_EQ(rows[3].value(QStringLiteral("K_Water_Air")), 0.000575);
  EXPECT_EQ(rows[3].value(QStringLiteral("K_Aerosol_Air")), 9.9E+10);
  EXPECT_EQ(rows[3].type(), 3);
}

// Columns are matched by name, not by position, so an unknown one such as Notes may even come
// first. MOLMASS in the header is still read back under the spelling MolMass, and a column the
// header leaves out gives a record without that value.
TEST(ChemicalCsvTest, HeaderMayNameFewerColumnsInAnyLetterCase) {
  std::vector<ChemicalRecord> rows;
  QString error;
  ASSERT_TRUE(ReadChemicalsCsv("Notes,chemname,MOLMASS\nx,Benzene,78.11\n", rows, &error));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].ChemName, QStringLiteral("Benzene"));
  EXPECT_EQ(rows[0].value(QStringLiteral("MolMass")), 78.11);
  EXPECT_FALSE(rows[0].value(QStringLiteral("ChemType")).has_value());
}

TEST(ChemicalCsvTest, RejectsMalformedFilesNamingTheFault) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the file is empty; a header row is missing"},
      {"ChemType,MolMass\n1,2\n", "line 1: the header has no column \"ChemName\""},
      {"ChemName,MolMass,molmass\nA,1,2\n",
       "line 1: the column \"molmass\" appears twice in the header"},
      {"ChemName,MolMass\nA,1\nB\n", "line 3: 1 fields where the header has 2"},
      {"ChemName,MolMass\nA,1\nB,\"1,5\"\n", "line 3, column \"MolMass\": \"1,5\" is not a number"},
      {"ChemName,MolMass\nA,abc\n", "line 2, column \"MolMass\": \"abc\" is not a number"},
      {"ChemName,MolMass\nA,\"1\n", "line 2: a quoted field has no closing quote"},
  };
  for (const auto& c : cases) {
    // The list starts with one record, so finding it empty afterwards proves that a failed read
    // clears what the caller passed in.
    std::vector<ChemicalRecord> rows(1);
    QString error;
    EXPECT_FALSE(ReadChemicalsCsv(c.text, rows, &error)) << c.text;
    EXPECT_TRUE(rows.empty()) << c.text;
    EXPECT_EQ(error.toStdString(), c.error);
  }
}

// Gives each test its own folder with the fixture text in it. SetUp makes neither bin nor
// DataFile, so the tool has to create the folders on the way to the database.
class DatabaseInitTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    csv_ = dir_.filePath(QStringLiteral("chemicals.csv"));
    db_ = dir_.filePath(QStringLiteral("bin/DataFile/dbQUARN.mdb"));
    test::WriteFile(csv_, QByteArray::fromStdString(kFixtureCsv));
  }

  // Runs quarn-dbinit; returns its exit code.
  int RunInit(const QString& csv, const QString& db) {
    QProcess tool;
    tool.start(QStringLiteral(QUARN_DBINIT), {csv, db});
    EXPECT_TRUE(tool.waitForFinished(60000));
    stderr_ = tool.readAllStandardError();
    // After a crash the exit code means nothing, so -1 stands in for it and matches neither the 0
    // nor the 1 that the tests expect.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  }

  QStringList FilesBeside(const QString& path) {
    return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
  }

  QTemporaryDir dir_;
  QString csv_;
  QString db_;
  QByteArray stderr_;
};

TEST_F(DatabaseInitTest, CreatesTheTableFromTheText) {
  ASSERT_EQ(RunInit(csv_, db_), 0) << stderr_.toStdString();
  EXPECT_EQ(FilesBeside(db_), QStringList{"dbQUARN.mdb"});  // no temporary file left

  // The columns in order, the numbers as double precision, no "Source".
  QStringList columns;
  for (const QVariantList& row :
       QueryRows(db_, QStringLiteral("SELECT name, type FROM pragma_table_info('Chemicals')"))) {
    columns << row[0].toString() + QLatin1Char(':') + row[1].toString();
  }
  QStringList expected;
  // The first 24 of the 25 header names are kept, which drops Source: it is read from the text but
  // gets no column.
  for (const QString& name : QString::fromLatin1(kHeader).split(QLatin1Char(',')).mid(0, 24)) {
    expected << name + (name == QLatin1String("ChemName") ? QStringLiteral(":TEXT")
                                                          : QStringLiteral(":REAL"));
  }
  // The optional energies, empty for every shipped chemical.
  expected << QStringLiteral("dHvap_kJ_mol:REAL") << QStringLiteral("dHsol_kJ_mol:REAL")
           << QStringLiteral("dUow_kJ_mol:REAL");
  EXPECT_EQ(columns, expected);

  ChemicalStore store(db_);
  QStringList names;
  ASSERT_TRUE(store.ListNames(names).ok);
  EXPECT_EQ(names, (QStringList{"Benzene", "1,2,4-Trichlorobenzene", "Cadmium",
                                "Decamethylcyclopentasiloxane"}));
  // Plain SQL shows what is really stored. The typeof check is needed because a NULL turned into a
  // double would also read as 0.
  const auto cadmium = QueryRows(
      db_,
      QStringLiteral("SELECT typeof(WatSol_g), K_Air_Water, \"K_Soil_Water (L/kg)\", \"HL_h Sed\" "
                     "FROM Chemicals WHERE ChemName = 'Cadmium'"));
  ASSERT_EQ(cadmium.size(), 1u);
  EXPECT_EQ(cadmium[0][0].toString(), QStringLiteral("null"));
  EXPECT_EQ(cadmium[0][1].toDouble(), 0.0);
  EXPECT_EQ(cadmium[0][2].toDouble(), 1000.0);
  EXPECT_EQ(cadmium[0][3].toDouble(), 1E+11);
}

TEST_F(DatabaseInitTest, NeverReplacesAnExistingDatabase) {
  ASSERT_EQ(RunInit(csv_, db_), 0);
  ChemicalStore store(db_);
  ChemicalRecord mine;
  mine.ChemName = QStringLiteral("My own chemical");
  mine.setValue(QStringLiteral("ChemType"), 1.0);
  ASSERT_TRUE(store.AddRecord(mine).ok);
  ASSERT_TRUE(store.DeleteRecord(QStringLiteral("Benzene")).ok);
  // Taken after both edits, so equal bytes later mean that the added chemical is still there and
  // the deleted Benzene did not come back.
  const QByteArray before = FileBytes(db_);

  // Also when the text has changed since.
  test::WriteFile(csv_, QByteArray(kHeader) + "\nOnly,1,1,25,1,1,1,1,,,,,,,,,,,,,1,1,1,1,z\n");
  // Finding a database already in place counts as success, not as an error, even though the new
  // text holds a different chemical.
  ASSERT_EQ(RunInit(csv_, db_), 0) << stderr_.toStdString();
  EXPECT_EQ(FileBytes(db_), before);
  QStringList names;
  ASSERT_TRUE(store.ListNames(names).ok);
  EXPECT_EQ(names, (QStringList{"1,2,4-Trichlorobenzene", "Cadmium", "Decamethylcyclopentasiloxane",
                                "My own chemical"}));
}

TEST_F(DatabaseInitTest, BadTextLeavesNoDatabase) {
  test::WriteFile(csv_, QByteArray(kHeader) + "\nBenzene,1,78.11\n");
  EXPECT_EQ(RunInit(csv_, db_), 1);
  EXPECT_TRUE(stderr_.contains("line 2: 3 fields where the header has 25"))
      << stderr_.toStdString();
  // A text that cannot be found fails with the same exit code as a malformed one. The checks below
  // come after both runs and so cover both.
  EXPECT_EQ(RunInit(dir_.filePath(QStringLiteral("missing.csv")), db_), 1);
  EXPECT_FALSE(QFile::exists(db_));
  EXPECT_TRUE(FilesBeside(db_).isEmpty());
}

TEST(ShippedChemicalsTest, EveryRowAndValueOfTheShippedTextIsStoredExactly) {
  QFile file(QStringLiteral(QUARN_CHEMICALS_CSV));
  if (!file.exists()) GTEST_SKIP() << "DataFile/chemicals.csv is not there yet";
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();

  // Records counted by hand: line ends outside quotes that end a non-empty line.
  int records = 0;
  bool quoted = false;
  bool lineHasText = false;
  // This count does not use ReadCsv, so a record lost by the reader cannot go unnoticed. A doubled
  // quote flips the state twice and changes nothing. With "\r\n" the first character counts the
  // record and the second finds an empty line, so "a\r\nb" gives one record here and the second
  // after the loop.
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) {
      records += lineHasText ? 1 : 0;
      lineHasText = false;
    } else {
      lineHasText = true;
    }
  }
  records += lineHasText ? 1 : 0;
  const int dataRows = records - 1;
  ASSERT_GT(dataRows, 0);

  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("dbQUARN.mdb"));
  QProcess tool;
  tool.start(QStringLiteral(QUARN_DBINIT), {file.fileName(), db});
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  ChemicalStore store(db);
  QStringList names;
  ASSERT_TRUE(store.ListNames(names).ok);
  ASSERT_EQ(names.size(), dataRows);

  std::string error;
  const auto csv = ReadCsv(std::string_view(text.constData(), text.size()), &error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(csv.size(), static_cast<std::size_t>(dataRows) + 1);
  const std::vector<std::string>& header = csv[0];
  // The loop below indexes fields up to column 23, and the header must have its full width for
  // that.
  ASSERT_EQ(header.size(), 25u);
  EXPECT_EQ(header.back(), "Source");
  for (std::size_t r = 1; r < csv.size(); ++r) {
    const QString name = QString::fromStdString(csv[r][0]);
    EXPECT_EQ(names[static_cast<qsizetype>(r - 1)], name);
    std::optional<ChemicalRecord> row;
    ASSERT_TRUE(store.FindByExactName(name, row).ok);
    ASSERT_TRUE(row.has_value()) << csv[r][0];
    // Field 0 is the name, already checked, and field 24 is Source, which is not stored; the 23
    // between them are the numbers.
    for (std::size_t c = 1; c < 24; ++c) {
      const QString column = QString::fromStdString(header[c]);
      if (csv[r][c].empty()) {
        EXPECT_FALSE(row->value(column).has_value()) << csv[r][0] << " " << header[c];
      } else {
        // The comparison is exact, with no tolerance: a REAL column holds a full double, so any
        // difference means the value was changed on its way in.
        EXPECT_EQ(row->value(column), std::strtod(csv[r][c].c_str(), nullptr))
            << csv[r][0] << " " << header[c];
      }
    }
  }
}

}  // namespace
}  // namespace quarn
