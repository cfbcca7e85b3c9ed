// How the window tests and benchmarks reach the parts of a main window: its
// widgets and actions by their object names, its controllers and documents
// model (children of the window) by their types. The window offers no getters
// of its own for them.
#pragma once

#include "app/MainForm.h"
#include "app/OutputBuffer.h"
#include "app/ResultsPaneView.h"
#include "compile/CompileController.h"
#include "documents/DiskChangeWatcher.h"
#include "documents/DocumentSlots.h"
#include "documents/FileCommands.h"
#include "documents/RecentFiles.h"
#include "documents/SlotEditor.h"
#include "i18n/LanguageController.h"
#include "output/OutputController.h"
#include "platform/Preferences.h"
#include "recovery/DocumentBackup.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>

class WindowProbe {
public:
    // Implicit, so that a helper taking a probe also takes the window.
    WindowProbe(TMainForm& window)
        : m_window(window)
    {
    }

    TMainForm& window() const { return m_window; }

    // The child named `name` of type T; null when there is none.
    template <class T = QWidget>
    T* child(const char* name) const
    {
        return m_window.findChild<T*>(QLatin1String(name));
    }
    // The only child of type T: a controller or the documents model.
    template <class T>
    T& part() const
    {
        return *m_window.findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    }

    QAction* action(const char* name) const { return child<QAction>(name); }
    QMenu* menu(const char* name) const { return child<QMenu>(name); }
    QMenu* fileMenu() const { return menu("Fichier1"); }
    QMenu* languageMenu() const { return menu("MnuLangue"); }
    QLabel* statusPanel(int index) const
    {
        return child<QLabel>(qPrintable(QStringLiteral("StatusPanel%1").arg(index)));
    }
    QTabBar* slotTabs() const { return child<QTabBar>("Tabfichiers"); }
    // The object names of the items of `menu` (a menu or the menu bar) in
    // their order, a submenu's by its menu's name: a layout is checked by
    // names, never by reaching an item through its position.
    static QStringList itemNames(const QWidget* menu)
    {
        QStringList names;
        const QList<QAction*> items = menu->actions();
        for (const QAction* item : items)
            names << (item->menu() ? item->menu()->objectName() : item->objectName());
        return names;
    }

    ResultsPaneView* resultsPane() const { return child<ResultsPaneView>("pagecontrol1"); }
    bool resultsPaneExpanded() const { return resultsPane()->isExpanded(); }
    QListWidget* messageList() const { return child<QListWidget>("ListBox1"); }
    QPlainTextEdit* commandText() const { return child<QPlainTextEdit>("comMemo"); }
    QPlainTextEdit* resourceText() const { return child<QPlainTextEdit>("resmemo"); }
    OutputBuffer* compilerOutput() const { return child<OutputBuffer>("compoutput"); }
    QWidget* compilerTab() const { return child("tabcompiler"); }
    QWidget* resourceTab() const { return child("Resource"); }
    QWidget* commandTab() const { return child("Tabcom"); }

    DocumentSlots& documents() const { return part<DocumentSlots>(); }
    SlotEditor* ActiveEditor() const { return documents().ActiveEditor(); }
    SlotEditor* editor(int slot) const { return documents().editor(slot); }
    int CurrentSlot() const { return documents().CurrentSlot(); }
    QString CurrentFileName() const { return documents().CurrentFileName(); }
    QString slotFile(int slot) const { return documents().slotFile(slot); }
    // Switches to slot `slot` as choosing its tab does.
    void selectSlot(int slot) const { slotTabs()->setCurrentIndex(slot); }

    FileCommands& fileCommands() const { return part<FileCommands>(); }
    RecentFiles& recentFiles() const { return part<RecentFiles>(); }
    CompileController& compileController() const { return part<CompileController>(); }
    OutputController& outputController() const { return part<OutputController>(); }
    LanguageController& languageController() const { return part<LanguageController>(); }
    Preferences& preferences() const { return part<Preferences>(); }
    DocumentBackup& backup() const { return part<DocumentBackup>(); }
    DiskChangeWatcher& diskWatcher() const { return part<DiskChangeWatcher>(); }

private:
    TMainForm& m_window;
};
