/*
 * Builds a real main window over temporary folders and can build it again; the constructor points
 * the state folder away from the user's own before any window exists, and the file and typing
 * helpers hand off to the shared test support.
 */
#include "support/WindowFixture.h"
#include "support/TestFiles.h"
#include "support/Typing.h"

#include <QFile>

WindowFixture::WindowFixture(const QStringList& languageFiles, const QStringList& arguments)
{
    // No test keeps anything in the user's own state folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
    for (const QString& name : languageFiles)
        QFile::copy(QStringLiteral(QF_BUILD_PROGRAM_DIR) + name, programDir() + name);
    restart(arguments);
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::restart(const QStringList& arguments)
{
    // Destroying the old window first means two windows never exist at once over the same program
    // folder.
    m_window.reset();
    m_window = std::make_unique<TMainForm>(programDir(), m_prompts, arguments);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
}

QString WindowFixture::writeDocument(const QString& name, const QByteArray& bytes)
{
    const QString path = documentPath(name);
    TestFiles::writeFile(path, bytes);
    return path;
}

QByteArray WindowFixture::readFile(const QString& path)
{
    return TestFiles::readFile(path);
}

void WindowFixture::type(const QString& text)
{
    Typing::type(probe().ActiveEditor(), text);
}
