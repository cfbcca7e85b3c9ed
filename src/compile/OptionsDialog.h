// The compiler options dialog: four tabs of controls bound both ways to the
// live compiler options, which the compile controller owns and the compile
// command reads as they stand, confirmed or not. OK writes them to the
// settings file, Cancel reads them back from it. Created once, hidden, by the
// compile controller, which owns it; it stays above the other windows and
// never blocks them.
#pragma once

#include "compile/CompilerOptions.h"

#include <QDialog>

#include <array>

class Prompts;
class SettingsFile;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class PageControl;
class TextTable;

class TFmOptPath : public QDialog {
    Q_OBJECT
public:
    // The options are read from and written to `settings` each time;
    // `options`, `settings`, `texts` and `prompts` outlive the dialog. The
    // dialog takes its texts and loads the stored options at once
    // (Button1Click). A change made to `options` shows in the controls at once.
    TFmOptPath(CompilerOptions& options, SettingsFile& settings, const TextTable& texts, Prompts& prompts,
               QWidget* parent);

    // Reads the stored options into the live copy and the controls.
    void LoadCompilerOptions();
    // Writes all the options; false with `errorText` set when a write failed
    // (the keys before it stay written).
    bool SaveCompilerOptions(QString* errorText = nullptr);

public slots:
    // Texts from the text table, then the stored options: at creation and at
    // each change of language.
    void Button1Click();
    // Hides the dialog and saves; a failed write is reported and false returned.
    bool BtnOkClick();
    // Hides the dialog and reloads, throwing the edits away.
    void BtnCancelClick();
    // Every option back to its default, in the live copy only.
    void CBdefaultparamClick();

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void closeEvent(QCloseEvent* event) override; // FormCloseQuery
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void bindControls();
    void applyTexts();
    void fitHeight();
    void syncControl(int index);
    void syncAllControls();
    void FormShow();

    CompilerOptions& m_options;
    SettingsFile& m_settings;
    const TextTable& m_texts;
    Prompts& m_prompts;

    PageControl* m_pageControl1 = nullptr;
    QCheckBox* m_cbDefaultParam = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    // The control of each option, in CompilerOptionTable's order: a QLineEdit
    // for a text, a check box or radio button for a flag or a choice.
    std::array<QWidget*, CompilerOptions::Count> m_controls{};
    bool m_syncing = false;
};
