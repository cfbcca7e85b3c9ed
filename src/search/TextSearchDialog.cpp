/*
 * Builds the search dialog and the history helpers that its combo boxes share. The constructor
 * builds every control with French design texts, sets the keyboard order and fits the design
 * places. Each showing that the program asks for reloads the texts from the table through
 * FormShow, refits, centres the window and selects the search text. The accessors read and write
 * the controls directly, so the caller fills them before running the dialog and reads them
 * afterwards. Accepting goes through done, which calls FormCloseQuery to push the edit text onto
 * its history before closing; cancelling leaves the histories as they were.
 */
#include "search/TextSearchDialog.h"

#include "i18n/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QStylePainter>

namespace {

// Passed with SearchPlaces to DialogDesign::fit; the replace dialog passes its own size of 331 by
// 211.
constexpr QSize SearchClient(326, 181);

// Labels size themselves to their text; the design leaves them the room up
// to the field beside them. The five boxes and the two directions are placed
// within their group.
constexpr DesignPlace SearchPlaces[] = {
    {"Label1", QRect(8, 12, 84, 13)},
    {"cbSearchText", QRect(96, 8, 228, 21)},
    {"gbSearchOptions", QRect(8, 40, 154, 127)},
    {"cbSearchCaseSensitive", QRect(8, 17, 140, 17)},
    {"cbSearchWholeWords", QRect(8, 39, 140, 17)},
    {"cbRegularExpression", QRect(8, 61, 140, 17)},
    {"cbSearchSelectedOnly", QRect(8, 83, 140, 17)},
    {"cbSearchFromCursor", QRect(8, 104, 140, 17)},
    {"rgSearchDirection", QRect(170, 40, 154, 65)},
    {"rgSearchDirectionForward", QRect(8, 18, 140, 17)},
    {"rgSearchDirectionBackward", QRect(8, 40, 140, 17)},
    {"btnOK", QRect(170, 149, 75, 23)},
    {"btnCancel", QRect(249, 149, 75, 23)},
};

// The object name matches this box's entry in the place tables.
QCheckBox* checkBox(const char* name, const QString& designText, QWidget* parent)
{
    auto* box = new QCheckBox(designText, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A group box whose frame runs through the middle of its title, as the
// design has it, so that the controls placed within it from the design's top
// clear the frame (the style's own box puts the frame below the title).
class DesignGroupBox : public QGroupBox {
public:
    DesignGroupBox(const QString& title, QWidget* parent)
        : QGroupBox(title, parent)
    {
    }

protected:
    // Draws the frame and the title here; the base class's own painting is never called.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        // The style's own group frame keeps clear of the title: drawn here.
        painter.setRenderHint(QPainter::Antialiasing);
        // darker(135) divides the colour's value by 1.35, leaving about 74% of the window colour.
        painter.setPen(palette().color(QPalette::Window).darker(135));
        // The top edge sits half a text line down, so the line runs through the title's middle: a
        // 13-pixel font gives 13 / 2 = 6, plus 0.5, so 6.5. The 0.5 insets put the one-pixel line
        // on pixel centres when it is antialiased.
        const QRectF frame = QRectF(rect()).adjusted(0.5, metrics.height() / 2 + 0.5, -0.5, -0.5);
        painter.drawRoundedRect(frame, 2, 2);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QString caption = title();
        // With an empty title the frame stays unbroken.
        if (caption.isEmpty())
            return;
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
        // The title may use the width less 8 pixels on each side, starting 8 pixels in;
        // boundingRect narrows it to the caption's own extent, so a 154-wide box allows at most
        // 138 pixels.
        const QRect text = metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), flags, caption);
        // Widened by 2 pixels on each side and filled with the window colour, which erases the
        // frame line under the title so the line seems to stop around the text.
        painter.fillRect(text.adjusted(-2, 0, 2, 0), palette().window());
        // TextShowMnemonic shows the & shortcut as an underline; a disabled box draws its title
        // greyed.
        style()->drawItemText(&painter, text, flags, palette(), isEnabled(), caption, QPalette::WindowText);
    }
};

QGroupBox* designGroupBox(const char* name, const QString& designTitle, QWidget* parent)
{
    auto* box = new DesignGroupBox(designTitle, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Plain text format keeps a caption from being read as rich text; pressing the label's & shortcut
// gives focus to the buddy.
QLabel* fieldLabel(const char* name, const QString& designText, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(designText, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------
// Histories

namespace SearchHistory {

QComboBox* makeBox(const char* objectName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setEditable(true);
    // Pressing Enter does not add the typed text; the list is changed by write and addEditText.
    box->setInsertPolicy(QComboBox::NoInsert);
    // No completer, so typing never fills in an earlier entry.
    box->setCompleter(nullptr);
    return box;
}

QString read(const QComboBox* box)
{
    QStringList entries;
    // Stops at Kept: a box with 12 items hands back only its first 10.
    for (int i = 0; i < box->count() && i < Kept; ++i)
        entries << box->itemText(i);
    return entries.join(QStringLiteral("\r\n"));
}

void write(QComboBox* box, const QString& history)
{
    QStringList lines;
    // An empty history gives an empty list, not one empty entry.
    if (!history.isEmpty()) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        lines = history.split(lineBreak);
        // For "a\r\nb\r\n" the split gives "a", "b" and ""; the empty last entry is dropped,
        // leaving two items.
        if (lines.last().isEmpty())
            lines.removeLast();
    }
    // Adding the first item to an emptied box makes that item current and replaces the edit text,
    // so the text is saved here and set back afterwards.
    const QString editText = box->currentText();
    box->clear();
    box->addItems(lines);
    box->setEditText(editText);
}

void addEditText(QComboBox* box)
{
    const QString text = box->currentText();
    // An empty edit text leaves the history unchanged.
    if (text.isEmpty())
        return;
    for (int i = 0; i < box->count(); ++i) {
        // Case is ignored: with "Foo" in the list and "foo" typed, "Foo" is removed and "foo" goes
        // to the top. Only the first match is removed.
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            box->removeItem(i);
            break;
        }
    }
    box->insertItem(0, text);
    // Set again after the insert so the field still holds the text that was just recorded.
    box->setEditText(text);
}

} // namespace SearchHistory

// ---------------------------------------------------------------------------
// Dialog

TTextSearchDialog::TTextSearchDialog(const TextTable& texts, QWidget* parent)
    : TTextSearchDialog(texts, parent, SearchClient, SearchPlaces)
{
}

// The places span does not own its table; both tables here are static arrays, so they outlive
// every dialog.
TTextSearchDialog::TTextSearchDialog(const TextTable& texts, QWidget* parent, QSize client,
                                     std::span<const DesignPlace> places)
    : QDialog(parent)
    , m_texts(texts)
    , m_client(client)
    , m_places(places)
{
    setObjectName(QStringLiteral("TextSearchDialog"));
    setFont(DialogDesign::dialogFont());
    // Controls must exist before the fit, which places them.
    buildControls();
    fitLayout();
}

void TTextSearchDialog::buildControls()
{
    m_cbSearchText = SearchHistory::makeBox("cbSearchText", this);
    m_label1 = fieldLabel("Label1", QStringLiteral("&Rechercher:"), m_cbSearchText, this);

    m_gbSearchOptions = designGroupBox("gbSearchOptions", QStringLiteral("Options"), this);
    m_cbSearchCaseSensitive = checkBox("cbSearchCaseSensitive", QStringLiteral("&Différencier MAJ/min"),
                                       m_gbSearchOptions);
    m_cbSearchWholeWords = checkBox("cbSearchWholeWords", QStringLiteral("Mots &entiers"), m_gbSearchOptions);
    m_cbRegularExpression = checkBox("cbRegularExpression", QStringLiteral("E&xpressions régulières"),
                                     m_gbSearchOptions);
    m_cbSearchSelectedOnly = checkBox("cbSearchSelectedOnly", QStringLiteral("&Texte sélectionné"), m_gbSearchOptions);
    m_cbSearchFromCursor = checkBox("cbSearchFromCursor", QStringLiteral("Depuis le &curseur"), m_gbSearchOptions);

    m_rgSearchDirection = designGroupBox("rgSearchDirection", QStringLiteral("Direction"), this);
    m_forward = new QRadioButton(QStringLiteral("A&vant"), m_rgSearchDirection);
    m_forward->setObjectName(QStringLiteral("rgSearchDirectionForward"));
    m_backward = new QRadioButton(QStringLiteral("A&rrière"), m_rgSearchDirection);
    m_backward->setObjectName(QStringLiteral("rgSearchDirectionBackward"));
    // Forward is the direction until setBackwards changes it.
    m_forward->setChecked(true);

    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by Enter in the search field.
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Both buttons end in done, where only an accepted result updates the histories.
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The replace dialog calls this again with two fields, which relinks the chain from its start.
    setKeyboardOrder({m_cbSearchText});
}

void TTextSearchDialog::setKeyboardOrder(const QList<QWidget*>& fields)
{
    // The check boxes go in the order case, whole words, from the caret,
    // selection, regular expression, which is not the order they show in.
    QList<QWidget*> order = fields;
    order << m_cbSearchCaseSensitive << m_cbSearchWholeWords << m_cbSearchFromCursor << m_cbSearchSelectedOnly
          << m_cbRegularExpression << m_forward << m_backward << m_btnOK << m_btnCancel;
    // Each widget is linked to the next, pair by pair. For the search dialog the chain runs: text
    // box, case, whole words, from the caret, selection, regular expression, forward, backward,
    // OK, Cancel.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TTextSearchDialog::fitLayout()
{
    DialogDesign::fit(this, m_client, m_places);
}

// ---------------------------------------------------------------------------
// Accessors

bool TTextSearchDialog::Backwards() const
{
    // Forward is never read: it is simply the case where backward is unchecked.
    return m_backward->isChecked();
}

// Checking one radio button unchecks the other, since both share a parent and are auto-exclusive.
void TTextSearchDialog::setBackwards(bool backwards)
{
    (backwards ? m_backward : m_forward)->setChecked(true);
}

bool TTextSearchDialog::CaseSensitive() const
{
    return m_cbSearchCaseSensitive->isChecked();
}

void TTextSearchDialog::setCaseSensitive(bool caseSensitive)
{
    m_cbSearchCaseSensitive->setChecked(caseSensitive);
}

bool TTextSearchDialog::WholeWords() const
{
    return m_cbSearchWholeWords->isChecked();
}

void TTextSearchDialog::setWholeWords(bool wholeWords)
{
    m_cbSearchWholeWords->setChecked(wholeWords);
}

bool TTextSearchDialog::FromCursor() const
{
    return m_cbSearchFromCursor->isChecked();
}

void TTextSearchDialog::setFromCursor(bool fromCursor)
{
    m_cbSearchFromCursor->setChecked(fromCursor);
}

bool TTextSearchDialog::SelectedOnly() const
{
    return m_cbSearchSelectedOnly->isChecked();
}

void TTextSearchDialog::setSelectedOnly(bool selectedOnly)
{
    m_cbSearchSelectedOnly->setChecked(selectedOnly);
}

bool TTextSearchDialog::RegularExpression() const
{
    return m_cbRegularExpression->isChecked();
}

QString TTextSearchDialog::SearchText() const
{
    // The current text of an editable box is its edit text, whether typed or picked from the list.
    return m_cbSearchText->currentText();
}

void TTextSearchDialog::setSearchText(const QString& text)
{
    m_cbSearchText->setEditText(text);
}

QString TTextSearchDialog::SearchHistory() const
{
    return SearchHistory::read(m_cbSearchText);
}

void TTextSearchDialog::setSearchHistory(const QString& history)
{
    SearchHistory::write(m_cbSearchText, history);
}

// ---------------------------------------------------------------------------
// Handlers

void TTextSearchDialog::showEvent(QShowEvent* event)
{
    // The window system's own show events (a restore, a map) are no new showing.
    if (!event->spontaneous()) {
        // Texts come before the fit, since the table's texts can be longer or shorter than the
        // design texts.
        FormShow();
        fitLayout();
        // Centred on the desktop at every showing.
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        // With no screen found the dialog keeps its position.
        if (screen) {
            const QRect desktop = screen->availableGeometry();
            // The frame size includes the window decorations. A 1920 by 1040 desktop and a 340 by
            // 220 frame put the top-left corner at (790, 410).
            const QSize outer = frameGeometry().size();
            move(desktop.left() + (desktop.width() - outer.width()) / 2,
                 desktop.top() + (desktop.height() - outer.height()) / 2);
        }
        m_cbSearchText->setFocus(Qt::OtherFocusReason);
        // All of the earlier search is selected, so typing replaces it.
        m_cbSearchText->lineEdit()->selectAll();
    }
    // The base handler runs for every show event, spontaneous or not.
    QDialog::showEvent(event);
}

void TTextSearchDialog::FormShow()
{
    // Called at each showing, so a language changed between openings takes effect the next time.
    m_label1->setText(m_texts.value({"Dialog", "Rech"}));
    m_gbSearchOptions->setTitle(m_texts.value({"Dialog", "Options"}));
    m_cbSearchCaseSensitive->setText(m_texts.value({"Dialog", "DifMm"}));
    m_cbSearchWholeWords->setText(m_texts.value({"Dialog", "MotsEnt"}));
    m_cbRegularExpression->setText(m_texts.value({"Dialog", "ExpReg"}));
    m_cbSearchSelectedOnly->setText(m_texts.value({"Dialog", "TextSel"}));
    m_cbSearchFromCursor->setText(m_texts.value({"Dialog", "DepCurs"}));
    m_rgSearchDirection->setTitle(m_texts.value({"Dialog", "Direct"}));
    // The two items take their texts in place, so the direction chosen
    // before the showing stays chosen.
    m_forward->setText(m_texts.value({"Dialog", "Avant"}));
    m_backward->setText(m_texts.value({"Dialog", "Arriere"}));
    // The buttons' & shortcuts, if any, come from the table's texts.
    m_btnOK->setText(m_texts.value({"Dialog", "Ok"}));
    m_btnCancel->setText(m_texts.value({"Dialog", "Annuler"}));
}

void TTextSearchDialog::done(int result)
{
    // FormCloseQuery: it never keeps the dialog open.
    if (result == QDialog::Accepted)
        FormCloseQuery();
    // A reject or a close from the window frame skips FormCloseQuery, so cancelling leaves both
    // histories as they were.
    QDialog::done(result);
}

void TTextSearchDialog::FormCloseQuery()
{
    // The replace dialog overrides this and calls it first.
    SearchHistory::addEditText(m_cbSearchText);
}
