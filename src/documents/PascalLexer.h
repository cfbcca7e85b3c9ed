// The editor's Pascal highlighter: styles the ranges the editor asks for with
// PascalTokenizer and takes every style's look from the colour scheme. Owned
// by the SlotEditor it is set on.
#pragma once

#include <Qsci/qscilexercustom.h>

class PascalLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit PascalLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;

    using QsciLexer::defaultColor;
    using QsciLexer::defaultFont;
    using QsciLexer::defaultPaper;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    // Styles [start, end) in one call to the editor. The editor asks from the
    // start of the first line left unstyled, so an edit restyles from its own
    // line; the state there comes from the style of the line break before it.
    // Within that line, styling resumes after the bytes that kept their
    // styles, from the last one that leaves the scan in a known state.
    void styleText(int start, int end) override;
};
