// The debugger's commands over real editors, the real compile command, the
// real gdb and the real compiler, with scripted prompts and the French texts.
// The program's terminal is a pseudo-terminal the test holds instead of an
// xterm window (PtyTerminal): the test reads what the program writes and
// types for it.
#pragma once

#include "compile/CompileController.h"
#include "debug/DebugController.h"
#include "debug/DebugSession.h"
#include "debug/DebugView.h"
#include "debug/ProgramTerminal.h"
#include "documents/DocumentSlots.h"
#include "documents/EditorMarkers.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/Preferences.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsFile.h"
#include "support/RecordingResultsPane.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

class DebuggerFixture {
public:
    explicit DebuggerFixture(const QString& gdbProgram = QStringLiteral("gdb"))
        : settings(SettingsFile::locate(programDir.path() + u'/'))
    {
        ApplyLanguage(nullptr, {}, texts, programDir.path() + u'/', QStringLiteral("fr.lang"));
        auto* layout = new QVBoxLayout(&window);
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
            layout->addWidget(documents.editor(slot));
        layout->addWidget(&view);
        window.resize(800, 600);
        window.show();
        prompts.setParentWindow(&window);
        compile = std::make_unique<CompileController>(documents, results, prompts, texts, settings,
                                                      programDir.path() + u'/', preferences, CompileController::Hooks{},
                                                      &window);
        DebugController::Hooks hooks;
        hooks.makeTerminal = [this] {
            auto made = std::make_unique<PtyTerminal>();
            terminal = made.get();
            ++terminalsMade;
            return made;
        };
        hooks.gdbProgram = gdbProgram;
        debug = std::make_unique<DebugController>(documents, *compile, results, prompts, texts, view, hooks);
        QObject::connect(debug.get(), &DebugController::statusTextChanged,
                         [this](const QString& text) { status = text; });
        QObject::connect(debug.get(), &DebugController::variablesShown, [this] { ++stops; });
        QObject::connect(debug.get(), &DebugController::runEnded, [this] { ++runsEnded; });
        // gdb's and the program's numbers, noted while they live.
        QObject::connect(&pidWatch, &QTimer::timeout, [this] { notePids(); });
        pidWatch.start(5);
    }

    ~DebuggerFixture()
    {
        debug.reset();
        compile.reset();
    }

    // Writes `source` as the file `name` and reads it into `slot`, shown.
    QString open(const QString& name, const QByteArray& source, int slot = 0)
    {
        const QString path = docs.filePath(name);
        write(name, source);
        documents.switchToSlot(slot);
        if (!documents.loadFile(slot, path, DocumentSlots::OpenElsewhere::LoadAgain).loaded())
            return QString();
        return path;
    }
    void write(const QString& name, const QByteArray& source) { TestFiles::writeFile(docs.filePath(name), source); }

    SlotEditor* editor() const { return documents.ActiveEditor(); }
    // Puts the caret on 1-based `line` of the active document.
    void caretTo(int line) { editor()->setCaretLineAndByteColumn(line, 1); }
    // The 1-based lines of `marker` in `editor`.
    static QList<int> markedLines(SlotEditor* editor, int marker)
    {
        QList<int> lines;
        for (int line = editor->markerFindNext(0, 1 << marker); line >= 0;
             line = editor->markerFindNext(line + 1, 1 << marker))
            lines.append(line + 1);
        return lines;
    }
    QList<int> breakpointLines() const { return markedLines(editor(), EditorMarker::Breakpoint); }
    QList<int> arrowLines() const { return markedLines(editor(), EditorMarker::CurrentLine); }

    // Waits for the next stop to be shown in full (location, variables).
    bool waitForStop(int before, int timeoutMs = 20000)
    {
        [[maybe_unused]] const bool settled = QTest::qWaitFor(
            [&] { return stops > before || debug->state() == DebugState::Idle; }, timeoutMs);
        notePids();
        return stops > before;
    }
    bool waitForEnd(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return debug->state() == DebugState::Idle; }, timeoutMs);
    }

    // Remembers gdb's and the program's process numbers while they run.
    void notePids()
    {
        if (const DebugSession* session = debug->session()) {
            if (session->gdbProcessId() > 0)
                gdbPid = session->gdbProcessId();
            if (session->programProcessId() > 0)
                programPid = session->programProcessId();
        }
    }
    static bool processGone(qint64 pid)
    {
        if (pid <= 0)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        // A zombie is gone but for its parent's reading of its end.
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close >= 0 && text.mid(close + 2, 1) == "Z";
    }
    // No gdb and no program left, within a few seconds.
    bool noProcessLeft()
    {
        return QTest::qWaitFor([&] { return processGone(gdbPid) && processGone(programPid); }, 10000);
    }

    // Ctrl+F2, and neither gdb nor the program left afterwards.
    bool stopAndLeaveNothing()
    {
        debug->stopProgram();
        return waitForEnd() && noProcessLeft();
    }

    // The top-level rows of a tree by their first column.
    static QTreeWidgetItem* row(QTreeWidget* tree, const QString& name)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == name)
                return tree->topLevelItem(i);
        }
        return nullptr;
    }
    static QTreeWidgetItem* child(QTreeWidgetItem* item, const QString& name)
    {
        for (int i = 0; item && i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == name)
                return item->child(i);
        }
        return nullptr;
    }
    static QStringList columnOf(QTreeWidget* tree, int column)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(column);
        return texts;
    }

    QTemporaryDir programDir;
    QTemporaryDir docs;
    QWidget window;
    DocumentSlots documents{&window};
    RecordingResultsPane results;
    ScriptedPrompts prompts;
    TextTable texts;
    SettingsFile settings;
    Preferences preferences{settings};
    DebugView view;
    std::unique_ptr<CompileController> compile;
    std::unique_ptr<DebugController> debug;
    QPointer<PtyTerminal> terminal;
    int terminalsMade = 0;
    QString status;
    int stops = 0;
    int runsEnded = 0;
    qint64 gdbPid = 0;
    qint64 programPid = 0;
    QTimer pidWatch;
};
