/*
 * Reads the variables and watches shown at a stop as a chain of asynchronous rounds over
 * DebugQueries. The first round lists the frame's variables, or the globals, which are fetched
 * once per run and put in source order. Later rounds evaluate values, ask C types for entries
 * without one, and ask array low bounds until no array is left unexplored. Every query callback is
 * wrapped by counted, which counts the answers still due and drops answers from a cancelled
 * generation; endRound runs the next step once that count reaches zero. Types, bounds and last
 * shown values are cached by scope and expression across stops until startRun clears them, and
 * finish builds the rows, marks changed values and emits rowsRead.
 */
#include "debug/VariableReader.h"

#include "debug/GdbValue.h"

#include <QRegularExpression>
#include <QSet>

#include <utility>

namespace {

// A watch gdb can give a type of in C terms: names, fields and indexes.
bool isPlainPath(const QString& expression)
{
    // Accepts "a", "rec.field" or "arr[ 2 ][-1].x": an identifier, then any mix of field selectors
    // and integer indexes, with optional blanks.
    static const QRegularExpression path(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\s*(\\.\\s*[A-Za-z_][A-Za-z0-9_]*|\\[\\s*-?[0-9]+\\s*\\]))*$"));
    return path.match(expression).hasMatch();
}

bool isAnsiString(const QString& cType)
{
    const QString upper = cType.toUpper();
    // For these managed string types, makeRow shows a nil value "0x0" as ''.
    return upper == QLatin1String("ANSISTRING") || upper == QLatin1String("UNICODESTRING")
        || upper == QLatin1String("WIDESTRING");
}

// The C type of an element of the array type `cType`: "LONGINT [2][3]" ->
// "LONGINT [3]"; empty for anything else.
QString elementType(const QString& cType)
{
    // Only the first "[n]" is removed, so the remaining dimensions stay in order.
    static const QRegularExpression firstDimension(QStringLiteral("\\s*\\[\\d+\\]"));
    if (arrayDimensions(cType) == 0)
        return {};
    QString element = cType;
    const QRegularExpressionMatch match = firstDimension.match(element);
    element.remove(match.capturedStart(), match.capturedLength());
    return element.trimmed();
}

// Scope keys: all watches share "watch" whatever the frame, and the globals use gdb's name for the
// program body.
const QString WatchScope = QStringLiteral("watch");
const QString ProgramScope = QStringLiteral("main");

} // namespace

// One variable or watch being read. It is shared between m_reading and the callbacks that fill it
// in.
struct VariableReader::Watched {
    QString label;      // as the page shows it
    QString expression; // as gdb is asked
    QString scope;      // the routine it belongs to (gdb's name, "main"), or "watch"
    QString cType;
    // Set once a type has been found or given up on; cType may still be empty.
    bool typeKnown = false;
    bool isWatch = false;
    QString value;
    QString error;
};

std::shared_ptr<VariableReader::Watched> VariableReader::startReading(const QString& label, const QString& expression,
                                                                      const QString& scope)
{
    auto watched = std::make_shared<Watched>();
    watched->label = label;
    watched->expression = expression;
    watched->scope = scope;
    // m_reading keeps the order of the startReading calls, which is also the order of the rows.
    m_reading.push_back(watched);
    return watched;
}

VariableReader::VariableReader(NamesOf namesOf, QObject* parent)
    : QObject(parent)
    , m_namesOf(std::move(namesOf))
{
}

void VariableReader::startRun(const QString& programSource)
{
    // Drops any rounds still pending, then forgets everything kept for the run. That includes the
    // globals list, so the next stop in the program body asks gdb again.
    cancel();
    m_programSource = programSource;
    m_globals.reset();
    m_cTypes.clear();
    m_lowBounds.clear();
    m_shownValues.clear();
}

void VariableReader::read(DebugQueries& queries, const std::optional<SourceFrame>& frame, const QStringList& watches)
{
    // A new read replaces an unfinished one. The generation check drops answers meant for the old
    // one.
    cancel();
    m_queries = &queries;
    m_frame = frame;
    m_watches = watches;
    readFrameVariables();
}

void VariableReader::cancel()
{
    // After this increment, every callback made earlier by counted does nothing, even if gdb
    // answers later.
    ++m_generation;
    m_queries = nullptr;
    m_reading.clear();
    m_unanswered = 0;
    m_afterRound = nullptr;
}

template <typename Answer>
std::function<void(const Answer&)> VariableReader::counted(std::function<void(const Answer&)> use)
{
    // The count rises when the query is sent, not when it is answered, so endRound sees how many
    // answers are still due.
    ++m_unanswered;
    return [this, generation = m_generation, use = std::move(use)](const Answer& answer) {
        if (generation != m_generation)
            return;
        use(answer);
        // The round's continuation runs once, after the last answer of the current generation.
        // std::exchange clears it first, so a continuation that starts another round can set
        // m_afterRound again.
        if (--m_unanswered == 0 && m_afterRound)
            std::exchange(m_afterRound, nullptr)();
    };
}

void VariableReader::endRound(std::function<void()> next)
{
    // When nothing is pending (no query was sent, or all were answered at once), the next step
    // runs right away.
    if (m_unanswered == 0)
        next();
    else
        m_afterRound = std::move(next);
}

void VariableReader::readFrameVariables()
{
    // Without a frame there are no locals, so only the watches are read.
    if (!m_frame) {
        readValues();
        return;
    }
    const SourceFrame frame = *m_frame;
    if (frame.isProgramBody()) {
        // The globals are fetched once per run. Later stops in the program body go straight to
        // their values.
        if (m_globals) {
            readValues();
            return;
        }
        m_queries->globalVariables(m_programSource,
                                   counted<QList<DebugQueries::GlobalVariable>>([this](const auto& globals) {
                                       // In the order the program declares them.
                                       const SourceNames names = m_namesOf(m_programSource);
                                       QStringList order;
                                       for (const auto& global : globals)
                                           order.append(global.first);
                                       m_globals.emplace();
                                       // The globals follow the source order. If gdb lists [GB,
                                       // GA] and the source declares gA before gB, m_globals
                                       // becomes [GA, GB].
                                       for (const QString& name : names.inSourceOrder(order)) {
                                           for (const auto& global : globals) {
                                               if (global.first == name)
                                                   m_globals->append(global);
                                           }
                                       }
                                   }));
        endRound([this] { readValues(); });
        return;
    }
    m_queries->listVariables(frame.level, frame.function,
                             counted<QList<FrameVariable>>([this, frame](const QList<FrameVariable>& variables) {
                                 const SourceNames names = m_namesOf(frame.file);
                                 for (const FrameVariable& variable : variables) {
                                     // Result and Self keep their names. gdb is asked for "RESULT"
                                     // and "this" instead.
                                     const bool result = variable.name == QLatin1String("Result");
                                     const bool self = variable.name == QLatin1String("Self");
                                     // The value listed with each variable is kept as it is;
                                     // readValues evaluates only globals and watches.
                                     startReading(result || self ? variable.name : names.identifier(variable.name),
                                                  result     ? QStringLiteral("RESULT")
                                                      : self ? QStringLiteral("this")
                                                             : variable.name,
                                                  frame.function)
                                         ->value = variable.value;
                                 }
                             }));
    endRound([this] { readValues(); });
}

void VariableReader::readValues()
{
    // Each entry is evaluated at the shown frame's level, and the answer fills its value or its
    // error.
    auto evaluate = [this](const std::shared_ptr<Watched>& watched) {
        m_queries->evaluate(watched->expression, frameLevel(),
                            counted<DebugQueries::Evaluation>([watched](const DebugQueries::Evaluation& result) {
                                watched->value = result.value;
                                watched->error = result.error;
                            }));
    };
    // Globals come with their C type from globalVariables, so readTypes skips them.
    if (m_frame && m_frame->isProgramBody() && m_globals) {
        const SourceNames names = m_namesOf(m_programSource);
        for (const auto& [name, cType] : std::as_const(*m_globals)) {
            const std::shared_ptr<Watched> watched = startReading(names.identifier(name), name, ProgramScope);
            watched->cType = cType;
            watched->typeKnown = true;
            evaluate(watched);
        }
    }
    for (const QString& expression : std::as_const(m_watches)) {
        const std::shared_ptr<Watched> watched = startReading(expression, expression, WatchScope);
        watched->isWatch = true;
        evaluate(watched);
    }
    // readTypes starts only after every evaluation has been answered.
    endRound([this] { readTypes(); });
}

void VariableReader::readTypes()
{
    QStringList expressions;
    std::vector<std::shared_ptr<Watched>> asked;
    for (const std::shared_ptr<Watched>& watched : m_reading) {
        if (watched->typeKnown)
            continue;
        // gdb's names are upper case, and C compares names by case.
        const QString expression = watched->isWatch ? watched->expression.toUpper() : watched->expression;
        // The cache key is the scope, a newline, then the expression: "SQUARE\nX" for X in routine
        // SQUARE.
        const QString key = watched->scope + u'\n' + expression;
        if (const auto found = m_cTypes.constFind(key); found != m_cTypes.constEnd()) {
            watched->cType = *found;
            watched->typeKnown = true;
            continue;
        }
        // A watch that failed or is not a plain path is not asked. It is marked known with an
        // empty type, so its row shows no type.
        if (watched->isWatch && (!watched->error.isEmpty() || !isPlainPath(watched->expression))) {
            watched->typeKnown = true;
            continue;
        }
        expressions.append(expression);
        asked.push_back(watched);
    }
    if (expressions.isEmpty()) {
        readBounds();
        return;
    }
    m_queries->cTypes(expressions, frameLevel(),
                      counted<QStringList>([this, asked, expressions](const QStringList& types) {
                          for (std::size_t i = 0; i < asked.size(); ++i) {
                              // A type missing from the answer is unknown.
                              const QString type = types.value(qsizetype(i));
                              asked[i]->cType = type;
                              asked[i]->typeKnown = true;
                              // Cached under the same key the lookup above uses, so a later stop
                              // in the same scope need not ask again.
                              m_cTypes.insert(asked[i]->scope + u'\n' + expressions.at(qsizetype(i)), type);
                          }
                      }));
    endRound([this] { readBounds(); });
}

void VariableReader::readBounds()
{
    struct Question {
        QString key;
        QString expression;
    };
    QList<Question> questions;
    QSet<QString> asked;
    // The arrays in each value whose low bound is not known yet; within an
    // array only its first element is looked into, since all are alike.
    std::function<void(const GdbValue&, const QString&, const QString&, const QString&)> walk;
    // The shape writes "[*]" for any index, so all elements of an array share one bound key. If
    // A's bound is 1, element field B has expression "A[1].B" and shape "A[*].B".
    walk = [&](const GdbValue& value, const QString& scope, const QString& expression, const QString& shape) {
        if (value.isArray) {
            const QString key = scope + u'\n' + shape;
            const auto found = m_lowBounds.constFind(key);
            // An array whose bound is unknown becomes a question, asked once per key. The walk
            // does not go into it until that bound is known.
            if (found == m_lowBounds.constEnd()) {
                if (!asked.contains(key)) {
                    asked.insert(key);
                    questions.append({key, expression});
                }
                return;
            }
            if (!value.children.isEmpty())
                walk(value.children.first(), scope, expression + QStringLiteral("[%1]").arg(*found),
                     shape + QStringLiteral("[*]"));
            return;
        }
        for (const GdbValue& child : value.children) {
            // Children named "<...>" are inherited parts and add nothing to the path.
            if (child.name.startsWith(u'<'))
                walk(child, scope, expression, shape);
            else
                walk(child, scope, expression + u'.' + child.name, shape + u'.' + child.name);
        }
    };
    for (const std::shared_ptr<Watched>& watched : m_reading) {
        // Failed entries have no value to walk. The shape starts as the upper-cased expression, so
        // a watch finds the same bound keys whatever case it was typed in.
        if (watched->error.isEmpty())
            walk(readGdbValue(watched->value), watched->scope, watched->expression, watched->expression.toUpper());
    }
    if (questions.isEmpty()) {
        // No array with an unknown bound is left, so the rows can be built.
        finish();
        return;
    }
    // The low bound from where the array and its first two elements lie.
    // Each question is answered once: unknown stays 0, so that the next round
    // looks only deeper.
    for (const Question& question : std::as_const(questions)) {
        auto addresses = std::make_shared<QStringList>(QStringList{QString(), QString(), QString()});
        auto answered = std::make_shared<int>(0);
        const QString suffixes[] = {QString(), QStringLiteral("[0]"), QStringLiteral("[1]")};
        for (int i = 0; i < 3; ++i) {
            m_queries->evaluate(u'@' + question.expression + suffixes[i], frameLevel(),
                                counted<DebugQueries::Evaluation>(
                                    [this, addresses, answered, i, key = question.key](const auto& result) {
                                        (*addresses)[i] = result.value;
                                        // Each answer lands at its own index. Only the third to
                                        // arrive, in whatever order they come, works out the
                                        // bound.
                                        if (++*answered < 3)
                                            return;
                                        long long low = 0;
                                        if (!arrayLowBound(addresses->at(0), addresses->at(1), addresses->at(2), &low))
                                            low = 0;
                                        // Stored even when it stays 0, so the next readBounds does
                                        // not ask again and the walk goes inside the array.
                                        m_lowBounds.insert(key, low);
                                    }));
        }
    }
    // readBounds runs again because arrays inside the newly opened first elements may now need
    // their own bound. It ends with finish once no question is left.
    endRound([this] { readBounds(); });
}

VariableRow VariableReader::makeRow(const QString& label, const QString& expression, const QString& cType,
                                    const QString& value, const QString& scope, const QString& shape)
{
    const GdbValue tree = readGdbValue(value);
    VariableRow row;
    row.name = label;

    // Collects the low bound of each dimension, from outer to inner, and stops at the first
    // unknown one. For cType "LONGINT [2][3]" with shape "M", the keys are "M" and then "M[*]".
    QList<long long> lows;
    QString dimension = shape;
    for (int d = 0; d < arrayDimensions(cType); ++d) {
        const auto found = m_lowBounds.constFind(scope + u'\n' + dimension);
        if (found == m_lowBounds.constEnd())
            break;
        lows.append(*found);
        dimension += QStringLiteral("[*]");
    }
    row.type = cType.isEmpty() ? QString() : pascalTypeName(cType, lows);

    if (tree.children.isEmpty())
        row.value = isAnsiString(cType) && value == QLatin1String("0x0") ? QStringLiteral("''") : readableString(value);
    else
        row.value = tree.text;

    const QString key = scope + u'\n' + expression;
    const auto before = m_shownValues.constFind(key);
    // A value counts as changed only when the same scope and expression was shown before with a
    // different text; a first showing never does.
    row.changed = before != m_shownValues.constEnd() && *before != tree.text;
    // Collected for this display; finish merges it into m_shownValues.
    m_nextShownValues.insert(key, tree.text);

    const long long low = m_lowBounds.value(scope + u'\n' + shape, 0);
    const QString childType = elementType(cType);
    const SourceNames names = m_frame ? m_namesOf(m_frame->file) : SourceNames();
    for (qsizetype i = 0; i < tree.children.size(); ++i) {
        const GdbValue& child = tree.children.at(i);
        if (tree.isArray) {
            // Indexes count from the array's low bound: with a bound of 1, the children are [1],
            // [2] and so on.
            const QString index = QString::number(low + i);
            row.children.append(makeRow(u'[' + index + u']', expression + u'[' + index + u']', childType, child.text,
                                        scope, shape + QStringLiteral("[*]")));
        } else if (child.name.startsWith(QLatin1String("_vptr"))) {
            continue;
        } else if (child.name.startsWith(u'<')) {
            // The fields a class inherits, under its parent's name.
            row.children.append(makeRow(child.name, expression, QString(), child.text, scope, shape));
        } else {
            // A field's type is not known here, so field rows show no type. Their names are
            // spelled as in the frame's source.
            row.children.append(makeRow(names.identifier(child.name), expression + u'.' + child.name, QString(),
                                        child.text, scope, shape + u'.' + child.name));
        }
    }
    return row;
}

void VariableReader::finish()
{
    // The makeRow calls below fill it again.
    m_nextShownValues.clear();
    QList<VariableRow> variables;
    QList<VariableRow> watches;
    for (const std::shared_ptr<Watched>& watched : m_reading) {
        VariableRow row;
        if (!watched->error.isEmpty()) {
            row.name = watched->label;
            row.value = watched->error;
            row.failed = true;
        } else {
            row = makeRow(watched->label, watched->expression, watched->cType, watched->value, watched->scope,
                          watched->expression.toUpper());
        }
        (watched->isWatch ? watches : variables).append(row);
    }
    // insert overwrites the keys shown this time and keeps the ones that were not shown.
    m_shownValues.insert(m_nextShownValues);
    // Clears the reading state and moves to a new generation before emitting, so no late callback
    // acts on these results.
    cancel();
    emit rowsRead(variables, watches);
}
