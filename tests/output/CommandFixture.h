// The output commands over a real editor in a plain window, with scripted
// prompts, the French texts, and a temporary folder for the files.
#pragma once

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
        editor = new SlotEditor(&window);
        layout->addWidget(editor);
        window.resize(600, 400);
        prompts.setParentWindow(&window);
        OutputController::Hooks hooks;
        hooks.activeEditor = [this] { return editor; };
        hooks.currentFileName = [this] { return fileName; };
        hooks.lineBreak = [this] { return lineBreak; };
        hooks.documentChanged = [this] {
            ++changes;
            editor->setDocumentModified(true);
        };
        hooks.now = [this] { return now; };
        controller = std::make_unique<OutputController>(prompts, table, saveDialog, hooks);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void load(const QByteArray& utf8, const QString& name = QString())
    {
        editor->loadUtf8(utf8);
        fileName = name;
    }

    QTemporaryDir dir;
    QWidget window;
    SlotEditor* editor = nullptr;
    ScriptedPrompts prompts;
    TextTable table;
    Prompts::SaveDialogState saveDialog;
    QString fileName;
    QByteArray lineBreak = "\n";
    QDateTime now = QDateTime(QDate(2004, 3, 5), QTime(14, 7, 9));
    int changes = 0;
    std::unique_ptr<OutputController> controller;
};
