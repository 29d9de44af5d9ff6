#include "batch/BatchRun.h"

#include <oneapi/tbb/concurrent_queue.h>
#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "batch/JsonLine.h"
#include "core/engine/ModelFields.h"
#include "core/results/FileInFolder.h"
#include "core/results/ResultsFile.h"
#include "core/rules/FieldRules.h"
#include "core/store/ChemicalColumns.h"
#include "core/text/FormatNumber.h"
#include "core/text/Utf8Cut.h"

namespace quarn::batch {
namespace {

enum Col : int {
    cName = 0,
    cType,
    cMolMass,
    cDataTemp,
    cWatSol,
    cVapPress,
    cLogKow,
    cMeltPt,
    cType2First = 8,
    cType3First = 14,
    cHalfLifeFirst = 20
};

ChemicalTexts TextsOf(const ChemicalRow& row) {
    const auto& c = row.cells;
    ChemicalTexts t;
    t.name = c[cName];
    t.molMass = c[cMolMass];
    t.dataTemp = c[cDataTemp];
    t.waterSolubility = c[cWatSol];
    t.vapourPressure = c[cVapPress];
    t.logKow = c[cLogKow];
    t.meltingPoint = c[cMeltPt];
    for (int i = 0; i < 6; ++i) {
        t.type2Coeff[i] = c[cType2First + i];
        t.type3Coeff[i] = c[cType3First + i];
    }
    for (int i = 0; i < 4; ++i) t.halfLives[i] = c[cHalfLifeFirst + i];
    return t;
}

// The table column behind a box of the chemical properties screen.
std::string ColumnOfBox(const std::string& box) {
    auto indexed = [&](std::string_view prefix) -> int {
        if (box.size() <= prefix.size() || box.compare(0, prefix.size(), prefix) != 0) return -1;
        return std::atoi(box.c_str() + prefix.size());
    };
    if (box == "cboChemName") return "ChemName";
    if (box == "txtMolMass") return "MolMass";
    if (box == "txtDataTempC") return "DataTempC";
    if (box == "txtwatsol") return "WatSol_g";
    if (box == "txtVapPress") return "VapPress";
    if (box == "txtLogKow") return "LogKow";
    if (box == "txtMeltPtC") return "MeltPtC";
    if (int i = indexed("txt2PartCoeff_"); i >= 0 && i < 6) return std::string(kChemicalColumns[cType2First + i]);
    if (int i = indexed("txt3PartCoeff_"); i >= 0 && i < 6) return std::string(kChemicalColumns[cType3First + i]);
    if (int i = indexed("txtHLh_"); i >= 0 && i < 4) return std::string(kChemicalColumns[cHalfLifeFirst + i]);
    return box;
}

std::string OneLine(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// A chemical name as it is written in a row message: on one line, so that
// one message is always one line, and readable back without doubt. A line
// break is shown as \n, a quote as \" and a backslash as \\ (other control
// characters as \xHH).
std::string EscapedName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '"') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

float FloatOf(const std::string& text) { return ParseFieldValue(text).value; }

// Copies the checked texts into the chemical, as the chemical properties
// screen's OK does: common fields, then those of the chemical's type.
void AssignChemical(const ChemicalRow& row, int type, Chemical& ch) {
    const auto& c = row.cells;
    ch.ChemName = c[cName];
    ch.ChemType = static_cast<std::int16_t>(type);
    ch.MolMass = FloatOf(c[cMolMass]);
    ch.DataTempC = FloatOf(c[cDataTemp]);
    for (int i = 0; i < 4; ++i) ch.HalfLifeH[i] = FloatOf(c[cHalfLifeFirst + i]);
    ch.DataTempK = static_cast<float>(static_cast<double>(ch.DataTempC) + 273.15);
    if (type == 1) {
        ch.WatSol_g = FloatOf(c[cWatSol]);
        ch.VapPress = FloatOf(c[cVapPress]);
        ch.LogKow = FloatOf(c[cLogKow]);
        ch.MeltPtC = FloatOf(c[cMeltPt]);
    } else if (type == 2) {
        float* k[6] = {&ch.K_Air_Water,        &ch.K_Soil_Water_Lkg, &ch.K_Sed_Water_Lkg,
                       &ch.K_SusSed_Water_Lkg, &ch.K_Fish_Water_Lkg, &ch.K_Aerosol_Water};
        for (int i = 0; i < 6; ++i) *k[i] = FloatOf(c[cType2First + i]);
    } else {
        float* k[6] = {&ch.K_Water_Air,  &ch.K_Soil_Air, &ch.K_Sed_Air,
                       &ch.K_SusSed_Air, &ch.K_Fish_Air, &ch.K_Aerosol_Air};
        for (int i = 0; i < 6; ++i) *k[i] = FloatOf(c[cType3First + i]);
    }
}

void AppendFloat(std::string& out, float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void AppendCsvText(std::string& out, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

void AppendCsvLine(std::string& line, const Model& m) {
    const LevelIResult& r1 = m.LevelIResult;
    const LevelIIResult& r2 = m.LevelIIResult;
    const LevelIIIResult& r3 = m.LevelIIIResult;
    AppendCsvText(line, m.Chemical.ChemName);
    line += ',';
    char type[8];
    line.append(type, std::to_chars(type, type + sizeof type, m.Chemical.ChemType).ptr);
    auto num = [&](float v) {
        line += ',';
        AppendFloat(line, v);
    };
    num(r1.Fugacity);
    num(r2.Fugacity);
    for (float v : r3.Fugacity) num(v);
    for (float v : r1.Percent) num(v);
    for (float v : r2.Percent) num(v);
    for (float v : r3.Percent) num(v);
    for (float v : r3.AmountKg) num(v);
    num(r3.TotalAmountKg);
    num(r2.ResTimeReactH);
    num(r2.ResTimeAdvH);
    num(r2.ResTimeOverallH);
    num(r3.ResTimeReactH);
    num(r3.ResTimeAdvH);
    num(r3.ResTimeOverallH);
    line += '\n';
}

// The file name of a row's results file: the row number in at least four
// digits, a dash and the chemical's name, with the characters that a file
// name cannot hold on some system (path separators, wildcards, quotes,
// control characters) and bytes that are no UTF-8 written as '_'. The name is
// cut to 200 bytes as written on the disk, at a character boundary, so that
// with the number and ".csv" it stays within the 255 bytes every file system
// takes.
std::string ResultsFileName(long rowNumber, const std::string& name) {
    char number[32];
    std::snprintf(number, sizeof number, "%04ld-", rowNumber);
    constexpr std::size_t kMaxNameBytes = 200;
    std::string safe = name;
    for (char& ch : safe) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f || std::strchr("/\\:*?\"<>|", ch) != nullptr) ch = '_';
    }
    return number + CutUtf8(safe, kMaxNameBytes) + ".csv";
}

// Whether a results file that could not be given its name failed for that
// name alone (too long, refused by the file system, a folder in its place,
// another user's file in a shared folder): the next row's file may well be
// made. Anything else (a full disk, an input/output error, a read-only file
// system) fails every file alike.
bool OnlyThisName(int error) {
    switch (error) {
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL:
        case EISDIR:
        case EPERM:
        case EACCES:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<std::string> CheckEmissionTexts(const std::array<std::string, 4>& texts, EmissionRates& rates) {
    Validation v;
    BuildValidationMessages(v);
    const CheckVerdict verdict = CheckErrEmis(texts, v);
    if (verdict.failed) {
        static const char* names[4] = {"air", "water", "soil", "sediment"};
        std::string which = "emissions";
        const std::string prefix = "txtEmisL3_kg_";
        if (verdict.field.compare(0, prefix.size(), prefix) == 0) {
            const int i = std::atoi(verdict.field.c_str() + prefix.size());
            if (i >= 0 && i < 4) which = std::string("emission into ") + names[i];
        }
        return which + ": " + verdict.title + ": " + OneLine(verdict.prompt);
    }
    for (int i = 0; i < 4; ++i) rates[i] = ParseFieldValue(texts[i]).value;
    return std::nullopt;
}

BatchRun::BatchRun(OutputFormat format, EmissionRates emissions, std::FILE* out, std::FILE* err)
    : format_(format), emissions_(emissions), out_(out), err_(err), writeBehind_(out != nullptr ? fileno(out) : -1) {
    BuildValidationMessages(validation_);
}

void BatchRun::Begin() {
    if (format_ != OutputFormat::Csv) return;
    static const char header[] =
        "ChemName,ChemType,"
        "L1_Fugacity_Pa,L2_Fugacity_Pa,"
        "L3_Fugacity_Air_Pa,L3_Fugacity_Water_Pa,L3_Fugacity_Soil_Pa,L3_Fugacity_Sediment_Pa,"
        "L1_Percent_Air,L1_Percent_Water,L1_Percent_Soil,L1_Percent_Sediment,"
        "L1_Percent_SuspendedParticles,L1_Percent_Fish,"
        "L2_Percent_Air,L2_Percent_Water,L2_Percent_Soil,L2_Percent_Sediment,"
        "L2_Percent_SuspendedParticles,L2_Percent_Fish,"
        "L3_Percent_Air,L3_Percent_Water,L3_Percent_Soil,L3_Percent_Sediment,"
        "L3_Amount_Air_kg,L3_Amount_Water_kg,L3_Amount_Soil_kg,L3_Amount_Sediment_kg,L3_TotalAmount_kg,"
        "L2_ResTimeReaction_h,L2_ResTimeAdvection_h,L2_ResTimeOverall_h,"
        "L3_ResTimeReaction_h,L3_ResTimeAdvection_h,L3_ResTimeOverall_h\n";
    Write(header, sizeof header - 1);
}

void BatchRun::Write(const char* data, std::size_t size) {
    if (writeErrno_ != 0 || size == 0) return;
    errno = 0;
    if (std::fwrite(data, 1, size, out_) != size) {
        writeErrno_ = errno != 0 ? errno : EIO;
        return;
    }
    unflushed_ += size;
    if (unflushed_ < static_cast<std::uint64_t>(WriteBehind::kStretchBytes) / 4) return;
    unflushed_ = 0;
    errno = 0;
    if (std::fflush(out_) != 0) {
        writeErrno_ = errno != 0 ? errno : EIO;
        return;
    }
    writeErrno_ = writeBehind_.Written();
}

bool BatchRun::Finish() {
    if (progress_) progress_->Clear();
    if (writeErrno_ != 0) return false;
    errno = 0;
    // A buffered write fails only when it reaches the file: the flush and the
    // stream's error flag are the last word on whether every result arrived.
    if (std::fflush(out_) != 0 || std::ferror(out_)) writeErrno_ = errno != 0 ? errno : EIO;
    return writeErrno_ == 0;
}

std::string BatchRun::OutputError() const { return writeErrno_ != 0 ? std::strerror(writeErrno_) : std::string(); }

void BatchRun::Tell(const std::string& text) {
    if (progress_) progress_->Clear();
    std::fwrite(text.data(), 1, text.size(), err_);
}

namespace {

std::string RowMessage(long rowNumber, const std::string& name, const std::string& problem) {
    return "row " + std::to_string(rowNumber) + " (\"" + EscapedName(name) + "\"): " + problem + "\n";
}

std::string RowMessage(long rowNumber, const std::string& name, const std::string& field, const std::string& title,
                       const std::string& prompt) {
    return RowMessage(rowNumber, name, field + ": " + title + ": " + OneLine(prompt));
}

// The columns a chemical of each type reads besides the name, the type, the
// molar mass, the temperature and the half-lives.
struct TypeColumns {
    int first, count;
};
constexpr TypeColumns kTypeColumns[4] = {{0, 0}, {cWatSol, 4}, {cType2First, 6}, {cType3First, 6}};

}  // namespace

void BatchRun::Compute(RowWork& work, std::string& out, Validation& validation) const {
    work.ok = false;
    work.message.clear();
    work.resultsText.clear();
    const ChemicalRow& row = work.row;
    const long rowNumber = work.number;
    const std::string& name = row.cells[cName];
    if (!work.refusal.empty()) {
        work.message = RowMessage(rowNumber, name, work.refusal);
        return;
    }
    const ChemicalTexts texts = TextsOf(row);

    // The type comes from a stored number, not a box: anything but exactly 1,
    // 2 or 3 leaves the chemical without partitioning, so it is refused here.
    const int type = ChemicalTypeOf(row.cells[cType]);

    validation.ErrorFound = false;
    CheckVerdict verdict = chemprop::CheckErrAll(texts, validation);
    if (!verdict.failed && (type < 1 || type > 3)) {
        work.message =
            RowMessage(rowNumber, name, "ChemType", "Invalid Chemical Type", "The chemical type must be 1, 2 or 3.");
        return;
    }
    if (!verdict.failed) {
        std::string missing;
        const TypeColumns columns = kTypeColumns[type];
        for (int c = columns.first; c < columns.first + columns.count; ++c) {
            if (absent_[static_cast<std::size_t>(c)]) {
                missing += (missing.empty() ? "\"" : ", \"") +
                           std::string(kChemicalColumns[static_cast<std::size_t>(c)]) + "\"";
            }
        }
        if (!missing.empty()) {
            work.message = RowMessage(rowNumber, name,
                                      "a chemical of type " + std::to_string(type) + " needs the column(s) " + missing +
                                          ", which the input lacks");
            return;
        }
        verdict = CheckChemProp(texts, type, validation);
    }
    if (verdict.failed) {
        work.message = RowMessage(rowNumber, name, ColumnOfBox(verdict.field), verdict.title, verdict.prompt);
        return;
    }

    Model m;
    AssignChemical(row, type, m.Chemical);
    // The standard environment of a fresh model depends on nothing but the
    // data temperature (the air density), and a run holds few temperatures:
    // each thread keeps the environments it made, a few temperatures' worth.
    struct CachedEnvironment {
        bool valid = false;
        std::uint32_t tempBits = 0;
        Environment environment;
    };
    thread_local std::array<CachedEnvironment, 16> cache;
    std::uint32_t tempBits;
    std::memcpy(&tempBits, &m.Chemical.DataTempK, sizeof tempBits);
    CachedEnvironment& slot = cache[(tempBits * 2654435761u) >> 28];
    ComputeOutcome outcome;
    if (slot.valid && slot.tempBits == tempBits) {
        m.Environment = slot.environment;
    } else {
        outcome = SetStandardEnvironment(m);
        if (outcome.ok) slot = {true, tempBits, m.Environment};
    }
    if (outcome.ok) {
        m.Emissions.AmountL1Kg = 100000;
        m.Emissions.RateL2KgH = 1000;
        m.Emissions.RateL3KgH = emissions_;
        outcome = ComputeModel(m);
    }
    if (!outcome.ok) {
        std::string field = outcome.fault.quantity ? outcome.fault.quantity : "model";
        if (outcome.fault.index1 >= 0) field += "[" + std::to_string(outcome.fault.index1) + "]";
        if (outcome.fault.index2 >= 0) field += "[" + std::to_string(outcome.fault.index2) + "]";
        work.message = RowMessage(rowNumber, name, field, "Computation Fault", DescribeFault(outcome.fault));
        return;
    }

    if (format_ == OutputFormat::Csv) {
        AppendCsvLine(out, m);
    } else {
        AppendJsonLine(out, m);
    }
    if (!resultsDir_.empty()) work.resultsText = ResultsFileText(m, resultsInfo_);
    work.ok = true;
}

void BatchRun::Run(const std::function<bool(Batch&)>& fill) {
    tbb::enumerable_thread_specific<Validation> validations(validation_);
    // Batches are kept for reuse, so that their rows' memory is taken once.
    tbb::concurrent_queue<Batch*> spare;
    bool more = true;
    const std::size_t tokens = 4 * static_cast<std::size_t>(std::max(1, tbb::info::default_concurrency()));
    tbb::parallel_pipeline(
        tokens, tbb::make_filter<void, Batch*>(tbb::filter_mode::serial_in_order, [&](tbb::flow_control& fc) -> Batch* {
                    if (!more || !Going()) {
                        fc.stop();
                        return nullptr;
                    }
                    Batch* batch = nullptr;
                    if (!spare.try_pop(batch)) batch = new Batch;
                    batch->count = 0;
                    batch->flush = false;
                    more = fill(*batch);
                    if (batch->count == 0) {
                        spare.push(batch);
                        fc.stop();
                        return nullptr;
                    }
                    return batch;
                }) & tbb::make_filter<Batch*, Batch*>(tbb::filter_mode::parallel, [&](Batch* batch) {
                    Validation& validation = validations.local();
                    batch->out.clear();
                    for (std::size_t i = 0; i < batch->count; ++i) {
                        Compute(batch->rows[i], batch->out, validation);
                        batch->rows[i].outEnd = batch->out.size();
                    }
                    return batch;
                }) & tbb::make_filter<Batch*, void>(tbb::filter_mode::serial_in_order, [&](Batch* batch) {
                    Emit(*batch);
                    spare.push(batch);
                }));
    for (Batch* batch = nullptr; spare.try_pop(batch);) delete batch;
}

void BatchRun::Emit(Batch& batch) {
    if (!Going()) return;
    std::size_t written = 0;  // how much of batch.out has gone out
    for (std::size_t i = 0; i < batch.count; ++i) {
        const RowWork& work = batch.rows[i];
        if (!work.message.empty()) {
            Tell(work.message);
            allOk_ = false;
        }
        if (!resultsDir_.empty() && work.ok) {
            // The row's result goes out before its file, as each file is
            // written only once its line is.
            Write(batch.out.data() + written, work.outEnd - written);
            written = work.outEnd;
            WriteResultsFile(work);
        }
        ++rowsDone_;
        if (!OutputOk()) break;
    }
    if (OutputOk()) Write(batch.out.data() + written, batch.out.size() - written);
    if (batch.flush && writeErrno_ == 0) {
        // The reader waits for more input: whoever sends it may be waiting
        // for these results.
        errno = 0;
        if (std::fflush(out_) != 0) writeErrno_ = errno != 0 ? errno : EIO;
    }
    if (!OutputOk()) {
        stop_.store(true, std::memory_order_relaxed);
        return;
    }
    if (progress_) progress_->Update(rowsDone_, batch.bytesRead);
}

void BatchRun::WriteResultsFiles(const std::string& dir, const ResultsFileInfo& info) {
    resultsDir_ = dir;
    resultsInfo_ = info;
}

void BatchRun::WriteResultsFile(const RowWork& work) {
    if (!resultsFilesOk_) return;
    const std::string name = ResultsFileName(work.number, work.row.cells[cName]);
    const FileInFolderOutcome outcome = WriteFileInFolder(resultsDir_, name, work.resultsText);
    if (outcome.ok()) return;
    const std::string path = resultsDir_ + (resultsDir_.back() == '/' ? "" : "/") + name;
    if (outcome.namingFailed && OnlyThisName(outcome.error)) {
        Tell(RowMessage(work.number, work.row.cells[cName],
                        "the results file \"" + path + "\" could not be made: " + outcome.why));
        allOk_ = false;
        return;
    }
    Tell("quarn-batch: the results file \"" + path + "\" could not be written: " + outcome.why + "\n");
    resultsFilesOk_ = false;
}

}  // namespace quarn::batch
