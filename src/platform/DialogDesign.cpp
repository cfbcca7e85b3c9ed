/*
 * Scales a dialog laid out in design pixels to the font in use. captionNeed measures what each
 * control's caption needs at that control's font. factorNeeded turns those needs and the dialog
 * font's height into one factor of at least 1. place multiplies every rectangle and the client
 * size by that factor, and fit runs the two in that order. Both steps skip a name in the places
 * that matches no child of the dialog.
 */
#include "platform/DialogDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <cmath>

namespace {

// The design font's line height, which the heights of the design hold.
constexpr int DesignFontHeight = 13;

// A caption as shown: "&" marks the next character, "&&" is one "&".
QString shownCaption(const QString& caption)
{
    // A lone "&" at the end is kept, since no character follows it: "&&Co" gives "&Co", while
    // "Save &" stays as it is.
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// The room a control's caption needs at its font; 0 for a side with no need.
QSize captionNeed(const QWidget* control)
{
    const QFontMetrics metrics(control->font());
    const int height = metrics.height();
    auto advance = [&](const QString& caption) { return metrics.horizontalAdvance(shownCaption(caption)); };
    const QStyle* style = control->style();
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control);
        const int spacing = style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
        // The indicator, its spacing and the text sit side by side, and the height is one line of
        // the control's own font.
        return QSize(indicator + spacing + advance(box->text()) + 2, height);
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(control)) {
        const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control);
        const int spacing = style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control);
        return QSize(indicator + spacing + advance(radio->text()) + 2, height);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return QSize(advance(button->text()) + 12, height + 8);
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // A wrapped label fits its text itself; a picture has its own size.
        if (label->wordWrap() || label->text().isEmpty())
            return QSize();
        // Only a label with a buddy reads "&" as a mnemonic; any other label is measured as
        // written, ampersands included.
        return QSize(label->buddy() ? advance(label->text()) : metrics.horizontalAdvance(label->text()), height);
    }
    if (qobject_cast<const QComboBox*>(control))
        return QSize(0, height + 6);
    // A group box bears only on the width, by its title; its height need of 0 leaves the factor
    // alone.
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return QSize(advance(group->title()) + 16, 0);
    return QSize();
}

} // namespace

namespace DialogDesign {

QFont dialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

double factorNeeded(const QWidget* dialog, std::span<const DesignPlace> places)
{
    // The font's height alone can raise the factor: a 26-pixel line gives 26 / 13 = 2. The max
    // with 1 means a font smaller than the design's never shrinks the dialog.
    double factor = std::max(1.0, double(QFontMetrics(dialog->font()).height()) / DesignFontHeight);
    for (const DesignPlace& place : places) {
        const auto* control = dialog->findChild<const QWidget*>(QLatin1String(place.name));
        if (!control)
            continue;
        const QSize need = captionNeed(control);
        // Each need is divided by the designed side: a caption needing 150 pixels in a rectangle
        // 100 pixels wide asks for 1.5.
        if (need.width() > 0)
            factor = std::max(factor, double(need.width()) / place.rect.width());
        if (need.height() > 0)
            factor = std::max(factor, double(need.height()) / place.rect.height());
    }
    return factor;
}

void place(QWidget* dialog, QSize client, std::span<const DesignPlace> places, double factor)
{
    // Edges are scaled, not sizes, so that controls side by side stay so.
    auto scaled = [factor](int value) { return int(std::lround(value * factor)); };
    for (const DesignPlace& place : places) {
        if (auto* control = dialog->findChild<QWidget*>(QLatin1String(place.name))) {
            const QRect& r = place.rect;
            // At factor 1.5, a control at left 3 and width 3 gets left lround(4.5) = 5 and right
            // 9, width 4. A neighbour designed at left 6 also starts at 9, so the two still touch.
            const int left = scaled(r.left());
            const int top = scaled(r.top());
            control->setGeometry(left, top, scaled(r.left() + r.width()) - left, scaled(r.top() + r.height()) - top);
        }
    }
    dialog->setFixedSize(scaled(client.width()), scaled(client.height()));
}

double fit(QWidget* dialog, QSize client, std::span<const DesignPlace> places)
{
    const double factor = factorNeeded(dialog, places);
    place(dialog, client, places, factor);
    return factor;
}

} // namespace DialogDesign
