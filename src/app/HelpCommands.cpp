// The Win32 help and compiler documentation commands.
#include "app/HelpCommands.h"

#include "app/HtmlForm.h"
#include "platform/Prompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVersionNumber>

#include <algorithm>

namespace {

// The page name looked for both beside the program and inside each installed version folder.
const QString ContentsPage = QStringLiteral("fpctoc.html");

QString withSlash(const QString& folder)
{
    // Adds a slash only when one is missing, so "/usr/share/doc" and "/usr/share/doc/" build the
    // same candidate paths.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Version folders under `root`, highest version first.
QStringList versionFolders(const QString& root)
{
    QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Versions compare by numeric segments, so "3.10.0" sorts before "3.2.2", unlike a string
    // sort.
    std::stable_sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    return folders;
}

} // namespace

namespace HelpCommands {

QString win32HelpFile(const QString& programDir)
{
    // No separator is added, so `programDir` must already end in "/".
    return programDir + QStringLiteral("doc/win32.hlp");
}

QString documentationContents(const QString& programDir, const QString& installedRoot, QStringList* tried)
{
    QStringList looked;
    QString found;
    const QString beside = programDir + QStringLiteral("doc/") + ContentsPage;
    looked << beside;
    // A copy beside the program wins, and the installed versions are then never looked at.
    if (QFileInfo(beside).isFile()) {
        found = beside;
    } else {
        const QString root = withSlash(installedRoot);
        const QStringList versions = versionFolders(root);
        // A pattern path is recorded so that the failure message still shows where the search
        // went.
        if (versions.isEmpty())
            looked << root + QStringLiteral("<version>/") + ContentsPage;
        // For example, with folders 3.2.2 and 3.0.4 where only 3.0.4 has the page, both paths are
        // recorded and 3.0.4 is returned.
        for (const QString& version : versions) {
            const QString candidate = root + version + QLatin1Char('/') + ContentsPage;
            looked << candidate;
            if (QFileInfo(candidate).isFile()) {
                found = candidate;
                break;
            }
        }
    }
    // When given, `tried` is replaced, not appended to.
    if (tried)
        *tried = looked;
    return found;
}

void aidewin321Click(const QString& programDir, Prompts& prompts)
{
    const QString file = win32HelpFile(programDir);
    // Checking first lets the message tell a missing file apart from one that no handler accepted.
    if (!QFileInfo(file).isFile()) {
        prompts.inform(QStringLiteral("Le fichier d'aide est introuvable :\n") + file);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        prompts.inform(QStringLiteral("Aucun programme n'a pu ouvrir le fichier d'aide :\n") + file);
}

void Aidefpc1Click(Thtmlform& form, const QString& programDir, Prompts& prompts, const QString& installedRoot)
{
    QStringList tried;
    const QString contents = documentationContents(programDir, installedRoot, &tried);
    // Returning before showing leaves the viewer as it was.
    if (contents.isEmpty()) {
        prompts.inform(QStringLiteral("La documentation du compilateur est introuvable.\nFichiers cherchés :\n")
                       + tried.join(QLatin1Char('\n')));
        return;
    }

    // A plain show() would leave a minimized viewer minimized.
    if (form.isMinimized())
        form.showNormal();
    else
        form.show();
    form.raise();
    form.activateWindow();

    // The right edge of the whole window, frame included, on the right edge
    // of the primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        // frameGeometry includes the borders. For example, a screen at x 0 that is 1920 wide and a
        // frame 420 wide put the window at x 1500.
        form.move(desktop.x() + desktop.width() - form.frameGeometry().width(), desktop.y() + 20);
    }

    QTextBrowser* browser = form.WebBrowser1();
    const QUrl url = QUrl::fromLocalFile(contents);
    // When the page is already the source, reload() reads it again; otherwise setSource loads it.
    if (browser->source() == url)
        browser->reload();
    else
        browser->setSource(url);
}

} // namespace HelpCommands
