// Check boxes and radio buttons whose caption wraps onto further lines when
// their dialog is too narrow for it, as the platform's own check boxes do
// with word wrap, instead of being cut.
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <type_traits>

// The indicator stays level with the caption's first line; a click anywhere
// on the control toggles it.
template <class Button>
class WrappingButton : public Button {
    static constexpr bool IsRadio = std::is_same_v<Button, QRadioButton>;
    static constexpr QStyle::SubElement Contents = IsRadio ? QStyle::SE_RadioButtonContents
                                                           : QStyle::SE_CheckBoxContents;
    static constexpr QStyle::SubElement Indicator = IsRadio ? QStyle::SE_RadioButtonIndicator
                                                            : QStyle::SE_CheckBoxIndicator;
    static constexpr QStyle::PrimitiveElement IndicatorPrimitive = IsRadio ? QStyle::PE_IndicatorRadioButton
                                                                           : QStyle::PE_IndicatorCheckBox;
    static constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

public:
    explicit WrappingButton(QWidget* parent)
        : Button(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        this->setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        const QRect text = textRect(QRect(0, 0, width, QWIDGETSIZE_MAX / 2));
        // One line keeps the style's own height; each further line adds a line.
        const int single = Button::sizeHint().height();
        return single + std::max(0, text.height() - this->fontMetrics().height());
    }

    QSize sizeHint() const override
    {
        const QSize natural = Button::sizeHint();
        return QSize(natural.width(), heightForWidth(natural.width()));
    }

    QSize minimumSizeHint() const override
    {
        const QSize natural = Button::minimumSizeHint();
        const int width = std::min(natural.width(), 80);
        return QSize(width, heightForWidth(width));
    }

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QString caption = option.text;

        QStyleOptionButton indicator = option;
        indicator.text.clear();
        indicator.rect = this->style()->subElementRect(Indicator, &option, this);
        const int firstLine = (Button::sizeHint().height() - indicator.rect.height()) / 2;
        indicator.rect.moveTop(std::max(0, firstLine));
        painter.drawPrimitive(IndicatorPrimitive, indicator);

        const QRect text = textRect(this->rect());
        this->style()->drawItemText(&painter, text, TextFlags, option.palette, this->isEnabled(), caption,
                                    QPalette::WindowText);
        if (this->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = this->fontMetrics().boundingRect(text, TextFlags, caption).adjusted(-1, 0, 1, 1);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    // Where the caption goes inside `area`: right of the indicator, from the
    // first line down, as high as its wrapped lines.
    QRect textRect(const QRect& area) const
    {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        option.rect = area;
        QRect contents = this->style()->subElementRect(Contents, &option, this);
        const int top = (Button::sizeHint().height() - this->fontMetrics().height()) / 2;
        contents.setTop(area.top() + std::max(0, top));
        contents.setBottom(area.bottom());
        const QRect used = this->fontMetrics().boundingRect(contents, TextFlags, option.text);
        return QRect(contents.left(), contents.top(), contents.width(), used.height());
    }
};

using WrappingCheckBox = WrappingButton<QCheckBox>;
using WrappingRadioButton = WrappingButton<QRadioButton>;
