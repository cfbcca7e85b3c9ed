// What the output tests share: the real readers that check an exported or
// printed file (an HTML parser, LibreOffice for RTF, pdflatex and pdftotext),
// and an editor holding a document.
#pragma once

#include "documents/SlotEditor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace OutputTest {

struct Run {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline Run run(const QString& program, const QStringList& arguments, const QString& folder = QString())
{
    Run result;
    QProcess process;
    // The readers keep caches and profiles under the home folder: give them
    // one of their own, never the user's.
    static QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    result.started = process.waitForStarted(10000);
    if (!result.started)
        return result;
    process.closeWriteChannel();
    process.waitForFinished(240000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

inline bool hasProgram(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every line break as LF.
inline QString withLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// What an HTML page holds, read by python3's html.parser as a browser reads
// it: the declared charset, the page title, the tags used, and the text of
// its preformatted block (the line break right after <pre> dropped).
struct HtmlPage {
    QString charset;
    QString title;
    QStringList tags;
    QString text;
};

inline HtmlPage readHtml(const QString& path)
{
    static const char* script = R"PY(
import sys, html.parser
class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pre = 0; self.inTitle = False; self.text = []; self.title = ''; self.charset = ''; self.tags = set()
    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        if tag == 'pre': self.pre += 1
        if tag == 'title': self.inTitle = True
        if tag == 'meta': self.charset = dict(attrs).get('charset', self.charset)
    def handle_endtag(self, tag):
        if tag == 'pre': self.pre -= 1
        if tag == 'title': self.inTitle = False
    def handle_data(self, data):
        if self.pre: self.text.append(data)
        if self.inTitle: self.title += data
reader = Reader()
reader.feed(open(sys.argv[1], encoding='utf-8').read())
reader.close()
text = ''.join(reader.text)
if text.startswith('\n'): text = text[1:]
out = reader.charset + '\n' + reader.title + '\n' + ','.join(sorted(reader.tags)) + '\n' + text
sys.stdout.buffer.write(out.encode('utf-8'))
)PY";
    const Run result = run(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    HtmlPage page;
    if (!result.started || result.exitCode != 0) {
        page.text = QStringLiteral("<python3 failed: %1>").arg(QString::fromUtf8(result.err));
        return page;
    }
    const QString out = QString::fromUtf8(result.out);
    const QStringList head = out.section(u'\n', 0, 2).split(u'\n');
    page.charset = head.value(0);
    page.title = head.value(1);
    page.tags = head.value(2).split(u',');
    page.text = out.section(u'\n', 3);
    return page;
}

// The text of an RTF file as LibreOffice reads it (headless, with a profile
// of its own in `work`).
inline QString readRtf(const QString& path, const QString& work)
{
    const QString profile = QUrl::fromLocalFile(work + QStringLiteral("/lo-profile")).toString();
    const Run result = run(QStringLiteral("soffice"),
                           {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"),
                            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), work, path});
    const QString txt = work + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".txt");
    if (!result.started || !QFile::exists(txt))
        return QStringLiteral("<soffice failed: %1 %2>")
            .arg(QString::fromUtf8(result.out), QString::fromUtf8(result.err));
    QString text = QString::fromUtf8(readFile(txt));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return withLf(text);
}

// Compiles a .tex file with pdflatex in its folder; empty on success, else
// the errors of the log.
inline QString compileLatex(const QString& texPath)
{
    const QFileInfo info(texPath);
    const Run result = run(QStringLiteral("pdflatex"),
                           {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                            info.fileName()},
                           info.absolutePath());
    if (!result.started)
        return QStringLiteral("pdflatex did not start");
    if (result.exitCode != 0)
        return QString::fromUtf8(result.out.right(3000));
    return QString();
}

// The text of one page (or all when `page` is 0) of a PDF as pdftotext lays
// it out: form feeds and blanks at line ends removed.
inline QString pdfText(const QString& pdfPath, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdfPath << QStringLiteral("-");
    const Run result = run(QStringLiteral("pdftotext"), arguments);
    QString text = QString::fromUtf8(result.out);
    text.remove(u'\f');
    text.replace(QRegularExpression(QStringLiteral("[ ]+\n")), QStringLiteral("\n"));
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// The text of a PDF set in a fixed-pitch font of `pitch` points, laid out
// by columns of that pitch, the margin common to all lines removed.
inline QString fixedPitchPdfText(const QString& pdfPath, double pitch)
{
    const Run result = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-fixed"), QString::number(pitch), QStringLiteral("-enc"),
                            QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    QString text = QString::fromUtf8(result.out);
    text.remove(u'\f');
    QStringList lines = text.split(u'\n');
    qsizetype margin = -1;
    for (QString& line : lines) {
        while (line.endsWith(u' '))
            line.chop(1);
        if (line.isEmpty())
            continue;
        qsizetype blanks = 0;
        while (line.at(blanks) == u' ')
            ++blanks;
        margin = margin < 0 ? blanks : std::min(margin, blanks);
    }
    for (QString& line : lines)
        line = line.mid(std::max<qsizetype>(0, margin));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

inline int pdfPageCount(const QString& pdfPath)
{
    const Run result = run(QStringLiteral("pdfinfo"), {pdfPath});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(result.out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A tab expanded to the blanks that reach the next multiple of 8 columns.
inline QString expandTabs(const QString& text)
{
    QString out;
    int column = 0;
    for (const QChar ch : text) {
        if (ch == u'\n') {
            out += ch;
            column = 0;
        } else if (ch == u'\t') {
            const int blanks = 8 - column % 8;
            out += QString(blanks, u' ');
            column += blanks;
        } else {
            out += ch;
            if (!ch.isLowSurrogate())
                ++column;
        }
    }
    return out;
}

} // namespace OutputTest
