#include "support/WindowFixture.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

WindowFixture::WindowFixture(const QStringList& languageFiles, const QStringList& arguments)
{
    for (const QString& name : languageFiles)
        QFile::copy(QStringLiteral(QF_BUILD_PROGRAM_DIR) + name, programDir() + name);
    restart(arguments);
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::restart(const QStringList& arguments)
{
    m_window.reset();
    m_window = std::make_unique<TMainForm>(programDir(), m_prompts, arguments);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
}

QString WindowFixture::writeDocument(const QString& name, const QByteArray& bytes)
{
    const QString path = documentPath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray WindowFixture::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WindowFixture::type(const QString& text)
{
    SlotEditor* editor = m_window->ActiveEditor();
    editor->setFocus();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        const QString& line = lines[i];
        for (qsizetype k = 0; k < line.size(); ++k) {
            const QChar c = line.at(k);
            if (c.unicode() < 128) {
                QTest::keyClick(editor, c.toLatin1());
                continue;
            }
            // A character beyond the BMP comes as input-method text, the way
            // a compose key or an emoji picker delivers it.
            if (c.isHighSurrogate() && k + 1 < line.size()) {
                QInputMethodEvent input;
                input.setCommitString(line.mid(k, 2));
                QApplication::sendEvent(editor, &input);
                ++k;
                continue;
            }
            const QString character(c);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            QApplication::sendEvent(editor, &press);
            QApplication::sendEvent(editor, &release);
        }
    }
}
