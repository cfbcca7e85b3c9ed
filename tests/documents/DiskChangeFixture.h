// The disk-change watcher over the file commands' fixture (a real documents
// model, real files, scripted prompts, the French texts) and the preferences
// of its settings file, without the main window: the fixture's plain window
// stands for the main window whose activation the watcher follows.
#pragma once

#include "FileCommandsFixture.h"

#include "documents/DiskChangeWatcher.h"
#include "documents/DiskNoticeBar.h"
#include "platform/Preferences.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

class DiskChangeFixture : public FileCommandsFixture {
public:
    DiskChangeFixture()
    {
        documents.setEditorArea(window.rect());
        QApplication::setActiveWindow(&window);
    }
    // The watcher holds the file commands by reference: they are made once.
    void restart() = delete;

    DiskNoticeBar* bar(int slot) const { return watcher.noticeBar(slot); }
    bool barShown(int slot) const { return bar(slot)->isVisible(); }

    // The user comes back to the window from another program.
    void comeBack()
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
    }
    // Shows slot `slot` as choosing its tab does.
    void showSlot(int slot) { documents.switchToSlot(slot); }

    // essai.pas holding `bytes`, opened into slot `slot`, which is shown.
    QString openEssai(int slot, const QByteArray& bytes)
    {
        showSlot(slot);
        const QString path = writeDocument(QStringLiteral("essai.pas"), bytes);
        open(path);
        prompts.takeAsked();
        return path;
    }

    // Another program writes the file; the pause lets the file clock move.
    static void changeOutside(const QString& path, const QByteArray& bytes)
    {
        QThread::msleep(20);
        QVERIFY(TestFiles::writeFile(path, bytes));
    }
    // Another program sets the file's times to now and leaves its bytes.
    static void touch(const QString& path)
    {
        QThread::msleep(20);
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0);
    }

    Preferences preferences{settings};
    DiskChangeWatcher watcher{documents, *commands, preferences, texts};
};
