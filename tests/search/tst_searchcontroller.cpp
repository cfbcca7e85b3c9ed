// The four search commands over a real editor in a plain window, the user's
// part in the dialogs played through ScriptedPrompts: ranges and directions,
// where the caret lands, the not-found report, the questions of a replace
// run and their answers, one undo step, the histories, and bad input.
#include "SearchTestSupport.h"

#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "platform/ScriptedPrompts.h"
#include "search/ConfirmReplaceDialog.h"
#include "search/SearchController.h"
#include "search/TextReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using namespace SearchTest;

namespace {

// The dialog's options as confirmDialog sets them; all off by default, which is a forward
// plain-text search ignoring case.
struct Options {
    bool backwards = false;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regex = false;
    bool selectedOnly = false;
    bool fromCursor = false;
};

// Sets a check box when the dialog has one by that name and does nothing otherwise, so one reply
// fits the search and the replace dialog alike.
void setBox(QDialog& dialog, const char* name, bool checked)
{
    if (auto* box = dialog.findChild<QCheckBox*>(QLatin1String(name)))
        box->setChecked(checked);
}

// Replaces the combo box's text as a user does, by selecting it all and typing over it; typing
// nothing sends no key, so an empty text needs the explicit clear.
void typeInto(QDialog& dialog, const char* name, const QString& text)
{
    auto* box = dialog.findChild<QComboBox*>(QLatin1String(name));
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    if (text.isEmpty())
        box->lineEdit()->clear();
}

// The user types `text` (and the replacement, in the replace dialog), sets
// the options and presses OK.
std::function<int(QDialog&)> confirmDialog(const QString& text, Options options = {},
                                           const QString& replacement = QString())
{
    // Captured by value: the reply runs later, when the controller shows its dialog, after the
    // caller's arguments are gone.
    return [=](QDialog& dialog) {
        typeInto(dialog, "cbSearchText", text);
        // Only the replace dialog has this box.
        if (dialog.findChild<QComboBox*>(QStringLiteral("cbReplaceText")))
            typeInto(dialog, "cbReplaceText", replacement);
        setBox(dialog, "cbSearchCaseSensitive", options.caseSensitive);
        setBox(dialog, "cbSearchWholeWords", options.wholeWords);
        setBox(dialog, "cbRegularExpression", options.regex);
        setBox(dialog, "cbSearchSelectedOnly", options.selectedOnly);
        setBox(dialog, "cbSearchFromCursor", options.fromCursor);
        // A direction button is checked in every reply, so the direction never depends on how the
        // dialog opened.
        dialog
            .findChild<QRadioButton*>(options.backwards ? QStringLiteral("rgSearchDirectionBackward")
                                                        : QStringLiteral("rgSearchDirectionForward"))
            ->setChecked(true);
        // The dialog's result after the click is the reply's return value.
        return clickButton(dialog, "btnOK");
    };
}

// One showing of the question, as the user saw it.
struct Question {
    QString prompt;
    QPoint position;
    // The frame's size, title bar and borders included.
    QSize outer;
    QString selected; // the editor's selection while it was asked
};

// A real editor in a shown window, the French texts, and a controller over the documents and
// scripted prompts; members are destroyed in reverse order, so controller goes before the prompts,
// documents and texts it was given.
class Fixture {
public:
    explicit Fixture(const QByteArray& text, QSize windowSize = QSize(800, 600))
    {
        loadTexts(texts, QStringLiteral("fr.lang"));
        window.resize(windowSize);
        // The active slot's editor, sized to cover the whole window.
        editor = documents.ActiveEditor();
        editor->setGeometry(QRect(QPoint(), windowSize));
        window.show();
        // Loaded before the status connection below, so status stays "(untouched)" until a later
        // change is published.
        editor->loadUtf8(text);
        // The first status panel, as the documents model has it written.
        QObject::connect(&documents, &DocumentSlots::statusChanged, [this](const DocumentStatus& shown) {
            // A status without a notice is noted as "(caret)"; an empty notice, which clears the
            // panel, as an empty string.
            status = shown.notice.value_or(QStringLiteral("(caret)"));
        });
        SearchController::Hooks hooks;
        // The window's client area in global coordinates, the same rectangle the placement tests
        // build their ScreenArea from.
        hooks.clientArea = [this] { return QRect(window.mapToGlobal(QPoint()), window.size()); };
        prompts.setParentWindow(&window);
        // Made last, once the documents, prompts and texts it takes exist.
        controller = std::make_unique<SearchController>(documents, prompts, texts, hooks);
    }

    // The confirmation dialog answered with `button`, noting the question.
    void answer(const QByteArray& button)
    {
        // Replies are used in the order queued, so the search dialog's reply goes first and each
        // answer after it meets one showing of the question.
        prompts.queueDialog([this, button](QDialog& dialog) {
            note(dialog);
            return clickButton(dialog, button.constData());
        });
    }

    // The same, with the question shown in its own modal loop, in which the
    // editor updates the screen and reports where its caret went.
    void answerModally(const QByteArray& button)
    {
        prompts.queueDialog([this, button](QDialog& dialog) {
            // Posted to the dialog so it runs inside exec()'s own event loop once the dialog is
            // up; the 20 ms wait lets the editor repaint and report its caret before the question
            // is noted.
            QTimer::singleShot(0, &dialog, [this, &dialog, button] {
                QTest::qWait(20);
                note(dialog);
                clickButton(dialog, button.constData());
            });
            // exec() returns the result the click set.
            return dialog.exec();
        });
    }

    // Records what the user saw: the question's text, its frame's position and size, and the
    // editor's selection.
    void note(QDialog& dialog)
    {
        Question question;
        question.prompt = dialog.findChild<QLabel*>(QStringLiteral("lblConfirmation"))->text();
        question.position = dialog.frameGeometry().topLeft();
        question.outer = dialog.frameGeometry().size();
        question.selected = editor->selectedText();
        questions << question;
    }

    // Keys typed into the editor as a user types them: "\n" is Enter, "<"
    // the left arrow with Shift held, "E" the End key; the editor reports its
    // caret between keystrokes.
    void type(const QString& keys)
    {
        for (const QChar key : keys) {
            if (key == u'\n')
                QTest::keyClick(editor, Qt::Key_Return);
            else if (key == u'<')
                QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
            else if (key == u'E')
                QTest::keyClick(editor, Qt::Key_End);
            else
                QTest::keyClick(editor, key.toLatin1());
            // A short pause after each key lets the editor handle it and report its caret, as
            // between a user's keystrokes.
            QTest::qWait(5);
        }
    }

    QByteArray text() const { return editor->utf8Text(); }
    TextRange selection() const { return editor->selectionRange(); }
    // takeAsked empties the record, so each call sees only the prompts asked since the one before.
    QList<ScriptedPrompts::Kind> kindsAsked()
    {
        QList<ScriptedPrompts::Kind> kinds;
        for (const ScriptedPrompts::Asked& asked : prompts.takeAsked())
            kinds << asked.kind;
        return kinds;
    }

    TextTable texts;
    QWidget window;
    DocumentSlots documents{&window};
    SlotEditor* editor = nullptr;
    ScriptedPrompts prompts;
    QString status = QStringLiteral("(untouched)");
    std::unique_ptr<SearchController> controller;
    QList<Question> questions;
};

using Kind = ScriptedPrompts::Kind;

const QByteArray Numbers = "one two one two one";
// one at 0, 8 and 16; two at 4 and 12

} // namespace

class tst_SearchController : public QObject {
    Q_OBJECT

private slots:
    // Next and previous do nothing until the dialog is confirmed with a non-empty text, and their
    // enabled state is published only when it changes.
    void nextAndPreviousWaitForAConfirmedSearchText()
    {
        Fixture f(Numbers);
        QSignalSpy enabled(f.controller.get(), &SearchController::commandStatesChanged);
        // The CommandStates carried by the emission at index at.
        auto published = [&enabled](qsizetype at) { return enabled.at(at).first().value<CommandStates>(); };
        QVERIFY(!f.controller->searchNextEnabled());
        f.editor->setCaretPosition(5);
        f.controller->actSearchNextExecute();
        f.controller->actSearchPrevExecute();
        // With no search text, neither command asks anything or moves the caret.
        QVERIFY(f.prompts.asked().isEmpty());
        QCOMPARE(f.editor->caretPosition(), 5);

        // Cancelled: nothing changes.
        f.prompts.queueDialog([](QDialog& dialog) { return clickButton(dialog, "btnCancel"); });
        f.controller->actSearchExecute();
        QVERIFY(!f.controller->searchNextEnabled());

        // Confirmed with an empty text: still disabled, and nothing is run.
        f.prompts.queueDialog(confirmDialog(QString()));
        f.controller->actSearchExecute();
        QVERIFY(!f.controller->searchNextEnabled());
        // The cancelled and the empty confirmation; neither emitted commandStatesChanged, since
        // the state stayed off.
        QCOMPARE(f.kindsAsked(), (QList<Kind>{Kind::Dialog, Kind::Dialog}));

        f.prompts.queueDialog(confirmDialog(QStringLiteral("two")));
        f.controller->actSearchExecute();
        QVERIFY(f.controller->searchNextEnabled());
        // The first change turns both commands on in one emission.
        QCOMPARE(enabled.size(), 1);
        QCOMPARE(published(0), (CommandStates{{CommandId::SearchNext, true}, {CommandId::SearchPrevious, true}}));

        f.prompts.queueDialog(confirmDialog(QString()));
        f.controller->actSearchExecute();
        QVERIFY(!f.controller->searchNextEnabled());
        QCOMPARE(enabled.size(), 2);
        QCOMPARE(published(1), (CommandStates{{CommandId::SearchNext, false}, {CommandId::SearchPrevious, false}}));
        // Every queued reply was used.
        QCOMPARE(f.prompts.pendingReplies(), 0);
    }

    // Each step: "dialog", "next" or "prev", then the selection expected
    // (start, end, caret), or -1 for the not-found report with the caret
    // where it then lands.
    void walksWithoutWrappingAround_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QList<int>>("caretsAfterSteps");
        QTest::addColumn<int>("caretAfterNotFound");

        // The caret at 9 plays no part, as from the caret is off: forward starts at the text's
        // start, "one" at 0, 8 and 16, with the caret after each at 3, 11 and 19.
        QTest::newRow("forward: first, second, third, then not found at the end of the third")
            << false << QList<int>{3, 11, 19} << 19;
        // Backward, the caret lands at the start of each match: 16, 8, 0.
        QTest::newRow("backward: last, second, first, then not found at the start of the first")
            << true << QList<int>{16, 8, 0} << 0;
    }

    void walksWithoutWrappingAround()
    {
        QFETCH(bool, backwards);
        QFETCH(QList<int>, caretsAfterSteps);
        QFETCH(int, caretAfterNotFound);

        Fixture f(Numbers);
        f.editor->setCaretPosition(9);
        Options options;
        options.backwards = backwards;
        f.prompts.queueDialog(confirmDialog(QStringLiteral("one"), options));
        f.controller->actSearchExecute();
        for (int i = 0; i < caretsAfterSteps.size(); ++i) {
            if (i > 0)
                backwards ? f.controller->actSearchPrevExecute() : f.controller->actSearchNextExecute();
            QCOMPARE(f.editor->selectedText(), QStringLiteral("one"));
            QCOMPARE(f.editor->caretPosition(), caretsAfterSteps[i]);
        }
        // After the dialog's search, next and previous go on from the caret.
        QVERIFY(f.controller->continueFromCaret());
        QCOMPARE(f.kindsAsked(), QList<Kind>{Kind::Dialog});

        // Past the last occurrence there is no wrap: a beep, then an information message.
        backwards ? f.controller->actSearchPrevExecute() : f.controller->actSearchNextExecute();
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].kind, Kind::Beep);
        QCOMPARE(asked[1].kind, Kind::Inform);
        QCOMPARE(asked[1].text, QStringLiteral("Chaine recherchée  one  non trouvée"));
        QCOMPARE(asked[1].title, QStringLiteral("Information"));
        QCOMPARE(asked[1].icon, Prompts::Icon::Information);
        QCOMPARE(f.status, QStringLiteral("texte non trouvé"));
        QVERIFY(f.editor->selectedText().isEmpty());
        // The selection is cleared and the caret stays at the end (19) or the start (0) of the
        // last occurrence.
        QCOMPARE(f.editor->caretPosition(), caretAfterNotFound);
        QCOMPARE(f.text(), Numbers);

        // The next search clears the status panel first.
        backwards ? f.controller->actSearchNextExecute() : f.controller->actSearchPrevExecute();
        // QString(), not "(caret)": clearing publishes an empty notice.
        QCOMPARE(f.status, QString());
    }

    void rangeOfADialogSearch_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("fromCursor");
        QTest::addColumn<bool>("selectedOnly");
        QTest::addColumn<int>("selectionStart"); // with the caret at the selection's end
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("expectedStart"); // -1: not found
        QTest::addColumn<int>("expectedCaret");

        QTest::newRow("from the caret off, forward: the first occurrence")
            << false << false << false << 9 << 9 << "one" << 0 << 3;
        QTest::newRow("from the caret off, backward: the last occurrence")
            << true << false << false << 9 << 9 << "one" << 16 << 16;
        // Forward from caret 9: the "one" at 8 starts before it, so the next is at 16, caret 19.
        QTest::newRow("from the caret on, forward: the next after the caret")
            << false << true << false << 9 << 9 << "one" << 16 << 19;
        // Backward from caret 9: the "one" at 8 ends at 11, past the caret, so the one at 0 is
        // taken, caret at its start.
        QTest::newRow("from the caret on, backward: the one ending before the caret")
            << true << true << false << 9 << 9 << "one" << 0 << 0;
        // Selection 4 to 15 is "two one two": "one" at 8, caret 11.
        QTest::newRow("selection only: within the selection, whatever the caret")
            << false << true << true << 4 << 15 << "one" << 8 << 11;
        // Within 0 to 15 the last "one" is at 8; the one at 16 ends past 15.
        QTest::newRow("selection only, backward: the last within the selection")
            << true << false << true << 0 << 15 << "one" << 8 << 8;
        // 4 to 7 holds only "two": not found, and the caret stays at the selection's end, 7.
        QTest::newRow("selection only: nothing in the selection is not found")
            << false << false << true << 4 << 7 << "one" << -1 << 7;
        // An empty selection at 9: selection only has no effect, and the first "one" is found,
        // caret 3.
        QTest::newRow("selection only with nothing selected: the whole text")
            << false << false << true << 9 << 9 << "one" << 0 << 3;
        QTest::newRow("whole words: o is no word of its own") << false << false << false << 0 << 0 << "o" << -1 << 0;
        // "t.o" matches "two" at 4, caret 7.
        QTest::newRow("a regular expression ignores whole words")
            << false << false << false << 0 << 0 << "RE:t.o" << 4 << 7;
    }

    void rangeOfADialogSearch()
    {
        QFETCH(bool, backwards);
        QFETCH(bool, fromCursor);
        QFETCH(bool, selectedOnly);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(QString, pattern);
        QFETCH(int, expectedStart);
        QFETCH(int, expectedCaret);

        Fixture f(Numbers);
        // The caret ends at selectionEnd.
        f.editor->selectFromTo(selectionStart, selectionEnd);
        Options options;
        options.backwards = backwards;
        options.fromCursor = fromCursor;
        options.selectedOnly = selectedOnly;
        // Whole words is on in every row.
        options.wholeWords = true;
        options.regex = pattern.startsWith(QStringLiteral("RE:"));
        // "RE:" marks a regular expression row and is removed before typing.
        f.prompts.queueDialog(confirmDialog(options.regex ? pattern.mid(3) : pattern, options));
        f.controller->actSearchExecute();
        // Not found: a beep and a message follow the dialog, and nothing is selected.
        if (expectedStart < 0) {
            QCOMPARE(f.kindsAsked(), (QList<Kind>{Kind::Dialog, Kind::Beep, Kind::Inform}));
            QVERIFY(f.editor->selectedText().isEmpty());
        } else {
            QCOMPARE(f.kindsAsked(), QList<Kind>{Kind::Dialog});
            QCOMPARE(f.selection().start, expectedStart);
        }
        QCOMPARE(f.editor->caretPosition(), expectedCaret);
    }

    // The search field starts with the selected text, and the regular
    // expression box is clear at every opening, while next and previous keep
    // the engine of the last confirmation.
    void eachOpeningStartsAfresh()
    {
        // The expression "t.o" matches all three words; "t.o" as plain text matches none.
        Fixture f("t1o two t2o");
        Options regex;
        regex.regex = true;
        f.prompts.queueDialog(confirmDialog(QStringLiteral("t.o"), regex));
        f.controller->actSearchExecute();
        QCOMPARE(f.editor->selectedText(), QStringLiteral("t1o"));
        f.controller->actSearchNextExecute();
        QCOMPARE(f.editor->selectedText(), QStringLiteral("two"));

        bool regexBoxClear = false;
        QString fieldText;
        f.prompts.queueDialog([&](QDialog& dialog) {
            // The dialog of a search command is a TTextSearchDialog, read here as it opened.
            auto& search = static_cast<TTextSearchDialog&>(dialog);
            regexBoxClear = !search.RegularExpression();
            fieldText = search.SearchText();
            return clickButton(dialog, "btnCancel");
        });
        f.controller->actSearchExecute();
        QVERIFY(regexBoxClear);
        QCOMPARE(fieldText, QStringLiteral("two"));
        // The opening was cancelled, so the last confirmed settings, expression on, stay in force.
        QVERIFY(f.controller->searchState().RegularExpression);
        f.controller->actSearchNextExecute();
        QCOMPARE(f.editor->selectedText(), QStringLiteral("t2o"));

        // Confirmed without the box: plain text from then on.
        f.editor->setCaretPosition(0);
        // Confirmed from caret 0 with the expression box clear: the literal "t.o" is nowhere in
        // the text.
        f.prompts.queueDialog(confirmDialog(QStringLiteral("t.o")));
        f.controller->actSearchExecute();
        // mid(2) skips the first two openings, not yet taken from the record.
        QCOMPARE(f.kindsAsked().mid(2), (QList<Kind>{Kind::Dialog, Kind::Beep, Kind::Inform}));
    }

    void historiesKeepTen()
    {
        Fixture f(Numbers);
        // Eleven replace runs, each confirming a new search and replacement text.
        for (int i = 1; i <= 11; ++i) {
            f.prompts.queueDialog(confirmDialog(QStringLiteral("w%1").arg(i), {}, QStringLiteral("r%1").arg(i)));
            f.controller->actSearchReplaceExecute();
        }
        QStringList expectedSearch;
        QStringList expectedReplace;
        // Newest first and ten kept: w11 down to w2, w1 dropped.
        for (int i = 11; i >= 2; --i) {
            expectedSearch << QStringLiteral("w%1").arg(i);
            expectedReplace << QStringLiteral("r%1").arg(i);
        }
        // Each history is one string with CRLF between entries.
        QCOMPARE(f.controller->searchState().SearchHistory, expectedSearch.join(QStringLiteral("\r\n")));
        QCOMPARE(f.controller->searchState().ReplaceHistory, expectedReplace.join(QStringLiteral("\r\n")));

        // The next opening lists them.
        QStringList listed;
        f.prompts.queueDialog([&](QDialog& dialog) {
            auto* box = dialog.findChild<QComboBox*>(QStringLiteral("cbSearchText"));
            for (int i = 0; i < box->count(); ++i)
                listed << box->itemText(i);
            return clickButton(dialog, "btnCancel");
        });
        f.controller->actSearchExecute();
        // The next opening's search box lists the history in the same order.
        QCOMPARE(listed, expectedSearch);
    }

    void replaceRunAnswers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("selectedWhenAsked");
        QTest::addColumn<int>("expectedCaret");

        // After two replacements the text is "bb1 bb2 a3 a4"; the third "a" is at 8, so the caret
        // ends after it at 9.
        QTest::newRow("Cancel at the third occurrence keeps two replacements")
            << QByteArray("a1 a2 a3 a4") << "a"
            << "bb" << false << QStringList{"btnReplace", "btnReplace", "btnCancel"} << QByteArray("bb1 bb2 a3 a4")
            << QStringList{"a", "a", "a"} << 9;
        // Skip at 0, then replace all from the "a" at 3; the caret is 4, right after that
        // replacement.
        QTest::newRow("after replace all nothing more is asked; the caret stays at the answered occurrence")
            << QByteArray("a1 a2 a3 a4") << "a"
            << "b" << false << QStringList{"btnSkip", "btnReplaceAll"} << QByteArray("a1 b2 b3 b4")
            << QStringList{"a", "a"} << 4;
        // Backward: a4 is skipped and replace all goes from a3 down to a1; the caret is 8, the
        // start of "bb3".
        QTest::newRow("backward replace all: the caret before the answered occurrence")
            << QByteArray("a1 a2 a3 a4") << "a"
            << "bb" << true << QStringList{"btnSkip", "btnReplaceAll"} << QByteArray("bb1 bb2 bb3 a4")
            << QStringList{"a", "a"} << 8;
        // The second "a", at 3, stays selected: caret 4.
        QTest::newRow("skipping them all changes nothing and reports nothing")
            << QByteArray("a1 a2") << "a"
            << "b" << false << QStringList{"btnSkip", "btnSkip"} << QByteArray("a1 a2") << QStringList{"a", "a"} << 4;
        // Backward: a3 replaced, a2 skipped, a1 replaced; the caret is 0, where "xyz1" begins.
        QTest::newRow("backward: asked from the last, the caret before the last replacement")
            << QByteArray("a1 a2 a3") << "a"
            << "xyz" << true << QStringList{"btnReplace", "btnSkip", "btnReplace"} << QByteArray("xyz1 a2 xyz3")
            << QStringList{"a", "a", "a"} << 0;
        // $1 in the replacement is the group of hex digits; the caret is 16, the end of "0x10".
        QTest::newRow("a regular expression with groups")
            << QByteArray("x := $FF + $10;") << "RE:\\$([0-9A-F]+)"
            << "0x$1" << false << QStringList{"btnReplace", "btnReplace"} << QByteArray("x := 0xFF + 0x10;")
            << QStringList{"$FF", "$10"} << 16;
    }

    void replaceRunAnswers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, backwards);
        QFETCH(QStringList, buttons);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, selectedWhenAsked);
        QFETCH(int, expectedCaret);

        Fixture f(text);
        Options options;
        options.backwards = backwards;
        options.regex = pattern.startsWith(QStringLiteral("RE:"));
        const QString typed = options.regex ? pattern.mid(3) : pattern;
        f.prompts.queueDialog(confirmDialog(typed, options, replacement));
        // One answer per question, queued after the search dialog's reply.
        for (const QString& button : buttons)
            f.answer(button.toLatin1());
        f.controller->actSearchReplaceExecute();

        // Each question used one answer, with none left over.
        QCOMPARE(f.prompts.pendingReplies(), 0);
        QCOMPARE(f.text(), expected);
        QStringList selected;
        for (const Question& question : f.questions) {
            selected << question.selected;
            // The question names the text as typed, the expression itself.
            QCOMPARE(question.prompt,
                     QStringLiteral("Remplacer cette occurence de \"") + typed + QStringLiteral("\"?"));
        }
        QCOMPARE(selected, selectedWhenAsked);
        QCOMPARE(f.editor->caretPosition(), expectedCaret);
        QList<Kind> kinds = f.kindsAsked();
        // The end of a replace run is reported by neither a beep nor a message.
        QVERIFY(!kinds.contains(Kind::Inform) && !kinds.contains(Kind::Beep));

        // One undo step brings the whole text back.
        f.editor->undo();
        QCOMPARE(f.text(), text);
    }

    // Right after typing, the lines typed on still carry the trailing blanks
    // the editor trims once the caret leaves them, and the run moves the
    // caret from question to question: each replacement must still land on
    // its occurrence, the blanks go after the run, and one undo brings back
    // the text as typed.
    void replaceRightAfterTyping_data()
    {
        QTest::addColumn<QString>("keys"); // typed at the end of "  a := 1;"
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QByteArray>("expected");

        const QStringList ok{"btnReplace", "btnReplace"};
        const QStringList skip{"btnSkip", "btnReplace"};
        const QStringList all{"btnReplaceAll"};
        // Enter leaves an empty line in the result: whatever blanks the new line had are gone.
        const QByteArray enterReplaced = "begin\n  a := 1;\n\n  b := 3;\n  c := 3;\nend.\n";
        const QByteArray enterSkipped = "begin\n  a := 1;\n\n  b := 2;\n  c := 3;\nend.\n";
        const QByteArray lineReplaced = "begin\n  a := 1;\n  b := 3;\n  c := 3;\nend.\n";
        const QByteArray lineSkipped = "begin\n  a := 1;\n  b := 2;\n  c := 3;\nend.\n";
        QTest::newRow("Enter on an indented line, OK twice") << "\n" << ok << enterReplaced;
        QTest::newRow("Enter on an indented line, Skip then OK") << "\n" << skip << enterSkipped;
        QTest::newRow("Enter on an indented line, replace all") << "\n" << all << enterReplaced;
        QTest::newRow("blanks typed at the line's end, OK twice") << "   " << ok << lineReplaced;
        QTest::newRow("blanks typed at the line's end, Skip then OK") << "   " << skip << lineSkipped;
        QTest::newRow("blanks typed at the line's end, replace all") << "   " << all << lineReplaced;
        // "<<" selects "1;", the two characters before the caret, and "1;  " types over them with
        // two trailing blanks.
        QTest::newRow("a selection typed over, OK twice") << "<<1;  " << ok << lineReplaced;
        QTest::newRow("a selection typed over, Skip then OK") << "<<1;  " << skip << lineSkipped;
        QTest::newRow("a selection typed over, replace all") << "<<1;  " << all << lineReplaced;
    }

    void replaceRightAfterTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, buttons);
        QFETCH(QByteArray, expected);

        Fixture f("begin\n  a := 1;\n  b := 2;\n  c := 2;\nend.\n");
        f.editor->setFocus();
        f.editor->setCursorPosition(1, 0);
        f.type(QStringLiteral("E") + keys);
        // The text as typed, blanks included, for the undo check.
        const QByteArray typed = f.text();
        // The dialog's default options: plain text, case ignored, forward.
        f.prompts.queueDialog(confirmDialog(QStringLiteral("2"), {}, QStringLiteral("3")));
        for (const QString& button : buttons)
            f.answerModally(button.toLatin1());
        f.controller->actSearchReplaceExecute();
        // Lets work the editor left queued after the run happen before the text is compared.
        QTest::qWait(20);

        QCOMPARE(f.prompts.pendingReplies(), 0);
        // Each question was asked with the "2" of its own occurrence selected, whatever blanks
        // were trimmed meanwhile.
        for (const Question& question : f.questions)
            QCOMPARE(question.selected, QStringLiteral("2"));
        QCOMPARE(f.text(), expected);
        f.editor->undo();
        // One undo gives back the typed text, trailing blanks included.
        QCOMPARE(f.text(), typed);
    }

    void replacingATextByItselfAsksNothing()
    {
        Fixture f(Numbers);
        f.prompts.queueDialog(confirmDialog(QStringLiteral("one"), {}, QStringLiteral("one")));
        f.controller->actSearchReplaceExecute();
        // Only the dialog: a replacement equal to the text found asks no question and changes
        // nothing.
        QCOMPARE(f.kindsAsked(), QList<Kind>{Kind::Dialog});
        QCOMPARE(f.text(), Numbers);
        QCOMPARE(f.status, QString());
        // The last occurrence reached is left selected.
        QCOMPARE(f.selection(), (TextRange{16, 19}));
    }

    void replaceAllIsOneUndoStep()
    {
        QByteArray text;
        // 3000 lines with two whole-word matches each: 6000 replacements.
        for (int i = 0; i < 3000; ++i)
            text += "  resultdef := resultdef^.next; { résultdef }\r\n";
        Fixture f(text);
        Options options;
        options.caseSensitive = true;
        options.wholeWords = true;
        f.prompts.queueDialog(confirmDialog(QStringLiteral("resultdef"), options, QStringLiteral("resdef")));
        f.answer("btnReplaceAll");
        f.controller->actSearchReplaceExecute();
        // Replace all at the first question: the question is shown once.
        QCOMPARE(f.questions.size(), 1);
        QByteArray expected = text;
        // The "résultdef" inside braces has é, not e, so it is not matched and stays.
        expected.replace("  resultdef := resultdef^", "  resdef := resdef^");
        QCOMPARE(f.text(), expected);
        QVERIFY(f.editor->isUndoAvailable());
        f.editor->undo();
        QCOMPARE(f.text(), text);
        // Loading the text left nothing undoable, so the one undo took back every replacement.
        QVERIFY(!f.editor->isUndoAvailable());
    }

    void aReadOnlyDocumentIsNotReplacedIn()
    {
        Fixture f(Numbers);
        f.editor->setReadOnly(true);
        f.prompts.queueDialog(confirmDialog(QStringLiteral("one"), {}, QStringLiteral("three")));
        f.controller->actSearchReplaceExecute();
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        // The dialog, then an error, and no question.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].kind, Kind::Error);
        QCOMPARE(asked[1].text, QStringLiteral("Ce document est en lecture seule : rien n'y peut être remplacé."));
        QCOMPARE(f.text(), Numbers);
        // Searching it is fine.
        f.controller->actSearchNextExecute();
        QCOMPARE(f.editor->selectedText(), QStringLiteral("one"));
    }

    void nextAndPreviousNeverReplace()
    {
        Fixture f("a a a");
        f.prompts.queueDialog(confirmDialog(QStringLiteral("a"), {}, QStringLiteral("b")));
        f.answer("btnReplace");
        f.answer("btnCancel");
        f.controller->actSearchReplaceExecute();
        // The first "a" was replaced and the run cancelled at the second.
        QCOMPARE(f.text(), QByteArray("b a a"));
        QCOMPARE(f.selection(), (TextRange{2, 3})); // where the run was cancelled
        f.controller->actSearchNextExecute();
        // Next goes on to the third "a".
        QCOMPARE(f.selection(), (TextRange{4, 5}));
        f.controller->actSearchPrevExecute();
        // Previous from caret 5, at the end of the third "a", finds that same "a", since it ends
        // at the caret; the caret then moves to its start, 4.
        QCOMPARE(f.selection(), (TextRange{4, 5}));
        f.controller->actSearchPrevExecute();
        // From caret 4, previous reaches the second "a".
        QCOMPARE(f.selection(), (TextRange{2, 3}));
        QCOMPARE(f.text(), QByteArray("b a a"));
        QCOMPARE(f.prompts.pendingReplies(), 0);
        // The search dialog and the two questions; next and previous showed none.
        QCOMPARE(f.kindsAsked().count(Kind::Dialog), 3);
    }

    // Above the line when it ends below two thirds of the window's client
    // height, below it otherwise; centred over a window narrower than itself.
    void questionSitsBesideTheOccurrence_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<int>("line"); // 0-based line of the occurrence
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("centred");

        QTest::newRow("a line near the top: below it") << QSize(800, 600) << 1 << false << false;
        QTest::newRow("a line near the bottom: above it") << QSize(800, 600) << 30 << true << false;
        // 200 pixels wide, narrower than the question, so the question is centred over it.
        QTest::newRow("a narrow window: centred over it") << QSize(200, 600) << 1 << false << true;
    }

    void questionSitsBesideTheOccurrence()
    {
        QFETCH(QSize, windowSize);
        QFETCH(int, line);
        QFETCH(bool, above);
        QFETCH(bool, centred);

        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += i == line ? "\tbegin target end\n" : i == line + 1 ? "        begin target end\n" : "filler line\n";
        Fixture f(text, windowSize);
        f.prompts.queueDialog(confirmDialog(QStringLiteral("target"), {}, QStringLiteral("x")));
        f.answer("btnCancel");
        f.controller->actSearchReplaceExecute();
        QCOMPARE(f.questions.size(), 1);

        const qsizetype at = f.text().indexOf("target");
        // The top-left of the occurrence in global coordinates.
        const QPoint point = f.editor->screenPointAt(at);
        const int lineBottom = point.y() + f.editor->textLineHeight();
        const ScreenArea area = ScreenArea::fromRect(QRect(f.window.mapToGlobal(QPoint()), f.window.size()));
        const Question& question = f.questions.first();
        // Not shown yet, the question takes the title bar and side borders of
        // the window it belongs to for its own, and a bottom border as thin as
        // the sides.
        const QRect frame = f.window.frameGeometry();
        const QRect client = f.window.geometry();
        // For example, side borders of 1 and a title bar of 20 add 2 to the width and 21 to the
        // height.
        const QSize outer = question.outer
            + QSize(frame.width() - client.width(), client.top() - frame.top() + client.left() - frame.left());
        // The dialog's own placement function gives the very point at which it was shown.
        QCOMPARE(question.position,
                 TConfirmReplaceDialog::promptPosition(area, outer, point.x(), point.y(), lineBottom));
        if (above)
            QCOMPARE(question.position.y() + outer.height(), point.y() - 4);
        else
            QCOMPARE(question.position.y(), lineBottom + 4);
        // With a frame 300 wide over a 200-wide window, x is area.left - 50.
        if (centred)
            QCOMPARE(question.position.x(), area.left - (outer.width() - windowSize.width()) / 2);
        else
            QCOMPARE(question.position.x(), point.x());
        // The tab before the word counts as the eight columns it shows as.
        QCOMPARE(point.x(), f.editor->screenPointAt(f.text().indexOf("target", at + 1)).x());
    }

    void invalidRegularExpressionIsReportedOnce()
    {
        Fixture f(Numbers);
        // This selection must survive the error.
        f.editor->selectFromTo(0, 3);
        Options options;
        options.regex = true;
        f.prompts.queueDialog(confirmDialog(QStringLiteral("t(wo"), options, QStringLiteral("x")));
        f.controller->actSearchReplaceExecute();
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        // The dialog, then one error naming the pattern and the expression engine's message, and
        // no question.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].kind, Kind::Error);
        QVERIFY2(asked[1].text.contains(QStringLiteral("t(wo")), qPrintable(asked[1].text));
        QVERIFY2(asked[1].text.contains(QStringLiteral("missing closing parenthesis")), qPrintable(asked[1].text));
        QCOMPARE(f.text(), Numbers);
        QCOMPARE(f.selection(), (TextRange{0, 3}));
        // The confirmed settings stay; the next search starts where the
        // dialog said.
        QCOMPARE(f.controller->searchState().SearchText, QStringLiteral("t(wo"));
        // continueFromCaret is false: the next search starts where the dialog's settings put it.
        QVERIFY(!f.controller->continueFromCaret());
        f.controller->actSearchNextExecute();
        // Next reports the same error again and shows no dialog.
        QCOMPARE(f.kindsAsked(), QList<Kind>{Kind::Error});
    }

    // The replace question as a language file words it: the platform's
    // formatting fills it with the one search text; a pattern that needs a
    // second text, or another kind of value, ends the run with a message.
    void promptPatternOfALanguageFile_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expectedQuestion"); // empty: refused

        QTest::newRow("no conversion: asked as it stands") << "Remplacer ?"
                                                           << "Remplacer ?";
        QTest::newRow("one conversion") << "Remplacer « %s » ?"
                                        << "Remplacer « a » ?";
        QTest::newRow("two conversions are refused") << "%s et %s" << QString();
        QTest::newRow("a number conversion is refused") << "Remplacer %d ?" << QString();
    }

    void promptPatternOfALanguageFile()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expectedQuestion);

        QTemporaryDir programDir;
        const QString dir = programDir.path() + QLatin1Char('/');
        // A language file holding only AskRepText in section [Dialog], in a program folder of its
        // own.
        QFile file(dir + QStringLiteral("xx.lang"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Dialog]\nAskRepText=" + pattern.toUtf8() + "\n");
        file.close();
        Fixture f("a a a");
        // Applied after the fixture loaded the French texts.
        ApplyLanguage(nullptr, {}, f.texts, dir, QStringLiteral("xx.lang"));
        f.prompts.queueDialog(confirmDialog(QStringLiteral("a"), {}, QStringLiteral("b")));
        // Only an accepted pattern asks a question; replace all then takes all three "a".
        if (!expectedQuestion.isEmpty())
            f.answer("btnReplaceAll");
        f.controller->actSearchReplaceExecute();
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        if (expectedQuestion.isEmpty()) {
            QCOMPARE(asked.size(), 2);
            QCOMPARE(asked[1].kind, Kind::Error);
            QCOMPARE(asked[1].text,
                     QStringLiteral("La question de remplacement (clé AskRepText de la section "
                                    "[Dialog] du fichier de langue) ne peut pas être posée, elle ne "
                                    "doit demander qu'un texte : ")
                         + pattern);
            QCOMPARE(f.text(), QByteArray("a a a"));
            // A refused question leaves no run to continue from the caret.
            QVERIFY(!f.controller->continueFromCaret());
        } else {
            QCOMPARE(f.questions.size(), 1);
            QCOMPARE(f.questions.first().prompt, expectedQuestion);
            QCOMPARE(f.text(), QByteArray("b b b"));
        }
    }

    // The refusals of the search commands speak the language in force.
    void messagesSpeakTheLanguageInForce_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("expected");

        const QString promptPattern = QStringLiteral("%s et %s");
        QTest::newRow("French: a read-only document") << "fr.lang"
                                                      << "read-only"
                                                      << "Ce document est en lecture seule : rien n'y peut être "
                                                         "remplacé.";
        QTest::newRow("English: a read-only document") << "en.lang"
                                                       << "read-only"
                                                       << "This document is read-only: nothing can be replaced in "
                                                          "it.";
        QTest::newRow("French: an invalid expression")
            << "fr.lang"
            << "expression"
            << "Expression régulière incorrecte : t(wo (missing closing parenthesis, caractère 5)";
        QTest::newRow("English: an invalid expression")
            << "en.lang"
            << "expression"
            << "Invalid regular expression: t(wo (missing closing parenthesis, character 5)";
        QTest::newRow("English: a replace question that cannot be asked")
            << "en.lang"
            << "question"
            << "The replace question (key AskRepText of section [Dialog] of the language file) cannot be asked, it "
               "must ask for one text only: "
                + promptPattern;
    }

    void messagesSpeakTheLanguageInForce()
    {
        QFETCH(QString, languageFile);
        QFETCH(QString, situation);
        QFETCH(QString, expected);

        Fixture f(Numbers);
        if (situation == QLatin1String("question")) {
            // The shipped file with its question broken.
            QTemporaryDir programDir;
            QFile shipped(QStringLiteral(QF_SOURCE_DIR "lang/") + languageFile);
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            QByteArray content = shipped.readAll();
            const qsizetype at = content.indexOf("AskRepText=");
            // Replaces the AskRepText line up to its newline, which is kept.
            content.replace(at, content.indexOf('\n', at) - at, "AskRepText=%s et %s");
            QFile broken(programDir.path() + QStringLiteral("/xx.lang"));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(content);
            broken.close();
            // Applied while programDir still exists.
            ApplyLanguage(nullptr, {}, f.texts, programDir.path() + QLatin1Char('/'), QStringLiteral("xx.lang"));
        } else {
            QVERIFY(loadTexts(f.texts, languageFile));
        }
        Options options;
        options.regex = situation == QLatin1String("expression");
        // Read-only only in the read-only rows.
        f.editor->setReadOnly(situation == QLatin1String("read-only"));
        // "t(wo" in the expression rows; otherwise "one", which the text holds.
        f.prompts.queueDialog(confirmDialog(options.regex ? QStringLiteral("t(wo") : QStringLiteral("one"), options,
                                            QStringLiteral("x")));
        f.controller->actSearchReplaceExecute();
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].kind, Kind::Error);
        QCOMPARE(asked[1].text, expected);
    }

    // An expression too complex for one line: the search goes on past it and
    // the status panel names the line (whose "y" keeps it from being ruled
    // out before the expression runs).
    void aLineTooComplexIsNamedInTheStatus()
    {
        Fixture f(QByteArray(32, 'x') + "zy\nxxy\n");
        Options options;
        options.regex = true;
        f.prompts.queueDialog(confirmDialog(QStringLiteral("(x+x+)+y"), options));
        f.controller->actSearchExecute();
        QCOMPARE(f.kindsAsked(), QList<Kind>{Kind::Dialog});
        QCOMPARE(f.selection(), (TextRange{35, 38}));
        // Lines in the status count from 1.
        QCOMPARE(f.status, QStringLiteral("Non parcouru, expression trop complexe : ligne 1"));
    }

    // The replace dialog and the question in real modal runs, answered from
    // the keyboard.
    void replaceWithTheRealDialogs()
    {
        Fixture f("a1 a2 a3");
        // Sends each reply's keys inside the dialog's own exec() once it is the active window;
        // done(-1) ends any dialog the keys left open, so exec() always returns.
        auto runModal = [](std::function<void(QDialog&)> keys) {
            return [keys](QDialog& dialog) {
                QTimer::singleShot(0, &dialog, [&dialog, keys] {
                    if (QTest::qWaitForWindowActive(&dialog))
                        keys(dialog);
                    if (dialog.isVisible())
                        dialog.done(-1);
                });
                return dialog.exec();
            };
        };
        f.prompts.queueDialog(runModal([](QDialog& dialog) {
            // "a" in the search field, Tab to the replacement field, "b", then Return confirms.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        }));
        // Return at the first question replaces "a1".
        f.prompts.queueDialog(runModal([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }));
        f.prompts.queueDialog(runModal([](QDialog&) {
            // Tab moves focus to another button before Return, and "a2" is kept.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }));
        // Escape at the third question ends the run.
        f.prompts.queueDialog(runModal([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }));
        f.controller->actSearchReplaceExecute();
        QCOMPARE(f.prompts.pendingReplies(), 0);
        QCOMPARE(f.text(), QByteArray("b1 a2 a3"));
        // The replacement typed from the keyboard was confirmed.
        QCOMPARE(f.controller->searchState().ReplaceText, QStringLiteral("b"));
    }
};

QTEST_MAIN(tst_SearchController)
#include "tst_searchcontroller.moc"
