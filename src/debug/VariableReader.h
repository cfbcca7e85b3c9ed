// What the variables page shows at a stop, read from the debugger: the
// variables of the frame shown (in the program's body, the program's
// globals, in the order it declares them) and the watches, as VariableRows
// with their parts, their types written the Pascal way with the arrays' own
// bounds, and the values that changed since the last stop marked.
//
// A read asks in rounds, each answered in full before the next: the values;
// the types not known yet; the low bounds of the arrays not met yet. Types
// and bounds are kept for the whole run, so a step usually needs the first
// round only. The debug controller owns the reader and tells it where a run
// starts; the reader owns what it keeps of the run.
#pragma once

#include "debug/DebugEvents.h"
#include "debug/DebugQueries.h"
#include "debug/SourceNames.h"
#include "debug/VariableRow.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VariableReader : public QObject {
    Q_OBJECT
public:
    // The names of the source file at an absolute path, as it spells them.
    using NamesOf = std::function<SourceNames(const QString& file)>;

    explicit VariableReader(NamesOf namesOf, QObject* parent = nullptr);

    // A new run of the program whose main file is `programSource` (an
    // absolute path): nothing read in the run before counts any more.
    void startRun(const QString& programSource);
    // Reads the variables of `frame` (none without a frame: the program
    // stands where no source is) and the values of `watches`, asking
    // `queries`, which must outlive the read. `rowsRead` follows, unless
    // another read or cancel() comes first.
    void read(DebugQueries& queries, const std::optional<SourceFrame>& frame, const QStringList& watches);
    // Drops the read under way: its answers are ignored.
    void cancel();
    bool isReading() const { return m_queries != nullptr; }

signals:
    void rowsRead(const QList<VariableRow>& variables, const QList<VariableRow>& watches);

private:
    struct Watched; // one variable or watch being read

    // The answer handler `use` made part of the round: once every handler
    // of the round has run, the round's end (endRound) goes on. Answers to
    // a read given up are ignored.
    template <typename Answer>
    std::function<void(const Answer&)> counted(std::function<void(const Answer&)> use);
    void endRound(std::function<void()> next);

    // A new variable or watch of this read, kept with the others.
    std::shared_ptr<Watched> startReading(const QString& label, const QString& expression, const QString& scope);
    void readFrameVariables();
    void readValues();
    void readTypes();
    void readBounds();
    void finish();
    // The row of a value and of its parts; `shape` is the expression with
    // every index written "[*]", under which array bounds are kept.
    VariableRow makeRow(const QString& label, const QString& expression, const QString& cType, const QString& value,
                        const QString& scope, const QString& shape);
    int frameLevel() const { return m_frame ? m_frame->level : 0; }

    NamesOf m_namesOf;
    QString m_programSource;

    // The read under way.
    int m_generation = 0;
    DebugQueries* m_queries = nullptr;
    std::optional<SourceFrame> m_frame;
    QStringList m_watches;
    std::vector<std::shared_ptr<Watched>> m_reading;
    int m_unanswered = 0;
    std::function<void()> m_afterRound;

    // Kept for the run.
    std::optional<QList<DebugQueries::GlobalVariable>> m_globals; // in the program's order
    QHash<QString, QString> m_cTypes;                             // scope + expression -> C type
    QHash<QString, long long> m_lowBounds;                        // scope + array shape -> low bound
    QHash<QString, QString> m_shownValues;                        // scope + path -> value at the last stop
    QHash<QString, QString> m_nextShownValues;
};
