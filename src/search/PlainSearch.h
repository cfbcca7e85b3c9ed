// The plain-text engine: finds the pattern as typed over the UTF-8 bytes.
// Without match case both sides are compared by Unicode simple case folding;
// lines that hold only ASCII are searched on their bytes, and only lines
// with other characters are decoded and folded. Whole words: the characters
// just before and after an occurrence, where they exist, are neither letters
// (of any script), decimal digits nor underscores.
#pragma once

#include "search/SearchEngine.h"

#include <array>
#include <string>
#include <vector>

class PlainSearch : public SearchEngine {
public:
    PlainSearch(const SearchRequest& request, QByteArray text, TextRange subject);

    QByteArray replacementFor(const Occurrence& occurrence) const override;

protected:
    std::optional<Occurrence> findFirst(qsizetype from, qsizetype startLimit) override;

private:
    qsizetype findBytes(qsizetype from, qsizetype to) const;
    std::optional<Occurrence> findFolded(qsizetype from, qsizetype startLimit);
    std::optional<Occurrence> findFoldedInLine(qsizetype from, qsizetype to, qsizetype startLimit) const;
    bool accepts(qsizetype start, qsizetype end) const;
    // The first byte of [pos, limit) that is not ASCII, or `limit`; what it
    // has read is kept, so that a walk reads each byte once.
    qsizetype nextNonAscii(qsizetype pos, qsizetype limit);

    QByteArray m_replacement;
    bool m_caseSensitive = false;
    bool m_wholeWords = false;
    bool m_searchable = false; // false for an empty pattern or one holding a line break
    // The bytes searched for on ASCII text: the pattern itself with match
    // case, else its folding when that is pure ASCII (empty otherwise: only
    // lines with other characters can then hold it).
    QByteArray m_needle;
    std::u32string m_folded;       // the folded pattern, without match case
    std::vector<int> m_foldedNext; // its failure function, for a walk that never steps back
    qsizetype m_longestMatch = 0;  // the most bytes an occurrence can take
    std::array<unsigned char, 256> m_fold{};
    // Folded ASCII search looks for one byte of the needle first, the one
    // least likely in source text: its offset, value and the bits ORed into
    // the text's bytes to fold them (0x20 for a letter).
    qsizetype m_anchorOffset = 0;
    unsigned char m_anchor = 0;
    unsigned char m_anchorFold = 0;
    // Known ASCII: [m_asciiFrom, m_asciiTo); m_asciiTo is a byte that is not
    // ASCII when m_asciiStop, else where reading stopped.
    qsizetype m_asciiFrom = -1;
    qsizetype m_asciiTo = -1;
    bool m_asciiStop = false;
};
