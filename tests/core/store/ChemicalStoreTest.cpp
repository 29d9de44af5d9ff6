// What the screens rely on: storage order, the two name searches, and which
// columns a write touches.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "core/store/ChemicalStore.h"
#include "tests/core/store/TestDatabase.h"

namespace quarn {
namespace {

using test::ExecSql;
using test::FileBytes;
using test::QueryRows;

// GoogleTest builds a new fixture for each test, so each one gets its own temporary directory,
// which QTemporaryDir removes afterwards. The database file does not exist until MakeDatabase or
// ExecSql creates it at path_. The helpers below read through different routes: Names goes through
// ChemicalStore, StoredValues through plain SQL, so what the store writes can be checked without
// trusting its own reading.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a path in
    // a directory that was never made.
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("dbQUARN.mdb"));
  }

  // A chemical table holding rows given as (name, MolMass), in that order.
  void MakeDatabase(const std::vector<std::pair<QString, double>>& rows) {
    // The CREATE statement has to come first. The INSERTs follow in list order, and that gives the
    // rows their storage order.
    QStringList statements{QString::fromLatin1(test::kCreateChemicalsSql)};
    for (const auto& [name, molMass] : rows) {
      // The name is pasted into the SQL text as it stands, so names given here must hold no single
      // quote and no marker such as %2, which the second arg() would replace. Seventeen
      // significant digits are enough for a double to come back unchanged, so tests can compare
      // masses with ==. The rows are of type 1.
      statements << QStringLiteral(
                        "INSERT INTO Chemicals (ChemName, ChemType, MolMass) VALUES ('%1', 1, %2)")
                        .arg(name)
                        .arg(molMass, 0, 'g', 17);
    }
    ExecSql(path_, statements);
  }

  // Reads through a store of its own, not the one under test. A failed read is reported here
  // without ending the test, and the caller gets whatever list was filled so far.
  QStringList Names() {
    QStringList names;
    const StoreStatus status = ChemicalStore(path_).ListNames(names);
    EXPECT_TRUE(status.ok) << status.reason.toStdString();
    return names;
  }

  // Column name -> value of the row `name`, straight from SQLite; absent
  // columns (NULL) are left out.
  std::map<std::string, double> StoredValues(const QString& name) {
    std::map<std::string, double> values;
    // The columns are asked from the table itself rather than listed here, so a column the store
    // has added later is looked at too.
    const auto header =
        QueryRows(path_, QStringLiteral("SELECT name FROM pragma_table_info('Chemicals')"));
    for (const QVariantList& column : header) {
      const QString columnName = column[0].toString();
      if (columnName == QLatin1String("ChemName")) continue;
      const auto rows = QueryRows(
          path_,
          QStringLiteral("SELECT typeof(\"%1\"), \"%1\" FROM Chemicals WHERE ChemName = '%2'")
              .arg(columnName, name));
      // This check does not end the function, so the next line must test the size again before
      // rows[0] is touched. For a name that is missing or stored twice, the result is a failure
      // per column and an empty map.
      EXPECT_EQ(rows.size(), 1u) << name.toStdString();
      if (rows.size() != 1 || rows[0][0].toString() == QLatin1String("null")) continue;
      EXPECT_EQ(rows[0][0].toString(), QStringLiteral("real")) << columnName.toStdString();
      values[columnName.toStdString()] = rows[0][1].toDouble();
    }
    return values;
  }

  QTemporaryDir dir_;
  QString path_;
};

// Builds a record with just the given columns set; the others stay without a value, which the
// store treats differently from 0. The EXPECT_TRUE catches a misspelt column name, since setValue
// reports whether it took the value.
ChemicalRecord Record(const QString& name, int type,
                      std::initializer_list<std::pair<const char*, double>> values) {
  ChemicalRecord record;
  record.ChemName = name;
  record.setValue(QStringLiteral("ChemType"), type);
  for (const auto& [column, value] : values)
    EXPECT_TRUE(record.setValue(QString::fromLatin1(column), value));
  return record;
}

// Every number column set, each to a value of its own (column i holds i + 0.25).
ChemicalRecord FullRecord(const QString& name, int type) {
  ChemicalRecord record;
  record.ChemName = name;
  // Index 0 gets 1.25, index 1 gets 2.25 and so on. As the values differ, a number written to the
  // wrong column shows up, and quarters are exact in binary, so they can be compared with ==.
  for (std::size_t i = 0; i < record.numbers.size(); ++i)
    record.numbers[i] = static_cast<double>(i + 1) + 0.25;
  // Set after the loop, which fills the whole array, so that the type asked for is what remains.
  record.setValue(QStringLiteral("ChemType"), type);
  return record;
}

TEST_F(StoreTest, ListsNamesInStorageOrderAndAppendsAtTheEnd) {
  MakeDatabase({{QStringLiteral("Toluene"), 92.14},
                {QStringLiteral("Benzene"), 78.11},
                {QStringLiteral("Anthracene"), 178.23}});
  // The names are in neither rising nor falling alphabetical order, so a sorted listing would fail
  // here.
  EXPECT_EQ(Names(), (QStringList{"Toluene", "Benzene", "Anthracene"}));

  ChemicalStore store(path_);
  // Deleting the last row before adding shows that new rows still go to the end. Sorted by name,
  // Aldrin would come first instead of third.
  ASSERT_TRUE(store.DeleteRecord(QStringLiteral("Anthracene")).ok);
  ASSERT_TRUE(store.AddRecord(Record(QStringLiteral("Aldrin"), 1, {{"MolMass", 364.91}})).ok);
  ASSERT_TRUE(store.AddRecord(Record(QStringLiteral("Zinc"), 2, {{"MolMass", 65.38}})).ok);
  EXPECT_EQ(Names(), (QStringList{"Toluene", "Benzene", "Aldrin", "Zinc"}));

  std::optional<ChemicalRecord> first;
  ASSERT_TRUE(store.FirstRow(first).ok);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->ChemName, QStringLiteral("Toluene"));
  EXPECT_EQ(first->value(QStringLiteral("MolMass")), 92.14);

  std::vector<ChemicalRecord> all;
  ASSERT_TRUE(store.AllRows(all).ok);
  ASSERT_EQ(all.size(), 4u);
  // Compares whole records, so FirstRow and AllRows must agree on each column, including those
  // without a value.
  EXPECT_EQ(all[0], *first);
  EXPECT_EQ(all[3].ChemName, QStringLiteral("Zinc"));
  EXPECT_EQ(all[3].value(QStringLiteral("MolMass")), 65.38);
  EXPECT_EQ(all[3].type(), 2);

  // In blocks: the same rows in the same order, and reading stops when asked.
  std::vector<ChemicalRecord> streamed;
  std::vector<std::size_t> blocks;
  ASSERT_TRUE(store
                  .ReadRows(3,
                            [&](std::vector<ChemicalRecord>& rows) {
                              blocks.push_back(rows.size());
                              streamed.insert(streamed.end(), rows.begin(), rows.end());
                              return true;
                            })
                  .ok);
  // Four rows in blocks of three give one full block and a last one holding the single row left
  // over.
  EXPECT_EQ(blocks, (std::vector<std::size_t>{3, 1}));
  EXPECT_EQ(streamed, all);
  int calls = 0;
  // The callback returns true on the first call (1 < 2) and false on the second (2 < 2), so rows
  // three and four are not delivered. Stopping early this way still counts as success.
  ASSERT_TRUE(store.ReadRows(1, [&](std::vector<ChemicalRecord>&) { return ++calls < 2; }).ok);
  EXPECT_EQ(calls, 2);
}

TEST_F(StoreTest, EmptyTableHasNoNamesAndNoFirstRow) {
  MakeDatabase({});
  EXPECT_EQ(Names(), QStringList());
  // Starts out holding a record, so the test shows that FirstRow empties the result when there is
  // no row, rather than leaving the old value. An empty table is not an error.
  std::optional<ChemicalRecord> row = ChemicalRecord{};
  const StoreStatus status = ChemicalStore(path_).FirstRow(row);
  EXPECT_TRUE(status.ok);
  EXPECT_FALSE(row.has_value());
}

TEST_F(StoreTest, NameSearchesCompareWholeTextsWithUnicodeLowerCase) {
  MakeDatabase({{QStringLiteral("ÄTHANOL"), 46.07},
                {QStringLiteral("Αιθανόλη"), 46.08},
                {QStringLiteral("Этанол"), 46.09},
                {QStringLiteral("Benzene"), 78.11}});
  // Each stored row has its own MolMass, which serves to tell which row was found. Zero can stand
  // for no match because no row has that mass.
  const struct {
    QString query;
    double byName;   // MolMass of the row FindByName finds, 0 for none
    double byExact;  // likewise for FindByExactName
  } cases[] = {
      {QStringLiteral("ÄTHANOL"), 46.07, 46.07},
      {QStringLiteral("äthanol"), 46.07, 0},  // SQLite's LOWER() would keep the Ä
      {QStringLiteral("ÄThAnOl"), 46.07, 0},
      {QStringLiteral("athanol"), 0, 0},  // no folding of accents
      {QStringLiteral("ΑΙΘΑΝΌΛΗ"), 46.08, 0},
      {QStringLiteral("этанол"), 46.09, 0},
      {QStringLiteral("Этанол"), 46.09, 46.09},
      {QStringLiteral("benzene"), 78.11, 0},
      {QStringLiteral("Benzene "), 0, 0},  // no trimming
      {QStringLiteral(" Benzene"), 0, 0},
      {QStringLiteral("Benzen"), 0, 0},   // whole text only
      {QStringLiteral("B_nzene"), 0, 0},  // no LIKE wildcards
      {QStringLiteral("%"), 0, 0},
      {QString(), 0, 0},
  };
  const ChemicalStore store(path_);
  for (const auto& c : cases) {
    std::optional<ChemicalRecord> row;
    ASSERT_TRUE(store.FindByName(c.query, row).ok);
    EXPECT_EQ(row ? *row->value(QStringLiteral("MolMass")) : 0.0, c.byName)
        << c.query.toStdString();
    // The same variable is used for both searches, so a search without a match must clear what the
    // first one left. For äthanol, FindByName sets 46.07 and FindByExactName must then empty it.
    ASSERT_TRUE(store.FindByExactName(c.query, row).ok);
    EXPECT_EQ(row ? *row->value(QStringLiteral("MolMass")) : 0.0, c.byExact)
        << c.query.toStdString();
  }
}

TEST_F(StoreTest, SearchesAndDeletionTakeTheFirstMatchInStorageOrder) {
  MakeDatabase({{QStringLiteral("abc"), 1}, {QStringLiteral("ABC"), 2}});
  ChemicalStore store(path_);
  std::optional<ChemicalRecord> row;
  // Both names become abc in lower case, so the first row wins even though the second matches
  // letter for letter.
  ASSERT_TRUE(store.FindByName(QStringLiteral("ABC"), row).ok);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->ChemName, QStringLiteral("abc"));
  // The exact search passes over abc and reaches the second row, whose MolMass is 2.
  ASSERT_TRUE(store.FindByExactName(QStringLiteral("ABC"), row).ok);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value(QStringLiteral("MolMass")), 2.0);

  // Deletion compares as FindByName does: asked for ABC, it removes abc, the first match, and
  // leaves the row spelt ABC. It removes one row, not each match.
  ASSERT_TRUE(store.DeleteRecord(QStringLiteral("ABC")).ok);
  EXPECT_EQ(Names(), QStringList{"ABC"});
}

TEST_F(StoreTest, WritesOnlyTheColumnsOfTheRecordsType) {
  MakeDatabase({});
  // Columns that types 1 to 3 share. Together with its own seven, type 1 should fill 14 columns,
  // type 2 should fill 13.
  const std::set<std::string> common = {"ChemType",   "MolMass",   "DataTempC", "HL_h Air",
                                        "HL_h Water", "HL_h Soil", "HL_h Sed"};
  const std::map<int, std::set<std::string>> own = {
      // The energies too: given, they add their columns to an older table.
      {1, {"WatSol_g", "VapPress", "LogKow", "MeltPtC", "dHvap_kJ_mol", "dHsol_kJ_mol", "dUow_kJ_mol"}},
      {2,
       {"K_Air_Water", "K_Soil_Water (L/kg)", "K_Sed_Water (L/kg)", "K_SusSed_Water (L/kg)",
        "K_Fish_Water (L/kg)", "K_Aerosol_Water"}},
      {3,
       {"K_Water_Air", "K_Soil_Air", "K_Sed_Air", "K_SusSed_Air", "K_Fish_Air", "K_Aerosol_Air"}},
      {4, {}},  // an unknown type: name, type and half-lives only
  };
  ChemicalStore store(path_);
  // The map runs in key order, so type 1 comes first and brings the energy columns into the table.
  // The later types then meet a table that has them and must still leave them NULL.
  for (const auto& [type, columns] : own) {
    const QString name = QStringLiteral("Type %1").arg(type);
    // The record has a value in each number column, so a column that stays NULL was left out by
    // the store and not for want of a value.
    const ChemicalRecord record = FullRecord(name, type);
    ASSERT_TRUE(store.AddRecord(record).ok);

    std::set<std::string> expected = common;
    expected.insert(columns.begin(), columns.end());
    // An unknown type loses MolMass and DataTempC as well, which leaves five columns: ChemType and
    // the four half-lives.
    if (type == 4) {
      expected.erase("MolMass");
      expected.erase("DataTempC");
    }
    const auto stored = StoredValues(name);
    std::set<std::string> written;
    for (const auto& [column, value] : stored) {
      written.insert(column);
      EXPECT_EQ(value, *record.value(QString::fromStdString(column))) << column;
    }
    EXPECT_EQ(written, expected) << "type " << type;
  }
}

TEST_F(StoreTest, ChangeOverwritesTheTypesColumnsAndKeepsTheRest) {
  // Zeta before and Omega after the changed row make its place visible: a change done as delete
  // and insert would move it to the end.
  MakeDatabase({{QStringLiteral("Zeta"), 1}});
  ChemicalStore store(path_);
  const ChemicalRecord before = Record(QStringLiteral("Benzene"), 1,
                                       {{"MolMass", 78.11},
                                        {"DataTempC", 25},
                                        {"WatSol_g", 1780},
                                        {"VapPress", 12700},
                                        {"LogKow", 2.13},
                                        {"MeltPtC", 5.5},
                                        {"HL_h Air", 17},
                                        {"HL_h Water", 170},
                                        {"HL_h Soil", 170},
                                        {"HL_h Sed", 550}});
  ASSERT_TRUE(store.AddRecord(before).ok);
  ASSERT_TRUE(store.AddRecord(Record(QStringLiteral("Omega"), 1, {})).ok);

  // Same name in other letter case, now of type 2, and no data temperature.
  const ChemicalRecord after = Record(QStringLiteral("BENZENE"), 2,
                                      {{"MolMass", 78.12},
                                       {"K_Air_Water", 0.22},
                                       {"K_Soil_Water (L/kg)", 1.5},
                                       {"K_Sed_Water (L/kg)", 3},
                                       {"K_SusSed_Water (L/kg)", 4},
                                       {"K_Fish_Water (L/kg)", 5},
                                       {"K_Aerosol_Water", 6},
                                       {"HL_h Air", 1E+11},
                                       {"HL_h Water", 1E+11},
                                       {"HL_h Soil", 1E+11},
                                       {"HL_h Sed", 1E+11}});
  const StoreStatus status = store.ChangeRecord(after);
  ASSERT_TRUE(status.ok) << status.reason.toStdString();

  // The row keeps its place and takes the new letter case.
  EXPECT_EQ(Names(), (QStringList{"Zeta", "BENZENE", "Omega"}));
  // The type 1 columns, from WatSol_g to MeltPtC, keep their old values although the row is now
  // type 2, because a change writes just the columns of the new type. DataTempC does belong to
  // type 2, but the new record has no value for it, so 25 stays.
  const std::map<std::string, double> expected = {
      {"ChemType", 2},           {"MolMass", 78.12},           {"DataTempC", 25},  // absent: kept
      {"WatSol_g", 1780},        {"VapPress", 12700},          {"LogKow", 2.13},
      {"MeltPtC", 5.5},          {"K_Air_Water", 0.22},        {"K_Soil_Water (L/kg)", 1.5},
      {"K_Sed_Water (L/kg)", 3}, {"K_SusSed_Water (L/kg)", 4}, {"K_Fish_Water (L/kg)", 5},
      {"K_Aerosol_Water", 6},    {"HL_h Air", 1E+11},          {"HL_h Water", 1E+11},
      {"HL_h Soil", 1E+11},      {"HL_h Sed", 1E+11}};
  // The maps are compared whole, so an extra column that is not NULL fails the test just as a
  // wrong value does.
  EXPECT_EQ(StoredValues(QStringLiteral("BENZENE")), expected);
}

TEST_F(StoreTest, ChangeOrDeleteOfAMissingNameChangesNothing) {
  MakeDatabase({{QStringLiteral("Benzene"), 78.11}});
  // Taken once the table is complete. Comparing the bytes of the file is stricter than comparing
  // rows, as it also shows a write that leaves the rows the same.
  const QByteArray before = FileBytes(path_);
  ChemicalStore store(path_);

  // Deleting a name that is not there succeeds, whereas changing one fails with NoSuchChemical.
  // Callers that need to know whether a row was removed can't tell from ok.
  const StoreStatus deleted = store.DeleteRecord(QStringLiteral("Toluene"));
  EXPECT_TRUE(deleted.ok);
  EXPECT_EQ(FileBytes(path_), before);

  const StoreStatus changed =
      store.ChangeRecord(Record(QStringLiteral("Toluene"), 1, {{"MolMass", 92.14}}));
  EXPECT_FALSE(changed.ok);
  EXPECT_EQ(changed.fault, StoreFault::NoSuchChemical);
  EXPECT_EQ(changed.reason.toStdString(),
            "The chemical \"Toluene\" is no longer in the chemical database; nothing was changed.");
  EXPECT_EQ(FileBytes(path_), before);
}

TEST_F(StoreTest, StoredNumbersReadBackAsExactText) {
  MakeDatabase({});
  const std::vector<std::pair<const char*, double>> values = {
      {"MolMass", 0.1},
      {"DataTempC", static_cast<double>(25.3f)},
      {"WatSol_g", 1.2345678901234567E-300},
      {"VapPress", 9.9E+10},
      {"LogKow", static_cast<double>(-1.23e-7f)},
      {"MeltPtC", -0.0},
      {"HL_h Air", 1E+11},
      {"HL_h Water", 1.0 / 3.0},
      {"HL_h Soil", 1.7976931348623157E+308},
      {"HL_h Sed", 5E-324},
  };
  ChemicalRecord record;
  record.ChemName = QStringLiteral("Awkward");
  // Type 1 matters here: WatSol_g, VapPress, LogKow and MeltPtC are written for that type alone,
  // so with another one they would come back empty.
  record.setValue(QStringLiteral("ChemType"), 1.0);
  for (const auto& [column, value] : values) record.setValue(QString::fromLatin1(column), value);
  ChemicalStore store(path_);
  ASSERT_TRUE(store.AddRecord(record).ok);

  std::optional<ChemicalRecord> row;
  ASSERT_TRUE(store.FindByExactName(QStringLiteral("Awkward"), row).ok);
  ASSERT_TRUE(row.has_value());
  for (const auto& [column, value] : values) {
    const std::string text = row->text(QString::fromLatin1(column)).toStdString();
    // The text must hold enough digits to give the same double again, from the smallest one above
    // zero (5E-324) to the largest. The comparison takes 0 and -0 as equal, so the sign of MeltPtC
    // is not tested.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << column << " read as " << text;
  }
  // Large whole numbers are written out in full, without an exponent, and the type without a
  // decimal point.
  EXPECT_EQ(row->text(QStringLiteral("HL_h Air")), QStringLiteral("100000000000"));
  EXPECT_EQ(row->text(QStringLiteral("VapPress")), QStringLiteral("99000000000"));
  EXPECT_EQ(row->text(QStringLiteral("ChemType")), QStringLiteral("1"));
  EXPECT_EQ(row->text(QStringLiteral("K_Air_Water")), QString());  // never written: NULL
  // Columns that were not set must come back as absent, not as 0, for the records to be equal.
  EXPECT_EQ(*row, record);
}

TEST_F(StoreTest, NamesHoldingQuotesAndSqlAreStoredAsPlainText) {
  MakeDatabase({{QStringLiteral("Benzene"), 78.11}});
  const QStringList names = {QStringLiteral("'); DROP TABLE Chemicals;--"),
                             QStringLiteral("Robert'); DELETE FROM Chemicals; --"),
                             QStringLiteral("He said \"hi\"; ok"),
                             QStringLiteral("100% pure_"),
                             QStringLiteral("\" OR 1=1 --"),
                             QStringLiteral("Tab\there, line\nend")};
  ChemicalStore store(path_);
  // These names go in through AddRecord, since MakeDatabase pastes names into its SQL and would
  // break on the quotes.
  for (const QString& name : names) {
    ASSERT_TRUE(store.AddRecord(Record(name, 1, {{"MolMass", 1}})).ok) << name.toStdString();
  }
  // Shows that the table is still there, that Benzene was not deleted and that the order is kept,
  // had any of the names run as SQL.
  EXPECT_EQ(Names(), QStringList{"Benzene"} + names);
  for (const QString& name : names) {
    std::optional<ChemicalRecord> row;
    ASSERT_TRUE(store.FindByExactName(name, row).ok);
    ASSERT_TRUE(row.has_value()) << name.toStdString();
    EXPECT_EQ(row->ChemName, name);
  }
  // The name must be plain text in the delete as well: one row goes and the others stay.
  ASSERT_TRUE(store.DeleteRecord(names[0]).ok);
  EXPECT_EQ(Names(), QStringList{"Benzene"} + names.mid(1));
}

TEST_F(StoreTest, WorksWithATableMadeByAnotherTool) {
  // Column names in other letter case, a whole-number type column and a column
  // of its own that the program knows nothing about.
  ExecSql(path_,
          {QStringLiteral(
               "CREATE TABLE chemicals (chemname TEXT, chemtype INTEGER, molmass REAL, "
               "datatempc REAL, watsol_g REAL, vappress REAL, logkow REAL, meltptc REAL, "
               "k_air_water REAL, \"k_soil_water (l/kg)\" REAL, \"k_sed_water (l/kg)\" REAL, "
               "\"k_sussed_water (l/kg)\" REAL, \"k_fish_water (l/kg)\" REAL, "
               "k_aerosol_water REAL, k_water_air REAL, k_soil_air REAL, k_sed_air REAL, "
               "k_sussed_air REAL, k_fish_air REAL, k_aerosol_air REAL, \"hl_h air\" REAL, "
               "\"hl_h water\" REAL, \"hl_h soil\" REAL, \"hl_h sed\" REAL, Notes TEXT)"),
           QStringLiteral("INSERT INTO chemicals (chemname, chemtype, \"k_sussed_water (l/kg)\", "
                          "Notes) VALUES ('Lead', 2, 3000, 'keep me')")});
  ChemicalStore store(path_);
  std::optional<ChemicalRecord> row;
  // Finding the row needs the table and its columns to be matched without regard to letter case.
  ASSERT_TRUE(store.FindByName(QStringLiteral("lead"), row).ok);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->type(), 2);
  // The record's own lookup ignores letter case too: Sussed here, SusSed in the store's spelling,
  // sussed in the table.
  EXPECT_EQ(row->text(QStringLiteral("K_Sussed_Water (L/kg)")), QStringLiteral("3000"));

  ASSERT_TRUE(store.ChangeRecord(Record(QStringLiteral("Lead"), 2, {{"MolMass", 207.2}})).ok);
  ASSERT_TRUE(store.AddRecord(Record(QStringLiteral("Tin"), 2, {{"MolMass", 118.71}})).ok);
  // Read with plain SQL because the test needs the Notes column. Ordered by rowid, Lead is row 0
  // and Tin row 1.
  const auto notes = QueryRows(
      path_, QStringLiteral("SELECT chemname, molmass, Notes FROM chemicals ORDER BY rowid"));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0][1].toDouble(), 207.2);
  // The change must update the row in place. Replacing it with a new one would lose the text in
  // the foreign column.
  EXPECT_EQ(notes[0][2].toString(), QStringLiteral("keep me"));
  EXPECT_TRUE(notes[1][2].isNull());
}

TEST(StorePathTest, FileNamesWithSpacesAndUriCharactersWork) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Program Files/Däta #1")));
  // In an SQLite URI, ? starts the parameters, # ends the name and %20 means a space. Read that
  // way, this path would lead to another file, and mode=ro would refuse the write below. The store
  // has to take it as a literal file name.
  const QString path = dir.filePath(QStringLiteral("Program Files/Däta #1/db?x=1&mode=ro%20.mdb"));
  ExecSql(path, {QString::fromLatin1(test::kCreateChemicalsSql)});

  ChemicalStore store(path);
  const StoreStatus added =
      store.AddRecord(Record(QStringLiteral("Benzene"), 1, {{"MolMass", 78.11}}));
  ASSERT_TRUE(added.ok) << added.reason.toStdString();
  QStringList names;
  ASSERT_TRUE(store.ListNames(names).ok);
  EXPECT_EQ(names, QStringList{"Benzene"});
  EXPECT_EQ(QueryRows(path, QStringLiteral("SELECT count(*) FROM Chemicals"))[0][0].toInt(), 1);
  // Exactly one file means that no second database appeared under a shortened name and that no
  // journal was left behind.
  EXPECT_EQ(
      QDir(dir.filePath(QStringLiteral("Program Files/Däta #1"))).entryList(QDir::Files).size(), 1);
}

TEST_F(StoreTest, EnergyColumnsInOldAndNewTables) {
  // A table from before the energies: it opens, its chemicals take the
  // defaults, and the first value given adds the column.
  MakeDatabase({{QStringLiteral("Benzene"), 78.11}});
  ChemicalStore store(path_);
  std::optional<ChemicalRecord> row;
  ASSERT_TRUE(store.FindByName(QStringLiteral("Benzene"), row).ok);
  ASSERT_TRUE(row.has_value());
  // A column the table lacks reads as no value; it does not make the search fail.
  EXPECT_FALSE(row->value(QStringLiteral("dHvap_kJ_mol")));
  std::vector<ChemicalRecord> rows;
  ASSERT_TRUE(store.AllRows(rows).ok);
  ASSERT_EQ(rows.size(), 1u);

  // Writes without energies leave the old table as it was.
  ASSERT_TRUE(store.ChangeRecord(Record(QStringLiteral("Benzene"), 1, {{"MolMass", 78.12}})).ok);
  // The energy is given, but it is not a column of type 2, so it is ignored and adds nothing to
  // the table.
  ASSERT_TRUE(store.AddRecord(
      Record(QStringLiteral("Lead"), 2, {{"MolMass", 207.2}, {"dHsol_kJ_mol", 5}})).ok);
  EXPECT_EQ(QueryRows(path_, QStringLiteral("SELECT count(*) FROM pragma_table_info('Chemicals')"))[0][0]
                .toInt(),
            24);

  ASSERT_TRUE(store.ChangeRecord(Record(QStringLiteral("Benzene"), 1, {{"dHvap_kJ_mol", 33.9}})).ok);
  auto stored = QueryRows(
      path_, QStringLiteral("SELECT ChemName, MolMass, \"dHvap_kJ_mol\" FROM Chemicals ORDER BY rowid"));
  ASSERT_EQ(stored.size(), 2u);
  // MolMass was not in this last record, so the 78.12 from the change before it stays.
  EXPECT_EQ(stored[0][1].toDouble(), 78.12);
  EXPECT_EQ(stored[0][2].toDouble(), 33.9);
  EXPECT_TRUE(stored[1][2].isNull());
  // The store object is the one made before the column was added, so it must notice that the table
  // has changed.
  ASSERT_TRUE(store.FindByName(QStringLiteral("Benzene"), row).ok);
  EXPECT_EQ(row->value(QStringLiteral("dHvap_kJ_mol")), 33.9);
  EXPECT_FALSE(row->value(QStringLiteral("dUow_kJ_mol")));  // still missing from this older table

  // Emptied, the value is taken back; a chemical turned type 2 keeps none.
  ASSERT_TRUE(store.ChangeRecord(Record(QStringLiteral("Benzene"), 1, {})).ok);
  stored = QueryRows(path_, QStringLiteral("SELECT \"dHvap_kJ_mol\" FROM Chemicals ORDER BY rowid"));
  // Energies differ from MolMass here: absent from a type 1 record, an energy is cleared, while an
  // absent MolMass keeps its stored value.
  EXPECT_TRUE(stored[0][0].isNull());
  // Puts a value back first, so that the change to type 2 has something to clear. That record
  // carries 40 as well, and the column must still end up NULL.
  ASSERT_TRUE(store.ChangeRecord(Record(QStringLiteral("Benzene"), 1, {{"dHvap_kJ_mol", 40}})).ok);
  ASSERT_TRUE(store.ChangeRecord(Record(QStringLiteral("Benzene"), 2, {{"dHvap_kJ_mol", 40}})).ok);
  stored = QueryRows(path_, QStringLiteral("SELECT \"dHvap_kJ_mol\" FROM Chemicals ORDER BY rowid"));
  EXPECT_TRUE(stored[0][0].isNull());
}

TEST(StoreEnergyTest, NewDatabasesHaveTheEnergyColumns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("new.mdb"));
  const ChemicalRecord benzene =
      Record(QStringLiteral("Benzene"), 1, {{"MolMass", 78.11}, {"dUow_kJ_mol", -12.5}});
  // Creates the file and its table and stores the given records in one call, with no AddRecord in
  // between.
  ASSERT_TRUE(CreateChemicalDatabase(path, {benzene}).ok);
  std::optional<ChemicalRecord> row;
  ASSERT_TRUE(ChemicalStore(path).FindByName(QStringLiteral("Benzene"), row).ok);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value(QStringLiteral("dUow_kJ_mol")), -12.5);
  // An energy that was not given reads as absent, not as 0, next to one that was stored with its
  // minus sign.
  EXPECT_FALSE(row->value(QStringLiteral("dHsol_kJ_mol")));
}

}  // namespace
}  // namespace quarn
