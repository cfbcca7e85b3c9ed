// Every message box and every open, save and print dialog of the program is
// asked for through this one interface. The program uses QtPrompts, which
// shows the real dialogs; tests use ScriptedPrompts, which answers from a
// script and records what was asked.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

class Prompts {
public:
    enum class Answer { Yes, No, Cancel };
    // The icon of a plain message.
    enum class Icon { None, Information };

    // The open dialog keeps its state between uses; the caller owns that state
    // and passes it in and out.
    struct OpenDialogState {
        QString title;
        QString fileName;      // preset name, and the chosen file on return
        QString folder;        // initial folder
        QStringList filters;   // Qt name filters, e.g. "Fichiers ini *.ini (*.ini)"
        int filterIndex = 1;   // 1-based, as the dialog counts
        bool readOnly = false; // the "open read-only" box
    };
    struct SaveDialogState {
        QString title;
        QString fileName; // preset name, and the chosen file on return
    };
    // The print dialog's page choice, in and out.
    struct PrintDialogState {
        int minPage = 1;
        int maxPage = 1;
        int fromPage = 1;
        int toPage = 1;
        bool pageRange = false; // false: all pages
        int copies = 1;
    };

    virtual ~Prompts() = default;

    // Question with Yes, No and Cancel and a question icon; Enter gives
    // `defaultAnswer`, Escape Cancel.
    virtual Answer confirm(const QString& text, Answer defaultAnswer = Answer::Yes) = 0;
    // Question with Yes and No and a question icon, for a step that cannot
    // be taken back: No is the default button and the answer to Escape.
    virtual Answer confirmYesNo(const QString& text) = 0;
    // Plain message with an OK button, titled `title` (the application's
    // title when empty), with no icon unless one is asked for.
    virtual void inform(const QString& text, const QString& title = QString(), Icon icon = Icon::None) = 0;
    // The one place that shows an error's message and lets the program go on.
    virtual void error(const QString& text) = 0;
    // Both return true when the user confirmed; `state` is updated either way
    // with what the dialog holds when it closes.
    virtual bool openFile(OpenDialogState& state) = 0;
    virtual bool saveFile(SaveDialogState& state) = 0;
    // The print dialog over `printer` (which it configures: printer, file,
    // paper); true when the user confirmed, with `state` holding the copies
    // and the pages chosen.
    virtual bool print(QPrinter& printer, PrintDialogState& state) = 0;
    // The program's own modal dialogs (search, replace, the replacement
    // question) are run through here, so that tests can answer them. Returns
    // the dialog's result code.
    virtual int runDialog(QDialog& dialog) = 0;
    // The information beep.
    virtual void beep() = 0;

    void setParentWindow(QWidget* parent) { m_parent = parent; }
    QWidget* parentWindow() const { return m_parent; }

private:
    QWidget* m_parent = nullptr;
};
