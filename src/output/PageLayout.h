// The printed page: the settings of a print (margins in millimetres, fonts,
// line numbers, tab width, word wrap) and the layout of a styled text on
// pages of a given paper, which knows the page count before anything is
// drawn and draws any page on its own. No printer in here: the layout takes
// the paper's size and a paint device for the font metrics, so it runs on a
// QPrinter, a PDF writer or an image alike.
#pragma once

#include "documents/StyledText.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>

class QPaintDevice;
class QPainter;

struct PrintSettings {
    // Millimetres from the paper's edges.
    double leftMargin = 15;
    double rightMargin = 15;
    double topMargin = 25;
    double bottomMargin = 30;
    double headerMargin = 15;             // top of the header from the top edge
    double footerMargin = 20;             // bottom of the footer from the bottom edge
    double headerFooterIndent = 2;        // header and footer texts, from the left and right margins
    double headerFooterInnerMargin = 0.5; // between the header or footer text and its rule
    int tabWidth = 8;
    bool lineNumbers = true;
    bool wordWrap = true;
    bool colours = true;
    QColor background = Qt::white;

    static QFont textFont();   // Courier New, 8 points
    static QFont headerFont(); // Arial, 10 points (black)
};

class PageLayout {
public:
    // Lays `text` out on paper of `paperSize` (device pixels of `device` at
    // `dotsPerMillimetre`). The text is copied with each tab expanded to the
    // tab width.
    PageLayout(const StyledText& text, const PrintSettings& settings, QPaintDevice* device, const QSizeF& paperSize,
               double dotsPerMillimetre);

    int pageCount() const { return m_pageCount; }
    // Lines laid out once wrapped, and how many fit on a page.
    int lineCount() const { return int(m_lines.size()); }
    int linesPerPage() const { return m_linesPerPage; }

    // Draws page `page` (1-based) with its header (centred) and footer
    // (right-aligned) texts.
    void drawPage(QPainter& painter, int page, const QString& header, const QString& footer) const;

private:
    struct Line {
        qsizetype start;  // in m_text
        qsizetype length; // without the line break
        int number;       // the source line's number on its first piece, else 0
    };
    void layOut(const StyledText& text);
    qreal widthOf(qsizetype start, qsizetype length) const;
    qreal advanceAt(qsizetype index, int* units) const;

    PrintSettings m_settings;
    QPaintDevice* m_device;
    QSizeF m_paper;
    double m_dotsPerMm;
    QString m_text;      // tabs expanded, line breaks kept
    QByteArray m_styles; // one per code unit of m_text
    std::array<StyleFormat, 256> m_formats;
    QList<Line> m_lines;
    QRectF m_textArea;       // between the margins, line numbers included
    qreal m_numberWidth = 0; // the line-number column and its gap
    qreal m_lineHeight = 1;
    qreal m_ascent = 0;
    int m_linesPerPage = 1;
    int m_pageCount = 0;
    std::array<qreal, 128> m_asciiAdvance{};
    mutable QHash<char32_t, qreal> m_advanceCache;
};
