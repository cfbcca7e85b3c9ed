// The output commands over a real editor in a plain window, with scripted
// prompts, the French texts, and a temporary folder for the files.
#pragma once

#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "output/OutputController.h"
#include "platform/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

class CommandFixture {
public:
    CommandFixture()
    {
        // No language file in the folder: every text is its French default.
        ApplyLanguage(nullptr, {}, table, dir.path() + u'/', QStringLiteral("fr.lang"));
        auto* layout = new QVBoxLayout(&window);
        editor = documents.ActiveEditor();
        layout->addWidget(editor);
        window.resize(600, 400);
        prompts.setParentWindow(&window);
        QObject::connect(&documents, &DocumentSlots::activeDocumentEdited, [this] { ++changes; });
        OutputController::Hooks hooks;
        hooks.now = [this] { return now; };
        controller = std::make_unique<OutputController>(documents, prompts, table, saveDialog, hooks);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // `utf8` as the active document of the file `name` (empty: untitled),
    // whose line break was `lineBreak`.
    void load(const QByteArray& utf8, const QString& name = QString(), const QByteArray& lineBreak = "\n")
    {
        documents.loadDocument(0, name, utf8, DocumentFormat{TextEncoding::Utf8, lineBreak}, FileFingerprint{});
    }

    QTemporaryDir dir;
    QWidget window;
    DocumentSlots documents{&window};
    SlotEditor* editor = nullptr;
    ScriptedPrompts prompts;
    TextTable table;
    Prompts::SaveDialogState saveDialog;
    QDateTime now = QDateTime(QDate(2004, 3, 5), QTime(14, 7, 9));
    int changes = 0;
    std::unique_ptr<OutputController> controller;
};
