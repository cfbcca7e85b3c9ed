#include "output/OutputController.h"

#include "documents/DocumentSlots.h"

#include "documents/DocumentFile.h"
#include "documents/SlotEditor.h"
#include "documents/StyledText.h"
#include "i18n/TextTable.h"
#include "output/HtmlWriter.h"
#include "output/LatexWriter.h"
#include "output/LicenceHeader.h"
#include "output/PageLayout.h"
#include "output/PrintJob.h"
#include "output/RtfWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QPrinter>
#include <QProgressDialog>

namespace {

struct ExportCommand {
    const char* extension; // appended to a chosen name that has none
    QByteArray (*write)(const StyledText&, const QString& title);
};

// HTML, RTF and TeX, in the order of OutputController::Format.
const ExportCommand ExportCommands[] = {
    {".html", &HtmlWriter::write},
    {".rtf", &RtfWriter::write},
    {".tex", &LatexWriter::write},
};

// The export's font and colours: Courier New, 10 points, black, on the
// system's window colour.
void applyExportLook(StyledText& text)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    text.font = font;
    text.foreground = Qt::black;
    text.background = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
}

} // namespace

const QString OutputController::ExportTitle = QStringLiteral("Quillforge Source code");

OutputController::OutputController(DocumentSlots& documents, Prompts& prompts, const TextTable& table,
                                   Prompts::SaveDialogState& saveDialog, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_prompts(prompts)
    , m_table(table)
    , m_saveDialog(saveDialog)
    , m_hooks(std::move(hooks))
{
}

OutputController::~OutputController() = default;

QPrinter& OutputController::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

QDateTime OutputController::now() const
{
    return m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime();
}

void OutputController::mnuhtmlClick()
{
    exportDocument(Format::Html);
}

void OutputController::mnuRtfClick()
{
    exportDocument(Format::Rtf);
}

void OutputController::mnuTexClick()
{
    exportDocument(Format::Tex);
}

void OutputController::exportDocument(Format format)
{
    SlotEditor* editor = m_slots.ActiveEditor();
    if (!editor)
        return;
    // The save-as command's dialog as its last use left it: title and name.
    if (!m_prompts.saveFile(m_saveDialog))
        return;
    const ExportCommand& command = ExportCommands[int(format)];
    QString path = m_saveDialog.fileName;
    bool extensionAdded = false;
    if (!QFileInfo(path).fileName().contains(u'.')) {
        path += QLatin1StringView(command.extension);
        extensionAdded = true;
    }
    // An empty document gives nothing to export.
    if (editor->length() == 0)
        return;
    const int openSlot = m_slots.slotOfFile(path);
    if (openSlot >= 0) {
        // The file of an open document, typically the source itself, which
        // the dialog proposes after a save-as: a question of its own, which
        // Enter answers No.
        const QString question = substitute(m_table.value({"Dialog", "rempl_doc_ouvert"}),
                                            {QDir::toNativeSeparators(path), QString::number(openSlot)});
        if (m_prompts.confirm(question, Prompts::Answer::No) != Prompts::Answer::Yes)
            return;
    } else if (extensionAdded && QFileInfo::exists(path)) {
        // The dialog asked about the name it knew; the name with the
        // extension added is asked about here.
        const QString question = substitute(m_table.value({"Dialog", "rempl_fich"}), {QDir::toNativeSeparators(path)});
        if (m_prompts.confirm(question) != Prompts::Answer::Yes)
            return;
    }

    StyledText text = editor->styledText();
    applyExportLook(text);
    QString reason;
    if (!DocumentFile::replaceContents(path, command.write(text, ExportTitle), &reason)) {
        m_prompts.error(
            substitute(m_table.value({"erreur", "imp_creer_fich"}), {QDir::toNativeSeparators(path), reason}));
        return;
    }
    // The document's text is no longer on disk: it stays to be saved, and
    // the quit offers it.
    if (openSlot >= 0)
        m_slots.markModified(openSlot);
}

void OutputController::mnuprintClick()
{
    SlotEditor* editor = m_slots.ActiveEditor();
    if (!editor)
        return;
    const StyledText text = editor->styledText();
    const PrintSettings settings;
    QPrinter& device = printer();
    device.setFullPage(true); // the margins are the layout's, from the paper's edges
    const auto layOut = [&] {
        const QSizeF paper = device.pageLayout().fullRectPixels(device.resolution()).size();
        return std::make_unique<PageLayout>(text, settings, &device, paper, device.resolution() / 25.4);
    };
    std::unique_ptr<PageLayout> layout = layOut();

    Prompts::PrintDialogState choice;
    choice.minPage = 1;
    choice.fromPage = 1;
    choice.maxPage = layout->pageCount();
    choice.toPage = layout->pageCount();
    if (!m_prompts.print(device, choice))
        return;
    // The dialog may have changed the printer or the paper.
    layout = layOut();
    const QList<int> pages = PrintJob::pageOrder(layout->pageCount(), choice);
    // The copies are in `pages`, in the dialog's order; the printer must not
    // repeat them.
    device.setCopyCount(1);

    const QString name = QFileInfo(m_slots.CurrentFileName()).fileName();
    const QString header = name + PrintJob::dateTimeText(now(), QLocale::system());

    QWidget* parent = m_prompts.parentWindow();
    QProgressDialog progress(m_table.value({"Dialog", "impr_cours"}), m_table.value({"Dialog", "Annuler"}), 0,
                             int(pages.size()), parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000); // shown only for a job that lasts
    progress.setAutoReset(false);
    const PrintJob::Outcome outcome = PrintJob::print(device, *layout, pages, header, [&](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.close();
    if (outcome == PrintJob::Outcome::Failed)
        m_prompts.error(m_table.value({"erreur", "imp_imprimer"}));
}

void OutputController::mnuliceClick()
{
    SlotEditor* editor = m_slots.ActiveEditor();
    if (!editor)
        return;
    if (editor->isReadOnly()) {
        // The editor would refuse the new text: say why nothing happens.
        m_prompts.error(m_table.value({"erreur", "lic_lect_seule"}));
        return;
    }
    const QString name = QFileInfo(m_slots.CurrentFileName()).fileName();
    const QString date = LicenceDate(now().date(), QLocale::system());
    const QByteArray lineBreak = m_slots.format(m_slots.CurrentSlot()).lineBreak;
    if (!editor->replaceWholeText(LicenceHeader(name, date, lineBreak) + editor->utf8Text()))
        return;
    m_slots.activeDocumentChanged();
}
