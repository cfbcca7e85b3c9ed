// libFuzzer target for the compiler's message-file reader: any bytes read as
// a message file, then every line of the input matched against the templates
// it gave, must neither fault nor match a template that cannot give back the
// matched text from its own arguments.
#include "compile/MessageCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_messagecatalogue: %s\n", what);
        std::abort();
    }
}

// The template's text with each hole filled from `arguments`.
QString filled(const QString& text, const QStringList& arguments)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'$' && i + 1 < text.size() && text[i + 1].isDigit() && text[i + 1] != u'0') {
            const int number = text[i + 1].digitValue();
            result += number <= arguments.size() ? arguments[number - 1] : QString();
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const MessageCatalogue catalogue = MessageCatalogue::parse(bytes);
    for (const MessageTemplate& entry : catalogue.templates())
        check(entry.number >= 0 && entry.number <= 99999, "a number of five digits");
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (qsizetype index = 0; index < lines.size() && index < 64; ++index) {
        const std::optional<MessageMatch> match = catalogue.match(lines[index]);
        if (!match)
            continue;
        check(filled(match->entry->text, match->arguments) == splitMessageLine(lines[index]).text,
              "the template filled with its arguments gives back the text");
    }
    return 0;
}
