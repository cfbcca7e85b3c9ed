// Compilation subsystem's commands on the main window: compile, compile and
// run, the message list and its jump to an error, resource compilation and
// the compiler options dialog. Owned by the main window, which it receives by
// reference.
#pragma once

#include <QObject>

class TMainForm;

class CompileController : public QObject {
    Q_OBJECT
public:
    explicit CompileController(TMainForm& window);

private:
    TMainForm& m_window;
};
