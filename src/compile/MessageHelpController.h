// The explanation of the selected compiler message: reads the compiler's
// message file once, at the first message selected (never while compiling),
// reads the message against the document it names, publishes the text and
// offers the results pane shows under the list, gives the jump the place of
// a cause the compiler did not point at, and carries out an offer the user
// clicked. The compile controller owns it; it uses the documents model, the
// message list through the results pane's interface, the text table, the
// preference switch and the live compiler options.
#pragma once

#include "compile/MessageExplainer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CompilerOptions;
class DocumentSlots;
class Preferences;
class Prompts;
class ResultsPane;
class TextTable;

class MessageHelpController : public QObject {
    Q_OBJECT
public:
    // `sourceDir` gives the folder of the document last compiled.
    MessageHelpController(DocumentSlots& documents, const ResultsPane& results, Prompts& prompts,
                          const TextTable& texts, const Preferences& preferences, CompilerOptions& options,
                          std::function<QString()> sourceDir, QObject* parent = nullptr);

    // The message file read at the first explanation; by default the one of
    // the options' compiler.
    void setMessageFile(const QString& path);
    // The help for message line `line` (empty when the preference is off).
    MessageHelp helpFor(const QString& line);
    // The tooltip of row `row` of the message list: the text the area shows.
    QString tooltipFor(int row);
    // Where the jump for `line` should go instead of the place it names.
    std::optional<MessageTarget> causeOf(const QString& line);

public slots:
    // Row `row` of the message list was selected (-1: none).
    void messageSelected(int row);
    // The user clicked the offer at `index` of the help shown.
    void chooseOffer(int index);

signals:
    // The explanation area's text (empty: hidden) and its offers' captions.
    void helpChanged(const QString& text, const QStringList& offers);

private:
    const MessageCatalogue& catalogue();
    MessageSource sourceOf(const QString& line) const;
    UnitSearch unitSearch() const;
    // The hint, where the unit's file is, then the explanation, a line each.
    QString helpText(const MessageHelp& help) const;
    void publish(const MessageHelp& help);
    bool renameUnitFile(const UnitOffer& offer);

    DocumentSlots& m_slots;
    const ResultsPane& m_results;
    Prompts& m_prompts;
    const TextTable& m_texts;
    const Preferences& m_preferences;
    CompilerOptions& m_options;
    std::function<QString()> m_sourceDir;
    QString m_messageFile;
    std::optional<MessageCatalogue> m_catalogue;
    // The help of the selected message, whose offers the buttons show.
    QString m_shownLine;
    MessageHelp m_shown;
};
