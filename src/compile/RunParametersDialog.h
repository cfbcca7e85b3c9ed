// The run parameters dialog (Outils, "Paramètres d'exécution..."): the
// arguments, the working folder and the standard input file of the active
// document's runs. It edits a RunParameters value; the compile command keeps
// it and runs the dialog through the prompts.
#pragma once

#include "compile/RunParameters.h"

#include <QDialog>

class QLineEdit;
class TextTable;

class RunParametersDialog : public QDialog {
    Q_OBJECT
public:
    RunParametersDialog(const RunParameters& parameters, const TextTable& texts, QWidget* parent = nullptr);

    RunParameters parameters() const;

private:
    QLineEdit* m_arguments = nullptr;
    QLineEdit* m_workingDir = nullptr;
    QLineEdit* m_inputFile = nullptr;
};
