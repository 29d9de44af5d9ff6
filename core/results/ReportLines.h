// The items of a report line, shared by the report's page writers: a line
// is a list of texts and column stops, written with one call, so each
// printed line reads as one line of code.
#pragma once

#include <QString>

#include "core/engine/Model.h"
#include "core/results/ReportWriter.h"
#include "core/text/FormatNumber.h"

namespace quarn::report {

struct Col {  // a column stop
    int n;
};
struct It {  // a text in italics: a value the user entered
    QString text;
};
struct Ul {  // an underlined section heading
    QString text;
};

// The left margin of every line that starts with a label, in twips.
inline constexpr double kLabelX = 500;

class Lines {
public:
    Lines(ReportWriter& w, char decimalPoint) : w_(w), decimalPoint_(decimalPoint) {}

    // One printed line: a line that starts with a text starts at the label
    // margin, one that starts with a column stop needs no position.
    template <class... Items>
    void Line(const Items&... items) {
        first_ = true;
        (Put(items), ...);
        w_.LineEnd();
    }
    void Empty() { w_.LineEnd(); }
    void Size(double points) { w_.SetSize(points); }

    // The display format and the general text, with the user's separator.
    QString F(float v) const { return QString::fromStdString(FormatNumber(v, decimalPoint_)); }
    QString G(float v) const { return QString::fromStdString(GeneralText(v, decimalPoint_)); }
    // The fixed two-decimal pattern "0.00".
    QString Fixed2(float v) const {
        QString s = QString::number(double(v), 'f', 2);
        if (decimalPoint_ != '.') s.replace(QLatin1Char('.'), QLatin1Char(decimalPoint_));
        return s;
    }

    ReportWriter& writer() { return w_; }

private:
    void Start() {
        if (first_) w_.SetX(kLabelX);
        first_ = false;
    }
    void Put(const char* text) { Put(QString::fromUtf8(text)); }
    void Put(const QString& text) {
        Start();
        w_.Text(text);
    }
    void Put(Col c) {
        first_ = false;
        w_.Column(c.n);
    }
    void Put(const It& i) {
        Start();
        w_.SetItalic(true);
        w_.Text(i.text);
        w_.SetItalic(false);
    }
    void Put(const Ul& u) {
        Start();
        w_.SetUnderline(true);
        w_.Text(u.text);
        w_.SetUnderline(false);
    }

    ReportWriter& w_;
    char decimalPoint_;
    bool first_ = true;
};

// The compartment labels, c = 0..3, and the Level I/II phase labels, k = 0..5.
inline const char* const kCompartmentLabels[4] = {"Air", "Water", "Soil", "Sediment"};
inline const char* const kPhaseLabels[6] = {"Air", "Water", "Soil", "Sediment", "Susp. Particles", "Fish"};

// The section writers of pages 2 to 6, in the order the pages print them.
void PrintAreasandDepths(Lines& l, const Model& m);
void PrintEnvProp(Lines& l, const Model& m);
void PrintTransVel(Lines& l, const Model& m);
void PrintLevIResults(Lines& l, const Model& m);
void PrintSystemTotals(Lines& l, const Model& m);
void PrintConcentrations(Lines& l, const Model& m);
void PrintL2Losses(Lines& l, const Model& m);
void PrintMassBalance(Lines& l, const Model& m);
void PrintPhaseProp(Lines& l, const Model& m);
void PrintLosses(Lines& l, const Model& m);
void PrintIntermedia(Lines& l, const Model& m);
void PrintProcessDValues(Lines& l, const Model& m);

}  // namespace quarn::report
