// Finding one's way in a program, on the active document: the list of its
// routines, the jump to the declaration of the identifier at the caret (in
// the document, or in a unit it uses, opened into a free slot) and back,
// the numbered bookmarks, and the code templates. The main window owns it
// and routes the Chercher and Edition commands and each editor's Ctrl+click
// here; it acts through the documents model and asks through the prompts.
#pragma once

#include "documents/DocumentSymbols.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DocumentSlots;
class Prompts;
class SlotEditor;
class TextTable;

class NavigationCommands : public QObject {
    Q_OBJECT
public:
    // `templatesFile` is the user's table of code templates, written with the
    // built-in table when it is missing; `unitPath` gives the compiler
    // options' unit path when a unit is looked for.
    NavigationCommands(DocumentSlots& documents, Prompts& prompts, const TextTable& texts, QString templatesFile,
                       std::function<QString()> unitPath, QObject* parent = nullptr);

    // Where a jump started, for going back.
    struct Place {
        int slot = 0;
        QString file;
        qsizetype position = 0;
    };
    const QList<Place>& backPlaces() const { return m_back; }
    DocumentSymbols& symbols() { return m_symbols; }

public slots:
    void routineListExecute();
    void goToDeclarationExecute();
    void goBackExecute();
    void toggleBookmark(int number);
    void goToBookmark(int number);
    void expandTemplateExecute();

private:
    bool jumpInUnits(const QString& name, const QStringList& units, const QString& documentFolder, const Place& from);
    // The slot showing `path`: the slot that holds it, or a free one it is
    // loaded into; -1, with the user told, when none can.
    int slotFor(const QString& path);
    void jump(int slot, qsizetype position, qsizetype length);
    QString message(const char* key, const QStringList& arguments) const;

    DocumentSlots& m_slots;
    DocumentSymbols m_symbols;
    Prompts& m_prompts;
    const TextTable& m_texts;
    QString m_templatesFile;
    std::function<QString()> m_unitPath;
    QList<Place> m_back;
};
