/*
 * Builds the compiler options dialog as four pages of controls and keeps each control and its
 * option in step in both directions. Every control is named after the control field of its
 * CompilerOptionTable entry and found again by that name into m_controls. Each control is wired so
 * that a user edit writes its option, while syncControl writes an option's value back into its
 * control under the m_syncing flag so that write does not loop back. The options' change callback
 * also runs syncControl. Texts come from the text table, after which the dialog's height is fitted
 * to the captions.
 */
#include "compile/OptionsDialog.h"

#include "i18n/Hints.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "platform/PageControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsFile.h"
#include "platform/TabRows.h"
#include "platform/WrappingButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <optional>
#include <string_view>

namespace {

// The designed client width and height; fitHeight keeps the width and only ever grows the height
// from these.
constexpr int ClientWidth = 422;
constexpr int DesignClientHeight = 369;
// The page control's designed height, the least that fitHeight gives it.
constexpr int PageControlHeight = 321;
constexpr int DefaultBoxWidth = 217;
constexpr int ButtonWidth = 81;
// Height of the bottom row: the restore box and both buttons are this tall, and fitHeight adds it
// once under the pages.
constexpr int RowHeight = 25;

// A caption of the dialog that is not an option's: the control's name and
// its text's key.
struct CaptionText {
    const char* control;
    MessageKey text;
};

// Looked up by object name in applyTexts; entries naming a page set its tab's caption, the others
// a group box title, a label's text or a button's text.
constexpr CaptionText Captions[] = {
    {"tabchem", {"optiondialog", "chemrep"}},
    {"GroupBox1", {"optiondialog", "chemrech"}},
    {"Label1", {"optiondialog", "labhint"}},
    {"Labobj", {"optiondialog", "lobj"}},
    {"Lablib", {"optiondialog", "llibs"}},
    {"Labinc", {"optiondialog", "lincs"}},
    {"Labunits", {"optiondialog", "lunit"}},
    {"GroupBox2", {"optiondialog", "chembin"}},
    {"Labbin", {"optiondialog", "lbin"}},
    {"TabSynt", {"optiondialog", "optcomp"}},
    {"GroupBox3", {"optiondialog", "lsynt"}},
    {"GroupBox4", {"optiondialog", "gb4lib"}},
    {"TabCode", {"optiondialog", "Tcde"}},
    {"GroupBox5", {"optiondialog", "gb5lib"}},
    {"GroupBox6", {"optiondialog", "gb6lib"}},
    {"GroupBox7", {"optiondialog", "gb7lib"}},
    {"Tabverbose", {"optiondialog", "tverblib"}},
    {"GroupBox8", {"optiondialog", "gb8lib"}},
    {"CBdefaultparam", {"optiondialog", "retparam"}},
    {"BtnOk", {"Dialog", "Ok"}},
    {"BtnCancel", {"Dialog", "Annuler"}},
};

// The index is not checked: it must lie in 0 to CompilerOptions::Count-1.
const CompilerOptionInfo& optionAt(int index)
{
    return CompilerOptionTable[static_cast<std::size_t>(index)];
}

// Compares the key's characters, not the pointers.
constexpr bool isRestoreDefaults(const CompilerOptionInfo& option)
{
    return std::string_view(option.key) == CompilerOptions::RestoreDefaultsKey;
}

// The caption of each flag's and choice's control: the text of section
// "optiondialog" that bears the option's own settings key. Texts and the
// restore-defaults box have none.
constexpr auto OptionCaptions = []() consteval
{
    // Built at compile time with one entry per option in table order; text options and the
    // restore-defaults box stay empty, and applyTexts skips those.
    std::array<std::optional<MessageKey>, CompilerOptions::Count> captions{};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const CompilerOptionInfo& option = CompilerOptionTable[i];
        if (option.kind != OptionKind::Text && !isRestoreDefaults(option))
            captions[i] = MessageKey("optiondialog", option.key);
    }
    return captions;
}
();

QGroupBox* groupBox(const char* name, QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Each page gets its own column layout, which the build code reaches through layout() and casts
// back to QVBoxLayout to add a stretch.
QWidget* page(const char* name)
{
    auto* widget = new QWidget;
    widget->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    return widget;
}

QVBoxLayout* column(QWidget* box)
{
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(1);
    return layout;
}

QLabel* label(const char* name, QWidget* parent)
{
    auto* text = new QLabel(parent);
    text->setObjectName(QLatin1String(name));
    // Language texts are plain text, whatever they look like.
    text->setTextFormat(Qt::PlainText);
    return text;
}

} // namespace

// Qt::Tool with the stay-on-top hint keeps it above the main window; CustomizeWindowHint with only
// the title and close hints leaves out minimize and maximize.
TFmOptPath::TFmOptPath(CompilerOptions& options, SettingsFile& settings, const TextTable& texts, Prompts& prompts,
                       QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint)
    , m_options(options)
    , m_settings(settings)
    , m_texts(texts)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("FmOptPath"));
    setModal(false);
    // Taking the parent's font makes the captions, and the heights fitHeight measures, use it.
    if (parent)
        setFont(parent->font());
    // Order matters: bindControls reads m_controls, filled at the end of buildControls, and
    // Button1Click loads the options only once the controls are bound, so they show the stored
    // values.
    buildControls();
    bindControls();
    Button1Click();
}

// ---------------------------------------------------------------------------
// Building

void TFmOptPath::buildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(7, 7, 6, 8);
    root->setSpacing(7);

    m_pageControl1 = new PageControl(this);
    m_pageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl1->tabRows()->setObjectName(QStringLiteral("PageControl1Tabs"));
    root->addWidget(m_pageControl1, 1);

    // Every option's control is made here and found again by the name the
    // option table gives it.
    auto checkBox = [](QWidget* parent, QLayout* layout, int option) {
        auto* box = new WrappingCheckBox(parent);
        box->setObjectName(QLatin1String(optionAt(option).control));
        layout->addWidget(box);
        return box;
    };
    auto radio = [](QWidget* parent, int option) {
        auto* button = new WrappingRadioButton(parent);
        button->setObjectName(QLatin1String(optionAt(option).control));
        return button;
    };
    // Maps a settings key to its row of the option table.
    auto index = [](const char* key) { return CompilerOptions::indexOf(QLatin1StringView(key)); };

    // 1. Paths.
    QWidget* tabchem = page("tabchem");
    QGroupBox* groupBox1 = groupBox("GroupBox1", tabchem);
    auto* paths = new QGridLayout(groupBox1);
    paths->setContentsMargins(8, 4, 8, 8);
    paths->setHorizontalSpacing(6);
    paths->setVerticalSpacing(4);
    QLabel* label1 = label("Label1", groupBox1);
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    label1->setAutoFillBackground(true);
    label1->setMargin(2);
    label1->setBackgroundRole(QPalette::ToolTipBase);
    label1->setForegroundRole(QPalette::ToolTipText);
    // The hint spans both columns of row 0; the four path rows follow from row 1.
    paths->addWidget(label1, 0, 0, 1, 2);
    const std::array<std::pair<const char*, const char*>, 4> pathRows{
        {{"Labobj", "obpath"}, {"Lablib", "libpath"}, {"Labinc", "incpath"}, {"Labunits", "unipath"}}};
    int row = 1;
    for (const auto& [labelName, key] : pathRows) {
        QLabel* caption = label(labelName, groupBox1);
        auto* edit = new QLineEdit(groupBox1);
        edit->setObjectName(QLatin1String(optionAt(index(key)).control));
        // The buddy lets the label's shortcut, once its text is set, move focus to the edit.
        caption->setBuddy(edit);
        paths->addWidget(caption, row, 0);
        paths->addWidget(edit, row, 1);
        ++row;
    }
    tabchem->layout()->addWidget(groupBox1);
    QGroupBox* groupBox2 = groupBox("GroupBox2", tabchem);
    auto* binRow = new QHBoxLayout(groupBox2);
    binRow->setContentsMargins(8, 4, 8, 8);
    QLabel* labbin = label("Labbin", groupBox2);
    auto* edbin = new QLineEdit(groupBox2);
    edbin->setObjectName(QLatin1String(optionAt(index("binpath")).control));
    labbin->setBuddy(edbin);
    binRow->addWidget(labbin);
    binRow->addWidget(edbin, 1);
    tabchem->layout()->addWidget(groupBox2);
    // The stretch pushes the boxes to the top of a page taller than they need.
    static_cast<QVBoxLayout*>(tabchem->layout())->addStretch(1);
    m_pageControl1->addTab(tabchem, QString());

    // 2. Syntax and linking.
    QWidget* tabSynt = page("TabSynt");
    QGroupBox* groupBox3 = groupBox("GroupBox3", tabSynt);
    QVBoxLayout* syntax = column(groupBox3);
    for (const char* key : {"c1", "c2", "c3", "c4", "c5", "c6", "c7"})
        checkBox(groupBox3, syntax, index(key));
    tabSynt->layout()->addWidget(groupBox3);
    QGroupBox* groupBox4 = groupBox("GroupBox4", tabSynt);
    auto* linking = new QGridLayout(groupBox4);
    linking->setContentsMargins(8, 4, 8, 6);
    linking->setHorizontalSpacing(10);
    linking->setVerticalSpacing(1);
    // All four radios share groupBox4 as parent, the set that auto-exclusivity works over; the
    // check box in row 2 spans both columns.
    linking->addWidget(radio(groupBox4, index("c8")), 0, 0);
    linking->addWidget(radio(groupBox4, index("c9")), 1, 0);
    linking->addWidget(radio(groupBox4, index("c10")), 0, 1);
    linking->addWidget(radio(groupBox4, index("c10b")), 1, 1);
    linking->setColumnStretch(0, 1);
    linking->setColumnStretch(1, 1);
    auto* checkBox22 = new WrappingCheckBox(groupBox4);
    checkBox22->setObjectName(QLatin1String(optionAt(index("c22")).control));
    linking->addWidget(checkBox22, 2, 0, 1, 2);
    tabSynt->layout()->addWidget(groupBox4);
    static_cast<QVBoxLayout*>(tabSynt->layout())->addStretch(1);
    m_pageControl1->addTab(tabSynt, QString());

    // 3. Code generation.
    QWidget* tabCode = page("TabCode");
    QGroupBox* groupBox5 = groupBox("GroupBox5", tabCode);
    QVBoxLayout* checks = column(groupBox5);
    for (const char* key : {"c11", "c12", "c13", "c14"})
        checkBox(groupBox5, checks, index(key));
    tabCode->layout()->addWidget(groupBox5);
    auto* choices = new QHBoxLayout;
    choices->setSpacing(6);
    QGroupBox* groupBox6 = groupBox("GroupBox6", tabCode);
    QVBoxLayout* level = column(groupBox6);
    // r3 and r4 sit in groupBox6 and r1 and r2 in groupBox7, so they form two separate sets of
    // radios.
    level->addWidget(radio(groupBox6, index("r3")));
    level->addWidget(radio(groupBox6, index("r4")));
    QGroupBox* groupBox7 = groupBox("GroupBox7", tabCode);
    QVBoxLayout* preference = column(groupBox7);
    preference->addWidget(radio(groupBox7, index("r1")));
    preference->addWidget(radio(groupBox7, index("r2")));
    choices->addWidget(groupBox6, 1);
    choices->addWidget(groupBox7, 1);
    static_cast<QVBoxLayout*>(tabCode->layout())->addLayout(choices);
    static_cast<QVBoxLayout*>(tabCode->layout())->addStretch(1);
    m_pageControl1->addTab(tabCode, QString());

    // 4. Messages.
    QWidget* tabverbose = page("Tabverbose");
    QGroupBox* groupBox8 = groupBox("GroupBox8", tabverbose);
    QVBoxLayout* messages = column(groupBox8);
    for (const char* key : {"c15", "c16", "c17", "c18", "c19"})
        checkBox(groupBox8, messages, index(key));
    tabverbose->layout()->addWidget(groupBox8);
    QGroupBox* groupBox9 = groupBox("GroupBox9", tabverbose);
    QVBoxLayout* config = column(groupBox9);
    checkBox(groupBox9, config, index("c20"));
    tabverbose->layout()->addWidget(groupBox9);
    static_cast<QVBoxLayout*>(tabverbose->layout())->addStretch(1);
    m_pageControl1->addTab(tabverbose, QString());

    // The row under the tabs.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    m_cbDefaultParam = new QCheckBox(this);
    m_cbDefaultParam->setObjectName(QStringLiteral("CBdefaultparam"));
    m_cbDefaultParam->setFixedHeight(RowHeight);
    m_cbDefaultParam->setMinimumWidth(DefaultBoxWidth);
    // This tooltip is fixed text, not taken from the text table.
    m_cbDefaultParam->setToolTip(
        Hints::plainToolTip(QStringLiteral("pour rétablir les paramètres par défaut de quillforge...")));
    bottom->addWidget(m_cbDefaultParam);
    bottom->addStretch(1);
    m_btnOk = new QPushButton(this);
    m_btnOk->setObjectName(QStringLiteral("BtnOk"));
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton* button : {m_btnOk, m_btnCancel}) {
        // Neither button answers Enter.
        button->setAutoDefault(false);
        button->setDefault(false);
        // Fixed at 81 by 25, the same height as the restore box.
        button->setFixedSize(ButtonWidth, RowHeight);
        bottom->addWidget(button);
    }
    root->addLayout(bottom);

    // Every option in the table must name a control made above; bindControls asserts that none is
    // missing.
    for (int i = 0; i < CompilerOptions::Count; ++i)
        m_controls[static_cast<std::size_t>(i)] = findChild<QWidget*>(QLatin1String(optionAt(i).control));
}

void TFmOptPath::bindControls()
{
    for (int i = 0; i < CompilerOptions::Count; ++i) {
        const CompilerOptionInfo& option = optionAt(i);
        const QString key = option.keyName();
        QWidget* control = m_controls[static_cast<std::size_t>(i)];
        Q_ASSERT(control);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // Writes the text to the live options, then rewrites the control from them so it shows
            // what the options kept; during syncControl's own writes m_syncing makes this do
            // nothing.
            connect(edit, &QLineEdit::textChanged, this, [this, key, i](const QString& text) {
                if (m_syncing)
                    return;
                m_options.setText(key, text);
                syncControl(i);
            });
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            const bool restore = isRestoreDefaults(option);
            // An exclusive set reports both the radio turned on and the one turned off, so each
            // writes its own flag.
            connect(button, &QAbstractButton::toggled, this, [this, key, i, restore](bool checked) {
                if (m_syncing)
                    return;
                if (restore) {
                    // Ticking the box is the command; clearing it does nothing.
                    if (checked)
                        CBdefaultparamClick();
                    else
                        syncControl(i);
                    return;
                }
                m_options.setFlag(key, checked);
                syncControl(i);
            });
        }
    }
    // Changes made to the options from elsewhere reach the control the same way; a key that
    // indexOf does not place in range is dropped by syncControl's check.
    m_options.setChangeCallback([this](const QString& key) { syncControl(CompilerOptions::indexOf(key)); });

    // The value BtnOkClick returns is dropped when it runs as a slot.
    connect(m_btnOk, &QPushButton::clicked, this, &TFmOptPath::BtnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TFmOptPath::BtnCancelClick);
}

// ---------------------------------------------------------------------------
// Controls and options

void TFmOptPath::syncControl(int index)
{
    // Out-of-range indexes, as from the change callback, are ignored.
    if (index < 0 || index >= CompilerOptions::Count)
        return;
    // QScopedValueRollback puts back the previous value on return, so a nested call does not clear
    // the flag while an outer one is still writing.
    const QScopedValueRollback guard(m_syncing, true);
    const CompilerOptionInfo& option = optionAt(index);
    QWidget* control = m_controls[static_cast<std::size_t>(index)];
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString text = m_options.text(option.keyName());
        // Equal text is skipped because QLineEdit::setText would move the cursor to the end while
        // the user is typing.
        if (edit->text() != text)
            edit->setText(text);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return;
    const bool value = m_options.flag(option.keyName());
    // An unchanged button is left alone, so it emits no toggled signal.
    if (button->isChecked() == value)
        return;
    // A radio button of an exclusive group can only be cleared with the
    // group's exclusivity lifted; a group may end with none selected.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(value);
    button->setAutoExclusive(exclusive);
}

void TFmOptPath::syncAllControls()
{
    for (int i = 0; i < CompilerOptions::Count; ++i)
        syncControl(i);
}

void TFmOptPath::LoadCompilerOptions()
{
    // A fresh IniFile is opened each time, so the values read are those last written to the
    // settings file.
    m_options.load(m_settings.open());
    syncAllControls();
}

bool TFmOptPath::SaveCompilerOptions(QString* errorText)
{
    IniFile settings = m_settings.open();
    return m_options.save(settings, errorText);
}

void TFmOptPath::CBdefaultparamClick()
{
    // Only the live options change; nothing reaches the settings file until OK saves.
    m_options.restoreDefaults();
    syncAllControls();
}

// ---------------------------------------------------------------------------
// Texts and size

void TFmOptPath::applyTexts()
{
    setWindowTitle(m_texts.value({"optiondialog", "optdialtitle"}));
    // Each name is searched among all the dialog's children; a name that matches nothing is
    // skipped.
    for (const CaptionText& entry : Captions) {
        const QString& text = m_texts.value(entry.text);
        const QLatin1StringView name(entry.control);
        QWidget* widget = findChild<QWidget*>(name);
        if (!widget)
            continue;
        // Pages are tested first: they are plain widgets and would match none of the casts below.
        const int tab = m_pageControl1->indexOf(widget);
        if (tab >= 0)
            m_pageControl1->setTabText(tab, text);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(text);
        else if (auto* caption = qobject_cast<QLabel*>(widget))
            caption->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
    }
    for (std::size_t i = 0; i < OptionCaptions.size(); ++i) {
        if (!OptionCaptions[i])
            continue;
        // Only buttons get option captions; line edits have none, and their labels come from
        // Captions.
        if (auto* button = qobject_cast<QAbstractButton*>(m_controls[i]))
            button->setText(m_texts.value(*OptionCaptions[i]));
    }
    // Fitted after the texts, since the height depends on how they wrap.
    fitHeight();
}

void TFmOptPath::fitHeight()
{
    // The designed client area is 422 by 369; a language whose captions wrap
    // onto more lines, or whose tabs need more rows, makes the dialog taller
    // rather than cutting them.
    const QMargins margins = layout()->contentsMargins();
    // With root side margins of 7 and 6, the pages get 422 - 7 - 6 = 409 pixels.
    const int pagesWidth = ClientWidth - margins.left() - margins.right();
    // The pages sit inside the page control's frame.
    const int frame = m_pageControl1->frameWidth();
    // The page contents get that width less the frame on both sides.
    const int pageWidth = pagesWidth - 2 * frame;
    int pageHeight = 0;
    for (int tab = 0; tab < m_pageControl1->count(); ++tab) {
        const QLayout* pageLayout = m_pageControl1->widget(tab)->layout();
        // The tallest page decides; a layout with height-for-width (wrapping captions) is asked at
        // this width, and any other gives its minimum height.
        pageHeight = std::max(pageHeight,
                              pageLayout->hasHeightForWidth() ? pageLayout->totalHeightForWidth(pageWidth)
                                                              : pageLayout->totalMinimumSize().height());
    }
    TabRows* tabRows = m_pageControl1->tabRows();
    const int tabsHeight = tabRows->heightForWidth(pagesWidth);
    // The layout asks heightForWidth only when it is told the hint changed;
    // a minimum keeps every row of tabs whatever order the updates come in.
    tabRows->setMinimumHeight(tabsHeight);
    // Never shorter than the designed 321.
    const int pagesHeight = std::max(PageControlHeight, tabsHeight + pageHeight + 2 * frame);
    // Top margin 7, the pages, spacing 7, the 25-pixel row and bottom margin 8: pages at 321 give
    // 368, so the design height of 369 below still wins, while pages at 340 give 387.
    const int height = margins.top() + pagesHeight + layout()->spacing() + RowHeight + margins.bottom();
    // The width is always 422; only the height grows.
    setFixedSize(ClientWidth, std::max(DesignClientHeight, height));
}

// ---------------------------------------------------------------------------
// Handlers

void TFmOptPath::Button1Click()
{
    // Texts first, then the stored options; at a change of language this also replaces any unsaved
    // edits in the live copy.
    applyTexts();
    LoadCompilerOptions();
}

void TFmOptPath::FormShow()
{
    // Each opening starts on the paths page with the stored options, so edits left in the live
    // copy are replaced.
    m_pageControl1->setCurrentWidget(findChild<QWidget*>(QStringLiteral("tabchem")));
    LoadCompilerOptions();
    m_pageControl1->focusFirstControl();
}

bool TFmOptPath::BtnOkClick()
{
    // The dialog hides even when the write fails; the error is then shown with the dialog hidden.
    hide();
    QString errorText;
    if (SaveCompilerOptions(&errorText))
        return true;
    m_prompts.error(errorText);
    return false;
}

void TFmOptPath::BtnCancelClick()
{
    hide();
    // Reloading replaces the live options, so the compile command also stops seeing the discarded
    // edits.
    LoadCompilerOptions();
}

void TFmOptPath::showEvent(QShowEvent* event)
{
    // The window system's own show events (a restore, a map) are no new opening.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFmOptPath::closeEvent(QCloseEvent* event)
{
    // The close box throws the edits away and writes the stored options back,
    // which puts the defaults of missing keys into the file; it always closes.
    LoadCompilerOptions();
    QString errorText;
    if (!SaveCompilerOptions(&errorText))
        m_prompts.error(errorText);
    event->accept();
}

void TFmOptPath::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the dialog; Enter has no default button to press.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        // Accepting here keeps the key from QDialog's own handler, which would reject the dialog
        // on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
