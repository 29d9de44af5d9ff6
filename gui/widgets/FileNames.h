// The cut every file name the program proposes goes through, so a long
// chemical name or simulation identifier still makes a name the file
// system takes.
#pragma once

#include <QString>

#include "core/text/Utf8Cut.h"

namespace quarn {

// base cut to at most kFileBaseNameBytes bytes of UTF-8, on a character
// boundary; the caller adds the suffix (" - Tables.pdf", ".csv", ...).
inline QString CutFileBaseName(const QString& base) {
    return QString::fromStdString(CutUtf8(base.toStdString(), kFileBaseNameBytes));
}

}  // namespace quarn
