// Compiling a resource script with the resource compiler front-end that lives
// in the program's folder, and the report the "Ressource" tab shows.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The number of characters of the resource compiler's banner: an output of
// exactly this length is the banner alone, which means success.
inline constexpr int ResourceBannerLength = 110;

struct ResourceResult {
    QStringList arguments; // argv, the resource compiler first
    QString commandText;   // what the "Commande" tab shows
    QByteArray output;     // the resource compiler's output as it wrote it
    QString report;        // the text of the "Ressource" tab
};

// Runs "<programDir>bin/<target>/brcc32" on `scriptPath` (a relative name is
// taken from the current folder) in the script's folder. The report is, when
// the output is the banner alone, " File <script path> successfully compiled, "
// CR LF "<script name>.res successfully created."; otherwise the output
// without its banner (the empty text when the tool could not be started).
ResourceResult CompileResource(const QString& programDir, const QString& target, const QString& scriptPath);

// The report for an output already decoded to text.
QString resourceReport(const QString& output, const QString& scriptPath);
