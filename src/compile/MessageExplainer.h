// A compiler message explained to a learner: its number read from the
// message file's templates, a short explanation in the user's language (or
// the message file's English note), a hint read from the source with the
// Pascal tokenizer and block reader ("did you mean total?", the ";" before
// "else", "=" written for ":=", the "begin" left open), and for a unit that
// cannot be found, where its file is. Plain functions over text and folders:
// nothing here touches a widget, a document or the options; the caller acts
// on an offer only after the user chose it.
#pragma once

#include "compile/CompilerMessages.h"
#include "compile/MessageCatalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// What would let the compiler find a unit: its file renamed to the name the
// compiler looks for (a case mismatch), or its folder added to the unit path.
struct UnitOffer {
    enum class Kind { Rename, AddUnitPath };
    Kind kind = Kind::Rename;
    QString path;    // Rename: the file as it is; AddUnitPath: the folder, ending in "/"
    QString newName; // Rename: the file name the compiler looks for
    friend bool operator==(const UnitOffer&, const UnitOffer&) = default;
};

// The source a message is read against: the document the message names, as
// the editor holds it (UTF-8), and how its file is stored (for the compiler's
// byte columns).
struct MessageSource {
    QByteArray utf8;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Where the unit-not-found help looks: the compiled source's folder, the open
// documents' folders and the unit path option (";"-separated; an entry with a
// "*" is the compiler's own and is not searched).
struct UnitSearch {
    QString sourceDir;
    QStringList documentDirs;
    QString unitPath;
};

struct MessageHelp {
    int number = 0; // 0: the message matched no template
    QString explanation;
    bool englishNote = false; // the explanation is the message file's note
    QString hint;
    // Where the cause is, when it is not where the compiler stopped: line
    // and column as the editor counts (1-based, the column in the editor's
    // UTF-8 bytes).
    std::optional<MessageTarget> cause;
    QList<UnitOffer> offers;
    bool isEmpty() const { return number == 0; }
};

namespace MessageExplainer {

// The numbers of the messages that have a learner's explanation of their own.
QList<int> explainedNumbers();

// The help for message line `line`; `source` is empty when the message
// names no open document. `texts` gives the explanation, hint and offers in
// the user's language.
MessageHelp explain(const MessageCatalogue& catalogue, const QString& line, const MessageSource& source,
                    const UnitSearch& units, const TextTable& texts);

// The identifiers of `source` and the standard routines nearest to `word`
// in spelling (case ignored; a letter wrong, missing or added, or two
// neighbours swapped, each count one): the nearest within one edit for a
// word of up to four letters, two for a longer one; the source's own word
// before a standard routine's. Empty when none is near enough.
QString nearestIdentifier(const QString& word, const QByteArray& source);

// The ";" just before the "else" that the compiler stopped at (line, byte
// column of the message, in `source`'s UTF-8), skipping blanks and comments.
std::optional<MessageTarget> semicolonBeforeElse(const QByteArray& source, MessageTarget elseAt);

// True when `lineText` reads as an assignment written with "=" ("x = 1;"):
// a variable, then "=", and no ":=" outside comments and strings.
bool looksLikeEqualsAssignment(const QByteArray& lineText);

// The "begin" (or other block word) left open when the compiler reached
// `end.` at line `endLine`: the first block whose closing word sits at a
// smaller indentation than its opening line, else the outermost block still
// open there.
std::optional<MessageTarget> blockLeftOpen(const QByteArray& source, int endLine);

// Where the file of unit `unitName` is, when the compiler could not find it.
QList<UnitOffer> unitOffers(const QString& unitName, const UnitSearch& search);

} // namespace MessageExplainer
