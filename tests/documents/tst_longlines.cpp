// Long lines look exactly as the unpatched editor component shows them: the
// editor's positions of every character and its pixels at the start, the
// middle and the end of a long line, after loading and after typing, deleting
// and undoing in it (each step painted, so that the editor works from the
// layout it kept), are compared with the same editor built on the system's
// QScintilla (layout-reference, in a process of its own) showing the same text
// freshly loaded. The lines mix ASCII code, tabs, accents, wide characters,
// emoji, control characters and an invalid byte, in the program's monospaced
// font and in a proportional one that kerns.
#include "documents/SlotEditor.h"
#include "documents/reference/EditorLook.h"

#include <Qsci/qscilexer.h>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QSize EditorSize(640, 240);

// One step of a user's: typing `text` at byte `position` (-1: the end of the
// long line, 0-based line 1), or pressing Backspace there `count` times, or
// undoing `count` times.
struct Edit {
    enum Kind { Type, Backspace, Undo } kind;
    long position = -1;
    QString text;
    int count = 1;
};

// A line of `repeats` pieces of mixed text; every piece has each kind of
// character and a few styles (keyword, number, comment, string, operator).
// It ends in no blank, which the editor would trim once the caret leaves an
// edited line.
QByteArray mixedLine(int repeats)
{
    QByteArray line;
    for (int i = 0; i < repeats; ++i) {
        line += "i := i + " + QByteArray::number(i) + "; { d\xC3\xA9j\xC3\xA0 vu }\t'cha\xC3\xAEne' #13 $FF 1.5e3 ";
        line += "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA \xF0\x9F\x99\x82\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ";
        line += "\x01\x7F\x1B \xE9 AVATAR To Wa; ";
    }
    return line + "x := 0;";
}

// The text of the rows: a short line, the long one, a short one.
QByteArray threeLines(int repeats)
{
    return "program Long;\n" + mixedLine(repeats) + "\nend.\n";
}

// Types `text` the way a keyboard and an input method deliver it: printable
// characters of the basic plane as key presses, anything else (a tab, which
// the editor's smart tab would turn into blanks, and characters beyond
// 16 bits) as an input method's commit.
void type(SlotEditor& editor, const QString& text)
{
    for (const QChar* c = text.constBegin(); c != text.constEnd(); ++c) {
        QString piece(*c);
        if (c->isHighSurrogate() && c + 1 != text.constEnd())
            piece += *++c;
        if (piece.size() == 1 && piece.at(0).isPrint()) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, piece);
            QApplication::sendEvent(&editor, &press);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(piece);
            QApplication::sendEvent(&editor, &commit);
        }
        editor.repaint();
    }
}

void apply(SlotEditor& editor, const Edit& edit)
{
    long position = edit.position;
    if (position < 0)
        position = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1UL);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
    editor.repaint();
    switch (edit.kind) {
    case Edit::Type:
        type(editor, edit.text);
        break;
    case Edit::Backspace:
        for (int i = 0; i < edit.count; ++i) {
            QTest::keyClick(&editor, Qt::Key_Backspace);
            editor.repaint();
        }
        break;
    case Edit::Undo:
        for (int i = 0; i < edit.count; ++i) {
            editor.undo();
            editor.repaint();
        }
        break;
    }
}

// Offsets that show the start, the middle and the end of the long line.
QList<int> viewOffsets(SlotEditor& editor)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
    auto xOf = [&](long position) {
        return int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    };
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
    const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1UL);
    const int half = EditorSize.width() / 2;
    return {0, qMax(0, xOf(start + (end - start) / 2) - half), qMax(0, xOf(end) - half)};
}

// The first position where two lists of positions part, with both values.
QString firstDifference(const QList<QPoint>& actual, const QList<QPoint>& expected)
{
    for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        if (actual.at(i) != expected.at(i)) {
            return QStringLiteral("position %1: (%2, %3) instead of (%4, %5)")
                .arg(i)
                .arg(actual.at(i).x())
                .arg(actual.at(i).y())
                .arg(expected.at(i).x())
                .arg(expected.at(i).y());
        }
    }
    return QStringLiteral("%1 positions instead of %2").arg(actual.size()).arg(expected.size());
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestLongLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef QF_LAYOUT_REFERENCE
        QSKIP("the program is built on the system's QScintilla: there is nothing to compare with");
#else
        QVERIFY(m_files.isValid());
        m_reference.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_reference.start(QStringLiteral(QF_LAYOUT_REFERENCE),
                          {QString::number(EditorSize.width()), QString::number(EditorSize.height())});
        QVERIFY2(m_reference.waitForStarted(), qPrintable(m_reference.errorString()));
        QCOMPARE(answer(), QByteArray("ready"));
        m_window.resize(EditorSize);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
#endif
    }

    void cleanupTestCase()
    {
        if (m_reference.state() == QProcess::NotRunning)
            return;
        m_reference.closeWriteChannel();
        if (!m_reference.waitForFinished(10000))
            m_reference.kill();
    }

    void looksAsUnpatched_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QList<Edit>>("edits");

        const QByteArray text = threeLines(60);
        const QString monospaced; // the program's own
        const QString proportional = QStringLiteral("DejaVu Sans");
        const long middle = text.indexOf("i := i + 30;");

        QTest::newRow("loaded at once") << text << monospaced << QList<Edit>{};
        QTest::newRow("typing at the end of the line")
            << text << monospaced << QList<Edit>{{Edit::Type, -1, QStringLiteral("x := x * 2; y")}};
        QTest::newRow("typing inside a word in the middle")
            << text << monospaced << QList<Edit>{{Edit::Type, middle + 2, QStringLiteral("abc")}};
        QTest::newRow("typing a comment opener restyles the rest of the line")
            << text << monospaced << QList<Edit>{{Edit::Type, middle, QStringLiteral("{")}};
        QTest::newRow("typing tabs, accents, wide characters and emoji")
            << text << monospaced
            << QList<Edit>{{Edit::Type, middle, QStringLiteral("\tà\t漢字🙂\t")},
                           {Edit::Type, -1, QStringLiteral("\té👍🏽")}};
        QTest::newRow("backspace at the end and in the middle")
            << text << monospaced << QList<Edit>{{Edit::Backspace, -1, {}, 12}, {Edit::Backspace, middle + 6, {}, 3}};
        QTest::newRow("undo of typing in the middle and at the end")
            << text << monospaced
            << QList<Edit>{{Edit::Type, middle, QStringLiteral("begin ")},
                           {Edit::Type, -1, QStringLiteral("end;")},
                           {Edit::Undo, 0, {}, 2}};
        QTest::newRow("typing on the line after the long one")
            << text << monospaced << QList<Edit>{{Edit::Type, text.size() - 1, QStringLiteral(" { fin }")}};
        QTest::newRow("typing a combining accent after a letter")
            << text << monospaced << QList<Edit>{{Edit::Type, middle + 16, QStringLiteral("\u0301")}};
        QTest::newRow("proportional font, loaded at once") << text << proportional << QList<Edit>{};
        QTest::newRow("proportional font, typing inside a kerned pair")
            << text << proportional
            << QList<Edit>{{Edit::Type, text.indexOf("AVATAR", middle) + 2, QStringLiteral("x")}};
        QTest::newRow("proportional font, typing in the middle and at the end")
            << text << proportional
            << QList<Edit>{{Edit::Type, middle + 2, QStringLiteral("AV To")}, {Edit::Type, -1, QStringLiteral("Wa")}};
        // Millions of pixels, where positions kept as floats are rounded to a
        // quarter of a pixel: the same rounding whatever was laid out again.
        QTest::newRow("a line millions of pixels wide, typing at its end")
            << threeLines(3000) << monospaced << QList<Edit>{{Edit::Type, -1, QStringLiteral("i := 0;")}};
    }

    void looksAsUnpatched()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, font);
        QFETCH(QList<Edit>, edits);

        SlotEditor editor(&m_window);
        editor.setGeometry(m_window.rect());
        EditorLook::prepare(editor);
        if (!font.isEmpty())
            editor.lexer()->setFont(QFont(font, 10));
        editor.loadUtf8(text);
        editor.show();
        QApplication::processEvents(); // what showing a widget posts
        editor.repaint();
        for (const Edit& edit : edits)
            apply(editor, edit);

        const QList<int> xOffsets = viewOffsets(editor);
        const EditorLook actual = EditorLook::of(editor, xOffsets);
        EditorLook expected;
        QVERIFY(referenceLook(editor.utf8Text(), font, xOffsets, expected));

        QVERIFY2(actual.positions == expected.positions,
                 qPrintable(firstDifference(actual.positions, expected.positions)));
        QCOMPARE(actual.views.size(), expected.views.size());
        for (qsizetype i = 0; i < actual.views.size(); ++i)
            QCOMPARE(actual.views.at(i), expected.views.at(i));
    }

private:
    QByteArray answer()
    {
        while (!m_reference.canReadLine()) {
            if (!m_reference.waitForReadyRead(60000))
                return {};
        }
        return m_reference.readLine().trimmed();
    }

    bool referenceLook(const QByteArray& text, const QString& font, const QList<int>& xOffsets, EditorLook& look)
    {
        const QString textPath = m_files.filePath(QStringLiteral("text"));
        const QString lookPath = m_files.filePath(QStringLiteral("look"));
        QFile textFile(textPath);
        if (!textFile.open(QIODevice::WriteOnly) || textFile.write(text) != text.size())
            return false;
        textFile.close();
        m_reference.write("font " + font.toUtf8() + '\n');
        if (answer() != "ok")
            return false;
        QByteArray request = "look " + QFile::encodeName(textPath) + ' ' + QFile::encodeName(lookPath);
        for (const int xOffset : xOffsets)
            request += ' ' + QByteArray::number(xOffset);
        m_reference.write(request + '\n');
        if (answer() != "ok")
            return false;
        QFile lookFile(lookPath);
        if (!lookFile.open(QIODevice::ReadOnly))
            return false;
        QDataStream stream(&lookFile);
        stream >> look;
        return true;
    }

    QTemporaryDir m_files;
    QProcess m_reference;
    QWidget m_window;
};

QTEST_MAIN(TestLongLines)
#include "tst_longlines.moc"
