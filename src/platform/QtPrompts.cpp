/*
 * Implements Prompts with modal Qt dialogs: plain-text message boxes, Qt's non-native file dialogs
 * and the print dialog. After each exec(), activation goes back to the parent window. The open
 * dialog is a QFileDialog subclass that picks the "pas" default suffix depending on whether the
 * typed name exists, and it gains a read-only check box. Both file dialogs save their layout after
 * each use and restore it at the next. The state structs passed in preset the dialogs and are
 * written back from them.
 */
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

// After a dialog, the window that asked gets the keyboard back, also where no
// window manager hands it back (its shortcuts need it active).
void giveFocusBack(QWidget* parent)
{
    // A hidden parent is not activated.
    if (parent && parent->isVisible())
        parent->activateWindow();
}

// The read-only box is the one text of the open dialog that Qt's own
// translations lack; like the rest of the dialog it speaks the system's
// language.
QString readOnlyBoxText()
{
    // Uses the default QLocale; any language not listed gets the English text.
    switch (QLocale().language()) {
    case QLocale::French:
        return QStringLiteral("Ouvrir en lecture seule");
    case QLocale::German:
        return QStringLiteral("Schreibgeschützt öffnen");
    case QLocale::Spanish:
        return QStringLiteral("Abrir como solo lectura");
    case QLocale::Italian:
        return QStringLiteral("Apri in sola lettura");
    case QLocale::Portuguese:
        return QStringLiteral("Abrir como somente leitura");
    case QLocale::Dutch:
        return QStringLiteral("Openen als alleen-lezen");
    default:
        return QStringLiteral("Open read-only");
    }
}

// The open dialog, whose default suffix completes a typed name without a
// dot only when that name as typed names nothing: a file such as "notes" or
// "Makefile" opens as it is, and "prog" opens "prog.pas". The suffix is
// decided again at each keystroke, before the dialog selects the typed file
// in its list (with the suffix, that would be "notes.pas"), and at the end.
class OpenDialog : public QFileDialog {
public:
    static constexpr const char* DefaultSuffix = "pas";

    using QFileDialog::QFileDialog;

    // Once the dialog's own widgets exist.
    void followTypedName()
    {
        // The edit is found by object name among the dialog's own widgets. When there is none, no
        // connection is made and chooseSuffix sees no typed name, so the suffix is "pas".
        if (auto* edit = fileNameEdit())
            connect(edit, &QLineEdit::textEdited, this, [this] { chooseSuffix(); });
        chooseSuffix();
    }

    // textEdited fires only on user edits, so deciding again here also covers a name that reached
    // the edit some other way, such as a pick in the list.
    void accept() override
    {
        chooseSuffix();
        QFileDialog::accept();
    }

private:
    QLineEdit* fileNameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // If "notes" exists in the current folder, the suffix is empty and "notes" opens. If "prog"
    // does not exist, the suffix is "pas" and the dialog resolves "prog.pas".
    void chooseSuffix() { setDefaultSuffix(typedNameExists() ? QString() : QString::fromLatin1(DefaultSuffix)); }

    bool typedNameExists() const
    {
        const QLineEdit* edit = fileNameEdit();
        if (!edit)
            return false;
        QString typed = edit->text();
        // Several quoted names are the dialog's own business.
        if (typed.isEmpty() || typed.contains(u'"'))
            return false;
        // QFileInfo does not expand "~", so "~" or "~/a.pas" is rewritten with the home folder.
        // absoluteFilePath then leaves absolute paths as they are and resolves relative ones
        // against the dialog's folder.
        if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
            typed.replace(0, 1, QDir::homePath());
        return QFileInfo::exists(directory().absoluteFilePath(typed));
    }
};

QString applicationTitle()
{
    return QApplication::applicationName();
}

void showPlain(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    // PlainText makes a message containing "<" or "&" show as typed rather than as rich text.
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    giveFocusBack(parent);
}

} // namespace

Prompts::Answer QtPrompts::confirm(const QString& text, Answer defaultAnswer)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWindow());
    box.setTextFormat(Qt::PlainText);
    // Maps the requested Answer to the button that Enter presses.
    box.setDefaultButton(defaultAnswer == Answer::Yes      ? QMessageBox::Yes
                             : defaultAnswer == Answer::No ? QMessageBox::No
                                                           : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    giveFocusBack(parentWindow());
    // Escape gives Cancel, and any result other than Yes or No is also reported as Cancel.
    switch (answer) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

Prompts::Answer QtPrompts::confirmYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text, QMessageBox::Yes | QMessageBox::No,
                    parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    const int answer = box.exec();
    giveFocusBack(parentWindow());
    // Anything but Yes is No, including closing the box.
    return answer == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPrompts::inform(const QString& text, const QString& title, Icon icon)
{
    // An empty title falls back to the application name.
    showPlain(parentWindow(), icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
              title.isEmpty() ? applicationTitle() : title, text);
}

void QtPrompts::error(const QString& text)
{
    showPlain(parentWindow(), QMessageBox::Warning, applicationTitle(), text);
}

bool QtPrompts::openFile(OpenDialogState& state)
{
    OpenDialog dialog(parentWindow(), state.title);
    // The read-only box needs the program's own dialog, not the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.followTypedName();
    dialog.setNameFilters(state.filters);
    // The saved layout is restored before the caller's filter, folder and file are applied, so
    // those, set afterwards, are the ones in force.
    if (!m_openDialogLayout.isEmpty())
        dialog.restoreState(m_openDialogLayout);
    // filterIndex is 1-based: with three filters, 2 selects filters.at(1). An out-of-range index
    // leaves the dialog's own choice.
    if (state.filterIndex >= 1 && state.filterIndex <= state.filters.size())
        dialog.selectNameFilter(state.filters.at(state.filterIndex - 1));
    if (!state.folder.isEmpty())
        dialog.setDirectory(state.folder);
    if (!state.fileName.isEmpty())
        dialog.selectFile(state.fileName);

    auto* readOnly = new QCheckBox(readOnlyBoxText(), &dialog);
    readOnly->setObjectName(QStringLiteral("readOnlyBox"));
    readOnly->setChecked(state.readOnly);
    // The box becomes a new bottom row spanning every column of the dialog's grid. If the layout
    // is not a QGridLayout, the box is not placed in any layout.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());

    // An accepted dialog that yields no file counts as declined.
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    giveFocusBack(parentWindow());
    // Layout, read-only box, filter and folder are written back whether or not the user confirmed;
    // the file name only on acceptance. A filter not found in the list gives indexOf -1, so
    // filterIndex becomes 0.
    m_openDialogLayout = dialog.saveState();
    state.readOnly = readOnly->isChecked();
    state.filterIndex = int(state.filters.indexOf(dialog.selectedNameFilter())) + 1;
    state.folder = dialog.directory().absolutePath();
    if (accepted)
        state.fileName = dialog.selectedFiles().first();
    return accepted;
}

bool QtPrompts::saveFile(SaveDialogState& state)
{
    QFileDialog dialog(parentWindow(), state.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // With this option off, the dialog asks before replacing an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!m_saveDialogLayout.isEmpty())
        dialog.restoreState(m_saveDialogLayout);
    if (!state.fileName.isEmpty()) {
        // The preset name is split into its folder and its file name; a relative name resolves
        // against the process's current folder.
        const QFileInfo info(state.fileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    giveFocusBack(parentWindow());
    m_saveDialogLayout = dialog.saveState();
    if (accepted)
        state.fileName = dialog.selectedFiles().first();
    return accepted;
}

bool QtPrompts::print(QPrinter& printer, PrintDialogState& state)
{
    QPrintDialog dialog(&printer, parentWindow());
    // Offers a page range and printing to a file.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(state.minPage, state.maxPage);
    dialog.setFromTo(state.fromPage, state.toPage);
    dialog.setPrintRange(state.pageRange ? QAbstractPrintDialog::PageRange : QAbstractPrintDialog::AllPages);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    giveFocusBack(parentWindow());
    if (!accepted)
        return false;
    state.pageRange = dialog.printRange() == QAbstractPrintDialog::PageRange;
    // The printer reports 0 when no range was chosen; the full range is then reported, e.g. 1 to
    // 12 for minPage 1 and maxPage 12.
    state.fromPage = printer.fromPage() > 0 ? printer.fromPage() : state.minPage;
    state.toPage = printer.toPage() > 0 ? printer.toPage() : state.maxPage;
    // The copy count is reported as at least 1.
    state.copies = std::max(1, printer.copyCount());
    return true;
}

int QtPrompts::runDialog(QDialog& dialog)
{
    // The dialog's own result code is returned unchanged once the parent has the focus back.
    const int result = dialog.exec();
    giveFocusBack(parentWindow());
    return result;
}

void QtPrompts::beep()
{
    QApplication::beep();
}
