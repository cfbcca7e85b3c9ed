#include "compile/CompileController.h"

#include "app/MainForm.h"

CompileController::CompileController(TMainForm& window)
    : QObject(&window)
    , m_window(window)
{
}
