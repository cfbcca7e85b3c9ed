// Lookup of TextTable entries by the position of their key among the
// TextTable records of LanguageDefaults.
#include "TextTable.h"

namespace {

// Position of `section`/`key` among the TextTable records, or -1.
int indexOf(QAnyStringView section, QAnyStringView key)
{
    int index = 0;
    for (const LanguageText& text : LanguageDefaults) {
        if (text.target != TextTarget::TextTable)
            continue;
        if (QAnyStringView::compare(section, QLatin1StringView(text.section), Qt::CaseInsensitive) == 0
            && QAnyStringView::compare(key, QLatin1StringView(text.key), Qt::CaseInsensitive) == 0)
            return index;
        ++index;
    }
    return -1;
}

} // namespace

QString TextTable::value(QAnyStringView section, QAnyStringView key) const
{
    const int index = indexOf(section, key);
    Q_ASSERT_X(index >= 0, "TextTable::value", "no such section and key in the text table");
    if (index < 0)
        return {};
    return m_values[static_cast<std::size_t>(index)];
}

QString TextTable::cut(const QString& text)
{
    qsizetype end = 0;
    for (int characters = 0; characters < MaxLength && end < text.size(); ++characters) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return end == text.size() ? text : text.left(end);
}
