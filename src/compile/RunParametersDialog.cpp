/*
 * Builds a column of three captioned line edits filled from a RunParameters value, with OK wired
 * to accept and Cancel to reject. parameters() reads the three edits back exactly as typed, with
 * no trimming.
 */
#include "compile/RunParametersDialog.h"

#include "i18n/TextTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RunParametersDialog::RunParametersDialog(const RunParameters& parameters, const TextTable& texts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RunParametersDialog"));
    setWindowTitle(texts.value({"console", "params_titre"}));
    auto* layout = new QVBoxLayout(this);
    // Each label is the buddy of its edit, so the label's shortcut focuses the edit; both are
    // children of the dialog, and the object name lets the edit be found by name.
    const auto addField = [&](const QString& caption, const char* name, const QString& value) {
        auto* edit = new QLineEdit(value, this);
        edit->setObjectName(QLatin1String(name));
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        return edit;
    };
    // The fields appear in the order of the calls.
    m_arguments = addField(texts.value({"console", "params_args"}), "RunArguments", parameters.arguments);
    m_workingDir = addField(texts.value({"console", "params_dossier"}), "RunWorkingDir", parameters.workingDir);
    m_inputFile = addField(texts.value({"console", "params_entree"}), "RunInputFile", parameters.inputFile);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons in the language in force, as in every dialog of the IDE.
    buttons->button(QDialogButtonBox::Ok)->setText(texts.value({"Dialog", "Ok"}));
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.value({"Dialog", "Annuler"}));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(440);
}

RunParameters RunParametersDialog::parameters() const
{
    // The brace order must follow the member order of RunParameters: arguments, working folder,
    // input file.
    return {m_arguments->text(), m_workingDir->text(), m_inputFile->text()};
}
