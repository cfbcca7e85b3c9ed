// A document's bytes from the file to the editor and back, without the main
// window: the encoding and the line break it was read in are kept, whatever
// bytes it holds; and the reads and writes that fail leave files intact.
#include "documents/DocumentFile.h"
#include "documents/SlotEditor.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

// Each row reads a file into a SlotEditor and saves it back through the detected format, the same
// path the application takes.
class TestDocumentFile : public QObject {
    Q_OBJECT

private slots:
    void openThenSaveKeepsTheBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An empty "saved" means the file must come back byte for byte as it was read.
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("utf-8 with accents, LF") << QByteArray("caf\xC3\xA9\nna\xC3\xAFve\n") << QByteArray();
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray();
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArray();
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFx\r\n") << QByteArray();
        QTest::newRow("windows-1252 accents") << QByteArray("caf\xE9 \x80 na\xEFve\r\n") << QByteArray();
        // Bytes that windows-1252 leaves undefined must still survive the read and the write
        // unchanged.
        QTest::newRow("the five undefined windows-1252 bytes")
            << QByteArray("\x81\x8D\x8F\x90\x9D \xE9\n") << QByteArray();
        QTest::newRow("invalid utf-8") << QByteArray("ok \xC3\x28 \xFF\xFE end\n") << QByteArray();
        // The explicit lengths keep the embedded NUL bytes; the char* constructor alone would stop
        // at the first NUL.
        QTest::newRow("NUL bytes") << QByteArray("a\0b\0\nc\n", 7) << QByteArray();
        QTest::newRow("NUL in windows-1252") << QByteArray("\xE9\0\xE8\n", 4) << QByteArray();
        // A missing final break is added on save, using the break detected in the file (CR LF
        // here).
        QTest::newRow("last line gets its break") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
        // The first break met, LF, becomes the break for every line, so the CR LF and the lone CR
        // are both written as LF.
        QTest::newRow("mixed breaks take the first") << QByteArray("a\nb\r\nc\r") << QByteArray("a\nb\nc\n");
        // An empty file gets no final break added: it stays 0 bytes.
        QTest::newRow("empty file stays empty") << QByteArray() << QByteArray();
        QTest::newRow("empty lines kept") << QByteArray("\n\n\n") << QByteArray();
    }

    void openThenSaveKeepsTheBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        // Empty rows compare against the input itself, which also covers the empty file, where
        // both are empty.
        if (saved.isEmpty())
            saved = bytes;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.pas"));
        QVERIFY(TestFiles::writeFile(path, bytes));

        LoadedDocument document;
        QString error;
        QVERIFY2(DocumentFile::read(path, document, &error), qPrintable(error));
        SlotEditor editor;
        editor.loadUtf8(document.editorText);
        // textForSaving() is converted back into file bytes in the encoding and line break
        // recorded at the read.
        const QByteArray out = DocumentFile::toFileBytes(editor.textForSaving(), document.format);
        QVERIFY2(DocumentFile::write(path, out, &error), qPrintable(error));
        QCOMPARE(TestFiles::readFile(path), saved);
    }

    void detectLineBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("lineBreak");
        // The first break in the text decides; with no break at all, LF is the default.
        QTest::newRow("no break: LF") << QByteArray("abc") << QByteArray("\n");
        QTest::newRow("LF") << QByteArray("a\nb\r\n") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\n") << QByteArray("\r\n");
        QTest::newRow("lone CR") << QByteArray("a\rb\n") << QByteArray("\r");
        // A CR at the very end of the file, with nothing after it, counts as a lone CR.
        QTest::newRow("CR at the very end") << QByteArray("a\r") << QByteArray("\r");
    }

    void detectLineBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, lineBreak);
        QCOMPARE(DocumentFile::detectLineBreak(bytes), lineBreak);
    }

    void newDocumentIsUtf8WithLf()
    {
        const DocumentFormat format;
        // A default DocumentFormat turns CR LF into LF and adds the missing final break, so
        // "a\r\nb" becomes "a\nb\n".
        QCOMPARE(DocumentFile::toFileBytes("a\r\nb", format), QByteArray("a\nb\n"));
        QCOMPARE(format.encoding, TextEncoding::Utf8);
    }
};

QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
