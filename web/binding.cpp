// The page's door into core/: a few functions over the same checks,
// computations and writers as the desktop program and quarn-batch. Numbers
// leave here already in the program's number format; nothing of the model is
// worked out in the page's script.
//
// Every entry that computes a chemical takes its settings as one object
// (`options`), the environment among them: none is QUARN Standard; { csv }
// is the text of an environment file; { name, values, halfLifeRule } gives
// every parameter's value as text in the order of the environment table
// (environmentTable()), which is where the page learns the names from.
#include "web/Binding.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/batch/InputHeader.h"
#include "core/batch/RowCompute.h"
#include "core/dynamics/TimeCourse.h"
#include "core/engine/Engine.h"
#include "core/engine/ModelFields.h"
#include "core/environment/EnvironmentFile.h"
#include "core/environment/EnvironmentRules.h"
#include "core/environment/EnvironmentTable.h"
#include "core/environment/Temperature.h"
#include "core/results/ResultLabels.h"
#include "core/results/ResultsFile.h"
#include "core/rules/Validation.h"
#include "core/screening/References.h"
#include "core/screening/Screening.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/CsvReader.h"
#include "core/text/CsvText.h"
#include "core/text/FormatNumber.h"
#include "core/text/OptionNumber.h"
#include "core/uncertainty/Uncertainty.h"

using emscripten::val;

namespace quarn::web {

constexpr std::size_t kColumns = kChemicalColumns.size();

val Strings(const std::vector<std::string>& texts) {
    val out = val::array();
    for (const std::string& t : texts) out.call<void>("push", t);
    return out;
}

template <class T>
std::vector<T> VectorOf(const val& array) {
    return emscripten::vecFromJSArray<T>(array);
}

// A text as bytes for the page (a results file is Windows-1252, not UTF-8).
val Bytes(const std::string& bytes) {
    val view(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data())));
    return val::global("Uint8Array").new_(view);
}

// A field's words and unit as the results give them ("Fugacity (Pa)"), or
// its name, for a field without a label.
std::string LabelOf(int level, const std::string& field) {
    const auto label = ResultFieldLabel(level, field);
    return label ? ResultLabelText(*label) : field;
}

// The bytes of a Uint8Array copied in at once (embind would copy a string
// or an array character by character), or a string's UTF-8.
std::string BytesOf(const val& given) {
    if (given.isString()) return given.as<std::string>();
    const auto n = given["length"].as<std::size_t>();
    std::string bytes(n, '\0');
    val view(emscripten::typed_memory_view(n, reinterpret_cast<std::uint8_t*>(bytes.data())));
    view.call<void>("set", given);
    return bytes;
}

// One row of a record's table: the field's name, its label, and its values,
// each as the program shows it and as the number itself (for charts).
struct TableRows {
    val rows = val::array();
    void Add(const std::string& name, const std::string& label, const std::vector<float>& values, const char* kind) {
        val row = val::object();
        row.set("name", name);
        row.set("label", label);
        row.set("kind", std::string(kind));
        val shown = val::array();
        val raw = val::array();
        for (float v : values) {
            shown.call<void>("push", FormatNumber(v));
            raw.call<void>("push", static_cast<double>(v));
        }
        row.set("shown", shown);
        row.set("values", raw);
        rows.call<void>("push", row);
    }
};

// Which table of a level a field goes to: one value; one per compartment
// (air, water, soil, sediment); one per phase of Levels I and II (the four
// compartments, suspended particles, fish); one per process; a matrix from
// one compartment to another, or of each compartment's sub-compartments.
bool IsSubCompartmentMatrix(const std::string& name) { return name.rfind("Sub", 0) == 0; }

template <class Record>
val RecordTable(const Record& record, int level) {
    TableRows table;
    VisitFields(record, [&](const char* name, const auto& value) {
        using V = std::decay_t<decltype(value)>;
        const std::string label = LabelOf(level, name);
        if constexpr (std::is_same_v<V, float>) {
            table.Add(name, label, {value}, "single");
        } else if constexpr (std::is_same_v<V, std::array<float, std::tuple_size_v<V>>>) {
            const std::size_t n = value.size();
            table.Add(name, label, std::vector<float>(value.begin(), value.end()),
                      n == 4   ? "compartment"
                      : n == 6 ? "phase"
                               : "process");
        } else if constexpr (std::is_same_v<V, std::array<std::array<float, 4>, 4>>) {
            const bool sub = IsSubCompartmentMatrix(name);
            for (std::size_t i = 0; i < value.size(); ++i) {
                table.Add(std::string(name) + "[" + std::to_string(i) + "]", label,
                          std::vector<float>(value[i].begin(), value[i].end()), sub ? "subcompartment" : "transfer");
            }
        }
    });
    return table.rows;
}

// The names of the transport processes, the columns of the process table.
val ProcessNames() {
    std::vector<std::string> names;
    for (int p = 0; p < ProcessCount; ++p) names.emplace_back(ProcessName(static_cast<Process>(p)));
    return Strings(names);
}

// The three levels' tables as one comma-separated text: level, quantity,
// then the values as shown.
std::string TablesCsv(const Model& m) {
    std::string text = "Level,Field,Quantity,Values\r\n";
    auto add = [&text](int level, const char* levelName, const auto& record) {
        VisitFields(record, [&](const char* name, const auto& value) {
            using V = std::decay_t<decltype(value)>;
            const std::string label = LabelOf(level, name);
            auto line = [&](const std::string& field, const std::string& quantity, const float* v, std::size_t n) {
                text += levelName;
                text += ',';
                AppendCsvCell(text, field);
                text += ',';
                AppendCsvCell(text, quantity);
                for (std::size_t i = 0; i < n; ++i) {
                    text += ',';
                    AppendCsvCell(text, FormatNumber(v[i]));
                }
                text += "\r\n";
            };
            if constexpr (std::is_same_v<V, float>) {
                line(name, label, &value, 1);
            } else if constexpr (std::is_same_v<V, std::array<float, std::tuple_size_v<V>>>) {
                line(name, label, value.data(), value.size());
            } else if constexpr (std::is_same_v<V, std::array<std::array<float, 4>, 4>>) {
                static constexpr const char* kFrom[4] = {"Air", "Water", "Soil", "Sediment"};
                for (std::size_t i = 0; i < value.size(); ++i) {
                    line(std::string(name) + "[" + std::to_string(i) + "]", label + ", " + kFrom[i], value[i].data(),
                         4);
                }
            }
        });
    };
    add(1, "I", m.LevelIResult);
    add(2, "II", m.LevelIIResult);
    add(3, "III", m.LevelIIIResult);
    return text;
}

// The same name but for the letter case of ASCII letters, as the chemical
// store finds a chemical by its name.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

const Validation& Messages() {
    static const Validation validation = [] {
        Validation v;
        BuildValidationMessages(v);
        return v;
    }();
    return validation;
}

batch::ChemicalRow RowOf(const val& cells) {
    batch::ChemicalRow row;
    const std::vector<std::string> texts = VectorOf<std::string>(cells);
    for (std::size_t c = 0; c < kColumns && c < texts.size(); ++c) row.cells[c] = texts[c];
    return row;
}

val Fail(const std::string& field, const std::string& message) {
    val out = val::object();
    out.set("ok", false);
    out.set("field", field);
    out.set("message", message);
    return out;
}

// The environment of `options` (see the top of this file), checked by the
// environment rules; false with the parameter to mark and the rule's message.
bool EnvironmentOf(const val& options, EnvironmentInputs& inputs, std::string& field, std::string& problem) {
    inputs = StandardEnvironmentInputs();
    const val given = options["environment"];
    if (!given.isUndefined() && !given.isNull() && given["csv"].isString()) {
        EnvironmentFileResult file = ParseEnvironmentCsv(given["csv"].as<std::string>());
        if (!file.ok) {
            field = "Environment";
            problem = file.error;
            return false;
        }
        inputs = std::move(file.inputs);
        return true;
    }
    if (given.isUndefined() || given.isNull() || !given["values"].isArray()) return true;
    inputs.Notes.clear();
    inputs.EnvName = given["name"].isString() ? TrimmedEnvironmentName(given["name"].as<std::string>()) : std::string();
    const std::vector<std::string> texts = VectorOf<std::string>(given["values"]);
    const auto parameters = EnvironmentParameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const EnvironmentParameter& p = parameters[i];
        const std::string text = i < texts.size() ? TrimmedEnvironmentName(texts[i]) : std::string();
        if (text.empty()) {
            if (p.optionalValue) {
                SetParameterValue(inputs, p, std::nullopt);
                continue;
            }
            field = p.name;
            problem = "The value of " + std::string(p.name) + " is empty.";
            return false;
        }
        const std::optional<double> number = ReadOptionNumber(text);
        const float value = number ? static_cast<float>(*number) : 0.0f;
        if (!number || !std::isfinite(value)) {
            field = p.name;
            problem = "The value of " + std::string(p.name) + ", \"" + text +
                      "\", is not a number (or not one a single-precision value can hold).";
            return false;
        }
        SetParameterValue(inputs, p, value);
    }
    if (given["halfLifeRule"].isString()) {
        const std::string name = given["halfLifeRule"].as<std::string>();
        const auto rule = HalfLifeTemperatureRuleFromName(name);
        if (!rule) {
            field = kHalfLifeRuleField;
            problem = std::string(kHalfLifeRuleField) + " must be Q10, REACH or None; it is \"" + name + "\".";
            return false;
        }
        inputs.HalfLifeRule = *rule;
    }
    if (const auto broken = CheckEnvironment(inputs)) {
        field = broken->parameter;
        problem = broken->message;
        return false;
    }
    return true;
}

// options: { environment, emissions: [4 texts], simId, comments }; `field`
// names what is refused ("Emissions", a parameter of the environment, or
// "Environment" for an environment file).
bool Settings(const val& options, batch::RowSettings& settings, std::string& field, std::string& problem) {
    EnvironmentInputs inputs;
    if (!EnvironmentOf(options, inputs, field, problem)) return false;
    settings.environment = batch::MakeRowEnvironment(std::move(inputs));
    field = "Emissions";
    std::array<std::string, 4> texts;
    const std::vector<std::string> given = VectorOf<std::string>(options["emissions"]);
    for (std::size_t i = 0; i < 4 && i < given.size(); ++i) texts[i] = given[i];
    if (auto message = batch::CheckEmissionTexts(texts, settings.emissions)) {
        problem = *message;
        return false;
    }
    return true;
}

// The environment as the results name it: its name, and its temperature
// and half-life rule when it has a temperature of its own.
val EnvironmentDescription(const batch::RowEnvironment& environment) {
    const EnvironmentInputs& in = environment.inputs;
    val out = val::object();
    out.set("name", in.EnvName);
    out.set("temperature", in.Temperature_C ? EnvironmentValueText(*in.Temperature_C) : std::string());
    out.set("halfLifeRule", std::string(HalfLifeTemperatureRuleName(in.HalfLifeRule)));
    return out;
}

// An environment's values as the editor shows them, in table order ("" for
// a Level III depth or temperature not given).
val EnvironmentValues(const EnvironmentInputs& inputs) {
    std::vector<std::string> texts;
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        const std::optional<float> v = ParameterValue(inputs, p);
        texts.push_back(v ? EnvironmentValueText(*v) : std::string());
    }
    return Strings(texts);
}

val FormatAll(const std::vector<double>& values) {
    val out = val::array();
    for (double v : values) out.call<void>("push", FormatNumber(v));
    return out;
}

// The column names of a chemical, in the order the cells are passed.
val ChemicalColumns() {
    std::vector<std::string> names;
    for (auto name : kChemicalColumns) names.emplace_back(name);
    return Strings(names);
}

// The environment table, for the page's editor: { standardName, ruleField,
// rules, standard: { values, halfLifeRule }, parameters: [{ name, unit, group,
// description, optional }] } in the table's order.
val EnvironmentTable() {
    val parameters = val::array();
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        val row = val::object();
        row.set("name", std::string(p.name));
        row.set("unit", std::string(p.unit));
        row.set("group", std::string(p.group));
        row.set("description", std::string(p.description));
        row.set("optional", p.optionalValue != nullptr);
        parameters.call<void>("push", row);
    }
    const EnvironmentInputs standard = StandardEnvironmentInputs();
    val out = val::object();
    out.set("standardName", std::string(kStandardEnvironmentName));
    out.set("ruleField", std::string(kHalfLifeRuleField));
    std::vector<std::string> rules;
    for (auto rule : {HalfLifeTemperatureRule::Q10, HalfLifeTemperatureRule::REACH, HalfLifeTemperatureRule::None}) {
        rules.emplace_back(HalfLifeTemperatureRuleName(rule));
    }
    out.set("rules", Strings(rules));
    out.set("standardValues", EnvironmentValues(standard));
    out.set("standardRule", std::string(HalfLifeTemperatureRuleName(standard.HalfLifeRule)));
    out.set("parameters", parameters);
    return out;
}

// An environment file's text read for the editor: { ok, name, notes, values,
// halfLifeRule } or { ok: false, message }.
val ReadEnvironment(const std::string& text) {
    const EnvironmentFileResult file = ParseEnvironmentCsv(text);
    if (!file.ok) return Fail("Environment", file.error);
    val out = val::object();
    out.set("ok", true);
    out.set("name", file.inputs.EnvName);
    out.set("notes", file.inputs.Notes);
    out.set("values", EnvironmentValues(file.inputs));
    out.set("halfLifeRule", std::string(HalfLifeTemperatureRuleName(file.inputs.HalfLifeRule)));
    return out;
}

// A chemicals CSV (the shipped list, or a file the user gives) as rows of
// cells in column order: { ok, rows: [[cells]], message }.
val ReadChemicals(const std::string& text) {
    CsvReader reader(text);
    std::vector<std::string> fields;
    if (!reader.Next(fields)) return Fail("", reader.error().empty() ? "the file is empty" : reader.error());
    batch::InputHeader header;
    if (auto problem = batch::ReadInputHeader(fields, header)) return Fail("", *problem);
    val rows = val::array();
    batch::ChemicalRow row;
    while (reader.Next(fields)) {
        if (batch::TakeRowCells(fields, header, row)) continue;  // a row of the wrong width is no chemical
        rows.call<void>("push", Strings(std::vector<std::string>(row.cells.begin(), row.cells.end())));
    }
    val out = val::object();
    out.set("ok", reader.error().empty());
    out.set("rows", rows);
    out.set("message", reader.error());
    return out;
}

// Computes the chemical of `cells` with `settings`; false, with `failure` the
// page's refusal, when a rule refuses the chemical or its emissions.
bool ComputeCells(const val& cells, const batch::RowSettings& settings, batch::RowResult& result, val& failure) {
    Validation validation = Messages();
    batch::RowProblem problem;
    if (batch::ComputeRow(RowOf(cells), settings, validation, result, problem)) return true;
    failure = Fail(problem.field, problem.Text());
    return false;
}

// One chemical: its cells checked by the chemical properties rules, the
// emissions by the emissions rules, then Levels I to III, persistence and
// travel, the time course and the results file.
val Compute(const val& cells, const val& options) {
    batch::RowSettings settings;
    std::string field, problem;
    if (!Settings(options, settings, field, problem)) return Fail(field, problem);
    batch::RowResult result;
    val failure = val::undefined();
    if (!ComputeCells(cells, settings, result, failure)) return failure;
    const Model& m = result.model;
    val out = val::object();
    out.set("ok", true);
    out.set("name", m.Chemical.ChemName);
    out.set("environment", EnvironmentDescription(*settings.environment));
    out.set("levelI", RecordTable(m.LevelIResult, 1));
    out.set("levelII", RecordTable(m.LevelIIResult, 2));
    out.set("levelIII", RecordTable(m.LevelIIIResult, 3));
    out.set("processNames", ProcessNames());
    out.set("tablesCsv", TablesCsv(m));

    ResultsFileInfo info;
    info.SimID = options["simId"].isString() ? options["simId"].as<std::string>() : std::string();
    info.Comments = options["comments"].isString() ? options["comments"].as<std::string>() : std::string();
    if (result.asGiven) info.DataTempAsGivenC = result.asGiven->DataTempC;
    out.set("resultsFile", Bytes(ResultsFileText(m, info)));

    const ScreeningOutcome screening = ComputeScreening(m);
    val screened = val::object();
    if (screening.ok) {
        TableRows rows;
        val names = val::array();
        for (const ScreeningField& f : ScreeningFields(screening.result)) {
            val row = val::object();
            row.set("name", std::string(f.name));
            const auto label = ScreeningFieldLabel(f.name);
            row.set("label", label ? ResultLabelText(*label) : std::string(f.name));
            row.set("shown", FormatNumber(f.value));
            row.set("value", f.value);
            names.call<void>("push", row);
        }
        screened.set("ok", true);
        screened.set("fields", names);
    } else {
        screened.set("ok", false);
        screened.set("message", DescribeScreeningFault(screening.fault));
    }
    out.set("screening", screened);

    const TimeCourseOutcome course = ComputeTimeCourse(m);
    val timeCourse = val::object();
    timeCourse.set("ok", course.ok);
    if (course.ok) {
        const TimeCourseSeries& s = course.series;
        val parts = val::array();
        for (int p = 0; p < kTimeCourseParts; ++p) {
            val part = val::object();
            part.set("name", std::string(TimeCoursePartName(p)));
            part.set("amountKg", val::array(s.amountKg[static_cast<std::size_t>(p)]));
            parts.call<void>("push", part);
        }
        timeCourse.set("timesH", val::array(s.timesH));
        timeCourse.set("parts", parts);
    } else {
        timeCourse.set("message", course.fault.message);
    }
    out.set("timeCourse", timeCourse);
    return out;
}

// The time course of one chemical as its CSV text, asked for only when it is
// downloaded: writing every time's amounts in their shortest form takes
// longer than the rest of a computation. { ok, csv } or { ok: false, field,
// message }.
val TimeCourseCsv(const val& cells, const val& options) {
    batch::RowSettings settings;
    std::string field, problem;
    if (!Settings(options, settings, field, problem)) return Fail(field, problem);
    batch::RowResult result;
    val failure = val::undefined();
    if (!ComputeCells(cells, settings, result, failure)) return failure;
    const TimeCourseOutcome course = ComputeTimeCourse(result.model);
    if (!course.ok) return Fail("TimeCourse", course.fault.message);
    val out = val::object();
    out.set("ok", true);
    out.set("csv", TimeCourseCsvText(course.series));
    return out;
}

// The reference chemicals of the persistence plot, looked up by name (letter
// case ignored) among `rows` (the shipped chemicals, as readChemicals gives
// them) and screened in the environment of `options`: { ok, points: [{name,
// label, pov, ctd, povShown, ctdShown}], missing: [names], failed: [texts],
// boundary: the label whose values are the plot's boundary lines }.
val References(const val& rows, const val& options) {
    batch::RowSettings settings;
    std::string field, problem;
    if (!Settings(options, settings, field, problem)) return Fail(field, problem);
    const auto given = VectorOf<val>(rows);
    const FindChemicalRow find = [&](std::string_view name) -> std::optional<ChemicalCells> {
        for (const val& row : given) {
            const std::string rowName = row[0].as<std::string>();
            if (!SameLetters(rowName, name)) continue;
            ChemicalCells cells;
            const std::vector<std::string> texts = VectorOf<std::string>(row);
            for (std::size_t c = 0; c < cells.size() && c < texts.size(); ++c) cells[c] = texts[c];
            return cells;
        }
        return std::nullopt;
    };
    const ReferenceScreening screened = ScreenReferences(find, settings.environment->inputs);
    val points = val::array();
    for (const ReferenceResult& r : screened.points) {
        val point = val::object();
        point.set("name", r.name);
        point.set("label", std::string(r.label));
        point.set("pov", r.result.PovD);
        point.set("ctd", r.result.CtdKm);
        point.set("povShown", FormatNumber(r.result.PovD));
        point.set("ctdShown", FormatNumber(r.result.CtdKm));
        points.call<void>("push", point);
    }
    val out = val::object();
    out.set("ok", true);
    out.set("points", points);
    out.set("missing", Strings(screened.missing));
    out.set("failed", Strings(screened.failed));
    out.set("boundary", std::string(ReferenceChemicals().front().label));
    // The plot's ticks, powers of ten in the program's number format.
    constexpr int kFirstPower = -30;
    val powers = val::array();
    for (int e = kFirstPower; e <= 30; ++e) powers.call<void>("push", FormatNumber(std::pow(10.0, e)));
    out.set("firstPower", kFirstPower);
    out.set("powers", powers);
    return out;
}

// The Monte Carlo uncertainty of one chemical: { ok, outputs: [{name, label,
// unit, value, mean, p2_5, p50, p97_5, cf}] with the numbers shown };
// onProgress (a function, or nothing) is told the samples drawn and asked for
// after each block of samples.
val Uncertainty(const val& cells, const val& options, const val& onProgress) {
    batch::RowSettings settings;
    std::string field, problem;
    if (!Settings(options, settings, field, problem)) return Fail(field, problem);
    settings.uncertaintySamples = options["samples"].as<long>();
    settings.uncertaintySeed = static_cast<std::uint64_t>(options["seed"].as<double>());
    if (onProgress.typeOf().as<std::string>() == "function") {
        settings.uncertaintyProgress = [&onProgress](long done, long total) {
            onProgress(static_cast<double>(done), static_cast<double>(total));
        };
    }
    batch::RowResult result;
    val failure = val::undefined();
    if (!ComputeCells(cells, settings, result, failure)) return failure;
    val outputs = val::array();
    for (const UncertainOutput& o : result.uncertainty.outputs) {
        val row = val::object();
        row.set("name", o.name);
        row.set("label", o.label);
        row.set("unit", o.unit);
        row.set("shown", FormatAll({o.value, o.mean, o.p2_5, o.p50, o.p97_5, o.cf}));
        outputs.call<void>("push", row);
    }
    val out = val::object();
    out.set("ok", true);
    out.set("outputs", outputs);
    return out;
}

}  // namespace quarn::web

EMSCRIPTEN_BINDINGS(quarn) {
    using namespace quarn::web;
    emscripten::function("chemicalColumns", &ChemicalColumns);
    emscripten::function("readChemicals", &ReadChemicals);
    emscripten::function("environmentTable", &EnvironmentTable);
    emscripten::function("readEnvironment", &ReadEnvironment);
    emscripten::function("compute", &Compute);
    emscripten::function("uncertainty", &Uncertainty);
    emscripten::function("references", &References);
    emscripten::function("timeCourseCsv", &TimeCourseCsv);
}
