// Output subsystem (src/output): the export of the active document to HTML,
// RTF and LaTeX (HtmlWriter, RtfWriter, LatexWriter over a StyledText),
// printing with a header and footer (PageLayout, PrintJob) and the licence
// header (LicenceHeader).
//
// OutputController holds the handlers of those commands. The main window
// creates and owns it; it acts on the active document through the documents
// model, and keeps references to the Prompts, the TextTable and the save
// dialog's state (shared with the save-as command, so that an export shows
// the dialog as its last use left it).
#pragma once

#include "platform/Prompts.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class DocumentSlots;
class QPrinter;
class QWidget;
class SlotEditor;
class TextTable;

class OutputController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QDateTime()> now; // the clock; the system's when empty
    };

    OutputController(DocumentSlots& documents, Prompts& prompts, const TextTable& table,
                     Prompts::SaveDialogState& saveDialog, Hooks hooks = {}, QObject* parent = nullptr);
    ~OutputController() override;

    // The printer the print command uses, kept from one print to the next so
    // that the dialog's choice of printer and paper stays. Made on first use.
    QPrinter& printer();

    static const QString ExportTitle; // "Quillforge Source code"

public slots:
    void mnuhtmlClick();
    void mnuRtfClick();
    void mnuTexClick();
    void mnuprintClick();
    void mnuliceClick();

private:
    enum class Format { Html, Rtf, Tex };
    void exportDocument(Format format);
    QDateTime now() const;

    DocumentSlots& m_slots;
    Prompts& m_prompts;
    const TextTable& m_table;
    Prompts::SaveDialogState& m_saveDialog;
    Hooks m_hooks;
    std::unique_ptr<QPrinter> m_printer;
};
