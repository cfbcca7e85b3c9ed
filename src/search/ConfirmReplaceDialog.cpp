/*
 * Builds the replace question from a fixed design layout and places it beside the current
 * occurrence. PlacePrompt checks the prompt pattern, puts a question that fits into the label,
 * records the placement and calls place. place turns the area, the line and the outer size into a
 * position through promptPosition. Until the window system has framed the dialog, outerSize
 * borrows the owner window's frame. moveEvent then records the real frame and places the dialog
 * again when its size differs from the one assumed.
 */
#include "search/ConfirmReplaceDialog.h"

#include "i18n/TextTable.h"
#include "platform/DialogDesign.h"
#include "platform/FormatText.h"
#include "search/SearchMessages.h"

#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {

// The client size that the places below are laid out in; it is handed to DialogDesign::fit
// together with them.
constexpr QSize ConfirmClient(327, 96);

// Each place is keyed by a child's object name, as the constructor sets it.
constexpr DesignPlace ConfirmPlaces[] = {
    {"lblConfirmation", QRect(60, 12, 261, 44)}, {"Image1", QRect(16, 16, 32, 32)},
    {"btnReplace", QRect(8, 67, 75, 23)},        {"btnSkip", QRect(87, 67, 75, 23)},
    {"btnCancel", QRect(166, 67, 75, 23)},       {"btnReplaceAll", QRect(245, 67, 75, 23)},
};

// Gap between the occurrence's line and the dialog.
constexpr int LineGap = 4;

} // namespace

TConfirmReplaceDialog::TConfirmReplaceDialog(const TextTable& texts, QWidget* parent)
    : QDialog(parent)
    , m_texts(texts)
    , m_promptPattern(texts.value({"Dialog", "AskRepText"}))
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setFont(DialogDesign::dialogFont());

    m_lblConfirmation = new QLabel(this);
    m_lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    m_lblConfirmation->setTextFormat(Qt::PlainText);
    m_lblConfirmation->setWordWrap(true);
    m_lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(QSize(32, 32)));

    // Each button ends the dialog with its own code through done(), so exec can also return
    // AnswerSkip and AnswerReplaceAll besides the accepted and rejected codes; FormShow replaces
    // these design texts with the table's.
    auto button = [this](const char* name, const QString& designText, int answer) {
        auto* b = new QPushButton(designText, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
        return b;
    };
    m_btnReplace = button("btnReplace", QStringLiteral("&Ok"), AnswerReplace);
    m_btnSkip = button("btnSkip", QStringLiteral("&Non"), AnswerSkip);
    m_btnCancel = button("btnCancel", QStringLiteral("A&nnuler"), AnswerCancel);
    m_btnReplaceAll = button("btnReplaceAll", QStringLiteral("Oui pour &tous"), AnswerReplaceAll);
    m_btnReplace->setDefault(true);
    setTabOrder(m_btnReplace, m_btnSkip);
    setTabOrder(m_btnSkip, m_btnCancel);
    setTabOrder(m_btnCancel, m_btnReplaceAll);

    // The texts of the showing already, so that the size PlacePrompt works
    // with is the size shown.
    FormShow();
}

void TConfirmReplaceDialog::fitLayout()
{
    DialogDesign::fit(this, ConfirmClient, ConfirmPlaces);
}

void TConfirmReplaceDialog::FormShow()
{
    setWindowTitle(m_texts.value({"Dialog", "diagRechctitle"}));
    m_btnReplace->setText(m_texts.value({"Dialog", "Ok"}));
    m_btnSkip->setText(m_texts.value({"Dialog", "Non"}));
    m_btnCancel->setText(m_texts.value({"Dialog", "Annuler"}));
    m_btnReplaceAll->setText(m_texts.value({"Dialog", "Ouiptous"}));
    fitLayout();
}

void TConfirmReplaceDialog::showEvent(QShowEvent* event)
{
    // Only a show the program asks for refreshes the texts and puts focus back on Replace; a
    // spontaneous show from the window system leaves the focus where it was.
    if (!event->spontaneous()) {
        FormShow();
        m_btnReplace->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

std::optional<QString> TConfirmReplaceDialog::formatPrompt(const QString& pattern, const QString& text)
{
    return formatText(pattern, {text});
}

// The product is taken in 64 bits so that int times int cannot overflow before the division. For
// example, MulDiv(7, 2, 3) gives 14, then (14 + 1) / 3 = 5, and MulDiv(-7, 2, 3) gives -5. A zero
// denominator yields -1.
int TConfirmReplaceDialog::MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const qint64 product = qint64(number) * numerator;
    const qint64 half = std::abs(qint64(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const qint64 magnitude = (std::abs(product) + half) / std::abs(qint64(denominator));
    return int(negative ? -magnitude : magnitude);
}

// Example: an area 1920 by 1080 at the origin, outer size 340 by 130, x 1700: 1700 + 340 passes
// 1920, so left is 1580. The limit is MulDiv(1080, 2, 3) = 720, so a line with top 780 and bottom
// 800 puts top at 780 - 130 - 4 = 646.
QPoint TConfirmReplaceDialog::promptPosition(const ScreenArea& area, QSize outer, int x, int lineTop, int lineBottom)
{
    const int width = outer.width();
    const int height = outer.height();
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    int left = 0;
    if (areaWidth <= width) {
        left = area.left - (width - areaWidth) / 2; // C++ division truncates toward zero
    } else {
        left = x;
        if (x + width > area.right)
            left = area.right - width;
    }
    const int limit = area.top + MulDiv(areaHeight, 2, 3);
    const int top = lineBottom > limit ? lineTop - height - LineGap : lineBottom + LineGap;
    return QPoint(left, top);
}

QString TConfirmReplaceDialog::fittedPrompt(const QString& searchText) const
{
    const QFontMetrics metrics = m_lblConfirmation->fontMetrics();
    const QSize room = m_lblConfirmation->contentsRect().size();
    auto fits = [&](const QString& prompt) {
        // A height of 1 << 20 leaves the wrap width as the only limit, so the measured height
        // shows whether the question fits the label.
        const QRect used = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, prompt);
        return used.width() <= room.width() && used.height() <= room.height();
    };
    QString prompt = formatPrompt(m_promptPattern, searchText).value_or(QString());
    // Each pass cuts the budget to four fifths in integers, so it strictly falls and the loop
    // ends. Once the budget reaches 0, the last prompt is returned even if it still does not fit.
    for (int budget = metrics.horizontalAdvance(searchText); !fits(prompt) && budget > 0;) {
        budget = budget * 4 / 5;
        const QString shortened = metrics.elidedText(searchText, Qt::ElideMiddle, budget);
        prompt = formatPrompt(m_promptPattern, shortened).value_or(QString());
    }
    return prompt;
}

bool TConfirmReplaceDialog::PlacePrompt(const ScreenArea& area, int x, int lineTop, int lineBottom,
                                        const QString& searchText, QString* errorText)
{
    // The pattern is checked before anything else, so a pattern that fails leaves the label and
    // the placement untouched.
    if (!formatPrompt(m_promptPattern, searchText)) {
        if (errorText)
            *errorText = searchMessage(m_texts, {"erreur", "question_rempl"}, {m_promptPattern});
        return false;
    }
    m_lblConfirmation->setText(fittedPrompt(searchText));
    m_placement = Placement{area, x, lineTop, lineBottom, QSize()};
    place();
    return true;
}

QSize TConfirmReplaceDialog::outerSize() const
{
    // Set by moveEvent once the window system has framed the dialog.
    if (m_frameSize.isValid())
        return m_frameSize;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return frameGeometry().size();
    // The same title bar and side borders; a dialog of fixed size has no grip
    // to be resized by, so its bottom border is as thin as its sides.
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    // Example: an owner frame at (100, 50) with its client at (108, 81) gives side 8, and the
    // outer size grows by the width difference and by 31 + 8.
    const int side = ownerClient.left() - ownerFrame.left();
    return size() + QSize(ownerFrame.width() - ownerClient.width(), ownerClient.top() - ownerFrame.top() + side);
}

void TConfirmReplaceDialog::place()
{
    if (!m_placement)
        return;
    // Recorded so that moveEvent can tell whether the real frame matches the one this move
    // assumed.
    m_placement->outer = outerSize();
    move(promptPosition(m_placement->area, m_placement->outer, m_placement->x, m_placement->lineTop,
                        m_placement->lineBottom));
}

void TConfirmReplaceDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The window system frames the dialog as it shows it: a frame other than
    // the one assumed moves the dialog to where its real frame belongs.
    const QRect frame = frameGeometry();
    // A frame equal to the geometry means the dialog has no frame yet, so there is nothing to
    // learn.
    if (!isVisible() || frame == geometry())
        return;
    m_frameSize = frame.size();
    // place stores m_frameSize as the assumed size, so the moveEvent that its own move causes
    // finds the sizes equal and does not place again.
    if (m_placement && m_frameSize != m_placement->outer)
        place();
}
