// The splash window, which also serves as the About window: the program's
// picture, subtitle, version, description and contact address in a frameless
// window kept on top. It refuses to close until its timer has ticked once,
// 2 seconds after its creation. The start-up code owns both instances.
#pragma once

#include "platform/SettingsFile.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTimer;

class Tsplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int TimerInterval = 2000;
    static inline const QColor ContactColor{197, 68, 5};
    static inline const QColor ContactHoverColor{255, 128, 0};

    Tsplash(const QString& contactAddress, const QString& compilerSiteAddress, QWidget* parent = nullptr);

    // The window that a dismissing click shows again and that the About
    // command hides. Not owned; may be left unset (the start-up splash before
    // the main window exists).
    void setMainWindow(QWidget* mainWindow);
    // True once Timer1 has ticked: only then may the window close.
    bool mayClose() const;
    QTimer* Timer1() const { return m_timer; }

    QLabel* Image1() const { return m_image; }
    QLabel* Label9() const { return m_subtitle; }
    QLabel* Label1() const { return m_version; }
    QPlainTextEdit* Memo1() const { return m_description; }
    QLabel* Label8() const { return m_contact; }

    // The seven lines of the description, the fourth naming the compiler's site.
    static QStringList descriptionLines(const QString& compilerSiteAddress);
    // The mail link opened by a click on the contact address. The address is
    // the link's recipient only: characters such as "?" or "&" in it cannot
    // add headers to the message.
    static QUrl mailUrl(const QString& contactAddress);

public slots:
    // Shows the window centred and on top, and hides the main window.
    void APropos1Click();
    void Timer1Timer();
    // Dismisses the window: hides it and shows the main window.
    void Image1Click();
    void Label8Click();
    void Label8MouseEnter();
    void Label8MouseLeave();
    void Image1MouseMove();

protected:
    // FormCloseQuery: refuses every close request until the timer has ticked.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setContactColor(const QColor& color);
    void showMainWindow();

    QString m_contactAddress;
    QPointer<QWidget> m_mainWindow;
    QTimer* m_timer = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_version = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_contact = nullptr;
    bool m_placed = false;        // centred at the first showing, then kept there
    bool m_hidMainWindow = false; // the About command hid the main window
};

namespace SplashSettings {
// The settings of the About window, in the settings file's section
// "Apropos"; a missing file, section or key gives the default.
inline constexpr Setting ContactAddress{"Apropos", "ContactAddress", u"contact@quillforge.org"};
inline constexpr Setting CompilerSiteAddress{"Apropos", "CompilerSiteAddress", u"https://www.freepascal.org"};
inline const QString DefaultContactAddress = ContactAddress.defaultText();
inline const QString DefaultCompilerSiteAddress = CompilerSiteAddress.defaultText();
QString contactAddress(const SettingsFile& settings);
QString compilerSiteAddress(const SettingsFile& settings);
} // namespace SplashSettings
