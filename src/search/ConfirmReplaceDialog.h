// The question asked about one occurrence during a replace run: replace,
// skip, cancel or replace all, placed beside the occurrence by PlacePrompt.
// The search controller creates it at the first question of a run, uses it
// for every question of that run and destroys it when the run ends; its
// prompt pattern ("Dialog"/"AskRepText") is taken when it is created.
#pragma once

#include <QDialog>
#include <QRect>

#include <optional>

class QLabel;
class QPushButton;
class TextTable;

// A rectangle in screen coordinates whose right and bottom lie just past its
// last pixel, as the placement rule counts.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static ScreenArea fromRect(const QRect& rect)
    {
        return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    }
};

class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog's result codes.
    enum Answer {
        AnswerCancel = QDialog::Rejected,  // "A&nnuler", Escape, the close box
        AnswerReplace = QDialog::Accepted, // "&OK", Enter
        AnswerSkip = 2,                    // "&Non"
        AnswerReplaceAll = 3,              // "Oui pour &tous"
    };

    // FormCreate. `texts` belongs to the main window and outlives the dialog.
    explicit TConfirmReplaceDialog(const TextTable& texts, QWidget* parent = nullptr);

    const QString& promptPattern() const { return m_promptPattern; }

    // Puts the question about `searchText` into the label and moves the
    // dialog beside the occurrence (see promptPosition), with its frame: the
    // window system's once it has shown the dialog, the frame of the window
    // it belongs to before (and the dialog moves again if its own turns out
    // different when it shows). False, with `errorText` set and nothing
    // changed, when the prompt pattern needs more than the one text.
    bool PlacePrompt(const ScreenArea& area, int x, int lineTop, int lineBottom, const QString& searchText,
                     QString* errorText);

    // The prompt pattern filled with `text` as the platform's formatting
    // fills it with one string: "%s" (or none at all: the pattern is shown
    // as it is), "%%" for "%"; nothing for a pattern that needs a second
    // argument or one that is not a string.
    static std::optional<QString> formatPrompt(const QString& pattern, const QString& text);

    // Where a dialog of outer size `outer` goes: centred over an area no
    // wider than itself, else at `x` kept within the area's right edge;
    // 4 pixels above the line when its bottom lies below two thirds of the
    // area's height, else 4 pixels below it.
    static QPoint promptPosition(const ScreenArea& area, QSize outer, int x, int lineTop, int lineBottom);
    // number * numerator / denominator rounded to the nearest integer, halves
    // away from zero, as the Win32 function of that name does.
    static int MulDiv(int number, int numerator, int denominator);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FormShow();
    void fitLayout();
    // The dialog's outer size: with its own frame once the window system has
    // framed it, else with the frame of the window it belongs to.
    QSize outerSize() const;
    void place();
    // The question fitted to the label: the search text is shortened in
    // its middle when the whole question would not fit.
    QString fittedPrompt(const QString& searchText) const;

    const TextTable& m_texts;
    QString m_promptPattern;
    // The last placement asked for, and the outer size it assumed.
    struct Placement {
        ScreenArea area;
        int x = 0;
        int lineTop = 0;
        int lineBottom = 0;
        QSize outer;
    };
    std::optional<Placement> m_placement;
    QSize m_frameSize; // the outer size the window system gave it, once shown
    QLabel* m_lblConfirmation = nullptr;
    QLabel* m_image1 = nullptr;
    QPushButton* m_btnReplace = nullptr;
    QPushButton* m_btnSkip = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnReplaceAll = nullptr;
};
