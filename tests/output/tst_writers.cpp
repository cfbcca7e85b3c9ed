// The three export writers over the styled text of a real editor, read back
// by real readers: an HTML parser, LibreOffice for RTF, pdflatex and
// pdftotext for LaTeX. Characters special to each format must come back as
// typed, and the colour and weight of a keyword, a comment and a string must
// be those the editor shows.
#include "OutputTestSupport.h"

#include "documents/SlotEditor.h"
#include "documents/StyledText.h"
#include "output/HtmlWriter.h"
#include "output/LatexWriter.h"
#include "output/RtfWriter.h"

#include <Qsci/qscilexer.h>

#include <QRegularExpression>
#include <QTest>

using namespace OutputTest;

namespace {

// Picks the writer. Q_DECLARE_METATYPE lets it serve as a data column in the tests below.
enum class Format { Html, Rtf, Latex };

// Every format gets the same title; the HTML test checks that the parsed page shows it. The final
// return is reached only for a value outside the enum.
QByteArray writeAs(Format format, const StyledText& text)
{
    const QString title = QStringLiteral("Quillforge Source code");
    switch (format) {
    case Format::Html:
        return HtmlWriter::write(text, title);
    case Format::Rtf:
        return RtfWriter::write(text, title);
    case Format::Latex:
        return LatexWriter::write(text, title);
    }
    return {};
}

const char* extensionOf(Format format)
{
    // The extension sets the file's name, so compileLatex's PDF lands beside the .tex file under
    // the same base name.
    return format == Format::Html ? ".html" : format == Format::Rtf ? ".rtf" : ".tex";
}

// A source that holds what each format treats specially.
const QString SpecialSource = QStringLiteral(
    "program Escapes;\n"
    "{ remark </pre><script>alert(1)</script> {\\rtf1 \\par x} \\end{document} }\n"
    "const\n"
    "  greeting = 'hello % & \u00e9 \u20ac \U0001F600 # $ ~ _ ^ it''s';\n"
    "\tTabbed := a << b -- c,, d !` e ?` \"q\" `g` \\ {x} | * ;\n"
    "begin\n"
    "end.\n");

// Colour and weight of the run that holds `token`, read from the markup.
struct Look {
    QColor colour;
    bool bold = false;
    // Set only when the token and the markup that gives its look were both located; colour and
    // bold mean nothing while it is false.
    bool found = false;
};

// Scans back from `at` for the innermost open group of the form "{<prefix>",
// skipping the escaped braces "\{" and "\}" of the text.
qsizetype openGroupBefore(const QByteArray& out, qsizetype at, const QByteArray& prefix)
{
    // depth counts the groups that close between the scan position and `at`. A "{" met while depth
    // is 0 encloses `at`, so the first such brace that starts with prefix is the nearest group
    // holding the token.
    int depth = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const char ch = out.at(i);
        // Skips every byte but braces, and braces escaped by one backslash. A brace after a
        // doubled backslash is a real brace after a literal backslash: in `\\{` the brace counts,
        // while in `\{` it does not.
        if ((ch != '{' && ch != '}') || (i > 0 && out.at(i - 1) == '\\' && (i < 2 || out.at(i - 2) != '\\')))
            continue;
        if (ch == '}') {
            ++depth;
        } else if (depth > 0) {
            --depth;
        } else if (out.mid(i + 1, prefix.size()) == prefix) {
            return i;
        }
    }
    // No enclosing group has the prefix, so callers treat the token as text in the default look.
    return -1;
}

Look lookOf(Format format, const QByteArray& out, const QByteArray& token)
{
    Look look;
    // The text starts after the document's preamble.
    const QByteArray textStart = format == Format::Html ? "<pre>"
        : format == Format::Rtf                         ? "\\pard"
                                                        : "\\begin{document}";
    // The search starts after the preamble marker so the token is not found in the title, the
    // style rules or the colour table.
    const qsizetype at = out.indexOf(token, out.indexOf(textStart) + textStart.size());
    if (at < 0)
        return look;
    if (format == Format::Html) {
        const qsizetype span = out.lastIndexOf("<span class=\"", at);
        const qsizetype closed = out.lastIndexOf("</span>", at);
        // Either no span opens before the token, or the last one has closed before it. The token
        // then has the body's colour and is not bold.
        if (span < 0 || closed > span) {
            const QRegularExpressionMatch body = QRegularExpression(QStringLiteral("body \\{ color: (#[0-9a-f]{6})"))
                                                     .match(QString::fromUtf8(out));
            look.colour = QColor(body.captured(1));
            look.found = body.hasMatch();
            return look;
        }
        // 13 is the length of `<span class="`, so cls is the class name up to its closing quote,
        // which then selects the CSS rule ".cls { color: #rrggbb" with an optional bold weight.
        const QByteArray cls = out.mid(span + 13, out.indexOf('"', span + 13) - span - 13);
        const QRegularExpressionMatch rule = QRegularExpression(
                                                 QStringLiteral("\\.%1 \\{ color: (#[0-9a-f]{6})(; font-weight: bold)?")
                                                     .arg(QString::fromLatin1(cls)))
                                                 .match(QString::fromUtf8(out));
        look.colour = QColor(rule.captured(1));
        look.bold = !rule.captured(2).isEmpty();
        look.found = rule.hasMatch();
        return look;
    }
    if (format == Format::Rtf) {
        const qsizetype group = openGroupBefore(out, at, "\\cf");
        // The group must start with "\cfN", optionally followed by "\b" for bold; only its first
        // 20 bytes are matched.
        const QRegularExpressionMatch run = QRegularExpression(QStringLiteral("^\\{\\\\cf(\\d+)(\\\\b)?"))
                                                .match(QString::fromLatin1(out.mid(group, 20)));
        // The table opens with an empty default entry before its first ";", so "\cfN" names the
        // N-th listed colour: \cf1 is colours.at(0). Only the first 2000 bytes of the table are
        // read.
        const QString table = QString::fromLatin1(out.mid(out.indexOf("{\\colortbl;"), 2000));
        const QRegularExpression entry(QStringLiteral("\\\\red(\\d+)\\\\green(\\d+)\\\\blue(\\d+);"));
        QList<QColor> colours;
        for (const QRegularExpressionMatch& m : entry.globalMatch(table))
            colours << QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const int index = run.captured(1).toInt();
        // The colour is taken only when the group exists and its index falls within the listed
        // colours; otherwise found stays false.
        look.found = group >= 0 && run.hasMatch() && index >= 1 && index <= colours.size();
        if (look.found)
            look.colour = colours.at(index - 1);
        look.bold = !run.captured(2).isEmpty();
        return look;
    }
    const qsizetype group = openGroupBefore(out, at, "\\color{");
    const QString text = QString::fromLatin1(out);
    // No colour group encloses the token, or the nearest one opened before a paragraph break and
    // so does not hold the token's run. The token then has the text colour defined as qftext, and
    // it is not bold.
    if (group < 0 || out.mid(group, at - group).contains("\\par")) {
        const QRegularExpressionMatch plain = QRegularExpression(
                                                  QStringLiteral(
                                                      "\\\\definecolor\\{qftext\\}\\{RGB\\}\\{(\\d+),(\\d+),(\\d+)\\}"))
                                                  .match(text);
        look.colour = QColor(plain.captured(1).toInt(), plain.captured(2).toInt(), plain.captured(3).toInt());
        look.found = plain.hasMatch();
        return look;
    }
    // The run group reads "{\color{qfN}" with an optional "\bfseries"; qfN is then looked up among
    // the preamble's RGB definitions.
    const QRegularExpressionMatch run = QRegularExpression(QStringLiteral("^\\{\\\\color\\{(qf\\d+)\\}(\\\\bfseries)?"))
                                            .match(QString::fromLatin1(out.mid(group, 40)));
    const QRegularExpressionMatch colour =
        QRegularExpression(
            QStringLiteral("\\\\definecolor\\{%1\\}\\{RGB\\}\\{(\\d+),(\\d+),(\\d+)\\}").arg(run.captured(1)))
            .match(text);
    look.colour = QColor(colour.captured(1).toInt(), colour.captured(2).toInt(), colour.captured(3).toInt());
    look.bold = !run.captured(2).isEmpty();
    look.found = run.hasMatch() && colour.hasMatch();
    return look;
}

} // namespace

Q_DECLARE_METATYPE(Format)

class tst_Writers : public QObject {
    Q_OBJECT

private:
    // One temporary folder holds every file the tests write, and each row's file name is made
    // distinct by a hash.
    QTemporaryDir m_dir;

    // Loading puts the text through the editor's lexer, so the styles in the returned StyledText
    // are the ones the editor shows.
    StyledText styledOf(const QString& source, SlotEditor& editor)
    {
        editor.loadUtf8(source.toUtf8());
        return editor.styledText();
    }

    QString save(Format format, const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name + QLatin1StringView(extensionOf(format)));
        writeFile(path, bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char* program : {"python3", "soffice", "pdflatex", "pdftotext", "pdfinfo"})
            QVERIFY2(hasProgram(QLatin1StringView(program)),
                     qPrintable(QStringLiteral("%1 is missing: run scripts/setup.sh").arg(QLatin1StringView(program))));
    }

    void editorHandsOverEveryCharacterWithItsStyle_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString valid = QStringLiteral("begin { \u00e9\U0001F600 } 'x'\r\nend.");
        QTest::newRow("accents, a character beyond the plane, CR LF") << valid.toUtf8() << valid;
        // Each byte that is not valid UTF-8 becomes its own U+FFFD. "\xff" gives one, and the
        // cut-off sequence "\xe2\x82" gives two, not one.
        QTest::newRow("bytes that are not UTF-8 read as U+FFFD each")
            << QByteArray("a\xff b\xe2\x82") << QStringLiteral("a\ufffd b\ufffd\ufffd");
        QTest::newRow("NUL byte kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    }

    void editorHandsOverEveryCharacterWithItsStyle()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        SlotEditor editor;
        editor.loadUtf8(bytes);
        const StyledText text = editor.styledText();
        QCOMPARE(text.text, expected);
        QCOMPARE(text.styles.size(), text.text.size());
        // Each character has the editor's style of its first byte; both
        // halves of a pair beyond the plane share it.
        qsizetype byte = 0;
        for (qsizetype i = 0; i < expected.size();) {
            const int units = expected.at(i).isHighSurrogate() ? 2 : 1;
            const int style = int(
                editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(byte)));
            for (int k = 0; k < units; ++k)
                QCOMPARE(text.styleAt(i + k), style);
            QCOMPARE(text.formatAt(i).foreground, editor.lexer()->color(style));
            QCOMPARE(text.formatAt(i).bold, editor.lexer()->font(style).bold());
            // Advances by the bytes the character took: 1 for each U+FFFD, as each stands for one
            // invalid byte here. Otherwise it is the UTF-8 length, e.g. 2 for é, or 4 for U+1F600,
            // which spans two UTF-16 units.
            byte += expected.at(i) == QChar(0xFFFD) ? 1 : QStringView(expected).mid(i, units).toUtf8().size();
            i += units;
        }
    }

    void textSurvivesItsReader_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("source");
        QTest::newRow("html: special characters") << Format::Html << SpecialSource;
        QTest::newRow("rtf: special characters") << Format::Rtf << SpecialSource;
        QTest::newRow("latex: special characters") << Format::Latex << SpecialSource;
        const QString crlf = QStringLiteral("\r\n\r\n  x := 1;\r\n\r\n\tlast");
        QTest::newRow("html: CR LF, leading empty lines, no final break") << Format::Html << crlf;
        QTest::newRow("rtf: CR LF, leading empty lines, no final break") << Format::Rtf << crlf;
        QTest::newRow("latex: CR LF, empty lines, no final break")
            << Format::Latex << QStringLiteral("a\r\n\r\n  x := 1;\r\n\r\n\tlast");
        // A writer that left "&" as it is would still pass the rows above,
        // where "&" stands before a blank: here it starts a reference.
        QTest::newRow("html: text that reads as character references")
            << Format::Html << QStringLiteral("s := '&lt; &amp; &eacute; &#38;&#x26;';\n");
        // The rows above have tabs only at a line's start, where any tab
        // width of 8 fits; a tab after text stops at the next multiple of 8.
        QTest::newRow("latex: tabs after text")
            << Format::Latex << QStringLiteral("ab\tc := 1;\n1234567\t8\n12345678\t9\n\tx\t\ty\n");
    }

    void textSurvivesItsReader()
    {
        QFETCH(Format, format);
        QFETCH(QString, source);
        SlotEditor editor;
        // The tag's part before ':' plus a hash of the source names the file, so rows that share a
        // format but hold different sources write different files.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0)
            + QString::number(qHash(source));
        const QString path = save(format, name, writeAs(format, styledOf(source, editor)));
        // The readers give plain LF line ends, so CR LF in the source is compared as LF.
        const QString expected = withLf(source);
        switch (format) {
        case Format::Html: {
            const HtmlPage page = readHtml(path);
            QCOMPARE(page.charset, QStringLiteral("UTF-8"));
            QCOMPARE(page.title, QStringLiteral("Quillforge Source code"));
            QVERIFY2(!page.tags.contains(QStringLiteral("script")), qPrintable(page.tags.join(u',')));
            QCOMPARE(page.text, expected);
            break;
        }
        case Format::Rtf: {
            QVERIFY2(!readFile(path).contains('\x80')
                         && QString::fromLatin1(readFile(path)).toLatin1() == readFile(path),
                     "RTF holds only ASCII");
            // The reader ends the last paragraph with a line break.
            QCOMPARE(readRtf(path, m_dir.path()), expected.endsWith(u'\n') ? expected : expected + u'\n');
            break;
        }
        case Format::Latex: {
            // An empty result means pdflatex built the PDF that is read below.
            const QString errors = compileLatex(path);
            QVERIFY2(errors.isEmpty(), qPrintable(errors));
            // The expected page is built with tab stops every 8 columns, blanks at a line's end
            // removed and final line breaks dropped. Only the glyph positions read back from the
            // PDF are compared against it.
            QString laidOut = expandTabs(expected);
            laidOut.replace(QRegularExpression(QStringLiteral("[ ]+\n")), QStringLiteral("\n"));
            while (laidOut.endsWith(u'\n'))
                laidOut.chop(1);
            // Latin Modern's typewriter font at 10 points is 5.25 points a character.
            QCOMPARE(fixedPitchPdfText(m_dir.filePath(name + QStringLiteral(".pdf")), 5.25), laidOut);
            break;
        }
        }
    }

    void latexShowsOrAttachesEveryCharacter_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("extracted");
        QTest::newRow("Greek and Cyrillic, which the fonts lack")
            << QStringLiteral("x := '\u03b1\u03b2 \u0436';") << QStringLiteral("x := '\u03b1\u03b2 \u0436';");
        QTest::newRow("accents built by LaTeX")
            << QStringLiteral("s := '\u0117\u016b';") << QStringLiteral("s := '\u0117\u016b';");
        QTest::newRow("control characters") << QStringLiteral("a\u0001b\u007fc") << QStringLiteral("a\u0001b\u007fc");
        QTest::newRow("CJK and a character beyond the plane")
            << QStringLiteral("{ \u4e2d\u6587 \U0001D11E }") << QStringLiteral("{ \u4e2d\u6587 \U0001D11E }");
    }

    void latexShowsOrAttachesEveryCharacter()
    {
        QFETCH(QString, line);
        QFETCH(QString, extracted);
        SlotEditor editor;
        const QString name = QStringLiteral("chars") + QString::number(qHash(line));
        const QString path = save(Format::Latex, name,
                                  writeAs(Format::Latex, styledOf(QStringLiteral("begin\n") + line + u'\n', editor)));
        const QString errors = compileLatex(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QCOMPARE(pdfText(m_dir.filePath(name + QStringLiteral(".pdf"))).split(u'\n').value(1), extracted);
    }

    void colourIsTheEditors_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("token");
        for (const auto& [format, label] :
             {std::pair{Format::Html, "html"}, {Format::Rtf, "rtf"}, {Format::Latex, "latex"}}) {
            QTest::addRow("%s: keyword", label) << format << QStringLiteral("begin");
            QTest::addRow("%s: comment", label) << format << QStringLiteral("remark");
            QTest::addRow("%s: string", label) << format << QStringLiteral("greeting");
        }
    }

    void colourIsTheEditors()
    {
        QFETCH(Format, format);
        QFETCH(QString, token);
        const QString source = QStringLiteral("program P;\n{ a remark }\nconst S = 'a greeting';\nbegin\nend.\n");
        SlotEditor editor;
        const StyledText text = styledOf(source, editor);
        // Reads the editor's style at the token's byte offset; the source is ASCII, so the byte
        // offset equals the character offset.
        const int style = int(
            editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                 static_cast<unsigned long>(source.toUtf8().indexOf(token.toUtf8()))));
        const QColor shown = editor.lexer()->color(style);
        const bool bold = editor.lexer()->font(style).bold();

        const Look look = lookOf(format, writeAs(format, text), token.toUtf8());
        QVERIFY2(look.found, qPrintable(token));
        // Colours are compared as #rrggbb names, so a difference only in how a QColor was built
        // does not count.
        QCOMPARE(look.colour.name(), shown.name());
        QCOMPARE(look.bold, bold);
    }

    void oneElementPerRunOfOneLook_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("runs");
        QTest::newRow("html") << Format::Html
                              << QByteArray("<span class=\"s0\">aaabbb</span><span class=\"s1\">ccc</span>ddd</pre>");
        QTest::newRow("rtf") << Format::Rtf << QByteArray("{\\cf3\\b aaabbb}{\\cf4 ccc}{\\cf1 ddd}");
        QTest::newRow("latex") << Format::Latex
                               << QByteArray("\\strut {\\color{qf0}\\bfseries aaabbb}{\\color{qf1} ccc}ddd\\par");
    }

    // The expected runs show that elements are numbered by look, not by style: HTML classes s0 and
    // s1, LaTeX colours qf0 and qf1. Plain text with style 0 gets no element in HTML or LaTeX,
    // while RTF gives it a \cf1 group.
    void oneElementPerRunOfOneLook()
    {
        // Styles 1 and 2 look alike: one element for both; style 0 is the
        // text's own look.
        QFETCH(Format, format);
        QFETCH(QByteArray, runs);
        StyledText text;
        text.text = QStringLiteral("aaabbbcccddd");
        // One style byte per character: three each of styles 1, 2, 3, then 0.
        text.styles = QByteArray("\1\1\1\2\2\2\3\3\3\0\0\0", 12);
        text.formats[1] = {QColor(200, 0, 0), true, false};
        text.formats[2] = {QColor(200, 0, 0), true, false};
        text.formats[3] = {QColor(0, 0, 200), false, false};
        const QByteArray out = writeAs(format, text);
        QVERIFY2(out.contains(runs), out.constData());
    }
};

QTEST_MAIN(tst_Writers)
#include "tst_writers.moc"
