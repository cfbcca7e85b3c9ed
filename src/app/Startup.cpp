#include "app/Startup.h"

#include "app/HtmlForm.h"
#include "app/Icons.h"
#include "app/MainForm.h"
#include "app/Splash.h"
#include "platform/Paths.h"
#include "platform/QtPrompts.h"
#include "platform/SettingsFile.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <memory>

namespace {

// Qt's own texts (message box buttons, file dialogs) in the system's language.
void loadPlatformTranslations(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

} // namespace

int runQuillforge(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(Icons::applicationIcon());
    // Names the installed desktop entry, so that a Wayland desktop shows the
    // menu's name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(QF_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    loadPlatformTranslations(app);

    const QString programDir = Paths::executableDir();
    const SettingsFile settings(SettingsFile::locate(programDir));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    // 1. The splash shows before anything slow happens.
    const QString contactAddress = SplashSettings::contactAddress(settings);
    const QString compilerSiteAddress = SplashSettings::compilerSiteAddress(settings);
    auto splash = std::make_unique<Tsplash>(contactAddress, compilerSiteAddress);
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    // 3. The main window; its creation reads the settings and the language.
    QtPrompts prompts;
    TMainForm mainForm(programDir, prompts, arguments);
    splash->setMainWindow(&mainForm);
    mainForm.openCommandLineFile(2000);

    // 4. The other single windows.
    Thtmlform htmlform;
    mainForm.setHelpViewer(&htmlform);

    // 5.-6. The splash stays until its timer has ticked.
    while (!splash->close())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    splash.reset();

    // 7.-8. The main window, then the About window, hidden.
    mainForm.show();
    mainForm.activateWindow();
    Tsplash about(contactAddress, compilerSiteAddress);
    about.setMainWindow(&mainForm);
    mainForm.setAboutWindow(&about);
    // Unsaved documents of a run that ended without a quit.
    mainForm.offerRecovery();

    // 9. The loop ends with a quit that went through.
    const int code = app.exec();

    // 10. The picture stays on screen while the process ends.
    mainForm.hide();
    about.show();
    about.repaint();
    QApplication::processEvents();
    return code;
}
