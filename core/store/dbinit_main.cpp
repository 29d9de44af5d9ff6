// quarn-dbinit CSV DB [ENVIRONMENT.csv ...]
//
// Creates the chemical database DB from the shipped chemicals in CSV, and the
// shipped environments, each a file in the environment file form, stored
// read-only; but only when DB does not exist yet: the build runs this every
// time, and a database the user has added to or changed must survive every
// rebuild and reinstall.
// The database is built under a temporary name beside DB and renamed into
// place, so an interrupted build never leaves half a database behind.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "core/environment/EnvironmentFile.h"
#include "core/store/ChemicalCsv.h"
#include "core/store/ChemicalStore.h"
#include "core/store/EnvironmentStore.h"

namespace {

void Complain(const QString& message) { std::fprintf(stderr, "quarn-dbinit: %s\n", qUtf8Printable(message)); }

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: quarn-dbinit CHEMICALS.csv DATABASE [ENVIRONMENT.csv ...]\n");
        return 2;
    }
    const QString csvPath = args[1];
    const QString dbPath = args[2];

    if (QFileInfo::exists(dbPath)) return 0;

    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) {
        Complain(QStringLiteral("cannot read %1: %2").arg(csvPath, csv.errorString()));
        return 1;
    }
    const QByteArray text = csv.readAll();
    std::vector<quarn::ChemicalRecord> rows;
    QString error;
    if (!quarn::ReadChemicalsCsv(std::string_view(text.constData(), text.size()), rows, &error)) {
        Complain(QStringLiteral("%1: %2").arg(csvPath, error));
        return 1;
    }

    // Every environment file is read, and judged by the rules, before anything
    // is created.
    std::vector<quarn::EnvironmentInputs> environments;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const quarn::EnvironmentFileResult read = quarn::ReadEnvironmentFile(args[i].toStdString());
        if (!read.ok) {
            Complain(QString::fromStdString(read.error));
            return 1;
        }
        environments.push_back(read.inputs);
    }

    const QFileInfo target(dbPath);
    if (!QDir().mkpath(target.absolutePath())) {
        Complain(QStringLiteral("cannot create the folder %1").arg(target.absolutePath()));
        return 1;
    }
    const QString partial =
        QStringLiteral("%1.partial-%2").arg(target.absoluteFilePath()).arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    if (const quarn::StoreStatus status = quarn::CreateChemicalDatabase(partial, rows); !status.ok) {
        Complain(status.reason);
        return 1;
    }
    quarn::EnvironmentStore store(partial);
    for (const quarn::EnvironmentInputs& environment : environments) {
        if (const quarn::StoreStatus status = store.Add(environment, true); !status.ok) {
            QFile::remove(partial);
            Complain(status.reason);
            return 1;
        }
    }
    // QFile::rename never replaces an existing file: if another run created the
    // database meanwhile, that one stays.
    if (!QFile::rename(partial, dbPath)) {
        QFile::remove(partial);
        if (QFileInfo::exists(dbPath)) return 0;
        Complain(QStringLiteral("cannot rename %1 to %2").arg(partial, dbPath));
        return 1;
    }
    std::printf("quarn-dbinit: created %s with %zu chemicals and %zu environments\n", qUtf8Printable(dbPath),
                rows.size(), environments.size());
    return 0;
}
