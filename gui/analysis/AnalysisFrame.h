// The frame every analysis window shares: the title band across the top, and
// below it, inside the margins, the chemical's name on a line of its own.
#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;

namespace quarn {

class ElidedLabel;
class TitleBand;

struct AnalysisFrame {
    TitleBand* band = nullptr;    // "lblTitle"
    ElidedLabel* name = nullptr;  // "lblChemName", in bold, after the caption "Chemical:"
    QVBoxLayout* body = nullptr;  // where the window puts the rest, below the name
};

// Lays the frame out on `dialog` (which must have no layout yet).
AnalysisFrame MakeAnalysisFrame(QDialog* dialog, const QString& title, const QString& chemName);

}  // namespace quarn
